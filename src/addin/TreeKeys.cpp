/*
 * Reads what it can about a node from fixed places in its key: five characters for the database,
 * one letter for the kind, then the number. Only the level and the free names need the tree. The
 * name functions all end in the same numbering of candidates, and the two source functions cut a
 * component file at one shared point.
 */
#include "addin/TreeKeys.h"

#include "platform/controls/TreeModel.h"
#include "services/NodeKeys.h"
#include "services/TreeLevel.h"

namespace vx::addin {

namespace {

bool HasKind(const QString& key, QChar kind)
{
    // Asked of every node of a branch of many thousands: no general comparison.
    return key.size() > 5 && key[0] == u'D' && key[1] == u'B' && key[5] == kind;
}

QString Candidate(const QString& wanted, int counter)
{
    return counter == 0 ? wanted : wanted + QLatin1Char(' ') + QString::number(counter);
}

} // namespace

bool IsDatabaseNode(const QString& key)
{
    return key.startsWith(QLatin1String("DB")) && key.size() == 5;
}

bool IsFolderNode(const QString& key)
{
    return HasKind(key, QLatin1Char('A'));
}

bool IsCodeNode(const QString& key)
{
    return HasKind(key, QLatin1Char('B'));
}

QString DatabaseKey(int slot)
{
    return services::mGlobals::DatabaseKey(slot);
}

// "DB012B33" gives 12. A key too short to have digits there fails the conversion and gives 0.
int GetIndex(const QString& key)
{
    bool ok = false;
    const int slot = key.mid(2, 3).toInt(&ok);
    return ok && key.startsWith(QLatin1String("DB")) ? slot : 0;
}

qint32 KeyNumber(const QString& key)
{
    if (!IsFolderNode(key) && !IsCodeNode(key))
        return 0;
    bool ok = false;
    const qint32 number = key.mid(6).toInt(&ok);
    // "DB001B33" gives 33; a number that does not fit 32 bits gives 0, like a key of another kind.
    return ok ? number : 0;
}

int GetLevel(const controls::TreeModel& tree, const QString& key)
{
    return services::mGlobals::GetLevel(tree, key);
}

QString ItemTag(int type)
{
    return services::mGlobals::CodeNodeTag(type);
}

int TagType(const QString& tag)
{
    // Asked for each comparison of a branch's sort: no copy of the digits.
    return QStringView(tag).mid(1, 3).toInt();
}

// With "Form" and "Form 1" taken, "Form" becomes "Form 2". A start of 0 tries the bare name first.
QString UniqueName(const QStringList& taken, const QString& wanted, int start)
{
    int counter = start;
    QString candidate = Candidate(wanted, counter);
    while (taken.contains(candidate, Qt::CaseSensitive))
        candidate = Candidate(wanted, ++counter);
    return candidate;
}

namespace {

QStringList ChildTexts(const controls::TreeModel& tree, const QString& parent)
{
    QStringList texts;
    for (const QString& child : tree.Children(parent))
        texts.append(tree.Text(child));
    return texts;
}

} // namespace

QString ValidateUniqueChildName(
    const controls::TreeModel& tree, const QString& parent, const QString& wanted, int start)
{
    return UniqueName(ChildTexts(tree, parent), wanted, start);
}

// Since the node's own text counts as taken, asking for the name it already has gives the next
// one: "Form" becomes "Form 1".
QString ValidateUniqueNodeName(
    const controls::TreeModel& tree, const QString& node, const QString& wanted, int start)
{
    const QString parent = tree.Parent(node);
    if (parent.isEmpty())
        return Candidate(wanted, start);
    return ValidateUniqueChildName(tree, parent, wanted, start);
}

// The result begins at the start of the source, so whatever stands before the attribute line
// belongs to it. GetCodeString relies on this when it uses the length as its offset.
QString GetDesignerString(const QString& source)
{
    const QString crlf = QStringLiteral("\r\n");
    qsizetype lineStart = source.indexOf(QLatin1String("Attribute VB_Name"));
    if (lineStart < 0)
        return {};
    for (;;) {
        const qsizetype lineEnd = source.indexOf(crlf, lineStart);
        // An attribute line without a line end is the last of the source: all of it is designer
        // part and no code is left.
        if (lineEnd < 0)
            return source;
        const qsizetype next = lineEnd + 2;
        if (!QStringView(source).mid(next).startsWith(QLatin1String("Attribute VB_")))
            return source.left(next);
        lineStart = next;
    }
}

QString GetCodeString(const QString& source)
{
    return source.mid(GetDesignerString(source).size());
}

} // namespace vx::addin
