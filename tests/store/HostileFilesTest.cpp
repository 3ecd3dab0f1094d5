// Damaged code database files, opened as a user opens them: cut short, with
// bytes of the header or of a page changed, with a page wiped. Each open gives
// a clear message or a database that works; nothing crashes; and what can be
// read out of the file is never less afterwards, unless the user asked for a
// repair or a compact, which keep the damaged file as their backup.
#include "RootPage.h"
#include "SchemaEdit.h"
#include "StoreFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Maintenance.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "store/CGetCode.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>
#include <utility>

namespace vx::test {
namespace {

using namespace store;
using namespace store::mDatabaseSupport;

// The tables whose rows Readable adds up. What a repair or a compact keeps is measured by them
// alone, so a row lost anywhere else goes unnoticed by the counts.
const QStringList kUserTables { QStringLiteral("Categories"), QStringLiteral("CodeChunks"),
    QStringLiteral("Attachments"), QStringLiteral("Members") };

// The page size as an SQLite header holds it: two bytes at offset 16, the high one first. 0x10
// 0x00 gives 16 * 256 + 0 = 4096. The bytes must reach at least to offset 17.
int PageSize(const QByteArray& bytes)
{
    // The casts to unsigned matter: where char is signed, a byte of 0x80 or more would otherwise
    // turn negative and spoil the sum.
    const int size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    // 65536 does not fit in two bytes, so the format writes it as 1.
    return size == 1 ? 65536 : size;
}

// Takes its bytes by value and so leaves the caller's array alone. As many bytes go out as come
// in, so within the file nothing after the change moves.
QByteArray Set(QByteArray bytes, qsizetype at, const QByteArray& with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

// Pages count from 0 here, while SQLite counts from 1. With pages of 4096 bytes, page 2 is bytes
// 8192 to 12287; page 0 takes the file's header with it.
QByteArray ZeroPage(QByteArray bytes, qsizetype page)
{
    const int size = PageSize(bytes);
    return Set(bytes, page * size, QByteArray(size, '\0'));
}

// The file as another program leaves it after running statements on it,
// where "%SQL%" stands for table's own statement without AUTOINCREMENT; then,
// when given, one column's declaration changed.
QByteArray Reshaped(const QString& scratch, const QByteArray& bytes, const QStringList& statements,
    const QString& table = {}, const QString& column = {}, const QString& declaredAfter = {})
{
    // Several damages use the same scratch file in turn, so what the last one left goes first.
    QFile::remove(scratch);
    WriteFile(scratch, bytes);
    // An EXPECT and not an ASSERT, since an ASSERT can only stand in a function that returns
    // nothing. After a failure the bytes still come back and the test goes on, marked as failed.
    EXPECT_TRUE(Reshape(scratch, statements, table, column, declaredAfter));
    return ReadFile(scratch);
}

// One way to spoil the sound file. The name labels failures and is also the stem of the file
// written, so it must be unique in a test and fit for a file name. It is only borrowed: whoever
// makes the Damage keeps the text alive.
struct Damage {
    const char* name;
    std::function<QByteArray(const QByteArray&)> apply;
};

// SetUp builds one sound database and keeps its bytes; Check then spoils a copy of them, opens it
// and goes one of two ways. A refused file goes through EmergencyRepair, an opened one through
// Browse and a compact. Either way Readable is taken before and after, and must not have dropped.
// Check leaves no database open at the end of either way, because the next one takes the count of
// open databases as its index.
class HostileFilesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The time stands still, so that EmergencyRepair can work out the backup's name from
        // store->Now() after the repair has run.
        store->Clock = [] { return QDateTime(QDate(2026, 12, 21), QTime(14, 23, 5)); };
        // From here on answers stands in for the fixture's own script, which TearDown puts back.
        script = std::exchange(app->Boxes, &answers);
        // Reading a damaged item reports it; how often depends on the damage.
        app->AppSettings.SaveSetting(
            QStringLiteral("General"), QStringLiteral("ReportErrors"), Variant(QStringLiteral("False")));
        const QString path = NewDatabase(QStringLiteral("Sound.vxb"));
        const int index = Open(path);
        qint32 parent = 0;
        // An odd folder goes under the one made just before it: folder 1 gets folder 0 as its
        // parent, folder 2 gets 0 again. Six folders of eight items make 48 items.
        for (int f = 0; f < 6; ++f) {
            parent = AddFolder(index, QStringLiteral("Folder %1").arg(f), f % 2 ? parent : 0, f % 2);
            for (int i = 0; i < 8; ++i) {
                QString code = QStringLiteral("Option Explicit\r\n");
                for (int r = 0; r < 12; ++r)
                    code += QStringLiteral(
                        "' Adds %1 to %2.\r\nPublic Sub Add%1_%2()\r\n    Total = Total + %1\r\n"
                        "End Sub\r\n")
                                .arg(r)
                                .arg(i);
                const qint32 item = AddItem(
                    index, QStringLiteral("Item %1.%2").arg(f).arg(i), parent, CodeType::Module, code);
                store->CodeGetter->SendRoutinesToTable(code, item, index, true, nullptr);
            }
        }
        // A value far longer than the usual page, so that it runs over a chain of overflow pages:
        // at 4096 bytes a page, about ten of them. Damage in the middle of the file can then hit a
        // chain as well as a tree.
        Execute(index,
            QStringLiteral(
                "INSERT INTO Attachments (CodeID, FileName, FileSize, File) VALUES (1, 'a.bin', ?, ?)"),
            { Variant(40000), Variant(QByteArray(40000, 'a')) });
        // Closed before its bytes are read, so that they are those of a finished file and not of
        // one still in use.
        CodeDatabaseClose(*store, index);
        sound = ReadFile(path);
        ASSERT_TRUE(answers.shown.isEmpty());
        ASSERT_GT(sound.size() / PageSize(sound), 20) << "enough pages to damage one in the middle";
    }

    void TearDown() override
    {
        // Put back before the base class tidies up, which then finds the script it had set.
        app->Boxes = script;
        StoreTest::TearDown();
    }

    // The rows of the user's tables that a repair gets out of a copy of the
    // file; -1 when none can be read at all.
    qint64 Readable(const QString& file)
    {
        // The repair rewrites the file it is given, so it works on a copy and the measured file
        // keeps its bytes.
        const QString copy = folder + QStringLiteral("measure.vxb");
        // QFile::copy does not overwrite: a copy left behind would make it fail, and the result
        // would be -1.
        QFile::remove(copy);
        if (!QFile::copy(file, copy))
            return -1;
        qint64 rows = 0;
        // Database and workspace end with this block, the database first, so the copy is no longer
        // open when it is removed. A table that is gone adds nothing; it does not make the count
        // fail.
        try {
            dao::RepairDatabase(copy);
            dao::Workspace workspace;
            auto database = workspace.OpenDatabase(copy);
            for (const QString& table : kUserTables)
                if (database->HasTable(table))
                    rows += database->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM ") + table)
                                ->Value(QStringLiteral("n"))
                                .ToDouble();
        } catch (const Error&) {
            // An error halfway drops the rows counted so far. As -1 is below every count, a file
            // that was unreadable before sets no lower bound for what must be readable afterwards.
            rows = -1;
        }
        QFile::remove(copy);
        return rows;
    }

    // SQLite answers the check with the one row "ok", or with a row for each problem found, so the
    // first row is enough to tell. A file that cannot be opened or checked counts as not sound.
    static bool IsSound(const QString& file)
    {
        try {
            dao::Workspace workspace;
            auto database = workspace.OpenDatabase(file);
            return database->OpenQuery(QStringLiteral("PRAGMA integrity_check"))
                       ->Value(QStringLiteral("integrity_check"))
                == Variant(QStringLiteral("ok"));
        } catch (const Error&) {
            return false;
        }
    }

    // Reads all a user can look at: the figures, the notes, every item's code
    // coloured (which fills the Cache) and its attachments.
    void Browse(int index)
    {
        // The figures are worked out as for the real window; only their display is dropped.
        struct : DetailsLabels {
            void SetLocation(const QString&) override { }
            void SetSize(const QString&) override { }
            void SetItems(const QString&) override { }
            void SetFolders(const QString&) override { }
            void SetAttachments(const QString&) override { }
            void SetComputeVisible(bool) override { }
        } labels;
        ShowDatabaseDetails(*store, services::mGlobals::DatabaseKey(index), labels, true);
        GetDbNotes(*store, index);
        dao::Recordset* items = store->OpenDatabases.OpenDbCodeChunks(index);
        // The ids go a little beyond the 48 items, so that looking for an item that is not there
        // is tried too.
        for (qint32 id = 1; id <= 50; ++id) {
            // Each item has its own try: one that cannot be read must not keep those after it from
            // being read.
            try {
                // Seek goes by the current index, so it is chosen anew for each item, whatever
                // showing the last one left behind. It stands inside the try because a damaged
                // index can fail here too.
                items->SetIndex(QStringLiteral("PrimaryKey"));
                if (items->Seek(QStringLiteral("="), { Variant(id) }))
                    store->CodeGetter->LoadCodeInRTF(index, id, false, true, false);
            } catch (const Error&) {
            }
            // Outside the try: an Error that came out of this call would fail the test.
            GetAttachmentsNoAndSize(*store, index, id);
        }
    }

    void Check(const Damage& damage)
    {
        SCOPED_TRACE(damage.name);
        const QByteArray bytes = damage.apply(sound);
        const QString path = folder + QString::fromLatin1(damage.name) + QStringLiteral(".vxb");
        WriteFile(path, bytes);
        // Measured before the open, since opening and browsing may themselves change the file.
        const qint64 before = Readable(path);
        answers.shown.clear();

        if (!CodeDatabaseOpen(*store, path, false, false)) {
            // An ASSERT, because the next lines read the first message.
            ASSERT_EQ(answers.shown.size(), 1);
            EXPECT_EQ(answers.shown[0].title, QStringLiteral("Could not open database"));
            EXPECT_TRUE(answers.shown[0].text.contains(path));
            EXPECT_EQ(ReadFile(path), bytes) << "a refused file is left as it was";
            EXPECT_TRUE(store->OpenDatabases.OpenIndexes().empty());
            EmergencyRepair(path, before);
            return;
        }
        ++opened;
        const int index = store->OpenDatabases.OpenDbCount();
        Browse(index);
        // Read after Browse, which writes to the file by filling the Cache. The backup must
        // therefore match these bytes and not the ones written at the start. The database is still
        // open here, hence the call for a held file.
        const std::optional<QByteArray> browsed = dao::ReadHeldFileHead(path, QFileInfo(path).size());
        ASSERT_TRUE(browsed);
        answers.shown.clear();
        // The user asks for the compact; its first question is answered "&Yes".
        const bool whole = RepairAndCompactDatabase(*store, index, false, 0, nullptr, true);
        ASSERT_FALSE(answers.shown.isEmpty());
        EXPECT_EQ(answers.shown[0].title, QStringLiteral("Compact the selected database?"));
        CloseAllCodeDatabases(*store);
        const QString backup = CompactBaseOf(path) + QStringLiteral(".bak");
        // A backup stays when the compact failed or its repair lost something;
        // without one the file came through whole and is sound.
        EXPECT_EQ(whole, !QFileInfo::exists(backup)) << "only a compact that kept everything says so";
        // Either outcome is allowed, but each has its own duty: a backup must hold the file byte
        // for byte, and where there is none the new file must pass the integrity check.
        if (QFileInfo::exists(backup)) {
            ++compactsThatKeptTheBackup;
            EXPECT_EQ(ReadFile(backup), *browsed) << "the backup is the file as the compact found it";
        } else
            EXPECT_TRUE(IsSound(path));
        EXPECT_GE(Readable(path), before) << "browsing and compacting lose nothing that could be read";
    }

    // The way of a file that was refused. The backup and the rows are checked whether or not the
    // repair succeeds; only one that reports success must also leave a file that opens.
    void EmergencyRepair(const QString& path, qint64 before)
    {
        const QByteArray damaged = ReadFile(path);
        QStringList log;
        const bool repaired
            = RunEmergencyRepair(*store, path, [&](const QString& text, bool) { log << text; });
        const QString backup = EmergencyBackupName(path, store->Now());
        ASSERT_TRUE(QFileInfo::exists(backup)) << log.join(u'\n').toStdString();
        EXPECT_EQ(ReadFile(backup), damaged);
        EXPECT_GE(Readable(path), before);
        if (repaired) {
            ++repairedToOpen;
            answers.shown.clear();
            EXPECT_TRUE(CodeDatabaseOpen(*store, path, false, false))
                << "a repair that says so opens: "
                << (answers.shown.isEmpty() ? QString() : answers.shown.last().text).toStdString() << '\n'
                << log.join(u'\n').toStdString();
            CloseAllCodeDatabases(*store);
        } else {
            // A repair that gives up must end its log by pointing to the backup.
            EXPECT_EQ(log.last(),
                QStringLiteral("If necessary you can restore the original file from the backup."));
        }
    }

    AnswerAll answers;
    services::BoxScript* script = nullptr;
    // The bytes of the undamaged file. Nothing changes them after SetUp, so every damage starts
    // from the same ones.
    QByteArray sound;
    // These three counts show which ways Check really went; the test of the listed damages wants
    // each above zero.
    int opened = 0;
    int repairedToOpen = 0;
    int compactsThatKeptTheBackup = 0;
};

TEST_F(HostileFilesTest, DamagedFilesGiveAMessageOrAWorkingDatabaseAndLoseNothingUnasked)
{
    const auto page = [](const QByteArray& bytes) { return bytes.size() / PageSize(bytes); };
    // The index of the folders' key, which a count of the folders reads.
    const QList<int> folderKey = RootPages(folder + QStringLiteral("Sound.vxb"),
        "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Categories' AND name LIKE "
        "'%!PR%'");
    // Exactly one, as FolderKeyCellCount below takes the first. SQLite counts pages from 1: with
    // pages of 4096 bytes, root page 5 starts at (5 - 1) * 4096 = 16384. The two-byte count of its
    // cells lies 3 bytes in, at 16387.
    ASSERT_EQ(folderKey.size(), 1);
    // PageSize writes 0x1234, which is 4660 and no power of two, so SQLite cannot take it.
    // SchemaPageWiped puts the first 100 bytes back, so the file still has its header but an empty
    // schema, while FirstPageWiped loses both.
    const Damage damages[] = {
        { "Empty", [](const QByteArray&) { return QByteArray(); } },
        { "HeaderOnly", [](const QByteArray& b) { return b.left(100); } },
        { "FirstPageOnly", [](const QByteArray& b) { return b.left(PageSize(b)); } },
        { "CutInHalf", [](const QByteArray& b) { return b.left(b.size() / 2); } },
        { "LastPageShort", [](const QByteArray& b) { return b.left(b.size() - 100); } },
        { "Magic", [](const QByteArray& b) { return Set(b, 3, "X"); } },
        { "PageSize", [](const QByteArray& b) { return Set(b, 16, "\x12\x34"); } },
        { "ReadVersion", [](const QByteArray& b) { return Set(b, 18, "\x09"); } },
        { "WriteVersion", [](const QByteArray& b) { return Set(b, 19, "\x09"); } },
        { "ReservedBytes", [](const QByteArray& b) { return Set(b, 20, "\x20"); } },
        { "PageCount", [](const QByteArray& b) { return Set(b, 28, "\xFF\xFF\xFF\xFF"); } },
        { "FreeList", [](const QByteArray& b) { return Set(b, 32, "\x00\x00\xFF\xF0\x00\x00\x00\x09"); } },
        { "SchemaFormat", [](const QByteArray& b) { return Set(b, 44, QByteArray("\x00\x00\x00\x09", 4)); } },
        { "TextEncoding", [](const QByteArray& b) { return Set(b, 56, QByteArray("\x00\x00\x00\x02", 4)); } },
        { "SchemaPageHeader", [](const QByteArray& b) { return Set(b, 100, "\x0D\xFF\xFF\x7F\x7F"); } },
        { "SchemaPageWiped", [](const QByteArray& b) { return Set(ZeroPage(b, 0), 0, b.left(100)); } },
        { "FirstPageWiped", [](const QByteArray& b) { return ZeroPage(b, 0); } },
        { "SecondPageWiped", [](const QByteArray& b) { return ZeroPage(b, 1); } },
        { "MiddlePageWiped", [&](const QByteArray& b) { return ZeroPage(b, page(b) / 2); } },
        { "LastPageWiped", [&](const QByteArray& b) { return ZeroPage(b, page(b) - 1); } },
        // The schema and the folders' rows are whole; the first count of them fails.
        { "FolderKeyCellCount",
            [&](const QByteArray& b) { return Set(b, (folderKey[0] - 1) * PageSize(b) + 3, "\xFF\xFF"); } },
        // The schema's entry keeps the index's name but its statement names
        // another: the repair makes that other one, and must still make the
        // index the explorer opens the items by.
        { "IndexRenamedInItsStatement",
            [](const QByteArray& b) {
                const qsizetype at = b.indexOf(QByteArray("INDEX \"CodeChunks!CategName!"));
                EXPECT_GE(at, 0) << "the schema names the index";
                return Set(b, at + 21, "1");
            } },
        // Tables another program reshaped: the open refuses them, and the
        // repair must not call such a file sound.
        { "CodeComputed",
            [&](const QByteArray& b) {
                // No statements to run: only the declaration changes, and Code becomes a value
                // worked out from Name.
                return Reshaped(folder + QStringLiteral("scratch.vxb"), b, {}, QStringLiteral("CodeChunks"),
                    QStringLiteral("Code"), QStringLiteral(" GENERATED ALWAYS AS (Name) STORED"));
            } },
        { "MembersWithoutRowid",
            [&](const QByteArray& b) {
                // The rows wait in Keep while the table is dropped and made again. SQLite refuses
                // AUTOINCREMENT in a table without rowid, which is why the statement is used
                // without it.
                return Reshaped(folder + QStringLiteral("scratch.vxb"), b,
                    { QStringLiteral("CREATE TABLE Keep AS SELECT * FROM Members"),
                        QStringLiteral("DROP TABLE Members"), QStringLiteral("%SQL% WITHOUT ROWID"),
                        QStringLiteral("INSERT INTO Members SELECT * FROM Keep"),
                        QStringLiteral("DROP TABLE Keep") },
                    QStringLiteral("Members"));
            } },
        { "MembersAView",
            [&](const QByteArray& b) {
                // The view gives the same rows under the same name, but it is not a table. The
                // table it reads from has to stay.
                return Reshaped(folder + QStringLiteral("scratch.vxb"), b,
                    { QStringLiteral("CREATE TABLE c AS SELECT * FROM Members"),
                        QStringLiteral("DROP TABLE Members"),
                        QStringLiteral("CREATE VIEW Members AS SELECT * FROM c") });
            } },
        { "MiddlePageScribbled",
            [&](const QByteArray& b) {
                QByteArray bytes = b;
                // A fixed seed, so that each run scribbles the same bytes in the same places.
                QRandomGenerator random(7);
                // The page after the one MiddlePageWiped clears: of 60 pages, that one wipes page
                // 30 and this one scribbles on page 31, both counted from 0.
                const qsizetype start = (page(b) / 2 + 1) * PageSize(b);
                for (int i = 0; i < 40; ++i)
                    bytes[start + random.bounded(PageSize(b))] = static_cast<char>(random.bounded(256));
                return bytes;
            } },
    };
    // An ASSERT that fails inside Check leaves only that call, so the damages after it are still
    // tried.
    for (const Damage& damage : damages)
        Check(damage);
    // Without these three, the test could pass with every file refused, or every one repaired in
    // vain, and a whole branch of Check would go untried.
    EXPECT_GT(opened, 0) << "some damage leaves a file that opens";
    EXPECT_GT(repairedToOpen, 0) << "and some file refused at first opens once repaired";
    EXPECT_GT(compactsThatKeptTheBackup, 0) << "and some compact could not carry everything over";
}

TEST_F(HostileFilesTest, RandomDamageNeverCrashesOrLosesWhatCouldBeRead)
{
    // The variable reads as 0 when it is unset or not a number, and the 12 rounds apply.
    const int rounds = qEnvironmentVariableIntValue("VORLEX_DAMAGE_COUNT") > 0
        ? qEnvironmentVariableIntValue("VORLEX_DAMAGE_COUNT")
        : 12;
    // The same seed repeats the same damages, so a failure can be run again. Unset, it gives 1.
    QRandomGenerator random(static_cast<quint32>(qEnvironmentVariableIntValue("VORLEX_DAMAGE_SEED")) + 1);
    // Keeps the names alive that Check only gets a pointer to.
    QList<QByteArray> names;
    for (int round = 0; round < rounds; ++round) {
        // Each round starts from the sound bytes again, so damage does not pile up from round to
        // round.
        QByteArray bytes = sound;
        const int pages = static_cast<int>(bytes.size() / PageSize(bytes));
        const int hits = random.bounded(1, 30);
        for (int i = 0; i < hits; ++i) {
            // Half of the hits land in the header and the schema page, where
            // they do most harm.
            const int at = random.bounded(2) ? random.bounded(PageSize(bytes))
                                             : random.bounded(static_cast<int>(bytes.size()));
            bytes[at] = static_cast<char>(random.bounded(256));
        }
        if (random.bounded(4) == 0)
            bytes = ZeroPage(bytes, random.bounded(pages));
        if (random.bounded(4) == 0)
            bytes.truncate(random.bounded(static_cast<int>(bytes.size())));
        names.append(QByteArray("Random") + QByteArray::number(round));
        // The damage is already done, so the function ignores the sound bytes it is handed and
        // gives back its own copy.
        Check({ names.last().constData(), [bytes](const QByteArray&) { return bytes; } });
    }
}

} // namespace
} // namespace vx::test
