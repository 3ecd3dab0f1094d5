#include "services/NodeKeys.h"

#include <limits>
#include <optional>

namespace vx::services::mGlobals {
namespace {

const QString databasePrefix = QStringLiteral("DB");

// Only plain digits count: the keys are made by this file, and a sign or a
// blank would mean a key from elsewhere.
std::optional<std::int32_t> Digits(QStringView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    std::int32_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A record id as RecordKey writes it: up to ten digits, after a minus sign
// for the ids of zero and below that only another program writes.
std::optional<std::int32_t> RecordNumber(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.mid(1);
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool HasKind(QStringView key, QChar kind)
{
    // Asked of every node of a tree of many thousands: no general comparison.
    return key.size() >= 6 && key[0] == u'D' && key[1] == u'B' && key[5] == kind;
}

// Keys are made for every node of a tree of many thousands: these skip the
// general formatting of QString::arg.
void AppendThreeDigits(QString& text, int number)
{
    if (number < 0 || number > 999) {
        text += QStringLiteral("%1").arg(number, 3, 10, QChar(u'0'));
        return;
    }
    text += QChar(u'0' + number / 100);
    text += QChar(u'0' + number / 10 % 10);
    text += QChar(u'0' + number % 10);
}

void AppendNumber(QString& text, std::int32_t number)
{
    if (number < 0) {
        text += QString::number(number);
        return;
    }
    char16_t digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count > 0)
        text += QChar(digits[--count]);
}

// Written into a buffer and made into the key in one allocation: appending
// character by character checks and grows the string at every step, which
// was most of the cost of a branch's twenty thousand keys.
QString RecordKey(int index, char16_t kind, std::int32_t record)
{
    if (index < 0 || index > 999 || record < 0) {
        QString key = databasePrefix;
        AppendThreeDigits(key, index);
        key += QChar(kind);
        AppendNumber(key, record);
        return key;
    }
    char16_t text[16] = { u'D', u'B', char16_t(u'0' + index / 100), char16_t(u'0' + index / 10 % 10),
        char16_t(u'0' + index % 10), kind };
    char16_t digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + record % 10);
        record /= 10;
    } while (record != 0);
    int length = 6;
    while (count > 0)
        text[length++] = digits[--count];
    return QString(reinterpret_cast<const QChar*>(text), length);
}

} // namespace

bool IsDatabaseNode(QStringView key)
{
    return key.size() == 5 && key.startsWith(databasePrefix);
}

bool IsFolderNode(QStringView key)
{
    return HasKind(key, u'A');
}

bool IsCodeNode(QStringView key)
{
    return HasKind(key, u'B');
}

bool IsRoutineNode(QStringView key)
{
    return key.size() > 7 && key[6] == u'_' && IsCodeNode(key.mid(7));
}

std::int16_t GetIndex(QStringView key)
{
    if (IsRoutineNode(key))
        key = key.mid(7);
    if (key.size() < 5)
        return 0;
    return static_cast<std::int16_t>(Digits(key.mid(2, 3)).value_or(0));
}

std::int32_t GetCodeType(QStringView tag)
{
    if (tag.size() < 4)
        return 0;
    return Digits(tag.mid(1, 3)).value_or(0);
}

std::int32_t GetRecordId(QStringView key)
{
    if (!IsFolderNode(key) && !IsCodeNode(key))
        return 0;
    return RecordNumber(key.mid(6)).value_or(0);
}

QString CodeKeyOfRoutine(QStringView key)
{
    return IsRoutineNode(key) ? key.mid(7).toString() : QString();
}

QString ItemKeyOf(QStringView key)
{
    return IsRoutineNode(key) ? key.mid(7).toString() : key.toString();
}

QString DatabaseKey(int index)
{
    QString key = databasePrefix;
    AppendThreeDigits(key, index);
    return key;
}

QString FolderNodeKey(int index, std::int32_t categ)
{
    return RecordKey(index, u'A', categ);
}

QString ItemContainerKey(int index, std::int32_t categ)
{
    return categ == 0 ? DatabaseKey(index) : FolderNodeKey(index, categ);
}

QString CodeNodeKey(int index, std::int32_t codeId)
{
    return RecordKey(index, u'B', codeId);
}

QString RoutineNodeKey(std::int32_t line, QStringView codeKey)
{
    // Only the last six digits: the host turns them back into a caret position.
    const QString digits = QStringLiteral("000000") + QString::number(line);
    return digits.right(6) + u'_' + codeKey.toString();
}

QString FakeDatabaseKey(int index)
{
    return DatabaseKey(index) + QStringLiteral("_Fake");
}

QString FakeCodeKey(QStringView codeKey)
{
    return QStringLiteral("Fake_") + codeKey.toString();
}

QString CodeNodeTag(std::int32_t codeType)
{
    QString tag;
    tag.reserve(10);
    tag += u'0';
    AppendThreeDigits(tag, codeType);
    tag += QStringLiteral("000000");
    return tag;
}

} // namespace vx::services::mGlobals
