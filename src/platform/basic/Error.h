// The one exception type of Vorlex. Every layer that fails throws it, with the
// number and source that a caller or the error report shows to the user.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace vx {

// Numbers used by more than one layer. A class's own errors are
// ObjectErrorBase plus a number of its own, as its header says.
namespace ErrorNumber {
inline constexpr long InvalidProcedureCall = 5;
inline constexpr long Overflow = 6;
inline constexpr long OutOfMemory = 7;
inline constexpr long SubscriptOutOfRange = 9;
inline constexpr long TypeMismatch = 13;
inline constexpr long FileNotFound = 53;
inline constexpr long FileAlreadyExists = 58;
inline constexpr long PermissionDenied = 70;
inline constexpr long PathFileAccessError = 75;
inline constexpr long PathNotFound = 76;
inline constexpr long ObjectVariableNotSet = 91;
inline constexpr long InvalidUseOfNull = 94;
inline constexpr long ObjectErrorBase = static_cast<long>(0x80040000);
} // namespace ErrorNumber

class Error : public std::exception {
public:
    Error(long number, QString description, QString source = {});

    long Number() const noexcept { return m_number; }
    const QString& Description() const noexcept { return m_description; }
    const QString& Source() const noexcept { return m_source; }

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    long m_number;
    QString m_description;
    QString m_source;
    std::string m_what;
};

} // namespace vx
