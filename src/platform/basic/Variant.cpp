#include "platform/basic/Variant.h"

#include "platform/basic/Error.h"

#include <QLocale>
#include <cfenv>
#include <cmath>
#include <limits>

namespace vx {
namespace {

[[noreturn]] void Mismatch()
{
    throw Error(ErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
}

[[noreturn]] void NullUse()
{
    throw Error(ErrorNumber::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}

// Reads text without regard to the user's locale. An empty or blank string is a mismatch, not
// zero.
double ParseNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u"&H", Qt::CaseInsensitive) || trimmed.startsWith(u"&O", Qt::CaseInsensitive)) {
        // The prefix test proves that there are at least two characters, so index 1 exists. &H10
        // gives 16 and &O17 gives 15.
        const int base = trimmed[1].toUpper() == u'H' ? 16 : 8;
        QString digits = trimmed.mid(2);
        if (digits.endsWith(u'&'))
            digits.chop(1);
        bool ok = false;
        const qulonglong value = digits.toULongLong(&ok, base);
        if (!ok || value > 0xFFFFFFFFull)
            Mismatch();
        // Like Visual Basic, &HFFFF& is 65535 but &HFFFFFFFF is -1.
        return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        Mismatch();
    return value;
}

} // namespace

double RoundHalfEven(double value)
{
    // nearbyint obeys the thread's current rounding mode, so the mode is set for the call and then
    // put back for other code. 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return rounded;
}

// A default Variant is Empty, so Null has to be set explicitly. Two Nulls compare equal under
// operator==.
Variant Variant::Null()
{
    Variant v;
    v.m_value = NullTag {};
    return v;
}

bool Variant::IsNumeric() const noexcept
{
    switch (GetType()) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
    case Type::Double:
        return true;
    case Type::String:
        try {
            ParseNumber(std::get<QString>(m_value));
            return true;
        } catch (const Error&) {
            return false;
        }
    default:
        return false;
    }
}

// Each std::get relies on Type listing its values in the order of the alternatives in m_value;
// change both together.
double Variant::ToDouble() const
{
    switch (GetType()) {
    case Type::Empty:
        return 0;
    case Type::Null:
        NullUse();
    case Type::Boolean:
        return std::get<bool>(m_value) ? -1 : 0;
    case Type::Integer:
        return std::get<std::int16_t>(m_value);
    case Type::Long:
        return std::get<std::int32_t>(m_value);
    case Type::Double:
        return std::get<double>(m_value);
    case Type::Date: {
        // Days since 30 December 1899, as Visual Basic counts them.
        static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
        const QDateTime& date = std::get<QDateTime>(m_value);
        // The fraction is the time of day: noon on 31 December 1899 is 1.5. Earlier dates are
        // negative.
        return static_cast<double>(epoch.msecsTo(date)) / 86400000.0;
    }
    case Type::String: {
        const QString& text = std::get<QString>(m_value);
        if (text.compare(u"True", Qt::CaseInsensitive) == 0)
            return -1;
        if (text.compare(u"False", Qt::CaseInsensitive) == 0)
            return 0;
        return ParseNumber(text);
    }
    case Type::Bytes:
        Mismatch();
    }
    Mismatch();
}

std::int32_t Variant::ToLong() const
{
    if (GetType() == Type::Long)
        return std::get<std::int32_t>(m_value);
    const double rounded = RoundHalfEven(ToDouble());
    // The check follows the rounding, so 2147483647.4 fits and 2147483647.5 overflows. Written as
    // a negation, it also turns away NaN, which fails both comparisons.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min()
            && rounded <= std::numeric_limits<std::int32_t>::max()))
        throw Error(ErrorNumber::Overflow, QStringLiteral("Overflow"));
    return static_cast<std::int32_t>(rounded);
}

std::int16_t Variant::ToInteger() const
{
    // Rounding to even makes the limits uneven: -32768.5 becomes -32768 and fits, while 32767.5
    // becomes 32768 and overflows.
    const double rounded = RoundHalfEven(ToDouble());
    if (!(rounded >= std::numeric_limits<std::int16_t>::min()
            && rounded <= std::numeric_limits<std::int16_t>::max()))
        throw Error(ErrorNumber::Overflow, QStringLiteral("Overflow"));
    return static_cast<std::int16_t>(rounded);
}

bool Variant::ToBool() const
{
    if (GetType() == Type::Boolean)
        return std::get<bool>(m_value);
    // Nothing is rounded first, so 0.5 is true although ToLong would make it 0.
    return ToDouble() != 0;
}

QDateTime Variant::ToDate() const
{
    switch (GetType()) {
    case Type::Date:
        return std::get<QDateTime>(m_value);
    case Type::Null:
        NullUse();
    case Type::String: {
        const QString text = std::get<QString>(m_value).trimmed();
        // The fixed formats come before the system locale, so 03/04/2003 is 4 March on every
        // machine.
        for (const QString& format : { QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd"),
                 QStringLiteral("MM/dd/yyyy HH:mm:ss"), QStringLiteral("MM/dd/yyyy") }) {
            QDateTime parsed = QDateTime::fromString(text, format);
            if (parsed.isValid())
                return parsed;
        }
        QDateTime local = QLocale::system().toDateTime(text, QLocale::ShortFormat);
        if (local.isValid())
            return local;
        Mismatch();
    }
    default: {
        static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
        return epoch.addMSecs(static_cast<qint64>(std::llround(ToDouble() * 86400000.0)));
    }
    }
}

QString Variant::ToString() const
{
    switch (GetType()) {
    case Type::Empty:
        return {};
    case Type::Null:
        NullUse();
    case Type::Boolean:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer:
        return QString::number(std::get<std::int16_t>(m_value));
    case Type::Long:
        return QString::number(std::get<std::int32_t>(m_value));
    case Type::Double: {
        // Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads "0.3". 1e20 comes out
        // as "1E+20" once the exponent letter is raised.
        QString text = QString::number(std::get<double>(m_value), 'g', 15);
        text.replace(QStringLiteral("e+"), QStringLiteral("E+"))
            .replace(QStringLiteral("e-"), QStringLiteral("E-"));
        return text;
    }
    case Type::Date:
        return QLocale::system().toString(std::get<QDateTime>(m_value), QLocale::ShortFormat);
    case Type::String:
        return std::get<QString>(m_value);
    case Type::Bytes:
        return QString::fromLatin1(std::get<QByteArray>(m_value));
    }
    Mismatch();
}

// Strings and numbers are a mismatch rather than being encoded.
QByteArray Variant::ToBytes() const
{
    switch (GetType()) {
    case Type::Bytes:
        return std::get<QByteArray>(m_value);
    case Type::Empty:
        return {};
    case Type::Null:
        NullUse();
    default:
        Mismatch();
    }
}

QString Variant::SafeString() const
{
    // Null must be caught here because ToString throws on it.
    if (IsNull() || IsEmpty())
        return {};
    return ToString();
}

} // namespace vx
