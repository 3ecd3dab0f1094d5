// The emergency repair of a damaged file, and the figures of the
// information pane.
#include "RootPage.h"
#include "StoreFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/StringHelpers.h"

#include <QFileInfo>

namespace vx::test {
namespace {

using namespace store;
using namespace store::mDatabaseSupport;
using services::mSupport::FormatSize;

// Damages database files on purpose, runs the emergency repair on them and checks the log, the
// backup and the data that survive; a last test checks the information pane's figures. The damage
// is done by overwriting one SQLite page in the closed file, after RootPages has told which page
// belongs to the chosen index or table. Files must be closed before their bytes are changed and
// are opened again through the store afterwards. The figures are caught by a set of fake labels
// that the details functions write to.
class RepairAndDetailsTest : public StoreTest {
protected:
    // Collects the log lines of one repair. The callback's newLine must be false for the first
    // line and true for each later one, which the lambda checks against the list before adding to
    // it. The result is passed out through ok when the caller wants it.
    QStringList Repair(const QString& file, bool* ok = nullptr)
    {
        QStringList log;
        const bool repaired = RunEmergencyRepair(*store, file, [&](const QString& text, bool newLine) {
            EXPECT_EQ(newLine, !log.isEmpty());
            log << text;
        });
        if (ok)
            *ok = repaired;
        return log;
    }
};

TEST_F(RepairAndDetailsTest, ADamagedIndexIsRepairedAfterABackupOfTheDamage)
{
    // A fixed clock makes the backup's file name predictable.
    store->Clock = [] { return QDateTime(QDate(2026, 12, 21), QTime(14, 23, 5)); };
    const QString path = NewDatabase(QStringLiteral("Samples.vxb"));
    {
        const int index = Open(path);
        for (int i = 0; i < 300; ++i)
            AddItem(index, QStringLiteral("Item %1").arg(i), 0, CodeType::Module,
                QStringLiteral("' code %1").arg(i));
        // Closed so that the file can be read and rewritten as plain bytes.
        CodeDatabaseClose(*store, index);
    }
    // One of the item table's indexes.
    const QList<int> pages = RootPages(path,
        "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CodeChunks' ORDER BY "
        "rootpage DESC");
    ASSERT_FALSE(pages.isEmpty());
    const int page = pages.first();
    // Page 1 holds SQLite's file header and schema, so overwriting it would destroy far more than
    // an index.
    ASSERT_GT(page, 1);
    QByteArray bytes = ReadFile(path);
    // SQLite keeps the page size in bytes 16 and 17, high byte first: 0x10 0x00 gives 4096. The
    // casts keep a byte of 0x80 or more from turning negative where char is signed.
    const int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    // Pages count from 1, so with 4096-byte pages page 5 starts at 4 * 4096 = 16384. The fill
    // covers the whole page, its header included.
    bytes.replace((page - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5A'));
    WriteFile(path, bytes);

    bool ok = false;
    const QStringList log = Repair(path, &ok);
    // The name carries day, hour, minute and second of the clock: 21, 14, 23 and 05.
    const QString backup = folder + QStringLiteral("Samples.21142305.bak");
    EXPECT_TRUE(ok) << log.join(u'\n').toStdString();
    ASSERT_GE(log.size(), 10);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("Emergency repair operation started at: ")));
    // The first line contains the start time and is checked by its beginning above; the nine after
    // it must match exactly and in order, with the backup made before the file is opened for
    // repair.
    EXPECT_EQ(log.mid(1, 9),
        (QStringList { QStringLiteral("Checking for file existence..."),
            QStringLiteral("    The file was found."),
            QStringLiteral("Analyzing the file's DAO exclusive (admin) open state..."),
            QStringLiteral(
                "    The database seems to be available for Jet's exclusive (admin) OpenDatabase."),
            QStringLiteral("Creating database backup..."), QStringLiteral("    Trying to copy to: ") + backup,
            QStringLiteral("    Backup created successfully to: ") + backup,
            QStringLiteral("Attempting to open the database file..."),
            QStringLiteral("    The Microsoft Jet engine reported no errors.") }));
    EXPECT_EQ(log.last(), QStringLiteral("You should try to open the database in the Vorlex Explorer."));
    // Equal bytes prove that the copy was taken before the repair changed anything.
    EXPECT_EQ(ReadFile(backup), bytes) << "the backup is the damaged file";

    const int index = Open(path);
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT CodeId FROM CodeChunks"));
    EXPECT_EQ(rows->RecordCount(), 300) << "every item is there";
    // Counting rows need not touch the damaged index, so a Seek by name checks an index as well.
    dao::Recordset* code = store->OpenDatabases.OpenDbCodeChunks(index);
    code->SetIndex(QStringLiteral("Name"));
    EXPECT_TRUE(code->Seek(QStringLiteral("="), { Variant(QStringLiteral("Item 150")) }))
        << "and the indexes work";

    // A file that is open here fails the test of exclusive access, and the
    // engine refuses while it is in use.
    const QStringList inUse = Repair(path, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(inUse.contains(QStringLiteral("    We will attempt to repair it anyway.")));
    EXPECT_EQ(
        inUse.last(), QStringLiteral("If necessary you can restore the original file from the backup."));
}

TEST_F(RepairAndDetailsTest, ItemsWhosePropertiesPageWasDestroyedOpenAgainAfterTheRepair)
{
    const QString path = NewDatabase(QStringLiteral("Lost.vxb"));
    {
        const int index = Open(path);
        for (int i = 0; i < 20; ++i)
            AddItem(index, QStringLiteral("Item %1").arg(i), 0, CodeType::Module, QStringLiteral("' code"));
        CodeDatabaseClose(*store, index);
    }
    const QList<int> pages
        = RootPages(path, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'QmSysDb'");
    // The table's only root page is about to be overwritten, so its rows cannot be recovered,
    // while the items in CodeChunks are untouched.
    ASSERT_EQ(pages.size(), 1);
    QByteArray bytes = ReadFile(path);
    const int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    bytes.replace((pages.first() - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5A'));
    WriteFile(path, bytes);

    // Starts as true, so the false below must come from the repair.
    bool ok = true;
    const QStringList log = Repair(path, &ok);
    // Writing the identity rows again makes the file usable but does not count as success, since
    // the former properties are gone. The log therefore ends with the advice about the backup.
    EXPECT_FALSE(ok) << "the properties are lost";
    EXPECT_TRUE(log.contains(QStringLiteral(
        "    The rows that mark the file as a Vorlex database were lost; they were written again.")))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(log.last(), QStringLiteral("If necessary you can restore the original file from the backup."));

    ASSERT_TRUE(CodeDatabaseOpen(*store, path, false, false)) << "the file is a code database again";
    const int index = store->OpenDatabases.OpenDbCount();
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT CodeId FROM CodeChunks"));
    EXPECT_EQ(rows->RecordCount(), 20);
    // The file has an ID again after the repair, though the table that held its properties was
    // wiped.
    EXPECT_EQ(GetQmCodeDatabaseID(*store, index).size(), 29);

    // A sound file that is not a code database gets no such rows.
    CodeDatabaseClose(*store, index);
    const QString other = folder + QStringLiteral("other.vxb");
    {
        // Builds a valid database whose QmSysDb has the right name but which lacks the item
        // tables, so the name alone must not be enough.
        auto database = store->JetWorkspace.CreateDatabase(other);
        dao::TableDef table(QStringLiteral("QmSysDb"));
        table.CreateField(QStringLiteral("Name"), dao::FieldType::Text, 50);
        database->Append(table);
        database->Close();
    }
    EXPECT_FALSE(RestoreIdentityRows(*store, other));
}

TEST_F(RepairAndDetailsTest, WhatIsNoDatabaseIsNotRepaired)
{
    const QString text = folder + QStringLiteral("notes.vxb");
    WriteFile(text, QByteArray("just some text\r\n").repeated(50));
    bool ok = true;
    QStringList log = Repair(text, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains(QStringLiteral("The repair operation seems to be unsuccessful.")));
    // A failed repair must leave the file as it was, all 50 lines of it.
    EXPECT_EQ(ReadFile(text), QByteArray("just some text\r\n").repeated(50));

    log = Repair(folder + QStringLiteral("gone.vxb"), &ok);
    EXPECT_FALSE(ok);
    // Skips the start line and the check for existence. The rest must be exactly these three
    // lines, so the repair ends there, with no attempt at a backup.
    EXPECT_EQ(log.mid(2),
        (QStringList { QStringLiteral("    The file: ") + folder + QStringLiteral("gone.vxb"),
            QStringLiteral("    could not be found. Cannot continue."),
            QStringLiteral("The database file was not repaired.") }));
}

// Keeps the last text set for each label. Because one object serves several calls, a value that a
// call does not set remains from the call before.
class Labels : public DetailsLabels {
public:
    void SetLocation(const QString& text) override { location = text; }
    void SetSize(const QString& text) override { size = text; }
    void SetItems(const QString& text) override { items = text; }
    void SetFolders(const QString& text) override { folders = text; }
    void SetAttachments(const QString& text) override { attachments = text; }
    void SetComputeVisible(bool visible) override { compute = visible; }
    // Location is left out because it is set even when the figures are not computed.
    QStringList Values() const { return { size, items, folders, attachments }; }
    QString location, size, items, folders, attachments;
    bool compute = false;
};

TEST_F(RepairAndDetailsTest, FolderAndDatabaseFiguresAreCountedOnRequest)
{
    const QString path = NewDatabase(QStringLiteral("Details.vxb"));
    const int index = Open(path);
    const QString dbKey = services::mGlobals::DatabaseKey(index);
    const qint32 top = AddFolder(index, QStringLiteral("Top"));
    const qint32 sub = AddFolder(index, QStringLiteral("Sub"), top, 1);
    const qint32 item = AddItem(index, QStringLiteral("A"), sub, CodeType::Module, QString(100, u'x'));
    const QString topKey = services::mGlobals::FolderNodeKey(index, top);
    const QString subKey = services::mGlobals::FolderNodeKey(index, sub);
    tree->Add(dbKey, controls::Relation::Child, topKey, QStringLiteral("Top"));
    tree->Add(topKey, controls::Relation::Child, subKey, QStringLiteral("Sub"));
    const QString itemKey = AddItemNode(index, subKey, item, QStringLiteral("A"), CodeType::Module);
    // A routine node below the item; the expected counts of one item and one folder show that it
    // is counted as neither.
    tree->Add(
        itemKey, controls::Relation::Child, QStringLiteral("000001_") + itemKey, QStringLiteral("Main"));

    Labels labels;
    // With false the four figures stay uncomputed and the compute control is offered; with true it
    // disappears.
    ShowFolderDetails(*store, topKey, labels, false);
    EXPECT_EQ(labels.Values(), QStringList(4, QStringLiteral("Not computed")));
    EXPECT_TRUE(labels.compute);
    EXPECT_EQ(labels.location, tree->Text(dbKey));
    ShowFolderDetails(*store, topKey, labels, true);
    // The 100 characters of code count as 200 bytes, two for each. The item lies in Sub, so the
    // count goes down through subfolders, and the one folder is Sub, without Top itself.
    EXPECT_EQ(labels.Values(),
        (QStringList {
            QStringLiteral("200 bytes"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0") }));
    EXPECT_FALSE(labels.compute);
    ShowFolderDetails(*store, subKey, labels, true);
    // The location names the ancestors, joined by a backslash, and not the folder itself.
    EXPECT_EQ(labels.location, tree->Text(dbKey) + QStringLiteral("\\Top"));

    const qint32 empty = AddFolder(index, QStringLiteral("Empty"));
    tree->Add(dbKey, controls::Relation::Child, services::mGlobals::FolderNodeKey(index, empty),
        QStringLiteral("Empty"));
    ShowFolderDetails(*store, services::mGlobals::FolderNodeKey(index, empty), labels, true);
    EXPECT_EQ(labels.Values(),
        (QStringList {
            QStringLiteral("0 bytes"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") }));

    for (int size : { 1000, 2000 })
        Execute(index,
            QStringLiteral("INSERT INTO Attachments (CodeID, FileName, FileSize) VALUES (?, 'f', ?)"),
            { Variant(item), Variant(size) });
    const AttachmentTotals totals = GetAttachmentsNoAndSize(*store, index, item);
    EXPECT_EQ(totals.Count, 2);
    EXPECT_EQ(totals.Size, 3000);
    // An id without attachments gives a count of zero.
    EXPECT_EQ(GetAttachmentsNoAndSize(*store, index, item + 1).Count, 0);
    ShowDatabaseDetails(*store, dbKey, labels, true);
    const QLocale& locale = app->ErrorReport.Locale();
    // The size here is that of the file on disk, not a sum over items as for a folder. The three
    // folders are Top, Sub and Empty, and the attachments total 1000 + 2000 = 3000 bytes.
    EXPECT_EQ(labels.Values(),
        (QStringList { FormatSize(QFileInfo(path).size(), locale), QStringLiteral("1"), QStringLiteral("3"),
            QStringLiteral("2 files ") + FormatSize(3000, locale) }));
    EXPECT_EQ(labels.location, folder);
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Getting database properties - done."));
    ShowDatabaseDetails(*store, topKey, labels, false);
    EXPECT_EQ(labels.size, FormatSize(QFileInfo(path).size(), locale))
        << "not a database node: nothing happens";
}

} // namespace
} // namespace vx::test
