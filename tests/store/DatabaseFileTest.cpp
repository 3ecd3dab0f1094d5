// The code database file and the open set: creation, the ID, opening,
// closing, the open list, the command line and save-as.
#include "StoreFixture.h"

#include "DbPartner.h"
#include "platform/dao/Database.h"
#include "platform/dao/FaultInjection.h"
#include "platform/dao/Maintenance.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::test {
namespace {

using namespace store;
using namespace store::mDatabaseSupport;

// Hidden files are listed too, so that a temporary or lock file with a hidden name shows up in the
// exact comparisons below. Names starting with "Registry" are dropped, because those comparisons
// are about database files alone.
QStringList FilesIn(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("Registry")); });
    return files;
}

// Both helpers reach the file through a workspace of their own, not through the store's open set.
// A test can so check what was really written, and can alter a database while the store has it
// closed.
class DatabaseFileTest : public StoreTest {
protected:
    QString StoredValue(const QString& path, const QString& name)
    {
        dao::Workspace workspace;
        auto database = workspace.OpenDatabase(path);
        auto rows = database->OpenQuery(
            QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = ?"), { Variant(name) });
        return rows->IsEOF() ? QStringLiteral("<none>") : rows->Value(QStringLiteral("Value")).SafeString();
    }
    // This is an UPDATE without an INSERT: a name that has no row yet stays missing, so use it for
    // rows that creation has already made.
    void SetStoredValue(const QString& path, const QString& name, const QString& value)
    {
        dao::Workspace workspace;
        auto database = workspace.OpenDatabase(path);
        database->Execute(
            QStringLiteral("UPDATE QmSysDb SET Value = ? WHERE Name = ?"), { Variant(value), Variant(name) });
    }
};

TEST_F(DatabaseFileTest, ANewDatabaseHasItsTablesAndIdentityRowsAndOpensAsABoldNodeWithoutExpander)
{
    // The clock must be fixed before the file is made, since creation builds the ID from it: 21
    // December 2026, 13:45:10 becomes QuilmarID/12/21/2026/13:45:10, with the month before the
    // day.
    store->Clock = [] { return QDateTime(QDate(2026, 12, 21), QTime(13, 45, 10)); };
    const QString path = NewDatabase(QStringLiteral("My Lib.vxb"));
    EXPECT_EQ(FilesIn(folder), QStringList { QStringLiteral("My Lib.vxb") }) << "nothing left beside it";
    {
        // The block ends this separate workspace before the store opens the same path further
        // down.
        dao::Workspace workspace;
        auto database = workspace.OpenDatabase(path);
        QStringList tables = database->TableNames();
        // Sorted so that the order in which the engine lists its tables does not matter.
        tables.sort();
        EXPECT_EQ(tables,
            (QStringList { QStringLiteral("Attachments"), QStringLiteral("Categories"),
                QStringLiteral("CodeChunks"), QStringLiteral("Members"), QStringLiteral("QmSysDb") }));
        auto rows = database->OpenQuery(QStringLiteral("SELECT Name, Value FROM QmSysDb"));
        QStringList names;
        for (; !rows->IsEOF(); rows->MoveNext())
            names << rows->Value(QStringLiteral("Name")).SafeString() + u'='
                    + rows->Value(QStringLiteral("Value")).SafeString();
        // The query has no ORDER BY, so this also expects the rows in the order in which they come
        // back. FriendlyName is not among them: it is added when the database is first opened.
        EXPECT_EQ(names,
            (QStringList { QStringLiteral("Signature=QmVorlexDatabase10"),
                QStringLiteral("Language=Visual Basic"),
                QStringLiteral("ID=QuilmarID/12/21/2026/13:45:10") }));
        const dao::TableDef members = database->GetTableDef(QStringLiteral("Members"));
        EXPECT_EQ(members.FindField(u"SubType")->defaultValue.SafeString(), QStringLiteral("A"));
        EXPECT_EQ(database->GetTableDef(QStringLiteral("CodeChunks"))
                      .FindField(u"Cache")
                      ->defaultValue.SafeString(),
            QStringLiteral("0"));
    }

    ASSERT_TRUE(CodeDatabaseOpen(*store, path, true, false));
    // A database with something to expand would also have a placeholder child, such as the
    // DB002_Fake key in the next test.
    EXPECT_EQ(tree->Keys(), QStringList { QStringLiteral("DB001") }) << "no expander for an empty database";
    EXPECT_EQ(tree->Text(QStringLiteral("DB001")), QStringLiteral("My Lib"));
    EXPECT_TRUE(tree->Data(QStringLiteral("DB001")).Bold);
    EXPECT_EQ(tree->Tag(QStringLiteral("DB001")), path);
    EXPECT_EQ(host.selected, QStringLiteral("DB001"));
    // The name comes from the file name without its extension, and opening wrote it to the file,
    // as creation left no such row.
    EXPECT_EQ(StoredValue(path, QStringLiteral("FriendlyName")), QStringLiteral("My Lib"));
    // SaveOpenList is not called in this test, so the entry under the node's key has to come from
    // the open itself.
    EXPECT_EQ(
        app->AppSettings.GetSetting(QStringLiteral("OpenList"), QStringLiteral("DB001")).SafeString(), path);
    EXPECT_TRUE(store->IndexListDirty);
}

TEST_F(DatabaseFileTest, OpeningTwiceCopiesAndClosingFollowTheOpenSet)
{
    const QString path = NewDatabase(QStringLiteral("My Lib.vxb"));
    const int first = Open(path);
    // The folder goes in before the file is copied, so the copies have it as well. The check for
    // DB002_Fake depends on that.
    AddFolder(first, QStringLiteral("Tools"));

    // The same file by another name: a link.
    const QString link = folder + QStringLiteral("link.vxb");
    // The link's path shares no file name with the original, so comparing path texts would not
    // find the match; the files themselves have to be compared.
    ASSERT_TRUE(QFile::link(path, link));
    boxes->Expect(
        { { QStringLiteral("Database already opened in the Vorlex Explorer."), QStringLiteral("&Close") } });
    EXPECT_FALSE(CodeDatabaseOpen(*store, link, false, false));
    EXPECT_EQ(store->OpenDatabases.OpenDbCount(), 1);

    // A copy opened in the same second still gets an ID no open database has.
    store->Clock = [] { return QDateTime(QDate(2026, 12, 21), QTime(13, 45, 10)); };
    // The copies carry the original's ID and friendly name, so both values clash with an open
    // database as soon as a copy is opened.
    const QString copy = folder + QStringLiteral("copy.vxb");
    dao::CopyDatabaseFile(path, copy);
    const QString copy2 = folder + QStringLiteral("copy2.vxb");
    dao::CopyDatabaseFile(path, copy2);
    const int second = Open(copy);
    const int third = Open(copy2);
    const QString ids[] = { GetQmCodeDatabaseID(*store, first), GetQmCodeDatabaseID(*store, second),
        GetQmCodeDatabaseID(*store, third) };
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    // The length is part of what makes an ID valid: 10 characters for "QuilmarID/", 11 for
    // "12/21/2026/" and 8 for "13:45:10" make 29.
    EXPECT_EQ(ids[1].size(), 29);
    // With the clock standing still, the second database takes 13:45:10. The third finds that
    // taken and moves on by one second, to 13:45:11.
    EXPECT_EQ(ids[2], QStringLiteral("QuilmarID/12/21/2026/13:45:11"));
    EXPECT_EQ(GetDbKeyFromID(*store, ids[2]), QStringLiteral("DB003"));
    // Both copies have "My Lib" stored as their name, so a number is appended until the name is
    // free among the open databases.
    EXPECT_EQ(tree->Text(QStringLiteral("DB002")), QStringLiteral("My Lib 1"));
    EXPECT_EQ(tree->Text(QStringLiteral("DB003")), QStringLiteral("My Lib 2"));
    EXPECT_TRUE(tree->Exists(QStringLiteral("DB002_Fake"))) << "a database with folders can be expanded";

    CodeDatabaseClose(*store, first);
    EXPECT_FALSE(tree->Exists(QStringLiteral("DB001")));
    // Closing puts the path on the recent list, and opening it again a few lines down takes it
    // off.
    EXPECT_EQ(host.recentFiles, QStringList { path });
    EXPECT_EQ(store->OpenDatabases.OpenDbDatabase(first), nullptr);
    // Indexes 1 to 3 are used up and the refused link took none, so the reopened file gets 4
    // although 1 is free again.
    const int again = Open(path);
    EXPECT_EQ(again, 4) << "an index is never handed out twice";
    EXPECT_TRUE(host.recentFiles.isEmpty());

    SaveOpenList(*store, true);
    QStringList keys;
    app->AppSettings.GetAllSettings(QStringLiteral("OpenList"), keys);
    // DB001 is gone because its file is now open as DB004; the keys in the list follow the current
    // indexes.
    EXPECT_EQ(
        keys, (QStringList { QStringLiteral("DB002"), QStringLiteral("DB003"), QStringLiteral("DB004") }));
    CloseAllCodeDatabases(*store);
    // OpenDbCount is the highest index handed out, not the number of databases open now, so it
    // stays at 4 after everything is closed. OpenIndexes gives the ones still open.
    EXPECT_EQ(store->OpenDatabases.OpenDbCount(), 4);
    EXPECT_EQ(tree->Count(), 0);
}

TEST_F(DatabaseFileTest, TheIdentityRowsDecideWhatIsACodeDatabase)
{
    const QString path = NewDatabase(QStringLiteral("Test.vxb"));
    // renewed tells whether opening is expected to replace the stored ID with a new one.
    struct Case {
        const char* id;
        bool renewed;
    };
    // The first word and the total length decide, not the digits. The ID with letters in place of
    // numbers has 29 characters and is kept; the next two have 28 and 30 and are replaced; the
    // last has 29 but the wrong word.
    for (const Case& c : { Case { "QuilmarID/xx/yy/zzzz/aa:bb:cc", false },
             Case { "QuilmarID/12/21/2026/13:45:1", true }, Case { "QuilmarID/12/21/2026/13:45:100", true },
             Case { "OtherWord/12/21/2026/13:45:10", true } }) {
        // The value is written while the store has the file closed, because the ID is examined on
        // opening. The close at the end of the pass makes room for the next case.
        SetStoredValue(path, QStringLiteral("ID"), QString::fromLatin1(c.id));
        const int index = Open(path);
        EXPECT_EQ(GetQmCodeDatabaseID(*store, index) != QString::fromLatin1(c.id), c.renewed) << c.id;
        EXPECT_EQ(StoredValue(path, QStringLiteral("ID")), GetQmCodeDatabaseID(*store, index))
            << "written to the file";
        CodeDatabaseClose(*store, index);
    }

    // The same letters in lower case are refused, so the signature is compared with regard to
    // case.
    SetStoredValue(path, QStringLiteral("Signature"), QStringLiteral("qmvorlexdatabase10"));
    boxes->Expect({ { QStringLiteral("is not a valid Vorlex 2000 database."), QStringLiteral("&Close") } });
    EXPECT_FALSE(CodeDatabaseOpen(*store, path, false, false));

    const QString text = folder + QStringLiteral("notes.vxb");
    WriteFile(text, "Attribute VB_Name = \"Module1\"\r\n");
    boxes->Expect({ { QStringLiteral("could not be opened."), QStringLiteral("&Close") } });
    EXPECT_FALSE(CodeDatabaseOpen(*store, text, false, false));
    // A file that turns out not to be a database must come through the attempt byte for byte
    // unchanged.
    EXPECT_EQ(ReadFile(text), QByteArray("Attribute VB_Name = \"Module1\"\r\n"));
    EXPECT_EQ(tree->Count(), 0);
    // The four passes of the loop took indexes 1 to 4, and neither refused file added to that.
    EXPECT_EQ(store->OpenDatabases.OpenDbCount(), 4) << "refused opens hand out no index";
}

TEST_F(DatabaseFileTest, MissingPropertyRowsAreAddedWithTheirDefaults)
{
    const QString path = NewDatabase(QStringLiteral("Props.vxb"));
    const int index = Open(path);
    // Creation stores "Visual Basic" while the default for a missing row is "Auto", so the answer
    // shows which of the two was used.
    EXPECT_EQ(GetDbLanguage(*store, index), QStringLiteral("Visual Basic"));
    Execute(index, QStringLiteral("DELETE FROM QmSysDb WHERE Name = 'Language'"));
    EXPECT_EQ(GetDbLanguage(*store, index), QStringLiteral("Auto"));
    // Reading the property was enough to write the default back to the file; no setter has been
    // called yet.
    EXPECT_EQ(StoredValue(path, QStringLiteral("Language")), QStringLiteral("Auto"));
    SetDbLanguage(*store, index, QStringLiteral("VBA"));
    EXPECT_EQ(GetDbLanguage(*store, index), QStringLiteral("VBA"));
    EXPECT_EQ(GetDbNotes(*store, index), QString());
    // Notes behave differently from the language: reading them when the row is missing returns an
    // empty text and adds no row.
    EXPECT_EQ(StoredValue(path, QStringLiteral("Notes")), QStringLiteral("<none>"));
    SetDbFriendlyName(*store, index, QStringLiteral("Renamed"));
    EXPECT_EQ(GetDbFriendlyName(*store, index), QStringLiteral("Renamed"));
}

TEST_F(DatabaseFileTest, OnlyAnExactLibraryMarkMakesALibrary)
{
    const QString path = NewDatabase(QStringLiteral("Lib.vxb"));
    const int index = Open(path);
    const qint32 item = AddItem(index, QStringLiteral("A"), 0, CodeType::Module, QString());
    const QString itemKey = services::mGlobals::CodeNodeKey(index, item);
    EXPECT_FALSE(IsVXDatabase(*store, itemKey));
    // An INSERT is needed because a new database has no Special1 row. The first value differs from
    // the mark in case alone and must not count.
    Execute(index, QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Special1', 'islibrary')"));
    EXPECT_FALSE(IsVXDatabase(*store, itemKey));
    Execute(index, QStringLiteral("UPDATE QmSysDb SET Value = 'IsLibrary' WHERE Name = 'Special1'"));
    EXPECT_TRUE(IsVXDatabase(*store, itemKey));
    EXPECT_TRUE(IsVXDatabase(*store, QStringLiteral("000012_") + itemKey)) << "a routine counts as its item";
    // An empty key is a quiet no, whereas a key that names a database which is not open is a no
    // with a report.
    EXPECT_FALSE(IsVXDatabase(*store, QString()));
    boxes->Expect({ { QStringLiteral("Application error") } });
    EXPECT_FALSE(IsVXDatabase(*store, QStringLiteral("DB009"))) << "no such database: reported";
}

TEST_F(DatabaseFileTest, CreationThatFailsLeavesNoFileAndReplacesNothing)
{
    const QString path = folder + QStringLiteral("New.vxb");
    // The target exists beforehand, so a failed creation can be caught damaging or removing what
    // was there.
    WriteFile(path, "keep me");
    // The reports go to the log only: how many there are depends on the write.
    app->AppSettings.SaveSetting(
        QStringLiteral("General"), QStringLiteral("ReportErrors"), Variant(QStringLiteral("False")));
    // Every write of the engine in turn fails, until creation goes through.
    for (long long nth = 1;; ++nth) {
        // Pass nth lets the earlier writes through and fails the nth. If creation took 40 writes,
        // passes 1 to 40 would fail and pass 41 would be the first in which no fault fires.
        dao::faults::FailWrite(nth);
        const bool made = MakeNewDatabaseVorlex(*store, path);
        const bool fired = dao::faults::Fired();
        // Disarmed straight after the attempt, so that no pending fault can strike the checks that
        // follow.
        dao::faults::Disarm();
        if (!fired) {
            ASSERT_TRUE(made);
            break;
        }
        EXPECT_FALSE(made) << "write " << nth;
        EXPECT_EQ(ReadFile(path), QByteArray("keep me")) << "write " << nth;
        // The exact list also catches a half-written temporary file left next to the target.
        EXPECT_EQ(FilesIn(folder), QStringList { QStringLiteral("New.vxb") }) << "write " << nth;
        // Stops the loop if creation keeps running into the fault, which would otherwise go on
        // without end.
        ASSERT_LT(nth, 500);
    }
    // The signature shows that the successful pass really replaced the "keep me" text with a
    // database.
    EXPECT_EQ(StoredValue(path, QStringLiteral("Signature")), kDatabaseSignature);
}

TEST_F(DatabaseFileTest, NewDatabaseAndSaveAsNeverReplaceAFileInUse)
{
    const QString a = NewDatabase(QStringLiteral("A.vxb"));
    const QString b = NewDatabase(QStringLiteral("B.vxb"));
    const int ia = Open(a);
    const int ib = Open(b);
    // This item marks the contents of A, so that the saved copy can be recognised at the end.
    AddItem(ia, QStringLiteral("only in A"), 0, CodeType::Module, QStringLiteral("x"));
    // Taken before the first attempt, as the yardstick for the three refusals that must leave B
    // alone.
    const QByteArray bBytes = ReadFile(b);

    // Creation refuses with a plain false and no message expected, while Save As, which the user
    // started, has to show one.
    EXPECT_FALSE(MakeNewDatabaseVorlex(*store, b)) << "open here";
    EXPECT_EQ(ReadFile(b), bBytes);

    // Save As onto another open database: refused, both stay as they were.
    host.savePath = b;
    boxes->Expect({ { QStringLiteral("The database could not be saved."), QStringLiteral("&Close") } });
    SaveDatabaseAs(*store, ia);
    EXPECT_EQ(ReadFile(b), bBytes);
    EXPECT_NE(store->OpenDatabases.OpenDbDatabase(ia), nullptr) << "never closed";
    EXPECT_EQ(host.saveRequests, QStringList { QStringLiteral("Save Vorlex Database As") });

    // Held by another process.
    CodeDatabaseClose(*store, ib);
    {
        // B was closed here just before, so this time the refusal can come only from the partner's
        // hold on the file. The partner lives until the end of this block.
        DbPartner partner;
        partner.Expect(QStringLiteral("open ") + b);
        EXPECT_FALSE(MakeNewDatabaseVorlex(*store, b)) << "open elsewhere";
        boxes->Expect({ { QStringLiteral("The database could not be saved."), QStringLiteral("&Close") } });
        SaveDatabaseAs(*store, ia);
        EXPECT_EQ(ReadFile(b), bBytes);
    }

    // To a folder that cannot take it: the message, and the original open again.
    host.savePath = folder + QStringLiteral("missing/Copy.vxb");
    boxes->Expect({ { QStringLiteral("The database could not be saved."), QStringLiteral("&Close") } });
    SaveDatabaseAs(*store, ia);
    // This failure comes after the original was closed, so A returns under a new index. B's index
    // 2 was the last one and is closed by now, so a database found at OpenDbCount has to be a
    // newly opened one.
    const int reopened = store->OpenDatabases.OpenDbCount();
    ASSERT_NE(store->OpenDatabases.OpenDbDatabase(reopened), nullptr);
    EXPECT_TRUE(SameFile(store->OpenDatabases.OpenDbDatabase(reopened)->Name(), a));

    // And a save that works goes on with the copy.
    host.savePath = folder + QStringLiteral("Copy.vxb");
    // From here on the new index must be used, as ia no longer names an open database.
    SaveDatabaseAs(*store, reopened);
    const int copy = store->OpenDatabases.OpenDbCount();
    EXPECT_EQ(store->OpenDatabases.OpenDbDatabase(copy)->Name(), host.savePath);
    // The remembered path is the folder alone, without the file name.
    EXPECT_EQ(
        app->AppSettings.GetSetting(QStringLiteral("LastPaths"), QStringLiteral("SaveDatabase")).SafeString(),
        folder);
    auto rows
        = store->OpenDatabases.OpenDbDatabase(copy)->OpenQuery(QStringLiteral("SELECT Name FROM CodeChunks"));
    EXPECT_EQ(rows->Value(QStringLiteral("Name")).SafeString(), QStringLiteral("only in A"));

    // Onto itself: nothing happens.
    SaveDatabaseAs(*store, copy);
    // savePath still names the copy itself. Closing and reopening it would have raised the count,
    // so an equal count shows that it was left alone.
    EXPECT_EQ(store->OpenDatabases.OpenDbCount(), copy);
}

TEST_F(DatabaseFileTest, TheCommandLineOpensEachDatabaseOnce)
{
    const QString one = NewDatabase(QStringLiteral("One.vxb"));
    const QString two = NewDatabase(QStringLiteral("Two Words.VXB"));
    const QString bare = QStringLiteral("Bare.vxb");
    // The bare name is passed without a folder, so the file has to exist in the program folder
    // before the command line is read.
    ASSERT_TRUE(MakeNewDatabaseVorlex(*store, app->ProgramFolder() + bare));
    const QString text = folder + QStringLiteral("readme.txt");
    WriteFile(text, "text");

    // A second spelling of the same name counts once; short words and other
    // files are passed over; a bare name is looked up in the program folder.
    CheckCommandLine(*store, { one, one.toLower(), two, text, QStringLiteral("-x"), bare }, 10);
    EXPECT_TRUE(DatabaseAlreadyOpened(*store, one));
    EXPECT_TRUE(DatabaseAlreadyOpened(*store, two));
    EXPECT_TRUE(DatabaseAlreadyOpened(*store, app->ProgramFolder() + bare));
    // Six words lead to three open databases: the lower-case repeat, the text file and "-x" add
    // nothing.
    EXPECT_EQ(store->OpenDatabases.OpenIndexes().size(), 3u);

    // Words past the limit are not looked at.
    CloseAllCodeDatabases(*store);
    // The limit of 2 covers "a" and "b", which leaves the database in third place unopened.
    // Everything was closed first, so an earlier open cannot blur the result.
    CheckCommandLine(*store, { QStringLiteral("a"), QStringLiteral("b"), one }, 2);
    EXPECT_FALSE(DatabaseAlreadyOpened(*store, one));
}

TEST_F(DatabaseFileTest, TheOpenListKeepsWhatAnAddinPutThereButNotWhatThisProgramClosed)
{
    const QString a = NewDatabase(QStringLiteral("A.vxb"));
    const QString b = NewDatabase(QStringLiteral("B.vxb"));
    const QString addins = folder + QStringLiteral("Addins.vxb");
    const QString later = folder + QStringLiteral("Later.vxb");
    // Gives the open list as "key=file name" pairs, so that both the numbering and the files can
    // be compared without the test folder's path.
    const auto paths = [&] {
        QStringList names;
        app->AppSettings.GetAllSettings(QStringLiteral("OpenList"), names);
        QStringList listed;
        for (const QString& name : names)
            listed << name + u'='
                    + QFileInfo(app->AppSettings.GetSetting(QStringLiteral("OpenList"), name).SafeString())
                          .fileName();
        return listed;
    };
    // Writes straight to the settings, past the store, as another program sharing the list would.
    const auto addinWrites = [&](const char* key, const QString& path) {
        app->AppSettings.SaveSetting(QStringLiteral("OpenList"), QString::fromLatin1(key), Variant(path));
    };
    Open(a);
    const int second = Open(b);
    // Saving here fixes what this program itself has listed; the entries written next are then
    // recognisable as someone else's.
    SaveOpenList(*store, true);
    addinWrites("DB007", addins);
    // The path of A in capitals is the same file again, so it must not lead to a second entry.
    addinWrites("DB008", a.toUpper());
    CodeDatabaseClose(*store, second);
    SaveOpenList(*store, true);
    // B has gone because this program closed it. The add-in's DB007 stays but is renumbered:
    // indexes 1 and 2 have been handed out, so it becomes DB003.
    EXPECT_EQ(paths(), (QStringList { QStringLiteral("DB001=A.vxb"), QStringLiteral("DB003=Addins.vxb") }));

    // Kept again the next time, and a path this program closed but an
    // add-in listed since stays too.
    addinWrites("DB009", b);
    addinWrites("DB010", later);
    SaveOpenList(*store, true);
    // B is listed again because the add-in wrote it after the save that had dropped it. DB009 and
    // DB010 become DB004 and DB005, following on from DB003.
    EXPECT_EQ(paths(),
        (QStringList { QStringLiteral("DB001=A.vxb"), QStringLiteral("DB003=Addins.vxb"),
            QStringLiteral("DB004=B.vxb"), QStringLiteral("DB005=Later.vxb") }));
}

} // namespace
} // namespace vx::test
