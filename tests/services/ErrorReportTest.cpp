/*
 * Runs the error report and the crash filter against a program folder on disk, then compares the
 * log files and message boxes that result. ErrorReportTest pins the locale and the clock so that
 * stamps are known in advance; ExceptionFilterTest builds on it, gives up the fixed clock and
 * turns the boxes off. Each crash happens in a forked child, which installs the filter and dies by
 * a signal, while the parent learns what happened from the files left behind. Settings made before
 * the fork reach the child; what the child changes in its own memory is lost with it.
 */
#include "services/ErrorReport.h"
#include "ServicesFixture.h"
#include "platform/basic/Text.h"
#include "services/ExceptionHandler.h"

#include <QDir>
#include <QRegularExpression>
#include <csignal>
#include <sys/mman.h>

namespace vx::test {
namespace {

using namespace services::MExceptionHandler;

// A real divide fault for the filter to name. The undefined-behaviour checks
// would end the program first, with their own report instead of the signal.
__attribute__((no_sanitize("integer-divide-by-zero"))) int DivideByZero()
{
    // Volatile makes the program read the divisor at run time. A plain zero could be folded or the
    // division dropped, and no signal would come.
    volatile int zero = 0;
    return 7 / zero;
}

const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

class ErrorReportTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        context->UseVorlexBranch();
        Report().SetLocale(kUnitedStates);
        Report().SetClock([] { return QDateTime(QDate(2026, 12, 21), QTime(12, 41, 24)); });
    }
    services::mSupport::ErrorReport& Report() { return context->ErrorReport; }
    QString LogPath() { return ProgramFolder() + QStringLiteral("Logs/Vorlex Log.txt"); }
    QByteArray Log() { return ReadFile(LogPath()); }
    // Takes the switches as text, not bool, so that a test can also store forms such as "-1" or
    // "maybe".
    void Switches(const char* logging, const char* reportErrors)
    {
        context->AppSettings.SaveSetting(
            QStringLiteral("General"), QStringLiteral("Logging"), QString::fromLatin1(logging));
        context->AppSettings.SaveSetting(
            QStringLiteral("General"), QStringLiteral("ReportErrors"), QString::fromLatin1(reportErrors));
    }
};

TEST_F(ErrorReportTest, FirstErrorOfARunCreatesTheFolderAndWritesTheSessionLine)
{
    boxes->Expect({ { QStringLiteral("Subscript out of range"), QStringLiteral("&Close") },
        { QStringLiteral("Application error") } });
    Report().ProcessError(
        QStringLiteral("Subscript out of range"), QStringLiteral("CMruList.Caption"), 140, 9);
    Report().ProcessError(QStringLiteral("Zero \u00e9t\u00e9"), QStringLiteral("fMain.Form_Load"), 0, 0);

    const QByteArray stamp = "12/21/2026  - 12:41:24 PM --- ";
    // The accents must be the single byte E9, as in Windows-1252. A line number that is not
    // negative has a blank where a minus would stand, hence two spaces between the slash and 140
    // here, but one before -3 in the test of the switches.
    EXPECT_EQ(Log(),
        stamp + "New session" + QByteArray(53, '.') + "\r\n" + stamp
            + "Subscript out of range (number: 9) --- in CMruList.Caption /  140\r\n" + stamp
            + "Zero \xe9t\xe9 (number: 0) --- in fMain.Form_Load /  0\r\n");

    ASSERT_EQ(boxes->Shown().size(), 2);
    const services::MessageRequest& box = boxes->Shown()[0];
    EXPECT_EQ(box.caption, QStringLiteral("Application error"));
    EXPECT_EQ(box.title, QStringLiteral("An error has occurred in Vorlex 2000"));
    EXPECT_EQ(box.imageType, services::ImageTypes::Critical);
    EXPECT_EQ(box.button1, QString());
    EXPECT_EQ(box.button2, QStringLiteral("&Close"));
    EXPECT_FALSE(box.showDontAskAgain);
    EXPECT_EQ(box.text,
        QStringLiteral("Error (number: 9): Subscript out of range\r\n\r\nThe error happened in "
                       "component 'CMruList.Caption' at line 140 and was logged (if configured "
                       "so) to the 'Logs\\Vorlex Log.txt' file."));
}

TEST_F(ErrorReportTest, TheSwitchesAreReadAnewOnEveryReport)
{
    // Rows that must not log come first. The check looks for the Logs folder, which stays once a
    // row has made it, so a row without logging would fail if it came later.
    struct Case {
        const char* logging;
        const char* reportErrors;
        bool logged;
        bool shown;
    } cases[] = {
        { "False", "False", false, false }, { "False", "True", false, true }, { "0", "-1", false, true },
        { "True", "False", true, false }, { "maybe", "False", true, false }, // no truth value counts as on
    };
    for (const Case& c : cases) {
        Switches(c.logging, c.reportErrors);
        if (c.shown)
            boxes->Expect({ { QStringLiteral("Application error") } });
        // Shown() gathers the boxes of all rows so far, so only its growth tells whether this row
        // raised one.
        const qsizetype shownBefore = boxes->Shown().size();
        Report().ProcessError(QStringLiteral("Bad"), QStringLiteral("M.P"), -3, 5);
        EXPECT_EQ(QFileInfo::exists(ProgramFolder() + QStringLiteral("Logs")), c.logged) << c.logging;
        EXPECT_EQ(boxes->Shown().size() - shownBefore, c.shown ? 1 : 0) << c.reportErrors;
    }
    EXPECT_TRUE(Log().endsWith("Bad (number: 5) --- in M.P / -3\r\n"));
}

// A component's error counts from the object-error base, a negative Long, and
// is written as one: &H80044469 is -2147204503.
TEST_F(ErrorReportTest, AComponentsErrorNumberIsWrittenAsTheNegativeLongItIs)
{
    boxes->Expect({ { QStringLiteral("Error (number: -2147204503): Could not open applet\r\n") } });
    // The object-error base is -2147221504, and -2147221504 + 17001 = -2147204503.
    Report().ProcessError(QStringLiteral("Could not open applet"), QStringLiteral("fMain.atbMain_ToolClick"),
        93, services::ObjectError(17001));
    EXPECT_TRUE(Log().endsWith(
        "Could not open applet (number: -2147204503) --- in fMain.atbMain_ToolClick /  93\r\n"));
}

TEST_F(ErrorReportTest, AReportClosesTheSplashBeforeItsBox)
{
    struct Recorder : services::MessagePresenter {
        QStringList* order;
        services::MessageAnswer ShowMessage(const services::MessageRequest& request) override
        {
            *order << request.caption;
            return { 1 };
        }
    };
    QStringList order;
    Recorder recorder;
    recorder.order = &order;
    Report().SetPresenter(&recorder);
    // The callback is set once for two reports, yet the list below holds one "splash unloaded":
    // the first report closes the splash, and the second finds nothing left to close.
    context->SplashForm = [&] { order << QStringLiteral("splash unloaded"); };
    Report().ProcessError(QStringLiteral("Bad"), QStringLiteral("M.P"), 1, 5);
    Report().ProcessError(QStringLiteral("Bad"), QStringLiteral("M.P"), 2, 5);
    EXPECT_EQ(order,
        (QStringList { QStringLiteral("splash unloaded"), QStringLiteral("Application error"),
            QStringLiteral("Application error") }));
    // The report was given the address of recorder, a local of this test, so the fixture's own
    // presenter goes back in before recorder is destroyed.
    Report().SetPresenter(boxes.get());
}

TEST_F(ErrorReportTest, AnExistingLogsFolderInOtherCaseIsUsedAndLineBreaksStayInTheEntry)
{
    Switches("True", "False");
    QDir().mkpath(ProgramFolder() + QStringLiteral("LOGS"));
    // The CRLF inside the message is written as it is, so one entry can cover several lines and a
    // line of the log need not begin with a stamp.
    Report().ProcessError(QStringLiteral("one\r\ntwo"), QStringLiteral("M.P"), 1, 1);
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("Logs")));
    EXPECT_TRUE(
        ReadFile(ProgramFolder() + QStringLiteral("LOGS/Vorlex Log.txt")).contains("one\r\ntwo (number: 1)"));
}

TEST_F(ErrorReportTest, FreeLinesNeedAnExistingFolderAndStartNoSession)
{
    // Logging is off for the whole test, yet lines are written further down: free lines depend on
    // the folder, not on the switch.
    Switches("False", "False");
    Report().DbgWriteToLog(QStringLiteral("Copy: skipped 17"));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("Logs")));

    QDir().mkpath(ProgramFolder() + QStringLiteral("Logs"));
    Report().DbgWriteToLog(QStringLiteral("Copy: skipped 17"));
    EXPECT_EQ(Log(), "12/21/2026  - 12:41:24 PM --- Copy: skipped 17\r\n");

    Report().DbgWriteToLogEx(Variant(42), QStringLiteral("Trace.txt"));
    // Only the last part of the name counts: ../Escape.txt ends up as Escape.txt in the program
    // folder.
    Report().DbgWriteToLogEx(Variant(QStringLiteral("x")), QStringLiteral("../Escape.txt"));
    EXPECT_EQ(ReadFile(ProgramFolder() + QStringLiteral("Trace.txt")), "42\r\n");
    EXPECT_EQ(ReadFile(ProgramFolder() + QStringLiteral("Escape.txt")), "x\r\n");
    EXPECT_FALSE(QFileInfo::exists(m_folder + QStringLiteral("Escape.txt")));
}

TEST(ExceptionCodes, LookupsFollowTheTable)
{
    EXPECT_EQ(GetExceptionDescription(ExceptionCodes::AccessViolation), QStringLiteral("Access Violation"));
    EXPECT_EQ(GetExceptionName(ExceptionCodes::ControlCExit), QStringLiteral("EXCEPTION_CONTROL_C_EXIT"));
    EXPECT_EQ(GetExceptionDescription(ExceptionCodes::FltInexactResult),
        QStringLiteral("Floating Point Inexact Result"));
    EXPECT_EQ(GetExceptionDescription(0x1234), QStringLiteral("Unknown (&H00001234)"));
    EXPECT_EQ(GetExceptionName(0xABCDEF01), QStringLiteral("Unknown"));

    // The signal alone does not settle the code. SIGFPE can mean an integer divide by zero or a
    // floating-point overflow, and the second argument, the signal's si_code, decides between
    // them.
    EXPECT_EQ(ExceptionCodeOf(SIGSEGV, SEGV_MAPERR), ExceptionCodes::AccessViolation);
    EXPECT_EQ(ExceptionCodeOf(SIGBUS, BUS_ADRERR), ExceptionCodes::InPageError);
    EXPECT_EQ(ExceptionCodeOf(SIGFPE, FPE_INTDIV), ExceptionCodes::IntDivideByZero);
    EXPECT_EQ(ExceptionCodeOf(SIGFPE, FPE_FLTOVF), ExceptionCodes::FltOverflow);
    EXPECT_EQ(ExceptionCodeOf(SIGILL, ILL_ILLOPC), ExceptionCodes::IllegalInstruction);
    EXPECT_EQ(ExceptionCodeOf(SIGTRAP, TRAP_BRKPT), ExceptionCodes::Breakpoint);
}

class ExceptionFilterTest : public ErrorReportTest {
protected:
    void SetUp() override
    {
        ErrorReportTest::SetUp();
        // Must follow the base call, which has just set the fixed clock. With an empty clock the
        // stamps come from the real time, and ExpectCrashLine checks them against that.
        Report().SetClock({});
        Switches("True", "False");
    }
    // The crash line that the filter wrote; its stamp must be what the
    // report's own formatting gives for a moment of the crash.
    void ExpectCrashLine(
        const QString& description, const QDateTime& before, const QLocale& locale = kUnitedStates)
    {
        const QString log = FromCp1252(Log());
        const QStringList lines = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One session line and one crash line, so the log must be fresh. A failed ASSERT ends only
        // this helper; the calling test goes on.
        ASSERT_EQ(lines.size(), 2) << log.toStdString();
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("--- New session") + QString(53, u'.')));
        const QString tail
            = description + QStringLiteral(" (number: 10000) --- in MExceptionHandler.ExceptionHandler /  ");
        ASSERT_TRUE(lines[1].contains(tail)) << lines[1].toStdString();
        const QString stamp = lines[1].left(lines[1].indexOf(tail));
        QStringList candidates;
        // The crash comes a little after the moment the test noted, and stamps count whole
        // seconds, so four are allowed: noted at 12:41:24, the crash may read 12:41:24 to
        // 12:41:27.
        for (int second = 0; second <= 3; ++second)
            candidates << services::mSupport::LogStamp(before.addSecs(second), locale);
        EXPECT_TRUE(candidates.contains(stamp)) << stamp.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/  \\d+$")).match(lines[1]).hasMatch());
    }
};

TEST_F(ExceptionFilterTest, ARealInvalidMemoryAccessIsLoggedAndEndsTheProgram)
{
    // The fast style forks this very process, so the child works in the folder that SetUp made and
    // the parent can read the log there. The threadsafe style would start the test program anew
    // and run SetUp again in the child.
    testing::FLAGS_gtest_death_test_style = "fast";
    const QDateTime before = QDateTime::currentDateTime();
    // The filter is installed in the child only, which leaves the signal handling of the test
    // program alone. The page is mapped without access rights, so the write is bound to fault.
    // KilledBySignal accepts only death by SIGSEGV: the filter must log and still let the signal
    // end the program.
    EXPECT_EXIT(
        {
            InstallExceptionHandler(Report());
            void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        },
        testing::KilledBySignal(SIGSEGV), "");
    ExpectCrashLine(QStringLiteral("Access Violation"), before);
}

TEST_F(ExceptionFilterTest, TheCrashLineNamesTheMonthAsTheOtherLinesDo)
{
    // The C locale dates "29 Dec 2026": the filter wrote "29 12 2026".
    const QLocale named = QLocale::c();
    // Stops here if the pattern has no month name, since the test would then pass without proving
    // anything.
    ASSERT_TRUE(services::mSupport::LogDatePattern(named).contains(QStringLiteral("MMM")));
    Report().SetLocale(named);
    testing::FLAGS_gtest_death_test_style = "fast";
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_EXIT(
        {
            InstallExceptionHandler(Report());
            RaiseAnException(ExceptionCodes::AccessViolation);
        },
        testing::KilledBySignal(SIGSEGV), "");
    ExpectCrashLine(QStringLiteral("Access Violation"), before, named);
}

TEST_F(ExceptionFilterTest, RaisedCodesAndArithmeticFaultsAreNamed)
{
    testing::FLAGS_gtest_death_test_style = "fast";
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_EXIT(
        {
            InstallExceptionHandler(Report());
            RaiseAnException(0x1234);
        },
        testing::KilledBySignal(SIGSEGV), "");
    ExpectCrashLine(QStringLiteral("Unknown (&H00001234)"), before);

    // ExpectCrashLine wants exactly two lines. The old file would add its own, and a session flag
    // left true would keep the session line out of the new one, so both are reset before the
    // second crash.
    QFile::remove(LogPath());
    Report().SessionWritten() = false;
    EXPECT_EXIT(
        {
            InstallExceptionHandler(Report());
            volatile int quotient = DivideByZero();
            (void)quotient;
        },
        testing::KilledBySignal(SIGFPE), "");
    ExpectCrashLine(QStringLiteral("Integer Divide By Zero"), before);
}

TEST_F(ExceptionFilterTest, TheFilterTriesTheErrorBoxBeforeTheProgramEnds)
{
    // Writes what the box would show, so the parent can read it after the crash.
    struct FileBox : services::MessagePresenter {
        QString file;
        services::MessageAnswer ShowMessage(const services::MessageRequest& request) override
        {
            // The file is closed when the function returns, which hands the text over before the
            // signal ends the program. Text still in its buffer would be lost.
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write((request.caption + u'|' + request.text).toUtf8());
            return { 1 };
        }
    };
    FileBox box;
    box.file = m_folder + QStringLiteral("box.txt");
    Switches("False", "True");
    testing::FLAGS_gtest_death_test_style = "fast";
    // The presenter is swapped in the child alone, so the parent's report keeps the fixture's and
    // nothing needs putting back.
    EXPECT_EXIT(
        {
            Report().SetPresenter(&box);
            InstallExceptionHandler(Report());
            RaiseAnException(ExceptionCodes::IllegalInstruction);
        },
        testing::KilledBySignal(SIGILL), "");
    const QString shown = QString::fromUtf8(ReadFile(box.file));
    EXPECT_TRUE(
        shown.startsWith(QStringLiteral("Application error|Error (number: 10000): Illegal Instruction\r\n")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("in component 'MExceptionHandler.ExceptionHandler' at line ")));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("Logs")));
}

TEST_F(ExceptionFilterTest, SwitchedOffLoggingIsFollowedWithoutARestart)
{
    testing::FLAGS_gtest_death_test_style = "fast";
    // The switches change after the filter is in place. SetUp had turned logging on, so a filter
    // that kept the values from its installation would create the Logs folder.
    EXPECT_EXIT(
        {
            InstallExceptionHandler(Report());
            Switches("False", "False");
            RaiseAnException(ExceptionCodes::AccessViolation);
        },
        testing::KilledBySignal(SIGSEGV), "");
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("Logs")));
}

} // namespace
} // namespace vx::test
