// Binary fields, a failing disk, compacting and repair.
#include "DaoFixture.h"

#include "TestEnvironment.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/FaultInjection.h"
#include "platform/dao/Maintenance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <limits>
#include <sqlite3.h>

namespace vx::dao::test {
namespace {

constexpr qint64 Piece = 16384;

// Under AddressSanitizer freed memory is held back on purpose, so resident
// memory says nothing there; the normal build measures it.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 MemoryAllowance = std::numeric_limits<qint64>::max();
#else
constexpr qint64 MemoryAllowance = 48ll * 1024 * 1024;
#endif

// The resident memory of this process, in bytes.
qint64 ResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    return status.readAll().split(' ').value(1).toLongLong() * 4096;
}

// The most resident memory since the last StartPeak, in bytes: the kernel's
// own high-water mark, so a buffer that lives only inside one call counts too.
qint64 PeakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Sets the high-water mark back to what is resident now; false when the kernel refuses.
bool StartPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
}

// Stores a file as the item's Data the way the attachment code does: the
// remainder first, then whole pieces.
qint64 StoreFile(Recordset& items, const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 length = file.size();
    items.SetValue(QStringLiteral("Data"), QByteArray());
    items.AppendChunk(QStringLiteral("Data"), file.read(length % Piece));
    for (qint64 i = 0; i < length / Piece; ++i) {
        items.AppendChunk(QStringLiteral("Data"), file.read(Piece));
    }
    return length;
}

void ReadFileOut(const Recordset& items, const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const qint64 size = items.FieldSize(QStringLiteral("Data"));
    for (qint64 offset = 0; offset < size; offset += Piece) {
        file.write(items.GetChunk(QStringLiteral("Data"), offset, Piece));
    }
}

QByteArray HashOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

void WriteRandomFile(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QRandomGenerator random(size);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 done = 0; done < size; done += block.size()) {
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        file.write(block.constData(), std::min<qint64>(block.size(), size - done));
    }
}

TEST_F(DaoTest, FilesOfEveryAwkwardLengthGoInAndOutByteForByte)
{
    auto db = NewDatabase();
    auto items = db->OpenTable(QStringLiteral("Items"));
    for (const qint64 size : { qint64(0), qint64(1), Piece, qint64(40000), 3 * Piece }) {
        SCOPED_TRACE(size);
        const QString in = folder + QStringLiteral("in%1").arg(size);
        WriteRandomFile(in, size);
        items->AddNew();
        items->SetValue(QStringLiteral("Name"), QStringLiteral("f%1").arg(size));
        EXPECT_EQ(StoreFile(*items, in), size);
        EXPECT_EQ(items->FieldSize(QStringLiteral("Data")), size);
        items->Update();
        items->SetBookmark(items->LastModified());
        vx::test::WriteFile(folder + QStringLiteral("out"), QByteArray(100000, 'x')); // longer: must shrink
        ReadFileOut(*items, folder + QStringLiteral("out"));
        EXPECT_EQ(QFileInfo(folder + QStringLiteral("out")).size(), size);
        EXPECT_EQ(HashOf(folder + QStringLiteral("out")), HashOf(in));
        EXPECT_EQ(items->GetChunk(QStringLiteral("Data"), size + 10, Piece), QByteArray());
    }
    // Appending while editing adds to what is stored.
    items->Edit();
    items->AppendChunk(QStringLiteral("Data"), QByteArray("tail"));
    items->Update();
    EXPECT_EQ(items->FieldSize(QStringLiteral("Data")), 3 * Piece + 4);
    EXPECT_EQ(items->GetChunk(QStringLiteral("Data"), 3 * Piece, 10), QByteArray("tail"));
}

TEST_F(DaoTest, A200MegabyteFileGoesInAndOutInPiecesWithoutBeingHeldInMemory)
{
    const qint64 size = 200ll * 1024 * 1024;
    const QString in = folder + QStringLiteral("big.bin");
    WriteRandomFile(in, size);
    auto db = NewDatabase();
    auto items = db->OpenTable(QStringLiteral("Items"));
    if (!StartPeak())
        GTEST_SKIP() << "the kernel does not let the peak of resident memory be measured";
    const qint64 before = ResidentBytes();
    items->AddNew();
    items->SetValue(QStringLiteral("Name"), QStringLiteral("big"));
    StoreFile(*items, in);
    items->Update();
    items->SetBookmark(items->LastModified());
    ReadFileOut(*items, folder + QStringLiteral("big.out"));
    const qint64 peak = PeakResidentBytes();
    ASSERT_GT(peak, 0);
    RecordProperty("ResidentGrowthBytes", std::to_string(peak - before));
    EXPECT_LT(peak - before, MemoryAllowance) << "memory grew with the file";
    EXPECT_EQ(HashOf(folder + QStringLiteral("big.out")), HashOf(in));
    // Listing the row does not read the binary.
    items->MoveFirst();
    EXPECT_EQ(items->Value(QStringLiteral("Name")), Variant(QStringLiteral("big")));
    EXPECT_LT(ResidentBytes() - before, MemoryAllowance);
}

class FailingDiskTest : public DaoTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override { faults::Disarm(); }
};

// For N rising until the save succeeds: each failure is a clear error, and the
// file then opens, passes its check and holds the old state; at last the new.
TEST_P(FailingDiskTest, EachFailedWriteOrSyncKeepsTheOldStateUntilOneSucceeds)
{
    const bool syncs = GetParam();
    const QString path = folder + QStringLiteral("lib.vxb");
    {
        auto db = NewDatabase();
        AddItem(*db, Variant(0), QStringLiteral("old"), QString(20000, u'o'));
    }
    bool saved = false;
    int failures = 0;
    for (int n = 1; n <= 200 && !saved; ++n) {
        auto db = workspace.OpenDatabase(path);
        auto items = db->OpenTable(QStringLiteral("Items"));
        syncs ? faults::FailSync(n) : faults::FailWrite(n);
        try {
            items->Edit();
            items->SetValue(QStringLiteral("Code"), QString(30000, u'n'));
            items->SetValue(QStringLiteral("Name"), QStringLiteral("new"));
            items->Update();
            saved = !faults::Fired();
            EXPECT_TRUE(saved) << "a failure was reported as success at " << n;
        } catch (const Error& error) {
            ++failures;
            EXPECT_TRUE(faults::Fired());
            EXPECT_EQ(error.Number(), DaoError::DiskError) << error.Description().toStdString();
        }
        faults::Disarm();
        items.reset();
        db.reset();
        auto check = workspace.OpenDatabase(path);
        auto state = check->OpenQuery(QStringLiteral("SELECT Name, length(Code) AS n FROM Items"));
        auto integrity = check->OpenQuery(QStringLiteral("PRAGMA integrity_check"));
        EXPECT_EQ(integrity->Value(QStringLiteral("integrity_check")), Variant(QStringLiteral("ok")));
        EXPECT_EQ(state->Value(QStringLiteral("Name")),
            Variant(saved ? QStringLiteral("new") : QStringLiteral("old")));
        EXPECT_EQ(state->Value(QStringLiteral("n")).ToLong(), saved ? 30000 : 20000);
    }
    EXPECT_TRUE(saved);
    EXPECT_GT(failures, 0);
}

TEST_P(FailingDiskTest, ACommitThatFailsOnTheDiskLeavesTheOldStateAndAWorkingWorkspace)
{
    const bool syncs = GetParam();
    auto db = NewDatabase();
    AddItem(*db, Variant(0), QStringLiteral("old"));
    auto items = db->OpenTable(QStringLiteral("Items"));
    workspace.BeginTrans();
    items->Edit();
    items->SetValue(QStringLiteral("Name"), QStringLiteral("new"));
    items->Update();
    syncs ? faults::FailSync(1) : faults::FailWrite(1);
    EXPECT_EQ(ErrorOf([&] { workspace.CommitTrans(); }), DaoError::DiskError);
    faults::Disarm();
    if (workspace.TransactionLevel() > 0)
        workspace.Rollback();
    EXPECT_EQ(workspace.TransactionLevel(), 0);
    items->MoveFirst();
    EXPECT_EQ(items->Value(QStringLiteral("Name")), Variant(QStringLiteral("old")));
    AddItem(*db, Variant(0), QStringLiteral("later"));
    items.reset();
    db.reset();
    auto check = workspace.OpenDatabase(folder + QStringLiteral("lib.vxb"));
    auto names = check->OpenQuery(
        QStringLiteral("SELECT group_concat(Name, ',') AS n FROM (SELECT Name FROM Items ORDER BY Id)"));
    EXPECT_EQ(names->Value(QStringLiteral("n")).SafeString().toStdString(), "old,later");
}

INSTANTIATE_TEST_SUITE_P(WritesAndSyncs, FailingDiskTest, ::testing::Bool(),
    [](const auto& info) { return info.param ? "Sync" : "Write"; });

class RepairTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        path = folder + QStringLiteral("damaged.vxb");
        auto db = NewDatabase(QStringLiteral("damaged.vxb"));
        Transaction transaction(workspace);
        for (int i = 0; i < 1000; ++i)
            AddItem(*db, Variant(i % 10), QStringLiteral("item %1").arg(i),
                QStringLiteral("code of %1 ").arg(i).repeated(8));
        transaction.Commit();
    }
    QString path;
};

TEST_F(RepairTest, RepairKeepsTheRowsOfEveryOtherPageAndListsWhatItLost)
{
    const QByteArray sound = vx::test::ReadFile(path);
    const int pageSize = (static_cast<unsigned char>(sound[16]) << 8) | static_cast<unsigned char>(sound[17]);
    // A page in the middle of the table's leaves, filled with garbage.
    QByteArray damaged = sound;
    const int page = 12;
    damaged.replace((page - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5A'));
    vx::test::WriteFile(path, damaged);

    const RepairResult result = RepairDatabase(path);
    RecordProperty("RowsKept", std::to_string(result.rowsKept));
    EXPECT_FALSE(result.wasSound);
    ASSERT_FALSE(result.lost.isEmpty());
    EXPECT_TRUE(result.lost.first().Description().contains(QStringLiteral("Items")));
    EXPECT_GT(result.rowsKept, 900);
    EXPECT_LT(result.rowsKept, 1000);

    auto db = workspace.OpenDatabase(path);
    auto rows = db->OpenQuery(QStringLiteral("SELECT Id, Name, Code FROM Items ORDER BY Id"));
    EXPECT_EQ(rows->RecordCount(), result.rowsKept);
    QList<qint64> missing;
    qint64 expected = 1;
    for (; !rows->IsEOF(); rows->MoveNext(), ++expected) {
        const qint64 id = rows->Value(QStringLiteral("Id")).ToLong();
        for (; expected < id; ++expected)
            missing << expected;
        EXPECT_EQ(rows->Value(QStringLiteral("Name")).ToString(), QStringLiteral("item %1").arg(id - 1));
        EXPECT_EQ(rows->Value(QStringLiteral("Code")).ToString(),
            QStringLiteral("code of %1 ").arg(id - 1).repeated(8));
    }
    // One page: one run of ids, the one the report names.
    ASSERT_FALSE(missing.isEmpty());
    EXPECT_EQ(missing.last() - missing.first() + 1, missing.size());
    const QString report = result.lost.first().Description();
    EXPECT_TRUE(
        report.contains(QString::number(missing.first())) && report.contains(QString::number(missing.last())))
        << report.toStdString();
    // The indexes were made again, and ids stay unused.
    auto items = db->OpenTable(QStringLiteral("Items"));
    items->SetIndex(QStringLiteral("CategName"));
    EXPECT_TRUE(items->Seek(QStringLiteral("="), { Variant(3), Variant(QStringLiteral("ITEM 3")) }));
    auto integrity = db->OpenQuery(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(integrity->Value(QStringLiteral("integrity_check")), Variant(QStringLiteral("ok")));
    EXPECT_EQ(AddItem(*db, Variant(0), QStringLiteral("after")), 1001);
}

TEST_F(RepairTest, ATableWhoseRootPageIsDestroyedIsReportedWithoutAnIdNobodyHasSeen)
{
    int root = 0;
    {
        auto db = workspace.OpenDatabase(path);
        auto schema
            = db->OpenQuery(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'Items'"));
        root = static_cast<int>(schema->Value(QStringLiteral("rootpage")).ToLong());
    }
    ASSERT_GT(root, 1);
    QByteArray damaged = vx::test::ReadFile(path);
    const int pageSize
        = (static_cast<unsigned char>(damaged[16]) << 8) | static_cast<unsigned char>(damaged[17]);
    damaged.replace((root - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5A'));
    vx::test::WriteFile(path, damaged);

    const RepairResult result = RepairDatabase(path);
    ASSERT_FALSE(result.lost.isEmpty());
    QStringList reports;
    for (const Error& lost : result.lost)
        reports << lost.Description();
    EXPECT_TRUE(reports.contains(QStringLiteral("Table 'Items': the rows could not be read.")))
        << reports.join(u'|').toStdString();
    EXPECT_FALSE(reports.join(u'|').contains(QString::number(std::numeric_limits<qint64>::min() + 1)));
}

TEST_F(RepairTest, TheDamagedFilesSchemaMakesOnlyPlainTablesAndIndexesAgain)
{
    {
        // What a hostile file could name as its tables and indexes.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        const char* script = "PRAGMA writable_schema = ON;"
                             "INSERT INTO sqlite_schema VALUES ('index', 'wipe', 'Items', 0,"
                             " 'CREATE TRIGGER wipe AFTER INSERT ON Items BEGIN DELETE FROM Items; END');"
                             "INSERT INTO sqlite_schema VALUES ('table', 'Taken', 'Taken', 0,"
                             " 'CREATE TABLE Taken AS SELECT name FROM sqlite_schema');"
                             "INSERT INTO sqlite_schema VALUES ('view', 'Seen', 'Seen', 0,"
                             " 'CREATE VIEW Seen AS SELECT 1');";
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, script, nullptr, nullptr, &message), SQLITE_OK) << message;
        sqlite3_free(message);
        sqlite3_close(raw);
    }
    QByteArray bytes = vx::test::ReadFile(path);
    bytes.truncate(bytes.size() / 2);
    vx::test::WriteFile(path, bytes);

    const RepairResult result = RepairDatabase(path);
    EXPECT_FALSE(result.wasSound);
    QStringList lost;
    for (const Error& error : result.lost)
        lost << error.Description();
    for (const char* name : { "'wipe'", "'Taken'", "'Seen'" })
        EXPECT_TRUE(lost.filter(QLatin1String(name)).size() == 1)
            << name << ": " << lost.join(u'\n').toStdString();

    auto db = workspace.OpenDatabase(path);
    auto kinds = db->OpenQuery(
        QStringLiteral("SELECT count(*) AS n FROM sqlite_schema WHERE type NOT IN ('table', 'index') "
                       "OR name IN ('wipe', 'Taken', 'Seen')"));
    EXPECT_EQ(kinds->Value(QStringLiteral("n")), Variant(0));
    EXPECT_EQ(db->OpenTable(QStringLiteral("Items"))->RecordCount(), result.rowsKept);
    EXPECT_GT(result.rowsKept, 300);
}

// Runs statements on the file's schema as a hostile file could have it.
void EditSchema(const QString& path, const char* script)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, script, nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    sqlite3_close(raw);
}

QStringList Descriptions(const QList<Error>& errors)
{
    QStringList texts;
    for (const Error& error : errors)
        texts << error.Description();
    return texts;
}

TEST_F(RepairTest, WhatTheDamagedSchemaNoLongerNamesIsMadeAgainFromTheExpectedTables)
{
    // The entry of CategName keeps its name, but its statement makes another.
    EditSchema(path,
        "PRAGMA writable_schema = ON;"
        "UPDATE sqlite_schema SET sql = replace(sql, 'Items!CategName!', 'Items!CatXgName!')"
        " WHERE name LIKE 'Items!CategName!%';");
    QList<TableDef> expected { ItemsTable(), TableDef(QStringLiteral("Notes")) };
    expected[1].CreateField(QStringLiteral("Text"), FieldType::Text, 50);
    expected[1].CreateIndex(QStringLiteral("Text"), { QStringLiteral("Text") });

    const RepairResult result = RepairDatabase(path, expected);
    EXPECT_FALSE(result.wasSound);
    EXPECT_EQ(result.rowsKept, 1000);
    // Only the table that was not there at all is a loss.
    EXPECT_EQ(Descriptions(result.lost),
        QStringList { QStringLiteral("Table 'Notes' was missing; it was made again, empty.") });
    auto db = workspace.OpenDatabase(path);
    auto items = db->OpenTable(QStringLiteral("Items"));
    items->SetIndex(QStringLiteral("CategName"));
    EXPECT_TRUE(items->Seek(QStringLiteral("="), { Variant(3), Variant(QStringLiteral("ITEM 3")) }));
    auto notes = db->OpenTable(QStringLiteral("Notes"));
    notes->SetIndex(QStringLiteral("Text"));
    EXPECT_EQ(notes->RecordCount(), 0);
    auto integrity = db->OpenQuery(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(integrity->Value(QStringLiteral("integrity_check")), Variant(QStringLiteral("ok")));
    db->Close();

    // Now sound and complete: nothing to do.
    const QByteArray repaired = vx::test::ReadFile(path);
    EXPECT_TRUE(RepairDatabase(path, expected).wasSound);
    EXPECT_EQ(vx::test::ReadFile(path), repaired);
}

TEST_F(RepairTest, AnExpectedIndexThatCannotBeMadeIsListedAsLost)
{
    // A sound file, but the index the program expects is unique and the rows
    // are not: it is refused, and the repair says so.
    EditSchema(path, "DROP INDEX \"Items!Name!1\";");
    QList<TableDef> expected { ItemsTable() };
    expected[0].CreateIndex(QStringLiteral("Categ"), { QStringLiteral("Categ") }).unique = true;

    const RepairResult result = RepairDatabase(path, expected);
    EXPECT_FALSE(result.wasSound);
    EXPECT_EQ(result.rowsKept, 1000);
    const QStringList lost = Descriptions(result.lost);
    ASSERT_EQ(lost.size(), 1) << lost.join(u'\n').toStdString();
    EXPECT_TRUE(lost[0].startsWith(
        QStringLiteral("Index 'Categ' of table 'Items' was missing and could not be made again (")))
        << lost[0].toStdString();
    auto db = workspace.OpenDatabase(path);
    auto items = db->OpenTable(QStringLiteral("Items"));
    items->SetIndex(QStringLiteral("Name"));
    EXPECT_TRUE(items->Seek(QStringLiteral("="), { Variant(QStringLiteral("item 7")) }))
        << "the index the file lacked is made again";
}

TEST_F(RepairTest, AFileCutInHalfKeepsWhatLiesInTheFirstHalf)
{
    QByteArray bytes = vx::test::ReadFile(path);
    bytes.truncate(bytes.size() / 2);
    vx::test::WriteFile(path, bytes);
    auto lock = ExclusiveLock::TryTake(path);
    ASSERT_TRUE(lock);
    const RepairResult result = RepairDatabase(path);
    RecordProperty("RowsKept", std::to_string(result.rowsKept));
    EXPECT_FALSE(result.wasSound);
    EXPECT_GT(result.rowsKept, 300);
    EXPECT_FALSE(result.lost.isEmpty());
    // The repaired file took the name under the hold, and stays held with it.
    EXPECT_EQ(ErrorOf([&] { workspace.OpenDatabase(path); }), DaoError::FileInUse);
    lock.reset();
    auto db = workspace.OpenDatabase(path);
    EXPECT_EQ(db->OpenTable(QStringLiteral("Items"))->RecordCount(), result.rowsKept);
}

TEST_F(RepairTest, ASoundFileIsLeftAsItIsAndATextFileIsRefused)
{
    const QByteArray sound = vx::test::ReadFile(path);
    const RepairResult result = RepairDatabase(path);
    EXPECT_TRUE(result.wasSound);
    EXPECT_TRUE(result.lost.isEmpty());
    EXPECT_EQ(vx::test::ReadFile(path), sound);

    const QString text = folder + QStringLiteral("text.vxb");
    vx::test::WriteFile(text, QByteArray("Attribute VB_Name = \"Module1\"\r\n").repeated(20));
    EXPECT_EQ(ErrorOf([&] { RepairDatabase(text); }), DaoError::UnrecognizedFormat);
    EXPECT_EQ(vx::test::ReadFile(text), QByteArray("Attribute VB_Name = \"Module1\"\r\n").repeated(20));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << "no leftovers beside the files";
}

// Writing into a damaged tree lets the engine move cells about and lose rows
// that a repair could still have read: once the file is known to be damaged,
// by a read that failed or by the check before the first write, nothing more
// is written to it. Its repaired copy takes writes again.
TEST_F(RepairTest, ADamagedFileRefusesWritesAndIsLeftAsItWas)
{
    const QByteArray sound = vx::test::ReadFile(path);
    const int pageSize = (static_cast<unsigned char>(sound[16]) << 8) | static_cast<unsigned char>(sound[17]);
    const qsizetype leaf = 11 * pageSize; // page 12, a leaf of the items
    ASSERT_EQ(sound[leaf], '\x0D');
    const struct {
        const char* name;
        bool readFails; // a plain read of every row meets the damage
        QByteArray bytes;
        bool repairKeepsTable = true;
    } cases[] = {
        // Two cells swapped: every row still reads, only their order is wrong.
        { "CellsSwapped", false,
            QByteArray(sound).replace(leaf + 8, 4, sound.mid(leaf + 10, 2) + sound.mid(leaf + 8, 2)) },
        { "PageOfGarbage", true, QByteArray(sound).replace(leaf, pageSize, QByteArray(pageSize, '\x5A')) },
        // A write version the engine does not know: it takes the file as read-only.
        { "HeaderSaysReadOnly", false, QByteArray(sound).replace(18, 1, "\x07") },
        // The table's statement names a collation that no connection has; the
        // repair cannot make the table again from it.
        { "CollationRenamed", false, QByteArray(sound).replace(sound.indexOf("VXTEXT") + 2, 1, "\xd7"),
            false },
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.name);
        vx::test::WriteFile(path, damage.bytes);
        {
            auto db = workspace.OpenDatabase(path);
            const long read = ErrorOf([&] {
                db->OpenQuery(QStringLiteral("SELECT count(Code) AS n FROM Items"))
                    ->Value(QStringLiteral("n"));
            });
            EXPECT_EQ(read, damage.readFails ? DaoError::Corrupt : 0);
            auto items = db->OpenTable(QStringLiteral("Items"));
            items->MoveFirst();
            items->Edit();
            items->SetValue(QStringLiteral("Name"), Variant(QStringLiteral("changed")));
            EXPECT_EQ(ErrorOf([&] { items->Update(); }), DaoError::Corrupt);
            items->CancelUpdate();
            EXPECT_EQ(ErrorOf([&] { AddItem(*db, Variant(0), QStringLiteral("new")); }), DaoError::Corrupt);
            EXPECT_EQ(ErrorOf([&] { db->Execute(QStringLiteral("DELETE FROM Items")); }), DaoError::Corrupt);
        }
        EXPECT_EQ(vx::test::ReadFile(path), damage.bytes);
        EXPECT_FALSE(RepairDatabase(path).wasSound);
        auto repaired = workspace.OpenDatabase(path);
        if (damage.repairKeepsTable) {
            EXPECT_GT(AddItem(*repaired, Variant(0), QStringLiteral("after")), 0);
        }
    }
}

// What this process has read from files so far, in bytes.
qint64 BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// The check before a process's first write reads the whole file. A file that
// a process found sound and let go of untouched is not read through again by
// the next; one touched in any way since is (and its damage is found then:
// the test above damages files that the fixture left recorded as sound).
TEST_F(RepairTest, AFileLeftSoundIsNotReadThroughAgainUntilSomethingTouchesIt)
{
    const qint64 size = QFileInfo(path).size();
    ASSERT_GT(size, 100000);
    // What the first write of a new session reads.
    const auto firstWrite = [&] {
        auto db = workspace.OpenDatabase(path);
        const qint64 before = BytesRead();
        db->Execute(QStringLiteral("UPDATE Items SET Name = 'renamed' WHERE Id = 1"));
        return BytesRead() - before;
    };
    // The fixture's session, and each one after it, left the file sound.
    EXPECT_LT(firstWrite(), size / 4);
    EXPECT_LT(firstWrite(), size / 4);

    // The same bytes written again in place.
    vx::test::WriteFile(path, vx::test::ReadFile(path));
    EXPECT_GT(firstWrite(), size / 2);
    // A commit by a program that keeps no record.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "UPDATE Items SET Code = 'other' WHERE Id = 2", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);
    EXPECT_GT(firstWrite(), size / 2);
    EXPECT_LT(firstWrite(), size / 4);
    // Touched between two commits of a session that knew it sound.
    {
        auto db = workspace.OpenDatabase(path);
        db->Execute(QStringLiteral("UPDATE Items SET Name = 'before' WHERE Id = 3"));
        vx::test::WriteFile(path, vx::test::ReadFile(path));
        db->Execute(QStringLiteral("UPDATE Items SET Name = 'after' WHERE Id = 3"));
    }
    EXPECT_GT(firstWrite(), size / 2);
}

// Randomly damaged files: reading them gives errors or rows, repairing them
// gives an error or a sound file, and nothing crashes or hangs. The count and
// seed can be raised for a long run.
TEST_F(RepairTest, RandomlyDamagedFilesGiveErrorsOrSoundRepairsNeverACrash)
{
    const int count = qEnvironmentVariableIntValue("VORLEX_DAMAGE_COUNT") > 0
        ? qEnvironmentVariableIntValue("VORLEX_DAMAGE_COUNT")
        : 40;
    QRandomGenerator random(static_cast<quint32>(qEnvironmentVariableIntValue("VORLEX_DAMAGE_SEED")));
    const QByteArray sound = vx::test::ReadFile(path);
    int repaired = 0;
    for (int round = 0; round < count; ++round) {
        QByteArray bytes = sound;
        const int hits = random.bounded(1, 40);
        for (int i = 0; i < hits; ++i)
            bytes[random.bounded(static_cast<int>(bytes.size()))] = static_cast<char>(random.bounded(256));
        if (random.bounded(4) == 0)
            bytes.truncate(random.bounded(static_cast<int>(bytes.size())));
        const QString file = folder + QStringLiteral("round%1.vxb").arg(round);
        vx::test::WriteFile(file, bytes);
        SCOPED_TRACE(round);
        QElapsedTimer roundTimer;
        roundTimer.start();
        try {
            auto db = workspace.OpenDatabase(file);
            for (const QString& table : db->TableNames()) {
                auto rows = db->OpenTable(table);
                const TableDef definition = db->GetTableDef(table);
                for (const Index& index : definition.Indexes()) {
                    rows->SetIndex(index.name);
                    for (int n = 0; !rows->IsEOF() && n < 2000; ++n, rows->MoveNext())
                        for (const Field& field : rows->Fields())
                            rows->Value(field.name);
                }
            }
        } catch (const Error&) {
        }
        try {
            RepairDatabase(file);
            ++repaired;
            auto db = workspace.OpenDatabase(file);
            auto integrity = db->OpenQuery(QStringLiteral("PRAGMA integrity_check"));
            EXPECT_EQ(integrity->Value(QStringLiteral("integrity_check")), Variant(QStringLiteral("ok")));
        } catch (const Error&) {
        }
        if (qEnvironmentVariableIsSet("VORLEX_DAMAGE_TRACE"))
            fprintf(stderr, "round %d: %lld ms\n", round, static_cast<long long>(roundTimer.elapsed()));
    }
    RecordProperty("Repaired", std::to_string(repaired));
}

TEST_F(RepairTest, CompactingWritesASmallerCopyThatReplacesTheFile)
{
    {
        auto db = workspace.OpenDatabase(path);
        db->Execute(QStringLiteral("DELETE FROM Items WHERE Id > ?1"), { Variant(10) });
    }
    const QString compacted = folder + QStringLiteral("damagedCompacted.vxb");
    CompactDatabase(path, compacted);
    EXPECT_LT(QFileInfo(compacted).size(), QFileInfo(path).size());
    EXPECT_EQ(ErrorOf([&] { CompactDatabase(path, compacted); }), DaoError::DatabaseExists);
    {
        auto open = workspace.OpenDatabase(path);
        EXPECT_EQ(ErrorOf([&] { ReplaceDatabaseFile(compacted, path); }), DaoError::FileInUse);
    }
    ReplaceDatabaseFile(compacted, path);
    EXPECT_FALSE(QFileInfo::exists(compacted));
    auto db = workspace.OpenDatabase(path);
    EXPECT_EQ(db->OpenTable(QStringLiteral("Items"))->RecordCount(), 10);

    CopyDatabaseFile(path, folder + QStringLiteral("backup.bak"));
    auto backup = workspace.OpenDatabase(folder + QStringLiteral("backup.bak"));
    EXPECT_EQ(backup->OpenTable(QStringLiteral("Items"))->RecordCount(), 10);
    workspace.BeginTrans();
    AddItem(*db, Variant(0), QStringLiteral("pending"));
    EXPECT_EQ(
        ErrorOf([&] { CopyDatabaseFile(path, folder + QStringLiteral("other.bak")); }), DaoError::FileInUse);
    workspace.Rollback();
}

} // namespace
} // namespace vx::dao::test
