// Questions about the system the program runs on: its folders, search path, user,
// operating system, environment variables and host program. Callers make one where they
// need it; it keeps no state beyond the version record it reads.
#pragma once

#include "platform/basic/System.h"

#include <QString>
#include <functional>
#include <optional>

namespace vx::services {

class CEnvironment {
public:
    // Added to the base for an object's own errors.
    enum ErrorCode : long {
        ErrGetEnvironmentVariable = 15001,
        ErrSetEnvironmentVariable = 15002,
        ErrGetOsName = 15003,
        ErrUnknownOs = 15004,
        ErrComponentFailure = 15005,
    };

    // Gives the version record of the size asked for, or nothing when the system cannot.
    using VersionSource = std::function<std::optional<OsVersionRecord>(int recordSize)>;

    // Errors name the component's program (ComponentSource). versionSource replaces the
    // system's record.
    explicit CEnvironment(VersionSource versionSource = {});

    // The Windows and system folders, without a trailing separator; "" when the system
    // has none.
    QString WindowsDirectory() const;
    QString SystemDirectory() const;
    // The search path, %Path%.
    QString Path() const;
    // Raises ErrComponentFailure when the system gives no name.
    QString UserName() const;
    // With its trailing separator; "" when the system reports nothing.
    QString TempDirectory() const;
    // "Win32s", "Win95", "Win98" or "WinNT" and the major version.
    QString OsName();

    // The text with every %NAME% replaced by the variable's value. A name is found as
    // written first, then without regard to case, so %Path% finds PATH. A reference to an
    // undefined variable stays as it is.
    QString GetEnvironmentVariable(const QString& text) const;
    // For this process and the programs it starts later.
    void SetEnvironmentVariable(const QString& name, const QString& value);

    // 2 when the running program's file, upper-cased, is named hostFileName ("VXHOST.EXE"),
    // 1 when it is not, 3 when its file name cannot be read.
    long VbAppRunMode(const QString& hostFileName) const;

    // The version record OsName read last.
    const OsVersionRecord& VersionRecord() const { return m_version; }

    // The longest expansion the system gives, in characters with the final NUL.
    static constexpr qsizetype MaxExpansion = 32767;

private:
    [[noreturn]] void Raise(ErrorCode code, const QString& description) const;

    VersionSource m_versionSource;
    OsVersionRecord m_version;
};

} // namespace vx::services
