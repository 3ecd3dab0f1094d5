// A small Variant with Visual Basic's conversions: what fields, registry values
// and late-bound calls carry. Halves round to even; a bad conversion throws
// Error 13 (type mismatch), a number out of range Error 6, Null where a value is
// needed Error 94.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>

namespace vx {

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Double, Date, String, Bytes };

    Variant() = default;
    Variant(bool value)
        : m_value(value)
    {
    }
    Variant(std::int16_t value)
        : m_value(value)
    {
    }
    Variant(int value)
        : m_value(static_cast<std::int32_t>(value))
    {
    }
    Variant(double value)
        : m_value(value)
    {
    }
    Variant(const QDateTime& value)
        : m_value(value)
    {
    }
    Variant(const QString& value)
        : m_value(value)
    {
    }
    Variant(const char16_t* value)
        : m_value(QString::fromUtf16(value))
    {
    }
    Variant(const char*) = delete; // say which encoding: QString or bytes
    Variant(const QByteArray& value)
        : m_value(value)
    {
    }

    static Variant Null();

    Type GetType() const noexcept { return static_cast<Type>(m_value.index()); }
    bool IsEmpty() const noexcept { return GetType() == Type::Empty; }
    bool IsNull() const noexcept { return GetType() == Type::Null; }
    bool IsNumeric() const noexcept;

    bool ToBool() const;
    std::int16_t ToInteger() const;
    std::int32_t ToLong() const;
    double ToDouble() const;
    QDateTime ToDate() const;
    QString ToString() const; // Empty gives ""; Null throws
    QByteArray ToBytes() const;

    // Null and Empty give "" and 0, as the readers of database fields want.
    QString SafeString() const;

    bool operator==(const Variant& other) const = default;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct EmptyTag {
        bool operator==(const EmptyTag&) const = default;
    };
    std::variant<EmptyTag, NullTag, bool, std::int16_t, std::int32_t, double, QDateTime, QString, QByteArray>
        m_value;
};

// Rounds halves to the even neighbour, as Visual Basic's CInt and CLng do.
double RoundHalfEven(double value);

} // namespace vx
