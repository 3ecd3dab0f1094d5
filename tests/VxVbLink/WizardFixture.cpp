/*
 * Builds the surroundings that the wizard tests share: a private folder holding a registry, a
 * temporary directory and the project Alpha, which is written to disk and opened in a real host.
 * The project's parts depend on each other in a known way, with frmMain placing ctlA and ctlB, and
 * ctlA placing ctlC, so tests can predict what a tick draws in. SetUp writes the project before
 * the host opens it, and a derived SetUp has to run this one first. Further projects can be
 * written into the same folder and opened beside Alpha.
 */
#include "WizardFixture.h"

#include "platform/com/Creation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::vblink {

// The length is given because the first byte is zero; without it the literal would end there and
// the array would be empty.
const QByteArray kCompanion = QByteArray("\x00\x01\xff\r\n companion \x1a", 17);

namespace {

// The form covers the cases a dependency scan must tell apart: a control placed twice, one of VB's
// own, and a ctlC that belongs to another project although Alpha has one of the same name.
const QByteArray kForm = "VERSION 5.00\r\nBegin VB.Form frmMain \r\n"
                         "   Picture         =   \"frmMain.frx\":0000\r\n"
                         "   Begin Alpha.ctlA ctlA1 \r\n   End\r\n"
                         "   Begin VB.CommandButton cmdGo \r\n   End\r\n"
                         "   Begin Alpha.ctlA ctlA2 \r\n   End\r\n"
                         "   Begin Alpha.ctlB ctlB1 \r\n   End\r\n"
                         "   Begin Other.ctlC ctlOther \r\n   End\r\n"
                         "End\r\n"
                         "Attribute VB_Name = \"frmMain\"\r\n"
                         "Option Explicit\r\nPublic Sub Go()\r\nEnd Sub\r\n";

// An empty placed gives a control without an inner one. It must not be null, since its first
// character is read.
QByteArray Control(const char* name, const char* placed)
{
    QByteArray text = "VERSION 5.00\r\nBegin VB.UserControl " + QByteArray(name) + " \r\n";
    if (*placed)
        text += "   Begin Alpha." + QByteArray(placed) + " inner \r\n   End\r\n";
    text += "End\r\nAttribute VB_Name = \"" + QByteArray(name) + "\"\r\nOption Explicit\r\n";
    return text;
}

} // namespace

// Registration happens once for the whole suite, and a server that cannot be registered stops the
// setup with its name.
void WizardFixture::SetUpTestSuite()
{
    for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so" }) {
        const com::ServerLibrary library
            = com::ServerLibrary::Load(test::BuildBinFolder() + QString::fromLatin1(server));
        ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
    }
}

void WizardFixture::SetUp()
{
    folder = test::NewFolder(QStringLiteral("vbwizards"));
    temp = folder + QStringLiteral("tmp/");
    QDir().mkpath(temp);
    // The old value is kept because the variable belongs to the whole process and must be put back
    // in TearDown.
    oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toLocal8Bit());
    // The registry lies in the test's own folder, so settings do not pass from one test to the
    // next.
    registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
    app = std::make_unique<services::AppContext>(*registry, folder);
    app->UseVorlexBranch();
    boxes = std::make_unique<test::ScriptedBoxes>(*app);
    // The browsers open only the databases a test gives them.
    app->AppSettings.SaveSetting(
        QStringLiteral("Settings"), QStringLiteral("FirstRun"), Variant(QStringLiteral("False")));

    WriteProject(QStringLiteral("Alpha"),
        QStringLiteral("Type=Exe\r\nForm=frmMain.frm\r\nUserControl=ctlA.ctl\r\nUserControl=ctlB.ctl\r\n"
                       "UserControl=ctlC.ctl\r\nModule=Modules; Modules.bas\r\nName=\"Alpha\"\r\n"),
        { { QStringLiteral("frmMain.frm"), kForm }, { QStringLiteral("frmMain.frx"), kCompanion },
            { QStringLiteral("ctlA.ctl"), Control("ctlA", "ctlC") },
            { QStringLiteral("ctlB.ctl"), Control("ctlB", "") },
            { QStringLiteral("ctlC.ctl"), Control("ctlC", "") },
            { QStringLiteral("Modules.bas"),
                "Attribute VB_Name = \"Modules\"\r\nPublic Sub Tidy()\r\nEnd Sub\r\n" } });
    host = host::Host::Create({ vbe::HostKind::Ide, QString() });
    host->OpenFile(AlphaFile(QStringLiteral("Alpha.vbp")));
}

void WizardFixture::TearDown()
{
    host->Shutdown();
    qputenv("TMPDIR", oldTemp);
}

// Each project gets a folder of its own name. The files are written byte for byte, so their line
// ends are up to the caller.
void WizardFixture::WriteProject(
    const QString& name, const QString& vbp, const QList<std::pair<QString, QByteArray>>& files)
{
    const QString base = folder + name + u'/';
    test::WriteFile(base + name + QStringLiteral(".vbp"), vbp.toLatin1());
    for (const auto& [file, bytes] : files)
        test::WriteFile(base + file, bytes);
}

void WizardFixture::SetSetting(const QString& key, int value)
{
    app->AppSettings.SaveSetting(QStringLiteral("Settings"), key, Variant(value));
}

} // namespace vx::vblink
