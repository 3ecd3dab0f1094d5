// The databases and the library's documentation that the build makes from content/, read back
// through the store as the explorer reads them.

#include "../store/StoreFixture.h"
#include "ChmDirectory.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/richtext/ColouredCode.h"
#include "store/BlobFields.h"
#include "store/CGetCode.h"
#include "store/CodeDatabaseFile.h"
#include "store/OpenDatabases.h"
#include "store/StoreContext.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace vx::test {
namespace {

// A file that does not open fails the test but does not stop it: the caller gets an empty array
// and goes on.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// One row of CodeChunks with the name of its folder. Items fills the fields by position, so their
// order here must match the order there. The codeId is the key by which Members and Attachments
// are asked for what belongs to the item.
struct ItemRow {
    qint32 codeId = 0;
    QString folder;
    QString name;
    int type = 0;
    QString code, cache, notes, example, dependencies, designerFileName;
};

class ShippedDataTest : public StoreTest {
protected:
    // Opens a copy of the built database, so that opening never changes what the build made.
    int OpenShipped(const QString& name)
    {
        // The names are joined without a separator, so the folder strings must end in one.
        const QString built = BuildBinFolder() + QStringLiteral("Data/") + name;
        EXPECT_TRUE(QFile::exists(built)) << built.toStdString() << " was not built";
        const QString copy = folder + name;
        // QFile::copy does not overwrite, so a test can open each shipped database just once under
        // its name.
        EXPECT_TRUE(QFile::copy(built, copy));
        return Open(copy);
    }

    // Reads all items into memory, so that the tests can search them repeatedly and run other
    // queries while looping over them.
    QList<ItemRow> Items(int index)
    {
        QList<ItemRow> items;
        // The inner join leaves out an item whose Categ names no folder. Such an item shows up as
        // missing, not as one with an empty folder.
        auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(QStringLiteral(
            "SELECT c.CodeId, f.Name AS Folder, c.Name, c.Type, c.Code, c.Cache, c.Notes, c.Example, "
            "c.Dependencies, c.DesignerFileName FROM CodeChunks c JOIN Categories f ON f.Categ = c.Categ "
            "ORDER BY c.CodeId"));
        for (; !rows->IsEOF(); rows->MoveNext()) {
            // The lambda reads whichever row the recordset stands on, so all fields must be taken
            // before MoveNext.
            const auto text
                = [&](const char* field) { return rows->Value(QString::fromLatin1(field)).SafeString(); };
            items.append({ static_cast<qint32>(rows->Value(QStringLiteral("CodeId")).ToLong()),
                text("Folder"), text("Name"), static_cast<int>(rows->Value(QStringLiteral("Type")).ToLong()),
                text("Code"), text("Cache"), text("Notes"), text("Example"), text("Dependencies"),
                text("DesignerFileName") });
        }
        return items;
    }

    // The statement must call its result N. A plain count(*) gives one row even when nothing
    // matches, so zero comes back as 0 and no test for the end of the rows is needed.
    qint64 Count(int index, const QString& sql, const QList<Variant>& parameters = {})
    {
        auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(sql, parameters);
        return rows->Value(QStringLiteral("N")).ToLong();
    }

    QString Property(int index, const QString& name)
    {
        auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
            QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = ?"), { Variant(name) });
        return rows->IsEOF() ? QStringLiteral("<none>") : rows->Value(QStringLiteral("Value")).SafeString();
    }

    // The Cache as the code pane shows it: the store's header, the body, the closing brace.
    QString CachedText(const QString& cache)
    {
        store->CodeGetter->BuildRTFHeader();
        return richtext::ReadColouredCode(store->CodeGetter->sColRTF + cache + u'}').text;
    }

    // An ASSERT in here leaves only this helper, so the caller's loop still goes on to the next
    // item. The trace adds the item's name to each failure.
    void ExpectCodeAndCache(int index, const ItemRow& item)
    {
        SCOPED_TRACE(item.name.toStdString());
        EXPECT_FALSE(item.code.isEmpty());
        if (item.type == store::CodeType::Document || store::IsWebItem(item.type))
            return; // shown as plain text, never coloured
        // A Cache of "0" ends the check here, before CachedText would wrap it as if it were a
        // body.
        ASSERT_NE(item.cache, QStringLiteral("0"));
        // Only the text is compared, not the colours: colouring must neither lose nor change a
        // character of the code.
        EXPECT_EQ(CachedText(item.cache), item.code);
        // The test is a range, so it depends on the numeric order of the CodeType values. A type
        // numbered between Form and PropertyPage must have rows in Members too.
        if (item.type >= store::CodeType::Form && item.type <= store::CodeType::PropertyPage) {
            EXPECT_GT(Count(index, QStringLiteral("SELECT count(*) AS N FROM Members WHERE CodeId = ?"),
                          { Variant(item.codeId) }),
                0);
        }
    }
};

TEST_F(ShippedDataTest, TheLibraryIsALibraryWhoseItemsHaveColouredCodeRoutinesNotesAndExamples)
{
    const int index = OpenShipped(QStringLiteral("Vorlex Library.vxb"));
    EXPECT_EQ(Property(index, QStringLiteral("Special1")), QStringLiteral("IsLibrary"));
    EXPECT_EQ(store::mDatabaseSupport::GetDbFriendlyName(*store, index), QStringLiteral("Vorlex Library"));
    EXPECT_EQ(Property(index, QStringLiteral("Chm")), QStringLiteral("0"));
    // This call takes the database's key where its neighbours take the index, hence the
    // conversion.
    EXPECT_TRUE(store::mDatabaseSupport::IsVXDatabase(*store, store::OpenDatabaseSet::DatabaseKey(index)));
    EXPECT_FALSE(store::mDatabaseSupport::GetDbNotes(*store, index).isEmpty());

    const QList<ItemRow> items = Items(index);
    // The counts are lower bounds, so that the library can grow without a change here. They also
    // keep the loop below from passing because there was nothing to loop over.
    EXPECT_GE(items.size(), 10);
    QSet<QString> folders;
    for (const ItemRow& item : items) {
        folders.insert(item.folder);
        EXPECT_TRUE(item.type == store::CodeType::Module || item.type == store::CodeType::ClassModule)
            << item.name.toStdString();
        // Notes are stored as complete RTF, unlike the Cache, which needs a header put before it.
        EXPECT_TRUE(item.notes.startsWith(QStringLiteral("{\\rtf"))) << item.name.toStdString();
        EXPECT_FALSE(item.example.isEmpty()) << item.name.toStdString();
        ExpectCodeAndCache(index, item);
        // Scope = 3 picks the public members. The documentation test below uses the same condition
        // to work out which member pages must exist.
        EXPECT_GT(
            Count(index, QStringLiteral("SELECT count(*) AS N FROM Members WHERE CodeId = ? AND Scope = 3"),
                { Variant(item.codeId) }),
            0)
            << item.name.toStdString() << " offers nothing public";
    }
    EXPECT_GE(folders.size(), 3);
}

TEST_F(ShippedDataTest, TheSamplesHoldOneItemOfEachTypeAndTheFormItsCompanionDependenciesAndAttachment)
{
    const int index = OpenShipped(QStringLiteral("Samples.vxb"));
    EXPECT_EQ(Property(index, QStringLiteral("Special1")), QStringLiteral("<none>"));
    const QList<ItemRow> items = Items(index);
    QSet<int> types;
    for (const ItemRow& item : items) {
        types.insert(item.type);
        ExpectCodeAndCache(index, item);
    }
    // Comparing whole sets fails both for a type without a sample and for a type not listed here.
    // Several items of one type count once, as the two controls that the form depends on may do.
    EXPECT_EQ(types, (QSet<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 71 }));

    // Returns the first item of that name. A miss records a failure and gives a default row, so
    // the checks that follow fail on its empty fields and the test still runs on.
    const auto find = [&](const QString& name) {
        for (const ItemRow& item : items)
            if (item.name == name)
                return item;
        ADD_FAILURE() << "no item " << name.toStdString();
        return ItemRow {};
    };
    const ItemRow form = find(QStringLiteral("frmAbout"));
    EXPECT_EQ(form.type, store::CodeType::Form);
    EXPECT_TRUE(form.notes.startsWith(QStringLiteral("{\\rtf")));
    EXPECT_EQ(form.designerFileName, QStringLiteral("frmAbout.frx"));
    EXPECT_EQ(form.dependencies, QStringLiteral("ctlHyperlink;ctlColorBar"));
    // The list holds bare item names parted by semicolons, here two. Each must be a user control
    // in the form's own folder. An empty list would split into one empty name, which find reports
    // as missing.
    for (const QString& dependency : form.dependencies.split(u';')) {
        const ItemRow control = find(dependency);
        EXPECT_EQ(control.type, store::CodeType::UserControl) << dependency.toStdString();
        EXPECT_EQ(control.folder, form.folder) << dependency.toStdString();
    }

    // The companion and the attachment come back byte for byte.
    const QString samples
        = QString::fromLocal8Bit(qgetenv("VORLEX_SOURCE_DIR")) + QStringLiteral("/content/samples/Forms/");
    // Only the byte comparisons need the source folder. The skip stands after the other checks, so
    // those run even without the variable.
    if (qEnvironmentVariableIsEmpty("VORLEX_SOURCE_DIR"))
        GTEST_SKIP() << "run through ctest, which names the source folder";
    auto row = store->OpenDatabases.OpenDbDatabase(index)->OpenTable(QStringLiteral("CodeChunks"));
    // Seek searches the current index, so the index must be set first. The blob is then read from
    // the row that Seek has found.
    row->SetIndex(QStringLiteral("PrimaryKey"));
    ASSERT_TRUE(row->Seek(QStringLiteral("="), { Variant(form.codeId) }));
    store::CDbBlobField blob;
    // The field is written to a file in the test's folder and compared from there. A failure ends
    // the test, as there would be nothing to compare.
    ASSERT_TRUE(
        blob.GetFileFromRecordset(*row, QStringLiteral("Designer"), folder + QStringLiteral("companion")));
    EXPECT_EQ(Bytes(folder + QStringLiteral("companion")), Bytes(samples + QStringLiteral("frmAbout.frx")));

    auto attachments = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT AttachmentID, FileName FROM Attachments WHERE CodeID = ?"),
        { Variant(form.codeId) });
    // Only the first attachment is looked at. The query gives its ID and file name; the content is
    // then fetched by that ID through the table.
    ASSERT_FALSE(attachments->IsEOF());
    EXPECT_EQ(attachments->Value(QStringLiteral("FileName")).SafeString(), QStringLiteral("Credits.txt"));
    auto table = store->OpenDatabases.OpenDbDatabase(index)->OpenTable(QStringLiteral("Attachments"));
    ASSERT_TRUE(store::mDatabaseSupport::GetFileFromRecordset(*store, *table,
        static_cast<qint32>(attachments->Value(QStringLiteral("AttachmentID")).ToLong()),
        QStringLiteral("File"), folder + QStringLiteral("attachment")));
    EXPECT_EQ(Bytes(folder + QStringLiteral("attachment")),
        Bytes(samples + QStringLiteral("frmAbout.attachments/Credits.txt")));
}

TEST_F(ShippedDataTest, TheUserDatabaseHoldsOneEmptyFolder)
{
    const int index = OpenShipped(QStringLiteral("User Database.vxb"));
    // The one folder gives the user a place for a first item, while no item and no library mark
    // may be shipped with it.
    EXPECT_EQ(Count(index, QStringLiteral("SELECT count(*) AS N FROM Categories")), 1);
    EXPECT_EQ(Count(index, QStringLiteral("SELECT count(*) AS N FROM CodeChunks")), 0);
    EXPECT_EQ(Property(index, QStringLiteral("Special1")), QStringLiteral("<none>"));
}

// The topics the viewer asks LibDoc.chm for, from the library's own rows: the library, each
// folder, each item and each Public member, by the names the tree shows.
TEST_F(ShippedDataTest, EveryLibraryNodeHasItsDocumentationPageAndEveryLinkBetweenPagesResolves)
{
    const int index = OpenShipped(QStringLiteral("Vorlex Library.vxb"));
    // The paths in the help file's directory begin with a slash and the topics built here do not,
    // so each lookup puts one in front.
    const auto compiled = ChmDirectory(Bytes(BuildBinFolder() + QStringLiteral("LibDoc.chm")));
    ASSERT_TRUE(compiled) << "LibDoc.chm is no readable compiled help file";
    const QSet<QString> inChm(compiled->begin(), compiled->end());

    QStringList topics { QStringLiteral("Index.htm") };
    auto folders = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT Name FROM Categories"));
    for (; !folders->IsEOF(); folders->MoveNext())
        topics << folders->Value(QStringLiteral("Name")).SafeString() + QStringLiteral("/Index.htm");
    for (const ItemRow& item : Items(index)) {
        // Pages are named from the tree's names. With made-up names, the item modText in the
        // folder Strings needs Strings/modText.htm, and its public member Trim needs
        // Strings/modText_Trim.htm.
        topics << item.folder + u'/' + item.name + QStringLiteral(".htm");
        auto members = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
            QStringLiteral("SELECT Name FROM Members WHERE CodeId = ? AND Scope = 3"),
            { Variant(item.codeId) });
        for (; !members->IsEOF(); members->MoveNext())
            topics << item.folder + u'/' + item.name + u'_'
                    + members->Value(QStringLiteral("Name")).SafeString().trimmed() + QStringLiteral(".htm");
    }
    // Guards against queries that return too little, which would let the loop below pass with
    // hardly a check.
    EXPECT_GT(topics.size(), 50);
    for (const QString& topic : topics)
        EXPECT_TRUE(inChm.contains(u'/' + topic)) << topic.toStdString() << " is not in LibDoc.chm";

    // Every link of every compiled page leads to a page of the same file.
    const QString project = BuildBinFolder() + QStringLiteral("../src/tools/VxMakeData/LibDoc");
    // The raw string needs its own delimiter, because the pattern contains a closing bracket
    // followed by a quote, which would end a plain one.
    static const QRegularExpression link(QStringLiteral(R"re(href="([^"]*)")re"));
    int links = 0;
    QDirIterator pages(project, { QStringLiteral("*.htm") }, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString page = pages.next();
        const QString relative = QDir(project).relativeFilePath(page);
        // This is the reverse of the check above: a page lying in the project folder must also
        // have been compiled in.
        EXPECT_TRUE(inChm.contains(u'/' + relative)) << relative.toStdString();
        for (const auto& match : link.globalMatch(QString::fromLatin1(Bytes(page)))) {
            ++links;
            // Links are relative to the page they stand on. On Strings/modText.htm a link to
            // ../Index.htm becomes Strings/../Index.htm, is cleaned to Index.htm and looked up as
            // /Index.htm. A web address or a link with a fragment would be looked up as a file
            // name as well, and fail.
            const QString target = QDir::cleanPath(QFileInfo(relative).path() + u'/' + match.captured(1));
            EXPECT_TRUE(inChm.contains(u'/' + target))
                << relative.toStdString() << " links to the missing " << target.toStdString();
        }
    }
    // Fails when the pattern no longer fits the pages and so finds few links or none.
    EXPECT_GT(links, topics.size());

    // An item's table names each member with a whole sentence, not a comment line cut short.
    static const QRegularExpression summary(QStringLiteral(R"re(</a></td><td>([^<]*)</td></tr>)re"));
    int summaries = 0;
    QDirIterator items(project, { QStringLiteral("*.htm") }, QDir::Files, QDirIterator::Subdirectories);
    while (items.hasNext()) {
        const QString page = items.next();
        for (const auto& match : summary.globalMatch(QString::fromLatin1(Bytes(page)))) {
            ++summaries;
            EXPECT_TRUE(match.captured(1).endsWith(u'.'))
                << QDir(project).relativeFilePath(page).toStdString() << ": "
                << match.captured(1).toStdString();
        }
    }
    EXPECT_GT(summaries, 10);
}

} // namespace
} // namespace vx::test
