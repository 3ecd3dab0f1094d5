/*
 * Checks which shell requests CShell and CControlPanel make and how the shell's answers become
 * errors. A RecordedShell stands in for the shell: it has to exist before the call under test,
 * keeps each request for inspection and returns a chosen result. OffsetOf runs a step and reduces
 * a thrown Error to its offset from ObjectErrorBase, so that tables can list plain error numbers.
 * Only the launches that wait start a real process, and they are checked through a file that the
 * started script writes.
 */
#include "ServicesFixture.h"
#include "platform/shell/ShellRequest.h"
#include "services/CControlPanel.h"
#include "services/CShell.h"

#include <QFile>

namespace vx::test {
namespace {

using namespace services;
using shell::ShellRequest;

// Records every shell request and answers with a fixed result.
class RecordedShell {
public:
    // The handler captures this, so the object must stay where it was built. It reads the answer
    // anew for each request, which lets a test change the result halfway.
    explicit RecordedShell(int result = shell::ShellResults::Success)
        : m_scope([this](const ShellRequest& request) {
            requests.append(request);
            return answer;
        })
        , answer(result)
    {
    }
    shell::ScopedShellHandler m_scope;
    int answer;
    QList<ShellRequest> requests;
};

class ShellTest : public ServicesTest {
protected:
    // Returns 0 if the step throws nothing. Only the end of the error's source is compared, as a
    // prefix may stand before the class name. An exception of another type passes through and
    // fails the test.
    long OffsetOf(const std::function<void()>& step, const QString& source)
    {
        try {
            step();
        } catch (const Error& error) {
            EXPECT_TRUE(error.Source().endsWith(source)) << error.Source().toStdString();
            return error.Number() - ErrorNumber::ObjectErrorBase;
        }
        return 0;
    }
    // Registers in two steps, as Windows does: the extension's default value names a class, and
    // the sub-keys of the class's Shell key are its verbs. Without a default verb the Shell key
    // gets no default value, so CShell has to choose among the sub-keys.
    void RegisterClass(const QString& extension, const QString& className, const QStringList& verbs,
        const QString& defaultVerb = {})
    {
        using registry::Root;
        const QString classes = QStringLiteral("SOFTWARE\\Classes\\");
        registry->SetValue(Root::LocalMachine, classes + extension, {}, registry::Value::String(className));
        for (const QString& verb : verbs)
            registry->CreateKey(Root::LocalMachine, classes + className + QStringLiteral("\\Shell\\") + verb);
        if (!defaultVerb.isEmpty())
            registry->SetValue(Root::LocalMachine, classes + className + QStringLiteral("\\Shell"), {},
                registry::Value::String(defaultVerb));
    }
};

TEST_F(ShellTest, DocumentsOpenWithTheirRegisteredVerbInTheirFolder)
{
    const QString folder = NewFolder(QStringLiteral("docs"));
    RegisterClass(QStringLiteral(".doc"), QStringLiteral("Word.Document"), { QStringLiteral("print") },
        QStringLiteral("edit"));
    RegisterClass(QStringLiteral(".rtf"), QStringLiteral("RtfFile"),
        { QStringLiteral("print"), QStringLiteral("&Open") });
    RegisterClass(QStringLiteral(".prn"), QStringLiteral("PrnFile"), { QStringLiteral("print") });
    // A default verb wins even without a sub-key of its own, as "edit" does for .doc. Otherwise
    // "open" is preferred wherever it stands, and "&Open" counts as "open". Without it a
    // registered verb is taken, here "print", and a file with no registered class gets "open".
    struct Case {
        const char* name;
        const char* verb;
    } cases[] = { { "Report.doc", "edit" }, { "Notes.rtf", "open" }, { "Out.prn", "print" },
        { "Data.xyz", "open" }, { "README", "open" } };
    RecordedShell shell;
    CShell launcher(*registry);
    for (const Case& c : cases) {
        const QString path = folder + QString::fromLatin1(c.name);
        // The file has to exist, because OpenDocument checks for it before it asks the shell.
        WriteFile(path, "x");
        launcher.OpenDocument(path);
        ASSERT_FALSE(shell.requests.isEmpty());
        EXPECT_EQ(shell.requests.last().verb, QString::fromLatin1(c.verb)) << c.name;
        EXPECT_EQ(shell.requests.last().file, path);
        EXPECT_EQ(shell.requests.last().directory, folder);
        EXPECT_EQ(shell.requests.last().parameters, QString());
        EXPECT_FALSE(shell.requests.last().startProgram);
    }
    // The folder part runs up to and including the last backslash; a bare name has none and gives
    // an empty text.
    EXPECT_EQ(
        CShell::WorkingDirectoryOf(QStringLiteral("C:\\Temp\\Report.doc")), QStringLiteral("C:\\Temp\\"));
    EXPECT_EQ(CShell::WorkingDirectoryOf(QStringLiteral("Report.doc")), QString());

    // The unchanged count shows that a missing file is noticed before any request goes out.
    const qsizetype before = shell.requests.size();
    EXPECT_EQ(OffsetOf([&] { launcher.OpenDocument(folder + QStringLiteral("Missing.doc")); },
                  QStringLiteral(".CShell")),
        CShellErrors::FileNotFound);
    EXPECT_EQ(shell.requests.size(), before);
}

TEST_F(ShellTest, ShellResultsRaiseTheirErrorsButAddressesOnlyTheSevereOnes)
{
    const QString file = NewFolder() + QStringLiteral("x.txt");
    WriteFile(file, "x");
    // Results above 32 mean success, so 33 is the first without an error. Addresses raise only
    // some of the failures: 2 gives 15001 for a document but nothing for an address, whereas 8
    // gives 15004 for both.
    struct Case {
        int result;
        long document; // 0: no error
        long address;
    } cases[] = {
        { 2, 15001, 0 },
        { 3, 15002, 0 },
        { 5, 15001, 0 },
        { 8, 15004, 15004 },
        { 11, 15012, 0 },
        { 26, 15006, 15006 },
        { 27, 15007, 0 },
        { 28, 15008, 15008 },
        { 29, 15009, 15009 },
        { 30, 15010, 15010 },
        { 31, 15011, 0 },
        { 32, 15005, 0 },
        { 33, 0, 0 },
        { 42, 0, 0 },
    };
    CShell launcher(*registry);
    for (const Case& c : cases) {
        RecordedShell shell(c.result);
        EXPECT_EQ(OffsetOf([&] { launcher.OpenDocument(file); }, QStringLiteral(".CShell")), c.document)
            << c.result;
        // Folders follow the document column. The path may be that of a file here, since only the
        // shell's answer matters.
        EXPECT_EQ(OffsetOf([&] { launcher.OpenFolder(file); }, QStringLiteral(".CShell")), c.document)
            << c.result;
        EXPECT_EQ(OffsetOf([&] { launcher.OpenUrl(QStringLiteral("https://www.quilmar.example/")); },
                      QStringLiteral(".CShell")),
            c.address)
            << c.result;
    }
    RecordedShell refusing(0);
    // This call has one error of its own for the refusal instead of the numbers in the table.
    EXPECT_EQ(OffsetOf([&] { launcher.ShowProperties(file); }, QStringLiteral(".CShell")),
        CShellErrors::CannotShowProperties);
    EXPECT_EQ(refusing.requests.last().verb, QStringLiteral("properties"));
}

TEST_F(ShellTest, MailAddressesEncodeTheirValues)
{
    // Empty values are left out; the first one present follows "?" and the rest "&", in the order
    // subject, cc, body. Encoding keeps the "&" of "Q&A?" from starting a new field, so it becomes
    // %26. The main address keeps its "@", while the one in cc becomes %40.
    struct Case {
        const char* to;
        const char* cc;
        const char* subject;
        const char* body;
        const char* address;
    } cases[] = {
        { "a@b.example", "", "Hello", "", "mailto:a@b.example?subject=Hello" },
        { "a@b.example", "c@d.example", "", "", "mailto:a@b.example?cc=c%40d.example" },
        { "a@b.example", "", "", "", "mailto:a@b.example" },
        { "a@b.example", "c@d.example", "Q&A?", "line 1\nline 2",
            "mailto:a@b.example?subject=Q%26A%3F&cc=c%40d.example&body=line%201%0Aline%202" },
    };
    RecordedShell shell;
    for (const Case& c : cases) {
        CShell(*registry).CreateNewMailMessage(QString::fromLatin1(c.to), QString::fromLatin1(c.cc),
            QString::fromLatin1(c.subject), QString::fromLatin1(c.body));
        EXPECT_EQ(shell.requests.last().file, QString::fromLatin1(c.address));
        EXPECT_EQ(shell.requests.last().verb, QStringLiteral("open"));
    }
}

TEST_F(ShellTest, LaunchProgramRunsExactlyTheVerifiedFileWithItsArguments)
{
    // The blank here and the blanks and $(x) in the program's name would break a launch that
    // passed through a command interpreter.
    const QString folder = NewFolder(QStringLiteral("a b"));
    const QString program = folder + QStringLiteral("unpack $(x) now.sh");
    const QString record = folder + QStringLiteral("record.txt");
    // Writes its working folder and each argument, with a bar after each. The short sleep makes a
    // launch that doesn't wait fail, because the record would not be there yet.
    WriteFile(program, "#!/bin/sh\nsleep 0.2\nprintf '%s|' \"$PWD\" \"$@\" > \"$VX_RECORD\"\n");
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A decoy that a command line joined with a blank would start instead.
    WriteFile(folder.chopped(3) + QStringLiteral("a"), "#!/bin/sh\ntouch decoy\n");
    // The script inherits this variable, so it must be set before the launch.
    qputenv("VX_RECORD", QFile::encodeName(record));

    CShell(*registry).LaunchProgram(program, QStringLiteral("-d \"C:\\My Files\" $(rm)"), true, folder);
    // Quotes group an argument and are then dropped, so C:\My Files arrives whole, and $(rm)
    // arrives as plain text. The last character of the folder is cut because PWD has no closing
    // slash.
    EXPECT_EQ(ReadFile(record), QFile::encodeName(folder.chopped(1)) + "|-d|C:\\My Files|$(rm)|");

    EXPECT_EQ(OffsetOf([&] { CShell(*registry).LaunchProgram(folder + QStringLiteral("none.sh"), {}, true); },
                  QStringLiteral(".CShell")),
        CShellErrors::FileNotFound);
    // The file exists but may not be executed, so it passes the existence check and fails only
    // when the process is started.
    const QString plain = folder + QStringLiteral("plain.txt");
    WriteFile(plain, "not a program");
    EXPECT_EQ(OffsetOf([&] { CShell(*registry).LaunchProgram(plain, {}, true); }, QStringLiteral(".CShell")),
        CShellErrors::CannotCreateProcess);

    RecordedShell shell;
    // Without the request to wait, the launch goes through the shell. As no folder is given, the
    // program's own is used.
    CShell(*registry).LaunchProgram(program, QStringLiteral("/q"));
    EXPECT_EQ(shell.requests.last().verb, QStringLiteral("open"));
    EXPECT_EQ(shell.requests.last().parameters, QStringLiteral("/q"));
    EXPECT_EQ(shell.requests.last().directory, folder);
    EXPECT_TRUE(shell.requests.last().startProgram);
}

TEST_F(ShellTest, ControlPanelMembersPassTheirAppletTexts)
{
    using Member = void (CControlPanel::*)();
    // Each text starts with a blank because it directly follows Control_RunDLL; the empty one
    // opens the Control Panel itself.
    const std::pair<Member, const char*> applets[] = {
        { &CControlPanel::ShowControlPanel, "" },
        { &CControlPanel::OpenAccessibility, " ACCESS.CPL" },
        { &CControlPanel::OpenDateTime, " TIMEDATE.CPL" },
        { &CControlPanel::OpenGameControllers, " JOY.CPL" },
        { &CControlPanel::OpenInternetOptions, " INETCPL.CPL" },
        { &CControlPanel::OpenFonts, " MAIN.CPL @3" },
        { &CControlPanel::OpenKeyboard, " MAIN.CPL @1" },
        { &CControlPanel::OpenMail, " MLCFG32.CPL" },
        { &CControlPanel::OpenModems, " MODEM.CPL" },
        { &CControlPanel::OpenMouse, " MAIN.CPL @0" },
        { &CControlPanel::OpenMultimedia, " MMSYS.CPL" },
        { &CControlPanel::OpenNetwork, " NETCPL.CPL" },
        { &CControlPanel::OpenPasswords, " PASSWORD.CPL" },
        { &CControlPanel::OpenPowerManagement, " POWERCFG.CPL" },
        { &CControlPanel::OpenPrinters, " MAIN.CPL @2.CPL" },
        { &CControlPanel::OpenRegionalSettings, " INTL.CPL, , 0" },
        { &CControlPanel::OpenSounds, " MMSYS.CPL @1" },
        { &CControlPanel::OpenSystem, " SYSDM.CPL" },
        { &CControlPanel::OpenTelephony, " TELEPHON.CPL" },
        { &CControlPanel::OpenUsers, " INETCPL.CPL @1" },
    };
    RecordedShell shell;
    CControlPanel panel;
    for (const auto& [member, applet] : applets) {
        (panel.*member)();
        EXPECT_EQ(shell.requests.last().file, QStringLiteral("rundll32.exe"));
        EXPECT_EQ(shell.requests.last().parameters,
            QStringLiteral("shell32.dll,Control_RunDLL") + QString::fromLatin1(applet));
    }
    // Display pages count from 1 for the caller but from 0 in the request, so 1 becomes 0. The
    // next member passes its 1 on unchanged.
    panel.OpenDisplay(1);
    EXPECT_EQ(shell.requests.last().parameters, QStringLiteral("shell32.dll,Control_RunDLL desk.cpl, , 0"));
    panel.OpenAddRemovePrograms(1);
    EXPECT_EQ(shell.requests.last().parameters, QStringLiteral("shell32.dll,Control_RunDLL appwiz.cpl, , 1"));

    // 32 is the highest result that still counts as a failure. Opening an applet and opening the
    // Control Panel itself raise different errors for it.
    shell.answer = 32;
    EXPECT_EQ(OffsetOf([&] { panel.OpenMouse(); }, QStringLiteral(".CControlPanel")), 17001);
    EXPECT_EQ(OffsetOf([&] { panel.ShowControlPanel(); }, QStringLiteral(".CControlPanel")), 17002);
}

} // namespace
} // namespace vx::test
