/*
 * Decodes one field's raw bytes according to its Jet type. DecodeJetValue picks the reading:
 * numbers and dates go through Fixed, which insists on the exact width, text goes to the Jet 3 or
 * Jet 4 decoder, and binary data passes through unchanged. Bytes of the wrong size, or a date or
 * decimal that makes no sense, end in Garbled, which throws CannotRead. Nothing is kept between
 * calls.
 */
#include "JetValues.h"

#include "platform/basic/Error.h"
#include "platform/basic/Text.h"

#include <QStringDecoder>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace vx::dao::jet {
namespace {

[[noreturn]] void Garbled(const QString& what)
{
    throw Error(JetError::CannotRead, QStringLiteral("A value read from the file is damaged: %1.").arg(what),
                QStringLiteral("JetFile"));
}

// A length other than the type's own width throws, an empty value included, so the read at the end
// cannot run past the bytes.
template <typename T> T Fixed(const QByteArray& bytes, const char* what)
{
    if (bytes.size() != static_cast<qsizetype>(sizeof(T)))
        Garbled(QStringLiteral("a %1 of %2 bytes").arg(QLatin1String(what)).arg(bytes.size()));
    return qFromLittleEndian<T>(bytes.constData());
}

// The bytes 00 01 02 up to 0F give {03020100-0504-0706-0809-0A0B0C0D0E0F}.
QString GuidText(const QByteArray& bytes)
{
    if (bytes.size() != 16)
        Garbled(QStringLiteral("a replication id of %1 bytes").arg(bytes.size()));
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    // The first three groups are little-endian numbers, the rest plain bytes.
    return QStringLiteral("{%1-%2-%3-%4-%5}")
        .arg(qFromLittleEndian<quint32>(b), 8, 16, QLatin1Char('0'))
        .arg(qFromLittleEndian<quint16>(b + 4), 4, 16, QLatin1Char('0'))
        .arg(qFromLittleEndian<quint16>(b + 6), 4, 16, QLatin1Char('0'))
        .arg(QString::fromLatin1(bytes.mid(8, 2).toHex()), QString::fromLatin1(bytes.mid(10).toHex()))
        .toUpper();
}

} // namespace

QString DecodeJet4Text(const QByteArray& bytes)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString text;
    // After the FF FE mark, 41 00 AC 20 00 42 reads as "A", a switch to two bytes, U+20AC, a
    // switch back, then "B".
    if (size >= 2 && b[0] == 0xff && b[1] == 0xfe) {
        text.reserve(size - 2);
        bool compressed = true;
        for (qsizetype i = 2; i < size;) {
            if (b[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                text.append(QChar(b[i]));
                ++i;
            } else if (i + 1 < size) {
                text.append(QChar(static_cast<char16_t>(b[i] | (b[i + 1] << 8))));
                i += 2;
            } else {
                // Half a character at the end is dropped.
                break;
            }
        }
        return text;
    }
    // An odd last byte is left out: 5 bytes give two characters.
    text.resize(size / 2);
    std::memcpy(text.data(), b, static_cast<std::size_t>(size / 2) * 2);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (QChar& c : text)
            c = QChar(qFromLittleEndian(c.unicode()));
    }
    return text;
}

QString DecodeJet3Text(const QByteArray& bytes, int codePage)
{
    // Code page 0 is what files made on an English system say.
    if (codePage == 0 || codePage == 1252)
        return FromCp1252(bytes);
    QStringDecoder decoder(QStringLiteral("windows-%1").arg(codePage).toLatin1().constData());
    if (!decoder.isValid())
        throw Error(JetError::CannotRead,
                    QStringLiteral("The file's text is in code page %1, which cannot be read here.").arg(codePage),
                    QStringLiteral("JetFile"));
    return decoder.decode(bytes);
}

QDateTime JetDateToDateTime(double days)
{
    // NaN and infinity stop here, and the limit keeps the day count within what the calls below
    // can take; the last day of the year 9999 is 2958465.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        Garbled(QStringLiteral("the date %1").arg(days));
    // Truncating towards zero splits -1.25 into one day back and a quarter day forward: 29
    // December 1899 at 06:00.
    const double whole = std::trunc(days);
    qint64 msecs = std::llround(std::fabs(days - whole) * 86400000.0);
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    // A fraction just under one can round up to a full 86400000 ms, which is no valid QTime; it
    // becomes midnight of the next day.
    if (msecs >= 86400000) {
        date = date.addDays(1);
        msecs -= 86400000;
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

Variant DecodeJetValue(JetType type, const QByteArray& bytes, JetVersion version, int codePage)
{
    switch (type) {
    case JetType::Boolean:
        return Variant(Fixed<quint8>(bytes, "yes/no value") != 0);
    case JetType::Byte:
        // Widened without a sign, so the byte FF is 255 and not -1.
        return Variant(static_cast<std::int16_t>(Fixed<quint8>(bytes, "byte")));
    case JetType::Integer:
        return Variant(Fixed<std::int16_t>(bytes, "integer"));
    case JetType::Long:
        return Variant(static_cast<int>(Fixed<std::int32_t>(bytes, "long integer")));
    case JetType::Currency:
        // Stored as a whole number of ten-thousandths: 12345 is 1.2345.
        return Variant(static_cast<double>(Fixed<qint64>(bytes, "currency value")) / 10000.0);
    case JetType::Single:
        return Variant(static_cast<double>(Fixed<float>(bytes, "single")));
    case JetType::Double:
        return Variant(Fixed<double>(bytes, "double"));
    case JetType::Date:
        return Variant(JetDateToDateTime(Fixed<double>(bytes, "date")));
    case JetType::Text:
    case JetType::Memo:
        return Variant(version == JetVersion::Jet4 ? DecodeJet4Text(bytes) : DecodeJet3Text(bytes, codePage));
    case JetType::Guid:
        return Variant(GuidText(bytes));
    case JetType::Decimal: {
        bool ok = false;
        // A decimal arrives as text, because VxJetReader has libmdb spell it out. Empty text fails
        // here too.
        const double value = QString::fromLatin1(bytes).toDouble(&ok);
        if (!ok)
            Garbled(QStringLiteral("the decimal \"%1\"").arg(QString::fromLatin1(bytes)));
        return Variant(value);
    }
    case JetType::Binary:
    case JetType::LongBinary:
        break;
    }
    // Binary data stays as it came, at any length.
    return Variant(bytes);
}

} // namespace vx::dao::jet
