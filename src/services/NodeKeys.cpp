#include "services/NodeKeys.h"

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

bool HasKind(QStringView key, QChar kind)
{
    return key.startsWith(databasePrefix) && key.size() >= 6 && key[5] == kind;
}

QString ThreeDigits(int number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QChar(u'0'));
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
    return Digits(key.mid(6)).value_or(0);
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
    return databasePrefix + ThreeDigits(index);
}

QString FolderNodeKey(int index, std::int32_t categ)
{
    return DatabaseKey(index) + u'A' + QString::number(categ);
}

QString CodeNodeKey(int index, std::int32_t codeId)
{
    return DatabaseKey(index) + u'B' + QString::number(codeId);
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
    return u'0' + ThreeDigits(codeType) + QStringLiteral("000000");
}

} // namespace vx::services::mGlobals
