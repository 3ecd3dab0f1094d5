// Attachments and designer companions in binary fields, in pieces.
#include "StoreFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace vx::test {
namespace {

using namespace store;
using namespace store::mDatabaseSupport;

// Makes content that can be built again for comparison. Without the i / 251 part it would repeat
// every 256 bytes and pieces in the wrong order could go unnoticed: byte 256 is 1 here, not 0 like
// byte 0. A shorter pattern is always the beginning of a longer one.
QByteArray Pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Each test gets a new database with one code item: index names the open database and item is the
// row that attachments belong to.
class BlobFieldsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        index = Open(NewDatabase(QStringLiteral("Blobs.vxb")));
        item = AddItem(index, QStringLiteral("A"), 0, CodeType::Module, QString());
    }

    // Attaches as the viewer does: a row of its own, cancelled when storing fails.
    std::optional<qint32> Attach(const QString& file)
    {
        dao::Recordset& rows = *store->OpenDatabases.OpenDbAttachments(index);
        // Only the path that succeeds reaches Commit. On a failure the started row is dropped
        // first and the function leaves without committing.
        dao::Transaction transaction(store->JetWorkspace);
        rows.AddNew();
        rows.SetValue(QStringLiteral("CodeID"), Variant(item));
        rows.SetValue(QStringLiteral("FileName"), Variant(QFileInfo(file).fileName()));
        qint64 size = -1;
        if (!InsertFileInRecordset(*store, rows, QStringLiteral("File"), file, size)) {
            rows.CancelUpdate();
            return std::nullopt;
        }
        // The size is known only after the file has been stored, so it is set last. Readers depend
        // on it, since it tells them how many bytes to take from the field.
        rows.SetValue(QStringLiteral("FileSize"), Variant(static_cast<double>(size)));
        rows.Update();
        transaction.Commit();
        // The row just added has the highest id in the table, so the maximum is the id of this
        // attachment.
        auto last = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
            QStringLiteral("SELECT max(AttachmentID) AS Id FROM Attachments"));
        return static_cast<qint32>(last->Value(QStringLiteral("Id")).ToLong());
    }
    bool Save(qint32 id, const QString& target)
    {
        return GetFileFromRecordset(
            *store, *store->OpenDatabases.OpenDbAttachments(index), id, QStringLiteral("File"), target);
    }
    qint64 AttachmentRows()
    {
        return store->OpenDatabases.OpenDbDatabase(index)
            ->OpenQuery(QStringLiteral("SELECT AttachmentID FROM Attachments"))
            ->RecordCount();
    }

    int index = 0;
    qint32 item = 0;
};

// The sizes cover an empty file, less than one piece, exactly one piece and several with a rest.
TEST_F(BlobFieldsTest, AttachmentsComeBackByteForByteOverALargerFile)
{
    for (const qint64 size : { qint64 { 0 }, qint64 { 100 }, kBlobPiece, qint64 { 40000 } }) {
        const QString source = folder + QStringLiteral("in-%1.bin").arg(size);
        WriteFile(source, Pattern(size));
        // Forgets the progress of the size before, and of the saving that ended it, so the counts
        // below are for this attachment alone.
        host.bar.values.clear();
        host.bar.maxes.clear();
        const std::optional<qint32> id = Attach(source);
        ASSERT_TRUE(id) << size;
        ASSERT_FALSE(host.bar.maxes.isEmpty());
        // There is always one step more than there are full pieces: an empty file has 1 and a file
        // of exactly one piece has 2. For the empty file the bar therefore gets 2 values at the
        // start, 1 for the piece and 2 at the end, 5 in all.
        EXPECT_EQ(host.bar.maxes.first(), static_cast<int>(size / kBlobPiece + 1)) << size;
        // The run's start empties the bar twice: once as it is placed, once as the run begins.
        EXPECT_EQ(host.bar.values.size(), 2 + (size / kBlobPiece + 1) + 2)
            << "start, each piece, end: " << size;
        EXPECT_EQ(
            host.statusTexts.last(), QStringLiteral("Attaching ") + source + QStringLiteral(" - done."));

        const QString target = folder + QStringLiteral("out.bin");
        // The old file is longer than any of the sizes, so bytes left over from it would show up
        // in the comparison.
        WriteFile(target, QByteArray(100000, 'x'));
        ASSERT_TRUE(Save(*id, target)) << size;
        EXPECT_EQ(ReadFile(target), Pattern(size)) << size;
        EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Saving ") + target + QStringLiteral(" - done."));
    }
}

TEST_F(BlobFieldsTest, ReadersTakeExactlyFileSizeBytes)
{
    const QString source = folder + QStringLiteral("in.bin");
    WriteFile(source, Pattern(40000));
    const qint32 id = *Attach(source);
    // The field still holds 40000 bytes. Only the number beside it changes, so a reader that took
    // all it found would write 10000 too many.
    Execute(index, QStringLiteral("UPDATE Attachments SET FileSize = 30000"));
    ASSERT_TRUE(Save(id, folder + QStringLiteral("out.bin")));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("out.bin")), Pattern(30000));
}

TEST_F(BlobFieldsTest, FailuresStopReportOnceAndAddNothing)
{
    // One box is expected for each failure. A second report of the same failure would come as a
    // surprise and fail the test.
    boxes->Expect({ { QStringLiteral("Application error") } });
    EXPECT_FALSE(Attach(folder + QStringLiteral("missing.bin")));
    EXPECT_EQ(AttachmentRows(), 0);
    EXPECT_FALSE(host.statusTexts.contains(
        QStringLiteral("Attaching ") + folder + QStringLiteral("missing.bin - done.")));

    const QString source = folder + QStringLiteral("in.bin");
    WriteFile(source, Pattern(40000));
    const qint32 id = *Attach(source);
    boxes->Expect({ { QStringLiteral("Application error") } });
    EXPECT_FALSE(Save(id, folder + QStringLiteral("no/such/folder/out.bin")));
    EXPECT_NE(host.statusTexts.last(),
        QStringLiteral("Saving ") + folder + QStringLiteral("no/such/folder/out.bin - done."));

    // A field shorter than FileSize fails and leaves the old target whole.
    const QString target = folder + QStringLiteral("kept.bin");
    WriteFile(target, "old");
    // The field holds 40000 bytes, so the read runs short of the 50000 promised. The target must
    // not be touched before the whole content has been read.
    Execute(index, QStringLiteral("UPDATE Attachments SET FileSize = 50000"));
    boxes->Expect({ { QStringLiteral("Application error") } });
    EXPECT_FALSE(Save(id, target));
    EXPECT_EQ(ReadFile(target), QByteArray("old"));

    // The attachment stored last has the highest id, so the next one cannot exist. No box is
    // expected, as this case goes to the log only.
    EXPECT_FALSE(Save(id + 1, target)) << "not found: logged, not reported";
    EXPECT_TRUE(QString::fromLatin1(ReadFile(app->ErrorReport.LogFile()))
                    .contains(QStringLiteral("Could not find attachment ID: %1").arg(id + 1)));
}

TEST_F(BlobFieldsTest, TheDesignerFieldReportsPercentOnRequest)
{
    const QString source = folder + QStringLiteral("form.frx");
    WriteFile(source, Pattern(40000));
    dao::Recordset& rows = *store->OpenDatabases.OpenDbCodeChunks(index);
    rows.SetIndex(QStringLiteral("PrimaryKey"));
    ASSERT_TRUE(rows.Seek(QStringLiteral("="), { Variant(item) }));

    CDbBlobField blob(&app->ErrorReport);
    QList<int> percents;
    blob.PercentDone = [&](int percent) { percents << percent; };
    // The field can only be written between Edit and Update, and the row must be the one found by
    // Seek.
    rows.Edit();
    EXPECT_TRUE(blob.InsertFileInRecordset(rows, QStringLiteral("Designer"), source));
    rows.Update();
    EXPECT_TRUE(percents.isEmpty()) << "RaisePercent is off";

    blob.RaisePercent = true;
    rows.Edit();
    EXPECT_TRUE(blob.InsertFileInRecordset(rows, QStringLiteral("Designer"), source));
    rows.Update();
    // Writing takes the odd rest first: 7232 bytes, then two pieces of 16384. After them 7232,
    // 23616 and 40000 of 40000 bytes are done, which is 18, 59 and 100 percent.
    EXPECT_EQ(percents, (QList<int> { 18, 59, 100 }));
    percents.clear();
    ASSERT_TRUE(rows.Seek(QStringLiteral("="), { Variant(item) }));
    EXPECT_TRUE(
        blob.GetFileFromRecordset(rows, QStringLiteral("Designer"), folder + QStringLiteral("back.frx")));
    // Reading takes the full pieces first, so 16384, 32768 and 40000 bytes give 41, 82 and 100
    // percent.
    EXPECT_EQ(percents, (QList<int> { 41, 82, 100 }));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("back.frx")), Pattern(40000));

    rows.Edit();
    // A missing source only returns false here, with no box expected, and it is left to the caller
    // to drop the edit it began.
    EXPECT_FALSE(
        blob.InsertFileInRecordset(rows, QStringLiteral("Designer"), folder + QStringLiteral("none.frx")));
    rows.CancelUpdate();
}

TEST_F(BlobFieldsTest, TheExProceduresKeepTheLengthInDataSize)
{
    dao::Workspace workspace;
    const QString path = folder + QStringLiteral("other.db");
    {
        // The block closes the new database before it is opened again below, so the table is used
        // as read back from the file.
        auto database = workspace.CreateDatabase(path);
        dao::TableDef table(QStringLiteral("Files"));
        table.CreateField(QStringLiteral("Id"), dao::FieldType::Long).autoIncrement = true;
        table.CreateField(QStringLiteral("Data"), dao::FieldType::LongBinary);
        table.CreateField(QStringLiteral("DataSize"), dao::FieldType::Long);
        database->Append(table);
    }
    auto database = workspace.OpenDatabase(path);
    auto rows = database->OpenTable(QStringLiteral("Files"));
    const QString source = folder + QStringLiteral("in.bin");
    WriteFile(source, Pattern(20000));
    rows->AddNew();
    // Only the field Data is named. The length goes to the field of that name with Size added,
    // which the table must therefore have.
    ASSERT_TRUE(InsertFileInRecordsetEx(*store, *rows, QStringLiteral("Data"), source));
    rows->Update();
    rows->MoveFirst();
    EXPECT_EQ(rows->Value(QStringLiteral("DataSize")).ToLong(), 20000);
    ASSERT_TRUE(
        GetFileFromRecordsetEx(*store, *rows, QStringLiteral("Data"), folder + QStringLiteral("out.bin")));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("out.bin")), Pattern(20000));
    EXPECT_TRUE(host.statusTexts.isEmpty()) << "no progress, no status";
}

TEST_F(BlobFieldsTest, A200MegabyteAttachmentNeverSitsInMemory)
{
    constexpr qint64 size = 200LL * 1024 * 1024;
    const QString source = folder + QStringLiteral("big.bin");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written 200 times over, so that making the file does not itself need much memory.
        const QByteArray block = Pattern(1 << 20);
        for (qint64 written = 0; written < size; written += block.size())
            ASSERT_EQ(file.write(block), block.size());
    }
    const qint64 before = MemoryKb("VmRSS:");
    {
        // Writing 5 to this file sets the process's peak memory, VmHWM, back to what it uses now.
        // Otherwise a higher peak from an earlier test would hide or spoil the measurement.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        ASSERT_TRUE(reset.open(QIODevice::WriteOnly));
        reset.write("5");
    }
    const std::optional<qint32> id = Attach(source);
    ASSERT_TRUE(id);
    const QString target = folder + QStringLiteral("big-out.bin");
    ASSERT_TRUE(Save(*id, target));
    // The highest use since the reset, so it covers both storing and saving. At most 16 MB may be
    // added for a file of 200 MB.
    const qint64 peak = MemoryKb("VmHWM:");
#ifndef __SANITIZE_ADDRESS__
    // The address sanitizer keeps freed memory aside, so only a plain build measures.
    EXPECT_LE(peak - before, 16 * 1024) << "kB added at the peak";
#else
    (void)peak;
    (void)before;
#endif

    // The hashes are fed from the files piece by piece; the helper that reads a whole file would
    // load 200 MB twice.
    QCryptographicHash in(QCryptographicHash::Sha256), out(QCryptographicHash::Sha256);
    QFile a(source), b(target);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    in.addData(&a);
    out.addData(&b);
    EXPECT_EQ(in.result(), out.result());
    EXPECT_EQ(b.size(), size);
    // Removes both files at once, as together they take 400 MB of disk.
    QFile::remove(source);
    QFile::remove(target);
}

} // namespace
} // namespace vx::test
