// The fault runs: a process killed at random moments of each operation, a
// disk whose Nth write or sync fails, and eight processes on one shared file.
// Each judges every file afterwards: it opens, passes the integrity check,
// keeps every row with its folder and item, and holds the old state or the
// new one. The short runs are part of the suite; the environment raises them:
//   VORLEX_FAULT_SEED     the seed of every run (default 1)
//   VORLEX_KILL_RUNS      kills in all, spread over the operations (default 18)
//   VORLEX_DISK_STEP      how far N rises between failing-disk runs (default 9; 1 tries every N),
//                         and the file size limit by that many KB and a quarter
//   VORLEX_SHARED_STEPS   steps in all of the shared-file run (default 240)
//   VORLEX_SHARED_WORKERS its processes (default 8)
//   VORLEX_FAULT_OPERATIONS  only these operations, e.g. "convert,move" (default all)
#include "FaultBench.h"
#include "FileStates.h"
#include "SharedSteps.h"
#include "TestEnvironment.h"

#include "platform/com/Creation.h"
#include "platform/dao/FaultInjection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace vx::test {
namespace {

// Unset, unreadable, zero and negative values all give the fallback, so with the positive
// fallbacks used here the result is at least 1. The callers rely on that: it is a divisor for the
// workers and the increment of the failing-disk loops, which would not advance on 0.
int Setting(const char* name, int fallback)
{
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : fallback;
}

// One seed serves the kill delays and the workers' own seeds. It is printed with the figures, so a
// run can be repeated with the same random draws.
quint32 Seed()
{
    return static_cast<quint32>(Setting("VORLEX_FAULT_SEED", 1));
}

// Both paths must end in a slash, because names are simply appended to them. It returns void
// because ASSERT_TRUE leaves the function with a plain return.
void CopyFolder(const QString& from, const QString& to)
{
    // The target goes first, so nothing an earlier run left there, its private folder included,
    // reaches the next run.
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            CopyFolder(entry.filePath() + u'/', to + entry.fileName() + u'/');
        else
            ASSERT_TRUE(QFile::copy(entry.filePath(), to + entry.fileName()))
                << entry.filePath().toStdString();
    }
}

// The driver of one operation, started and waiting for its go.
class Driver {
public:
    // Returns once the driver has printed "ready", which it does after its Bench is built. Opening
    // the databases is therefore outside the time measured and outside the kill window. The
    // private folder lies inside the scene copy and so is wiped with it by the next CopyFolder.
    Driver(const QString& operation, const QString& scene)
    {
        // The child's error output goes straight to the test's own, while its standard output
        // stays readable here as the line protocol.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(BuildBinFolder() + QStringLiteral("vx_fault_driver"),
            { QStringLiteral("run"), operation, scene, scene + QStringLiteral("private/") });
        m_started = m_process.waitForStarted() && WaitFor("ready");
    }
    // Matters when an ASSERT leaves the test early: the child may still be waiting for its go or
    // working on the trial folder. After a completed Finish or Kill there is nothing left to stop.
    ~Driver()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool Started() const { return m_started; }
    // The last line it wrote and how it ended, for the report of a driver
    // that did not start.
    QString Last() const
    {
        // If the constructor's wait failed, this is the last line that came before the end, for
        // instance the driver's "error ..." line, which is then followed by " (exit code 1)".
        QString last = QString::fromUtf8(m_last);
        if (m_process.state() == QProcess::NotRunning)
            last += m_process.exitStatus() == QProcess::CrashExit
                ? QStringLiteral(" (crashed: %1)").arg(m_process.errorString())
                : QStringLiteral(" (exit code %1)").arg(m_process.exitCode());
        return last;
    }
    // Sends the go and waits until the operation has begun.
    bool Go()
    {
        // The driver blocks in getline until this line arrives, then prints "begin" just before it
        // runs the operation. Waiting for that answer ties the caller's delay to the start of the
        // operation rather than to the sending of the go.
        m_process.write("go\n");
        return WaitFor("begin");
    }
    // Waits for the operation's report; false on a crash.
    bool WaitDone(bool& done)
    {
        // The result says whether a report came at all; done says what it was. "done 0" gives true
        // with done false. The driver's "box" lines follow the report and stay unread.
        if (!WaitFor("done "))
            return false;
        done = m_last == "done 1";
        return true;
    }
    // Waits for the end of the process.
    bool Finish()
    {
        // The driver reads nothing after its go, so closing its input takes nothing from it. An
        // exit code other than 0 counts as a failure even when the report was good.
        m_process.closeWriteChannel();
        return m_process.waitForFinished(60000) && m_process.exitCode() == 0;
    }
    // Kills it and tells whether it had reported the operation done.
    bool Kill()
    {
        // QProcess::kill sends SIGKILL, so the child gets no chance to flush, roll back or close
        // anything.
        m_process.kill();
        m_process.waitForFinished();
        // Output written before the kill is still in the buffer. The report may have got out
        // between the delay's end and the kill, and then the operation counts as done although the
        // process was killed.
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line == "done 1")
                return true;
        }
        return false;
    }

private:
    // Reads lines until one begins with start, dropping the others but keeping the latest in
    // m_last. Complete lines already buffered are used before waiting, and a partial line sends it
    // back to wait. The 60 seconds apply to each wait for new output, not to the whole call.
    bool WaitFor(const QByteArray& start)
    {
        for (;;) {
            while (m_process.canReadLine()) {
                m_last = m_process.readLine().trimmed();
                if (m_last.startsWith(start))
                    return true;
            }
            if (!m_process.waitForReadyRead(60000))
                return false;
        }
    }
    QProcess m_process;
    QByteArray m_last;
    bool m_started = false;
};

// What a failure must be: shown as an error and never as done, a save's edit
// still pending, and every file in its old state or new (a move may leave both).
QString Failed(const QString& operation, const SceneState& before, const SceneState& after,
    const SceneState& found, const Outcome& outcome, bool pending)
{
    // An empty verdict means no fault; each broken rule appends its own text, so one run can
    // report several. The false tells the judge that the operation was not reported done.
    QString verdict = JudgeScene(operation, before, after, found, false);
    if (!outcome.ShowedError())
        verdict += QStringLiteral("no error was shown; ");
    if (outcome.ShowedSuccess())
        verdict += QStringLiteral("a success message after the failure; ");
    // The pending edit is asked for in these two operations alone, as the others have no edit to
    // keep.
    if ((operation == QStringLiteral("save") || operation == QStringLiteral("notes")) && !pending)
        verdict += QStringLiteral("the edit is no longer pending; ");
    return verdict;
}

class FaultRunsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so", "libQmSubTmr.so" }) {
            const com::ServerLibrary library
                = com::ServerLibrary::Load(BuildBinFolder() + QString::fromLatin1(server));
            ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
        }
    }
    void SetUp() override
    {
        // A new scene for each test. The kill and disk tests work on copies of it, while the
        // shared-file test changes it directly.
        scene = NewFolder(QStringLiteral("scene"));
        // Without a fixture folder this stays empty: MakeScene then gets no Jet database and
        // Operations leaves the conversion out.
        jet = FixturesFolder();
        if (jet)
            *jet += QStringLiteral("jet/jet-format.vxb");
        Bench::MakeScene(scene, jet);
    }
    QStringList Operations(bool withExport) const
    {
        QStringList operations = SceneOperations();
        if (!withExport)
            operations.removeAll(QStringLiteral("export"));
        if (!jet)
            operations.removeAll(QStringLiteral("convert"));
        // A run of some operations only, to look closer at one of them.
        const QStringList only
            = qEnvironmentVariable("VORLEX_FAULT_OPERATIONS").split(u',', Qt::SkipEmptyParts);
        // The filter can only narrow the list. Naming "export" or "convert" in the variable does
        // not bring back one that was removed above.
        if (!only.isEmpty())
            operations.removeIf([&](const QString& operation) { return !only.contains(operation); });
        return operations;
    }

    QString scene;
    std::optional<QString> jet;
};

// Works in two passes: one undisturbed run of each operation gives its old state, new state and
// duration, then the kills are spread over that duration and judged against those two states.
// Faults are collected instead of asserted, so one bad run does not hide the later ones.
TEST_F(FaultRunsTest, AProcessKilledAtAnyMomentLeavesTheOldStateOrTheNew)
{
    if (!jet)
        std::cout << "[ note ] the fixture folder is absent: the conversion is left out\n";
    const QStringList operations = Operations(false);
    const int runs = Setting("VORLEX_KILL_RUNS", 18);
    QRandomGenerator random(Seed());
    const QString trial = NewFolder(QStringLiteral("trial"));

    // Each operation once without a kill: its new state and how long it takes.
    QMap<QString, SceneState> before, after;
    // In microseconds, the unit of the kill delay.
    QMap<QString, qint64> took;
    for (const QString& operation : operations) {
        CopyFolder(scene, trial);
        before[operation] = StateOf(trial, FilesOf(operation));
        Driver driver(operation, trial);
        ASSERT_TRUE(driver.Started()) << operation.toStdString() << ": " << driver.Last().toStdString();
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(driver.Go());
        bool done = false;
        ASSERT_TRUE(driver.WaitDone(done)) << operation.toStdString();
        // At least 1, whatever the clock gives. The kill loop draws from 0 up to a tenth more than
        // this: a length of 10000 gives bounded(11001), so delays of 0 to 11000 microseconds.
        took[operation] = std::max<qint64>(timer.nsecsElapsed() / 1000, 1);
        ASSERT_TRUE(driver.Finish()) << operation.toStdString();
        ASSERT_TRUE(done) << operation.toStdString() << " did not succeed without a fault";
        after[operation] = StateOf(trial, FilesOf(operation));
        // If the two states were equal, the judge could not tell an operation that was lost from
        // one that was completed.
        ASSERT_NE(before[operation], after[operation]) << operation.toStdString() << " changed nothing";
    }

    QElapsedTimer clock;
    clock.start();
    int inside = 0;
    QStringList faults;
    for (int run = 0; run < runs; ++run) {
        // The operations take turns, so the runs are spread evenly: with 18 runs over 7
        // operations, the first four get three kills and the rest two.
        const QString& operation = operations[run % operations.size()];
        CopyFolder(scene, trial);
        Driver driver(operation, trial);
        ASSERT_TRUE(driver.Started()) << "run " << run << ": " << driver.Last().toStdString();
        // A moment within the operation's length, a little past it at times.
        const quint64 delay = random.bounded(static_cast<quint64>(took[operation] * 11 / 10 + 1));
        // The delay is drawn before the go, so the sleep follows directly on the driver's "begin".
        ASSERT_TRUE(driver.Go());
        QThread::usleep(delay);
        const bool done = driver.Kill();
        if (!done)
            ++inside;
        QString verdict;
        for (const QString& file : FilesOf(operation)) {
            // An empty answer means the file is in order. The .jet file is exempt from this check,
            // but it still counts in the states compared below if it is among the operation's
            // files.
            const QString check = CheckDatabase(trial + file);
            if (!check.isEmpty() && !(file == kTeam + QStringLiteral(".jet")))
                verdict += check + QStringLiteral("; ");
        }
        verdict += JudgeScene(
            operation, before[operation], after[operation], StateOf(trial, FilesOf(operation)), done);
        if (!verdict.isEmpty())
            faults.append(QStringLiteral("run %1, %2 killed after %3 us: %4")
                              .arg(run)
                              .arg(operation)
                              .arg(delay)
                              .arg(verdict));
    }
    QStringList lengths;
    for (const QString& operation : operations)
        lengths.append(QStringLiteral("%1 %2 ms").arg(operation).arg(took[operation] / 1000.0, 0, 'f', 1));
    std::cout << "[ figures ] operations take " << lengths.join(QStringLiteral(", ")).toStdString() << '\n';
    std::cout << "[ figures ] kill runs " << runs << " (" << inside << " inside the operation), faults "
              << faults.size() << ", seed " << Seed() << ", " << clock.elapsed() / 1000.0 << " s\n";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Here the operations run inside the test process, because the fault is armed there. For each
// operation the Nth write fails, then the Nth sync, with N rising until the operation ends before
// reaching it. A second part repeats this with a limit on file size.
TEST_F(FaultRunsTest, AFailingWriteOrSyncIsReportedAndLosesNothing)
{
    const int step = Setting("VORLEX_DISK_STEP", 9);
    const QString trial = NewFolder(QStringLiteral("disk"));
    QElapsedTimer clock;
    clock.start();
    int runs = 0;
    int failures = 0;
    QStringList faults;
    QStringList reached; // the N at which each operation got through
    for (const QString& operation : Operations(false)) {
        CopyFolder(scene, trial);
        const SceneState before = StateOf(trial, FilesOf(operation));
        {
            // The inner block destroys the bench before the files are read and before the next
            // copy replaces the folder.
            Bench bench(trial, trial + QStringLiteral("private/"));
            ASSERT_TRUE(bench.Run(operation).done) << operation.toStdString();
        }
        const SceneState after = StateOf(trial, FilesOf(operation));
        for (const bool sync : { false, true }) {
            // With a step of 9, N runs 1, 10, 19, 28. An operation with 20 writes is hit three
            // times, and the run at 28 ends the loop as the one that got through.
            for (long long nth = 1;; nth += step) {
                CopyFolder(scene, trial);
                Outcome outcome;
                bool fired = false;
                bool pending = false;
                {
                    Bench bench(trial, trial + QStringLiteral("private/"));
                    // Armed after the bench has opened its databases and disarmed before it closes
                    // them, so the fault can strike only within Run.
                    sync ? dao::faults::FailSync(nth) : dao::faults::FailWrite(nth);
                    outcome = bench.Run(operation);
                    fired = dao::faults::Fired();
                    dao::faults::Disarm();
                    // Has to be asked while the bench still exists, since the pending edit is not
                    // in the files.
                    pending = bench.EditPending();
                }
                ++runs;
                const QString where
                    = QStringLiteral("%1, %2 %3: ")
                          .arg(operation, sync ? QStringLiteral("sync") : QStringLiteral("write"))
                          .arg(nth);
                QString verdict;
                for (const QString& file : FilesOf(operation)) {
                    const QString check = CheckDatabase(trial + file);
                    if (!check.isEmpty() && file != kTeam + QStringLiteral(".jet"))
                        verdict += check + QStringLiteral("; ");
                }
                const SceneState found = StateOf(trial, FilesOf(operation));
                // Has to come before the next branch, which would judge this run as a success and
                // expect the new state, while the file still matches the old one.
                if (fired && outcome.done && operation == QStringLiteral("compact") && found == before
                    && outcome.ShowedError()) {
                    // The date stamp after a whole compaction failed and was
                    // reported; the rows are those of the compacted file.
                    ++failures;
                } else if (!fired || outcome.done) {
                    // Not reached, or absorbed: the operation must have worked.
                    verdict += JudgeScene(operation, before, after, found, true);
                    if (!outcome.done)
                        verdict += QStringLiteral("reported failed with no fault; ");
                } else {
                    ++failures;
                    verdict += Failed(operation, before, after, found, outcome, pending);
                }
                if (!verdict.isEmpty())
                    faults.append(where + verdict + QStringLiteral(" [")
                        + outcome.boxes.join(QStringLiteral(", ")) + QStringLiteral("] [")
                        + outcome.statusTexts.join(QStringLiteral(", ")) + u']');
                // N lay beyond the operation's last write or sync, so larger values would show
                // nothing new.
                if (!fired) {
                    reached.append(
                        QStringLiteral("%1 %2 %3")
                            .arg(operation, sync ? QStringLiteral("sync") : QStringLiteral("write"))
                            .arg(nth));
                    break;
                }
                // Ends the test if the fault keeps firing however high N goes.
                ASSERT_LT(nth, 100000) << where.toStdString();
            }
        }
    }

    // A full disk, as the kernel reports it: no file may grow past a limit
    // (RLIMIT_FSIZE, which holds for root too), rising until the operation
    // gets through. This also reaches what the engine's shim does not see:
    // the export's files and the library's backup copy.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered later, so it can be raised again without privileges. With
    // SIGXFSZ ignored, a write past the limit fails with an error instead of ending the process.
    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlim_t unlimited = limit.rlim_cur;
    // Reads the export folder of the current trial at each call, hidden files included, so a
    // leftover under a hidden name is compared too.
    const auto exported = [&] {
        QMap<QString, QByteArray> files;
        const QDir folder(trial + kExportFolder);
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            files.insert(name, ReadFile(folder.filePath(name)));
        return files;
    };
    for (const QString& operation : Operations(true)) {
        CopyFolder(scene, trial);
        const SceneState before = StateOf(trial, FilesOf(operation));
        {
            Bench bench(trial, trial + QStringLiteral("private/"));
            ASSERT_TRUE(bench.Run(operation).done) << operation.toStdString();
        }
        const SceneState after = StateOf(trial, FilesOf(operation));
        const QMap<QString, QByteArray> exportedAfter = exported();
        // The steps grow with the limit, to reach large files in few runs. With a step of 9 the
        // limits are 0, 9216, 20736 and 35136 bytes.
        for (rlim_t bytes = 0;; bytes += 1024 * static_cast<rlim_t>(step) + bytes / 4) {
            CopyFolder(scene, trial);
            Outcome outcome;
            bool pending = false;
            {
                Bench bench(trial, trial + QStringLiteral("private/"));
                limit.rlim_cur = bytes;
                setrlimit(RLIMIT_FSIZE, &limit);
                outcome = bench.Run(operation);
                // The limit holds for the whole process, so it is lifted before the bench closes
                // and before the next CopyFolder writes its files.
                limit.rlim_cur = unlimited;
                setrlimit(RLIMIT_FSIZE, &limit);
                pending = bench.EditPending();
            }
            ++runs;
            QString verdict;
            for (const QString& file : FilesOf(operation)) {
                const QString check = CheckDatabase(trial + file);
                if (!check.isEmpty() && file != kTeam + QStringLiteral(".jet"))
                    verdict += check + QStringLiteral("; ");
            }
            const SceneState found = StateOf(trial, FilesOf(operation));
            const QMap<QString, QByteArray> files = exported();
            // Each file found must equal, byte for byte, the one from the undisturbed run. Files
            // that are absent are accepted here, since a failed export may stop early; their
            // number is checked only when the operation reported success.
            for (auto it = files.cbegin(); it != files.cend(); ++it)
                if (exportedAfter.value(it.key()) != it.value())
                    verdict += QStringLiteral("the exported file %1 is not whole; ").arg(it.key());
            if (outcome.done) {
                verdict += JudgeScene(operation, before, after, found, true);
                if (files.size() != exportedAfter.size())
                    verdict += QStringLiteral("reported done with files missing; ");
            } else {
                ++failures;
                verdict += Failed(operation, before, after, found, outcome, pending);
            }
            if (!verdict.isEmpty())
                faults.append(QStringLiteral("%1, no file past %2 bytes: ").arg(operation).arg(bytes)
                    + verdict + QStringLiteral(" [") + outcome.boxes.join(QStringLiteral(", ")) + u']');
            // There is no fired flag in this part, so the first success ends the loop. The figure
            // is the first limit tried that was enough, not the exact size needed.
            if (outcome.done) {
                reached.append(QStringLiteral("%1 past %2 bytes").arg(operation).arg(bytes));
                break;
            }
            ASSERT_LT(bytes, rlim_t(1) << 28) << operation.toStdString();
        }
    }
    std::cout << "[ figures ] succeeded at " << reached.join(QStringLiteral(", ")).toStdString() << '\n';
    std::cout << "[ figures ] failing-disk runs " << runs << " (" << failures << " failed as armed), faults "
              << faults.size() << ", step " << step << ", " << clock.elapsed() / 1000.0 << " s\n";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// All workers change the same Main database at once, each with its own private folder. Their
// printed reports are then held against the final file.
TEST_F(FaultRunsTest, EightProcessesOnOneFileLoseNoReportedStep)
{
    const int workers = Setting("VORLEX_SHARED_WORKERS", 8);
    const int steps = Setting("VORLEX_SHARED_STEPS", 240);
    qint32 sceneItems = 0;
    qint32 sceneFolders = 0;
    {
        // Counted before any worker starts, as the base to which the reported steps are added or
        // from which they are taken.
        const FileState state = StateOf(scene + kMain);
        sceneItems = state.rowsPerTable.value(QStringLiteral("CodeChunks"));
        sceneFolders = state.rowsPerTable.value(QStringLiteral("Categories"));
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int worker = 0; worker < workers; ++worker) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The remainder goes to the first workers, so the counts add up to steps exactly: 250
        // steps over 8 workers give two of 32 and six of 31.
        const int count = steps / workers + (worker < steps % workers ? 1 : 0);
        process->start(BuildBinFolder() + QStringLiteral("vx_fault_driver"),
            { QStringLiteral("shared"), scene, scene + QStringLiteral("worker%1/").arg(worker),
                QString::number(worker), QString::number(Seed() * 1000 + static_cast<quint32>(worker)),
                QString::number(count) });
        ASSERT_TRUE(process->waitForStarted());
        processes.push_back(std::move(process));
    }
    QList<QStringList> reports;
    for (auto& process : processes) {
        // EXPECT rather than ASSERT, so the reports of the other workers are still collected when
        // one fails.
        EXPECT_TRUE(process->waitForFinished(600000));
        const QStringList lines
            = QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(process->exitCode(), 0) << lines.join(u'\n').toStdString();
        // The driver prints "end" after its last step, so its absence shows a worker that stopped
        // early. For an empty report, value() gives an empty string instead of reading out of
        // range.
        EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("end"));
        reports.append(lines);
    }
    // Groups failures by their first two words and up to 120 characters of the text after the
    // first bar. This serves the printed figures and does not decide the test.
    QMap<QString, int> failedSteps;
    for (const QStringList& report : reports)
        for (const QString& line : report)
            if (line.startsWith(QStringLiteral("ok ")) && line.contains(u'|'))
                std::cout << "[ figures ] done, with an error shown: " << line.toStdString() << '\n';
            else if (line.startsWith(QStringLiteral("failed ")) || line.contains(u'|'))
                ++failedSteps[line.section(u' ', 0, 1) + line.section(u'|', 1, 1).left(120)];
    for (auto it = failedSteps.cbegin(); it != failedSteps.cend(); ++it)
        std::cout << "[ figures ] failed or shown an error: " << it.key().toStdString() << ' ' << it.value()
                  << '\n';
    const QString check = CheckDatabase(scene + kMain);
    EXPECT_TRUE(check.isEmpty()) << check.toStdString();
    const SharedFigures figures = JudgeShared(scene + kMain, reports, sceneItems, sceneFolders);
    std::cout << "[ figures ] shared-file steps " << figures.done + figures.failed << " over " << workers
              << " processes (" << figures.done << " done, " << figures.failed << " reported failed), faults "
              << figures.faults.size() << ", seed " << Seed() << ", " << clock.elapsed() / 1000.0 << " s\n";
    // Every step must be accounted for as done or failed; a step that vanished from the reports
    // breaks the sum.
    EXPECT_EQ(figures.done + figures.failed, steps);
    EXPECT_TRUE(figures.faults.isEmpty()) << figures.faults.join(u'\n').toStdString();
}

} // namespace
} // namespace vx::test
