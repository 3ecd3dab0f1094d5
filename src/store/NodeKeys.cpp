#include "store/NodeKeys.h"

namespace vx::store::NodeKeys {
namespace {

bool StartsDb(QStringView key)
{
    return key.startsWith(u"DB");
}

int Number(QStringView digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

bool IsDatabaseNode(QStringView key)
{
    return StartsDb(key) && key.size() == 5;
}

bool IsFolderNode(QStringView key)
{
    return StartsDb(key) && key.size() > 6 && key[5] == u'A';
}

bool IsCodeNode(QStringView key)
{
    return StartsDb(key) && key.size() > 6 && key[5] == u'B';
}

bool IsRoutineNode(QStringView key)
{
    return key.size() > 7 && key[6] == u'_';
}

int GetIndex(QStringView key)
{
    if (IsRoutineNode(key))
        key = key.mid(7);
    return key.size() >= 5 ? Number(key.mid(2, 3)) : 0;
}

int GetCodeType(QStringView tag)
{
    return tag.size() >= 4 ? Number(tag.mid(1, 3)) : 0;
}

qint32 RecordId(QStringView key)
{
    if (IsRoutineNode(key))
        key = key.mid(7);
    bool ok = false;
    const qint32 value = key.mid(6).toInt(&ok);
    return ok ? value : 0;
}

QString ItemKeyOf(const QString& key)
{
    return IsRoutineNode(key) ? key.mid(7) : key;
}

QString DatabaseKey(int index)
{
    return QStringLiteral("DB%1").arg(index, 3, 10, QLatin1Char('0'));
}

QString FolderNodeKey(int index, qint32 categ)
{
    return DatabaseKey(index) + u'A' + QString::number(categ);
}

QString CodeNodeKey(int index, qint32 codeId)
{
    return DatabaseKey(index) + u'B' + QString::number(codeId);
}

QString RoutineNodeKey(qint64 line, const QString& codeKey)
{
    return (QStringLiteral("000000") + QString::number(line)).right(6) + u'_' + codeKey;
}

QString CodeNodeTag(int type)
{
    return u'0' + QStringLiteral("%1").arg(type, 3, 10, QLatin1Char('0')) + QStringLiteral("000000");
}

} // namespace vx::store::NodeKeys
