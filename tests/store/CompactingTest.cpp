// Repair and compact of open databases, at request and at exit, and the
// component that tests for exclusive access.
#include "RootPage.h"
#include "StoreFixture.h"

#include "DbPartner.h"
#include "platform/dao/Database.h"
#include "platform/dao/FaultInjection.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/ErrorReport.h"

#include <QDir>
#include <QFileInfo>

namespace vx::test {
namespace {

using namespace store;
using namespace store::mDatabaseSupport;

// Each test starts with one item in a fresh database, free space for a compact to recover and a
// clock it controls.
class CompactingTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The store asks this function for the time. It reads the member on each call, so dates
        // are the same on each run and a test could move them by changing now.
        store->Clock = [this] { return now; };
        path = NewDatabase(QStringLiteral("Samples.vxb"));
        index = Open(path);
        item = AddItem(index, QStringLiteral("Keep"), 0, CodeType::Module, QStringLiteral("' kept"));
        // A large attachment, deleted again: room for the compact to give back.
        Execute(index,
            QStringLiteral(
                "INSERT INTO Attachments (CodeID, FileName, FileSize, File) VALUES (?, 'big', ?, ?)"),
            { Variant(item), Variant(3000000), Variant(QByteArray(3000000, 'z')) });
        // SQLite keeps the pages of deleted rows in the file for reuse, so the file stays about 3
        // MB long until it is compacted.
        Execute(index, QStringLiteral("DELETE FROM Attachments"));
        // Noted before a compact runs, so that the tests can check the rebuilt file still has the
        // same identity.
        id = GetQmCodeDatabaseID(*store, index);
    }

    // Lists the test folder, hidden files included, so that a forgotten backup, copy or journal
    // shows up. Files whose names start with Registry are left out, as they are not made by the
    // compact.
    QStringList Files()
    {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("Registry")); });
        return files;
    }
    static QString DateText(const QDate& date) { return CompactDateText(date); }
    QString Stored(const QString& file, const QString& sql)
    {
        dao::Workspace workspace;
        auto database = workspace.OpenDatabase(file);
        auto rows = database->OpenQuery(sql);
        return rows->IsEOF() ? QStringLiteral("<none>")
                             : rows->Value(rows->Fields().first().name).SafeString();
    }
    // Index of the database opened last. The count does not drop when one is closed: after a
    // compact closes index 1 and opens the file again, this returns 2 and the member index is out
    // of date.
    int Last() { return store->OpenDatabases.OpenDbCount(); }

    QDateTime now { QDate(2026, 12, 21), QTime(14, 23, 5) };
    QString path;
    int index = 0;
    qint32 item = 0;
    QString id;
};

TEST_F(CompactingTest, ACompactShrinksTheFileAndKeepsEverything)
{
    const qint64 before = QFileInfo(path).size();
    boxes->Expect({ { QStringLiteral("Compact the selected database?"), QStringLiteral("&Yes") } });
    // With false as the third argument the user is asked first; the calls that pass true run
    // without this question.
    EXPECT_TRUE(RepairAndCompactDatabase(*store, index, false, 0, nullptr, true));
    // The 3 MB of freed pages make up nearly the whole file, so a compact that gave them back must
    // leave less than half.
    EXPECT_LT(QFileInfo(path).size(), before / 2);
    EXPECT_EQ(Files(), QStringList { QStringLiteral("Samples.vxb") }) << "no backup and no copy left";
    ASSERT_NE(store->OpenDatabases.OpenDbDatabase(Last()), nullptr);
    EXPECT_EQ(Last(), 2) << "open again under the next index";
    EXPECT_EQ(GetQmCodeDatabaseID(*store, Last()), id) << "favourites still find it";
    EXPECT_EQ(Stored(path, QStringLiteral("SELECT Code FROM CodeChunks")), QStringLiteral("' kept"));
    EXPECT_EQ(Stored(path, QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'LastCompacted'")),
        DateText(now.date()));
    EXPECT_TRUE(host.statusTexts.contains(QStringLiteral("Compacting...")));

    boxes->Expect({ { QStringLiteral("Compact the selected database?"), QStringLiteral("&No") } });
    EXPECT_FALSE(RepairAndCompactDatabase(*store, Last(), false, 0, nullptr, true));
    // A close and reopen would have raised the count to 3, so 2 shows that the question comes
    // before the database is touched.
    EXPECT_EQ(Last(), 2) << "declined: still open as it was";
}

// The leaf holds the attachments in id order. The middle one, where every seek
// on the leaf looks first, gets an id beyond the leaf's last and a record
// header longer than its record: the seeks for the rows behind it land on it.
// It lies beyond the rows the open reads ahead, so the file still opens.
TEST_F(CompactingTest, AnAttachmentWhoseRowIsDamagedCostsTheCompactThatRowAlone)
{
    constexpr int rows = 40;
    // A search over slots 0 to 39 starts at (0 + 39) / 2 = 19.
    constexpr int middle = (rows - 1) / 2;
    for (int i = 0; i < rows; ++i)
        Execute(index,
            QStringLiteral(
                "INSERT INTO Attachments (CodeID, FileName, FileSize, File) VALUES (?, ?, 1, 'x')"),
            { Variant(item), Variant(QStringLiteral("%1.txt").arg(i)) });
    // NOT INDEXED makes SQLite walk the table itself, not an index that could still list the
    // damaged row. The ids come out in the order of the leaf, so all[19] belongs to slot 19.
    const QString ids
        = QStringLiteral("SELECT group_concat(AttachmentID) AS ids FROM Attachments NOT INDEXED");
    QStringList all = Stored(path, ids).split(u',');
    ASSERT_EQ(all.size(), rows);
    CodeDatabaseClose(*store, index);
    const QList<int> root
        = RootPages(path, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'Attachments'");
    ASSERT_EQ(root.size(), 1);
    QByteArray bytes = ReadFile(path);
    // The casts keep bytes above 0x7F from turning negative. Both helpers read the buffer by
    // reference and so also see later changes to it.
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
    const auto word = [&](qsizetype at) { return (byte(at) << 8) | byte(at + 1); };
    const qsizetype page = static_cast<qsizetype>(root[0] - 1) * word(16);
    ASSERT_EQ(byte(page), 0x0D) << "the rows fit on one leaf";
    ASSERT_EQ(word(page + 3), rows);
    // The pointers start 8 bytes into the leaf, two bytes each, so slot 19 has its pointer at 8 +
    // 38 = 46. Its value counts from the start of the page.
    const qsizetype cell = page + word(page + 8 + 2 * middle);
    // A cell starts with the record length, then the id, then the record, whose first byte is the
    // length of its header. Lengths and ids below 0x80 take one byte, and the two writes below
    // rely on that.
    ASSERT_LT(byte(cell), 0x7F) << "a one-byte length, shorter than the header made below";
    ASSERT_EQ(QString::number(byte(cell + 1)), all[middle]) << "a one-byte id";
    // The id becomes 127, above the others on the leaf. A search for the row in slot 30 compares
    // with it first, turns to the lower half and misses, though row 30 itself is sound.
    bytes[cell + 1] = 0x7F;
    // A header of 127 bytes can't fit in a record the check above found to be shorter, so SQLite
    // reports this row as malformed when it is read.
    bytes[cell + 2] = 0x7F;
    WriteFile(path, bytes);

    index = Open(path);
    boxes->Expect({ { QStringLiteral("could not carry over 1 part(s)") } });
    // A compact that loses a row returns false even though the new file has taken the old one's
    // place, as the next checks show.
    EXPECT_FALSE(RepairAndCompactDatabase(*store, index, true, 0, nullptr, false));
    EXPECT_EQ(boxes->Shown().last().caption, QStringLiteral("Operation error"))
        << "the file's fault, not the program's";
    all.removeAt(middle);
    // 39 of the 40 ids are left, in their old order: the rows behind the damaged one were carried
    // over although a seek can't find them.
    EXPECT_EQ(Stored(path, ids), all.join(u','));
    // After a run that loses nothing the backup is removed; here it stays, since it is the last
    // place that holds the row.
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Samples.bak")), bytes) << "the backup keeps the damaged row";
}

TEST_F(CompactingTest, ADatabaseHeldElsewhereIsLeftClosedAndUnchanged)
{
    CodeDatabaseClose(*store, index);
    index = Open(path);
    DbPartner partner;
    partner.Expect(QStringLiteral("open ") + path);
    // Taken once the partner has the file open, so the comparison covers just what the compact
    // does.
    const QByteArray bytes = ReadFile(path);
    boxes->Expect(
        { { QStringLiteral("Compact operation could not be performed."), QStringLiteral("&Close") } });
    EXPECT_FALSE(RepairAndCompactDatabase(*store, index, true, 0, nullptr, true));
    EXPECT_EQ(ReadFile(path), bytes);
    // Unlike after a failed backup, the database is not opened again: its old index yields null
    // and no open index is left.
    EXPECT_EQ(store->OpenDatabases.OpenDbDatabase(index), nullptr);
    EXPECT_TRUE(store->OpenDatabases.OpenIndexes().empty());
    EXPECT_EQ(Files(), QStringList { QStringLiteral("Samples.vxb") });
}

TEST_F(CompactingTest, AFailedBackupTouchesNothing)
{
    // A folder with the backup's name keeps a file of that name from being written, so the run
    // fails at its first step.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Samples.bak")));
    const QByteArray bytes = ReadFile(path);
    boxes->Expect({ { QStringLiteral("Application error") } });
    RecordingBar bar;
    EXPECT_FALSE(RepairAndCompactDatabase(*store, index, true, 100, &bar, false));
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_NE(store->OpenDatabases.OpenDbDatabase(Last()), nullptr) << "open again, as it was";
    // The date is not stamped, so a failed run does not count as a compact when the next one is
    // scheduled.
    EXPECT_EQ(Stored(path, QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'LastCompacted'")),
        QStringLiteral("<none>"));
    // The busy pointer is counted, so the failing path has to undo each step it took; a remainder
    // would leave the pointer busy for good.
    EXPECT_EQ(app->MousePointer.BusyDepth(), 0);
}

// A bar that lets another user open the file at one step of the run.
class IntrudingBar : public RecordingBar {
public:
    // Steps count from 1: atStep 3 runs the callback during the third SetValue.
    IntrudingBar(int atStep, std::function<void()> intrude)
        : m_atStep(atStep)
        , m_intrude(std::move(intrude))
    {
    }
    void SetValue(int v) override
    {
        // The base class records the value first, so the size compared below already includes this
        // call. The test is for equality, so the callback does not run again as the list grows.
        RecordingBar::SetValue(v);
        if (values.size() == m_atStep)
            m_intrude();
    }

private:
    int m_atStep;
    std::function<void()> m_intrude;
};

TEST_F(CompactingTest, NobodyOpensTheFileBetweenTheStepsOfTheRun)
{
    DbPartner partner;
    // Send hands back the partner's answer, whereas Expect would demand success. The answer is
    // kept and checked after the run, because the callback runs in the middle of the compact.
    QStringList answers;
    // After the backup, the repair and the compact, before the copy takes the file's place.
    IntrudingBar bar(3, [&] { answers << partner.Send(QStringLiteral("open ") + path); });
    EXPECT_TRUE(RepairAndCompactDatabase(*store, index, true, 100, &bar, false));
    // One answer proves that the bar did reach its third step; without this check a run with fewer
    // steps would pass untested.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers.first().startsWith(QStringLiteral("error 3045"))) << answers.first().toStdString();
    EXPECT_EQ(Files(), (QStringList { QStringLiteral("Samples.vxb") }));
    // The same partner gets in once the run is over, so the refusal came from the run and not from
    // the partner or the path.
    partner.Expect(QStringLiteral("open ") + path);
    EXPECT_NE(Stored(path, QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'LastCompacted'")),
        QStringLiteral("<none>"));
}

TEST_F(CompactingTest, TheCopyNeverTakesTheNameOfAFileItDidNotMake)
{
    // This is the name the copy would normally take. The compact has to find another one and, as
    // the file list shows, clean that up as well.
    WriteFile(folder + QStringLiteral("SamplesCompacted.vxb"), "the user's own");
    EXPECT_TRUE(RepairAndCompactDatabase(*store, index, true, 0, nullptr, false));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("SamplesCompacted.vxb")), QByteArray("the user's own"));
    EXPECT_EQ(
        Files(), (QStringList { QStringLiteral("Samples.vxb"), QStringLiteral("SamplesCompacted.vxb") }));

    // The backup and copy are named by the file's own name, in any case.
    const QString nested = folder + QStringLiteral("old.vxb.d/");
    QDir().mkpath(nested);
    WriteFile(folder + QStringLiteral("old.bak"), "unrelated");
    // An upper-case extension must be recognised as well; otherwise the backup or copy could end
    // up with the name of the database itself.
    const QString upper = nested + QStringLiteral("X.VXB");
    ASSERT_TRUE(MakeNewDatabaseVorlex(*store, upper));
    const int x = Open(upper);
    EXPECT_TRUE(RepairAndCompactDatabase(*store, x, true, 0, nullptr, false));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("old.bak")), QByteArray("unrelated"));
    EXPECT_EQ(QDir(nested).entryList(QDir::Files), QStringList { QStringLiteral("X.VXB") });
    EXPECT_EQ(Stored(upper, QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'LastCompacted'")),
        DateText(now.date()));
}

TEST_F(CompactingTest, ADiskThatFailsAtAnyWriteOrSyncLosesNothing)
{
    app->AppSettings.SaveSetting(
        QStringLiteral("General"), QStringLiteral("ReportErrors"), Variant(QStringLiteral("False")));
    // How many boxes appear depends on how many faults make a run fail, so a fixed script won't
    // do. This object answers them and records them for counting.
    AnswerAll answers;
    services::BoxScript* script = app->Boxes;
    app->Boxes = &answers;
    // One kind of fault: arm makes the nth such operation fail, step is the distance between the
    // tested positions, and least is the number of failed runs needed to show that the faults had
    // an effect.
    struct Kind {
        const char* name;
        void (*arm)(long long);
        long long step;
        qsizetype least;
    };
    // Writes are tested at 1, 4, 7 and so on to save time, syncs at each position.
    for (const Kind& kind :
        { Kind { "write", dao::faults::FailWrite, 3, 4 }, Kind { "sync", dao::faults::FailSync, 1, 1 } }) {
        answers.shown.clear();
        qsizetype failures = 0;
        // The loop has no end of its own. It stops when nth is beyond the operations of a whole
        // run, so the armed fault does not fire.
        for (long long nth = 1;; nth += kind.step) {
            kind.arm(nth);
            const bool done = RepairAndCompactDatabase(*store, Last(), true, 0, nullptr, true);
            // Read before Disarm, and Disarm comes before the checks, so that the fault can't
            // strike the reads that check the file.
            const bool fired = dao::faults::Fired();
            dao::faults::Disarm();
            ASSERT_NE(store->OpenDatabases.OpenDbDatabase(Last()), nullptr) << kind.name << ' ' << nth;
            EXPECT_EQ(Stored(path, QStringLiteral("SELECT Code FROM CodeChunks")), QStringLiteral("' kept"))
                << kind.name << ' ' << nth;
            EXPECT_EQ(GetQmCodeDatabaseID(*store, Last()), id);
            // With no fault the run was an ordinary one and has to succeed, even after all the
            // failed runs before it on the same file.
            if (!fired) {
                EXPECT_TRUE(done);
                break;
            }
            // A fault may fire and the run still succeed, so failures are counted by the result
            // and not by Fired.
            if (!done)
                ++failures;
            // Ends the test if faults keep firing, for example because a run retries without
            // limit.
            ASSERT_LT(nth, 600);
        }
        EXPECT_GE(failures, kind.least) << "the faults reached the compact: " << kind.name;
        // Holds in both directions: a failed run shows one box, and a run that got past its fault
        // shows none.
        EXPECT_EQ(answers.shown.size(), failures) << "each failure said so once: " << kind.name;
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("SamplesCompacted.vxb")));
    }
    // answers is local to this test, so the script has to be back in place before it goes out of
    // scope.
    app->Boxes = script;
}

TEST_F(CompactingTest, AtExitOnlyDatabasesDueAreCompacted)
{
    // Deletes before it inserts, so that there is a single LastCompacted row whatever was there.
    // It goes through Last() because a compact or a new open changes the index.
    const auto stamp = [&](const QDate& date) {
        Execute(Last(), QStringLiteral("DELETE FROM QmSysDb WHERE Name = 'LastCompacted'"));
        Execute(Last(), QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('LastCompacted', ?)"),
            { Variant(DateText(date)) });
    };
    // No row yet: stamped today, not due.
    CheckForRepairAndCompact(*store);
    EXPECT_EQ(Stored(path, QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'LastCompacted'")),
        DateText(now.date()));

    // The interval is 15 days. From 21 December, 14 days back is the 7th and not yet due, so no
    // box is announced; 15 days back is the 6th and due.
    stamp(now.date().addDays(-14));
    CheckForRepairAndCompact(*store);

    stamp(now.date().addDays(-15));
    boxes->Expect(
        { { QStringLiteral(
                "A compact operation is scheduled for execution now. Allow the operation to start?"),
            QStringLiteral("&Cancel") } });
    CheckForRepairAndCompact(*store);
    EXPECT_TRUE(boxes->Shown().last().text.contains(path));
    // Cancel leaves the old date in place, so the database stays due and is asked about again at
    // the next check.
    EXPECT_EQ(Stored(path, QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'LastCompacted'")),
        DateText(now.date().addDays(-15)));

    // With an interval of 30 the same 15 days are no longer due, and the check passes without a
    // question. The value is saved as text here and as a number below; both forms have to work.
    app->AppSettings.SaveSetting(QStringLiteral("Settings\\Maintenance"), QStringLiteral("TimeInterval"),
        Variant(QStringLiteral("30")));
    CheckForRepairAndCompact(*store);
    app->AppSettings.SaveSetting(
        QStringLiteral("Settings\\Maintenance"), QStringLiteral("TimeInterval"), Variant(15));

    boxes->Expect(
        { { QStringLiteral(
                "A compact operation is scheduled for execution now. Allow the operation to start?"),
            QStringLiteral("&Start") } });
    CheckForRepairAndCompact(*store);
    EXPECT_EQ(Stored(path, QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'LastCompacted'")),
        DateText(now.date()));
    EXPECT_TRUE(store->OpenDatabases.OpenIndexes().empty()) << "the program is closing: it stays closed";
    EXPECT_EQ(host.bar.values.last(), 100);

    app->AppSettings.SaveSetting(
        QStringLiteral("Settings\\Maintenance"), QStringLiteral("CompactDatabases"), Variant(false));
    // The compact above left the file closed, and the check looks at open databases, so it has to
    // be opened again.
    const int again = Open(path);
    Execute(again, QStringLiteral("DELETE FROM QmSysDb WHERE Name = 'LastCompacted'"));
    CheckForRepairAndCompact(*store);
    // With the setting off even the first stamp is left out, unlike at the start of this test,
    // where a missing row was filled with today's date.
    EXPECT_EQ(Stored(path, QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'LastCompacted'")),
        QStringLiteral("<none>"));
}

TEST_F(CompactingTest, TheComponentRaisesItsOwnErrors)
{
    CDbAdmin admin;
    // Runs a step and returns its error number relative to ObjectError(0), the form in which the
    // constants of CDbAdmin are given; 0 means that nothing was thrown. Exceptions of other types
    // pass through and fail the test.
    const auto number = [](const auto& step) {
        try {
            step();
        } catch (const Error& error) {
            return error.Number() - services::ObjectError(0);
        }
        return 0L;
    };
    // A missing file is an error and not a plain false, so a caller can tell it from a file that
    // is in use.
    EXPECT_EQ(number([&] { admin.CanOpenDbExclusively(folder + QStringLiteral("none.vxb")); }),
        CDbAdmin::ErrorFileNotFound);
    EXPECT_EQ(number([&] { admin.CompactDatabase(path, QString(), true); }), CDbAdmin::ErrorNoExclusiveAccess)
        << "open here";
    // For the file that is open here the query answers false, while CompactDatabase above throws
    // for the same state.
    EXPECT_FALSE(admin.CanOpenDbExclusively(path));
    CodeDatabaseClose(*store, index);
    EXPECT_TRUE(admin.CanOpenDbExclusively(path));
    const qint64 before = QFileInfo(path).size();
    // With an empty second argument the file is compacted in place: it is path itself that has
    // shrunk below.
    EXPECT_TRUE(admin.CompactDatabase(path, QString(), true));
    EXPECT_TRUE(admin.RepairDatabase(path, true));
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(Files(), QStringList { QStringLiteral("Samples.vxb") });
    EXPECT_EQ(Stored(path, QStringLiteral("SELECT Code FROM CodeChunks")), QStringLiteral("' kept"));
    // The function of the same name in mDatabaseSupport turns the component's error into a box and
    // returns false, so its callers need no handler.
    boxes->Expect({ { QStringLiteral("Application error") } });
    EXPECT_FALSE(mDatabaseSupport::CanOpenDbExclusively(*store, folder + QStringLiteral("none.vxb")));
}

TEST_F(CompactingTest, TheComponentPutsItsBackupBackWhenTheEngineFails)
{
    CDbAdmin admin;
    const QString text = folder + QStringLiteral("notes.vxb");
    // 16 bytes repeated 300 times make 4800 bytes of text, enough for several small pages but
    // without the header of a database, so the engine has to refuse it.
    const QByteArray bytes = QByteArray("just some text\r\n").repeated(300);
    WriteFile(text, bytes);
    EXPECT_FALSE(admin.RepairDatabase(text, true));
    // Compared after each call, as each one starts from the file the previous call left behind.
    EXPECT_EQ(ReadFile(text), bytes);
    EXPECT_FALSE(admin.CompactDatabase(text, QString(), true));
    EXPECT_EQ(ReadFile(text), bytes);
    // The file must survive with the last argument false as well.
    EXPECT_FALSE(admin.CompactDatabase(text, QString(), false));
    EXPECT_EQ(ReadFile(text), bytes);
    QStringList files = Files();
    // Sorted again by character code, which puts the capital S before the small n, so the expected
    // order does not depend on how QDir sorts names.
    files.sort();
    EXPECT_EQ(files, (QStringList { QStringLiteral("Samples.vxb"), QStringLiteral("notes.vxb") }))
        << "no backup or compacted copy is left behind";
}

} // namespace
} // namespace vx::test
