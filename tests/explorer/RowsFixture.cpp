/*
 * Builds a branch whose database rows and tree nodes are made side by side, so that a row
 * operation can be checked against both. OpenBuilt gives the root, and the key that Folder returns
 * is the parent for the next Folder or Item call. Count, Orphans and Log read back what an
 * operation left behind.
 */
#include "RowsFixture.h"

#include "explorer/TreeNodes.h"
#include "services/NodeKeys.h"

#include <QDir>
#include <QFile>

namespace vx::test {

namespace keys = services::mGlobals;

int RowsTest::OpenBuilt(const QString& name)
{
    QDir().mkpath(app->ProgramFolder() + QStringLiteral("Logs"));
    const int index = Open(NewDatabase(name));
    const QString key = keys::DatabaseKey(index);
    store->CodeTree.SetTag(key, QString());
    if (store->CodeTree.Exists(keys::FakeDatabaseKey(index)))
        store->CodeTree.Remove(keys::FakeDatabaseKey(index));
    return index;
}

QString RowsTest::Folder(const QString& parentKey, const QString& name, const QString& notes)
{
    const int index = keys::GetIndex(parentKey);
    // A database node has no folder record of its own, so folders directly under it get parent 0,
    // the value Orphans treats as top level.
    const qint32 parent = keys::IsFolderNode(parentKey) ? keys::GetRecordId(parentKey) : 0;
    int level = 0;
    // Counts the folder nodes from parentKey upwards: 0 directly under a database, 1 inside a
    // top-level folder. The parents' nodes must already be in the tree.
    for (QString up = parentKey; keys::IsFolderNode(up); up = store->CodeTree.Parent(up))
        ++level;
    const qint32 categ = AddFolder(index, name, parent, level);
    if (!notes.isEmpty())
        Execute(index, QStringLiteral("UPDATE Categories SET Notes = ?, Chm = 3 WHERE Categ = ?"),
            { Variant(notes), Variant(categ) });
    const QString key = keys::FolderNodeKey(index, categ);
    // The row comes first because the node's key is made from its Categ.
    explorer::AddFolderNode(store->CodeTree, parentKey, key, name, {}, QStringLiteral("0000000000"));
    return key;
}

QString RowsTest::Item(const QString& folderKey, const QString& name, int type)
{
    const int index = keys::GetIndex(folderKey);
    const qint32 codeId = AddItem(index, name, keys::GetRecordId(folderKey), type,
        QStringLiteral("Public Sub ") + name + QStringLiteral("()\r\nEnd Sub\r\n"));
    Execute(index,
        QStringLiteral(
            "UPDATE CodeChunks SET Designer = ?, Notes = ?, Example = ?, Special1 = ? WHERE CodeId = ?"),
        { Variant(Bytes(name)), Variant(QStringLiteral("notes of ") + name),
            Variant(QStringLiteral("example")), Variant(QStringLiteral("s1")), Variant(codeId) });
    Execute(index,
        QStringLiteral("INSERT INTO Members (CodeId, Name, Type, SubType, Scope, Line, Code) VALUES (?, ?, "
                       "'Sub', 'A', 3, 1, ?)"),
        { Variant(codeId), Variant(name),
            Variant(QStringLiteral("Public Sub ") + name + QStringLiteral("()")) });
    // The seed differs from the one for Designer, so the two binary fields of one item never hold
    // equal bytes.
    Execute(index,
        QStringLiteral("INSERT INTO Attachments (CodeID, FileName, FileSize, File) VALUES (?, ?, ?, ?)"),
        { Variant(codeId), Variant(name + QStringLiteral(".txt")), Variant(100000),
            Variant(Bytes(name + QStringLiteral("file"))) });
    explorer::AddItemNode(store->CodeTree, folderKey, keys::CodeNodeKey(index, codeId), name, type, false);
    return keys::CodeNodeKey(index, codeId);
}

qint64 RowsTest::Count(int index, const QString& sql, const QList<Variant>& parameters)
{
    // Reads the first column of the first row, whatever its alias, so the query must return a row.
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(sql, parameters);
    return rows->Value(rows->Fields().first().name).ToLong();
}

qint64 RowsTest::Orphans(int index)
{
    // Zero means nothing is orphaned. An item left behind with its member counts once, since the
    // member still has its item.
    return Count(index,
        QStringLiteral(
            "SELECT (SELECT count(*) FROM Members WHERE CodeId NOT IN (SELECT CodeId FROM CodeChunks))"
            " + (SELECT count(*) FROM Attachments WHERE CodeID NOT IN (SELECT CodeId FROM CodeChunks))"
            " + (SELECT count(*) FROM CodeChunks WHERE Categ NOT IN (SELECT Categ FROM Categories))"
            " + (SELECT count(*) FROM Categories WHERE Parent <> 0 AND Parent NOT IN (SELECT Categ FROM "
            "Categories)) AS n"));
}

QString RowsTest::Log() const
{
    QFile file(app->ErrorReport.LogFile());
    // A log that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

QByteArray RowsTest::Bytes(const QString& seed)
{
    // More than one piece of a binary field, and every byte value.
    QByteArray bytes;
    // 7 and 256 share no factor, so 256 steps give every byte value once. A seed of five
    // characters starts at 5, 12, 19.
    for (int i = 0; i < 40000; ++i)
        bytes.append(char((i * 7 + seed.size()) & 0xFF));
    return seed.toUtf8() + bytes;
}

} // namespace vx::test
