// VxHost against real project files and a real add-in, VxHostTestAddIn, found through
// VBAddin.ini or the VBA add-ins' key and created by ProgID.
#include "host/Host.h"
#include "TestEnvironment.h"
#include "host/ui/AddInManager.h"
#include "host/ui/HostWindow.h"
#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/com/Creation.h"
#include "platform/registry/Registry.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

using com::ComPtr;
using host::Component;
using host::Host;
using host::Project;
using registry::Registry;
using registry::Root;
using vbe::ComponentType;

// The add-in writes to this same key from its own source file, so the two strings have to stay
// equal. The registry is the channel between them: the tests read Calls and LastClick from it and
// set Throw and Nested in it.
const QString kTestKey = QStringLiteral("Software\\VxHostTest");
// Must equal the ProgID under which the add-in's ThisServer() offers its class.
const QString kProgId = QStringLiteral("VxHostTest.Connect");

// A missing value and an empty one both come back as an empty string, so a test can compare the
// result without first asking whether the add-in wrote anything.
QString Setting(const QString& name)
{
    const auto value = Registry::Default().GetValue(Root::CurrentUser, kTestKey, name);
    return value ? value->text : QString();
}

// Runs the body and turns a thrown vx::Error into its number, with 0 standing for "nothing was
// thrown". Exceptions of other types are not caught and fail the test.
long ErrorOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const Error& error) {
        return error.Number();
    }
    return 0;
}

// Project Alpha as real projects are: "\" and "..", a path in the wrong case, LF and CR LF,
// a missing file, a resource file, sections after the components.
const QByteArray kVbp
    = "Type=Exe\n"
      "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb#OLE Automation\n"
      "Form=Forms\\frmMain.frm\n"
      "Module=Helpers; src\\HELPERS.BAS\n"
      "Class=Widget; ..\\Shared\\Widget.cls\n"
      "UserControl=ctlA.ctl\n"
      "Module=Gone; Missing.bas\n"
      "ResFile32=\"Alpha.res\"\n"
      "Startup=\"frmMain\"\n"
      "Name=\"Alpha\"\n"
      "\n"
      "[MS Transaction Server]\n"
      "AutoRefresh=1\n";
// The \xe9 is a single byte outside ASCII, so a save that changed the encoding would show. The
// form holds three controls, two of them of the project's own type Alpha.ctlA. The BeginProperty
// block is nested like a control but must not be counted as one.
const QByteArray kForm = "VERSION 5.00\r\n"
                         "Begin VB.Form frmMain \r\n"
                         "   Caption         =   \"Caf\xe9\"\r\n"
                         "   Begin Alpha.ctlA ctlA1 \r\n"
                         "      Left            =   120\r\n"
                         "   End\r\n"
                         "   Begin VB.CommandButton cmdGo \r\n"
                         "      BeginProperty Font \r\n"
                         "         Name            =   \"Tahoma\"\r\n"
                         "      EndProperty\r\n"
                         "   End\r\n"
                         "   Begin Alpha.ctlA ctlA2 \r\n"
                         "   End\r\n"
                         "   Picture         =   \"frmMain.frx\":0000\r\n"
                         "End\r\n"
                         "Attribute VB_Name = \"frmMain\"\r\n"
                         "Attribute VB_Creatable = False\r\n"
                         "Option Explicit\r\n"
                         "\r\n"
                         "Private Sub cmdGo_Click()\r\n"
                         "    MsgBox \"Go\"\r\n"
                         "End Sub\r\n";
// The length is given because the data starts with a zero byte, at which a plain C string would
// end: 4 raw bytes, 16 characters of text and CR LF make 22.
const QByteArray kCompanion = QByteArray("\x00\x01\xff\x80 companion bytes\r\n", 22);
// The Attribute line inside the procedure must stay hidden from the code lines and yet return to
// its place on saving. The line ends are bare LF, so that a rewritten file can be told from an
// untouched one.
const QByteArray kModule = "Attribute VB_Name = \"Helpers\"\n"
                           "Public Function Twice(ByVal x As Long) As Long\n"
                           "Attribute Twice.VB_Description = \"Doubles\"\n"
                           "    Twice = 2 * x\n"
                           "End Function"; // no final line end
// VB_Exposed starts as False, which lets the Instancing test see it change to True.
const QByteArray kClass = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                          "Attribute VB_Name = \"Widget\"\r\nAttribute VB_Exposed = False\r\n"
                          "Public Size As Long\r\n";
// Supplies the type that kForm names as Alpha.ctlA. A form whose control type the project lacks is
// refused on import.
const QByteArray kControl = "VERSION 5.00\r\nBegin VB.UserControl ctlA \r\nEnd\r\n"
                            "Attribute VB_Name = \"ctlA\"\r\n";

// Writes project Alpha afresh for each test and holds one host with its window. A test calls
// Start() first, then opens files, then calls StartWithAddIns() if it needs the add-in. What the
// window would show as errors is gathered in m_shown.
class HostTest : public testing::Test {
protected:
    // Deleting the key first keeps Calls, Throw and Nested of an earlier test out of this one. The
    // module is written as Src/Helpers.bas while the project file says src\HELPERS.BAS, and
    // Missing.bas is deliberately not written.
    void SetUp() override
    {
        Registry::Default().DeleteKey(Root::CurrentUser, kTestKey);
        m_folder = NewFolder(QStringLiteral("alpha"));
        m_project = m_folder + QStringLiteral("Alpha/Alpha.vbp");
        WriteFile(m_project, kVbp);
        WriteFile(m_folder + QStringLiteral("Alpha/Forms/frmMain.frm"), kForm);
        WriteFile(m_folder + QStringLiteral("Alpha/Forms/frmMain.frx"), kCompanion);
        WriteFile(m_folder + QStringLiteral("Alpha/Src/Helpers.bas"), kModule);
        WriteFile(m_folder + QStringLiteral("Shared/Widget.cls"), kClass);
        WriteFile(m_folder + QStringLiteral("Alpha/ctlA.ctl"), kControl);
        WriteFile(m_folder + QStringLiteral("Alpha/Alpha.res"), QByteArray("res", 3));
    }
    // The window was built on a reference to the host, so it goes before the host is released.
    // m_host is null here if the test released it itself. Some tests have already called
    // Shutdown(), so a second call must do no harm.
    void TearDown() override
    {
        if (m_host)
            m_host->Shutdown();
        m_window.reset();
        m_host.Reset();
    }

    // The ASSERT leaves only this function, so a failed registration is recorded but the calling
    // test runs on.
    static void RegisterAddIn()
    {
        // Being static, the library is loaded at the first call and kept for later ones, while the
        // registration is repeated on each call.
        static com::ServerLibrary library
            = com::ServerLibrary::Load(BuildBinFolder() + QStringLiteral("libVxHostTestAddIn.so"));
        ASSERT_EQ(library.RegisterServer(), com::Result::Ok);
    }
    // Entries must bring their own line ends. The section in front of them checks that the reader
    // looks for [Add-Ins32] and does not take the first lines it meets.
    static void WriteIni(const QByteArray& entries)
    {
        WriteFile(host::AddIns::IniFilePath(), "[Other]\r\nx=1\r\n[Add-Ins32]\r\n" + entries);
    }

    // The host has to exist before the window, which takes it by reference. The presenter is set
    // before any file is opened, so a message from OpenFile lands in m_shown too.
    void Start(vbe::HostKind kind = vbe::HostKind::Ide)
    {
        m_host = Host::Create({ kind, m_folder + QStringLiteral("VxHost Log.txt") });
        m_window = std::make_unique<host::ui::HostWindow>(*m_host.Get());
        m_window->SetErrorPresenter([this](const QString& text) { m_shown.append(text); });
    }
    // Discovery comes first, since it finds the add-ins that are then connected. RefreshNow()
    // draws their menus and toolbars at once, so a test can look at them without running an event
    // loop.
    void StartWithAddIns()
    {
        m_host->AddIns().Discover();
        m_host->AddIns().ConnectAtStartup();
        m_window->RefreshNow();
    }
    // The texts keep their ampersands, so expected values are written as "&File" and not "File".
    QStringList MenuTexts() const
    {
        QStringList texts;
        for (QAction* action : m_window->menuBar()->actions())
            texts.append(action->text());
        return texts;
    }
    // Gives null when either the menu or the entry is absent. The test with the throwing add-in
    // relies on this, because there the menu is sometimes never built.
    QAction* MenuEntry(const QString& menu, const QString& entry) const
    {
        for (QAction* action : m_window->menuBar()->actions()) {
            if (action->text() == menu && action->menu()) {
                for (QAction* item : action->menu()->actions()) {
                    if (item->text() == entry)
                        return item;
                }
            }
        }
        return nullptr;
    }
    // Opens Alpha, whose missing module has been reported.
    void OpenAlpha()
    {
        m_host->OpenFile(m_project);
        // Exactly one message is expected, the one about Missing.bas. After clearing it, anything
        // in m_shown comes from what the test does next.
        ASSERT_EQ(m_shown.size(), 1);
        m_shown.clear();
    }
    // Valid only after a project has been opened, because it takes the first one without asking
    // whether there is any.
    Project& Alpha() const { return *m_host->Projects().front().Get(); }
    Component& Named(const QString& name) const
    {
        Component* found = Alpha().Find(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return *found;
    }

    // Relative paths are appended to it directly, so it has to end with a separator.
    QString m_folder;
    QString m_project;
    // Declared before m_window, so that if both were left to the destructor, the window would
    // still be destroyed first.
    ComPtr<Host> m_host;
    std::unique_ptr<host::ui::HostWindow> m_window;
    QStringList m_shown;
};

// Calls OpenFile directly and not OpenAlpha(), because it examines the message that OpenAlpha()
// would clear.
TEST_F(HostTest, OpensAProjectThroughThePathLayer)
{
    Start();
    m_host->OpenFile(m_project);
    ASSERT_EQ(m_host->Projects().size(), 1u);
    QStringList names;
    for (const auto& component : Alpha().Components())
        names.append(component->Name());
    // The order is that of the lines in the project file. Gone is absent because its file is
    // missing, and the resource file is a component like the others, although it has no code.
    EXPECT_EQ(names, (QStringList { "frmMain", "Helpers", "Widget", "ctlA", "Alpha" }));
    EXPECT_EQ(Alpha().Name(), QStringLiteral("Alpha"));
    EXPECT_EQ(Named("Alpha").Type(), ComponentType::ResFile);
    // The .frm and its .frx companion.
    EXPECT_EQ(Named("frmMain").FileCount(), 2);
    // The missing file is reported and left out; nothing else is.
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(m_shown[0].contains(QStringLiteral("Missing.bas")));
    // Code lines leave the header and every Attribute line out.
    EXPECT_EQ(Named("Helpers").CodeLines(),
        (QStringList {
            "Public Function Twice(ByVal x As Long) As Long", "    Twice = 2 * x", "End Function" }));
    // Everything above it in the file, the Begin block and the two Attribute lines, counts as
    // header.
    EXPECT_EQ(Named("frmMain").CodeLines().first(), QStringLiteral("Option Explicit"));
}

// Goes through three saves: after one edited module, after a new module and a rename, and with
// nothing changed. Each must write just what changed and leave the rest byte for byte.
TEST_F(HostTest, SaveKeepsUntouchedFilesByteForByte)
{
    Start();
    m_host->OpenFile(m_project);
    const QString form = m_folder + QStringLiteral("Alpha/Forms/frmMain.frm");
    // This is the name on disk, not the spelling in the project file. Reading the edit back from
    // here shows that the save went to the existing file, not to a second one named in the other
    // case.
    const QString module = m_folder + QStringLiteral("Alpha/Src/Helpers.bas");

    // An edit in the editor makes the module dirty; the others stay untouched.
    m_window->RefreshNow();
    // The top-level item is the project and its children follow the component order, so child 1 is
    // Helpers.
    QTreeWidgetItem* alpha = m_window->ProjectTree()->topLevelItem(0);
    ASSERT_EQ(alpha->child(1)->text(0), QStringLiteral("Helpers"));
    // Choosing the item in the tree both selects the component in the host and puts its code into
    // the editor, on which the next steps depend.
    m_window->ProjectTree()->setCurrentItem(alpha->child(1));
    EXPECT_EQ(m_host->SelectedComponent(), &Named("Helpers"));
    // The line feed is needed because the editor's text has no line end after "End Function".
    // Without it the comment would join that line.
    m_window->Editor()->setPlainText(m_window->Editor()->toPlainText() + QStringLiteral("\n' more"));
    EXPECT_TRUE(Named("Helpers").IsDirty());
    EXPECT_FALSE(Named("frmMain").IsDirty());
    Alpha().Save();

    EXPECT_EQ(ReadFile(form), kForm);
    EXPECT_EQ(ReadFile(m_folder + QStringLiteral("Alpha/Forms/frmMain.frx")), kCompanion);
    EXPECT_EQ(ReadFile(m_folder + QStringLiteral("Shared/Widget.cls")), kClass);
    // The project file still has its bare LF line ends: saving a changed module is no reason to
    // rewrite it.
    EXPECT_EQ(ReadFile(m_project), kVbp);
    // The edited file: CR LF, the hidden Attribute line back in its procedure.
    EXPECT_EQ(ReadFile(module),
        QByteArray("Attribute VB_Name = \"Helpers\"\r\n"
                   "Public Function Twice(ByVal x As Long) As Long\r\n"
                   "Attribute Twice.VB_Description = \"Doubles\"\r\n"
                   "    Twice = 2 * x\r\n"
                   "End Function\r\n"
                   "' more\r\n"));
    EXPECT_FALSE(Named("Helpers").IsDirty());

    // A new module and a rename reach the project file; its other lines stay as they were.
    Component& added = Alpha().AddComponent(ComponentType::StdModule);
    // The default name is the type's base name with a number, here the first one free.
    EXPECT_EQ(added.Name(), QStringLiteral("Module1"));
    // Its Attribute VB_Name line belongs to the header, so it is missing here but present in the
    // file written below.
    EXPECT_TRUE(added.CodeLines().isEmpty());
    added.AddFromString(QStringLiteral("Sub A()\r\nEnd Sub\r\n"));
    // A rename changes the component's name, not its file. The Class line becomes "Gadget;
    // ..\Shared\Widget.cls" and the file gets a new VB_Name.
    Named("Widget").Rename(QStringLiteral("Gadget"));
    Alpha().Save();
    const QString vbp = QString::fromLatin1(ReadFile(m_project));
    // Module1 goes in after the last line of the first part, before the blank line and the
    // section. The Gone line survives although its file could not be loaded, so saving does not
    // drop a reference. All line ends are now CR LF, since the file was written anew.
    EXPECT_EQ(vbp,
        QStringLiteral(
            "Type=Exe\r\n"
            "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb#OLE Automation\r\n"
            "Form=Forms\\frmMain.frm\r\n"
            "Module=Helpers; src\\HELPERS.BAS\r\n"
            "Class=Gadget; ..\\Shared\\Widget.cls\r\n"
            "UserControl=ctlA.ctl\r\n"
            "Module=Gone; Missing.bas\r\n"
            "ResFile32=\"Alpha.res\"\r\n"
            "Startup=\"frmMain\"\r\n"
            "Name=\"Alpha\"\r\n"
            "Module=Module1; Module1.bas\r\n"
            "\r\n"
            "[MS Transaction Server]\r\n"
            "AutoRefresh=1\r\n"));
    // A component without a file of its own gets one beside the project file.
    EXPECT_EQ(ReadFile(m_folder + QStringLiteral("Alpha/Module1.bas")),
        QByteArray("Attribute VB_Name = \"Module1\"\r\nSub A()\r\nEnd Sub\r\n"));
    EXPECT_TRUE(ReadFile(m_folder + QStringLiteral("Shared/Widget.cls"))
                    .contains("Attribute VB_Name = \"Gadget\"\r\n"));
    // Saving again with nothing changed writes nothing.
    const QByteArray before = ReadFile(m_project);
    // With the file gone, a needless write would show itself by bringing it back.
    QFile::remove(m_folder + QStringLiteral("Alpha/Module1.bas"));
    Alpha().Save();
    EXPECT_EQ(ReadFile(m_project), before);
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("Alpha/Module1.bas")));
}

// An imported component must no longer depend on the files it came from, and must get new ones in
// the project's folder on saving.
TEST_F(HostTest, ImportTakesTextAndACompanionOfAnotherNameIntoMemory)
{
    Start();
    m_host->OpenFile(m_project);
    const QString folder = NewFolder(QStringLiteral("import"));
    QByteArray other = kForm;
    // The order matters: the first replacement turns "frmMain.frx" into "frmOther.frx", which the
    // second can then find and turn into "Other.frx". The form thus names a companion that does
    // not share its own base name.
    other.replace("frmMain", "frmOther").replace("\"frmOther.frx\"", "\"Other.frx\"");
    WriteFile(folder + QStringLiteral("frmOther.frm"), other);
    WriteFile(folder + QStringLiteral("Other.frx"), kCompanion);

    // The name is spelled in another case than on disk, so import has to go through the same path
    // lookup as opening does.
    Component& imported = Alpha().Import(folder + QStringLiteral("FRMOTHER.frm"));
    // From here on the form and its companion can come only from memory.
    QDir(folder).removeRecursively();
    EXPECT_EQ(imported.Name(), QStringLiteral("frmOther"));
    EXPECT_EQ(imported.Type(), ComponentType::VBForm);
    EXPECT_EQ(imported.CompanionBytes(), kCompanion);
    // An empty path marks the component as not yet saved.
    EXPECT_TRUE(imported.FilePath().isEmpty());

    // Saved into the project's folder, with the companion named after the file.
    Alpha().Save();
    EXPECT_EQ(ReadFile(m_folder + QStringLiteral("Alpha/frmOther.frx")), kCompanion);
    const QByteArray saved = ReadFile(m_folder + QStringLiteral("Alpha/frmOther.frm"));
    // The companion was read as Other.frx and is written as frmOther.frx, so the reference inside
    // the form must change with it, while the offset 0000 stays.
    EXPECT_TRUE(saved.contains("Picture         =   \"frmOther.frx\":0000\r\n"));
    EXPECT_TRUE(saved.contains("Caf\xe9"));
    // The line ends on both sides make this match a whole line.
    EXPECT_TRUE(
        QString::fromLatin1(ReadFile(m_project)).contains(QStringLiteral("\r\nForm=frmOther.frm\r\n")));
}

// A refused import must leave the project as it was, and a refused rename must not stop a later
// valid one.
TEST_F(HostTest, ImportAndRenameRefuseWhatTheProjectCannotTake)
{
    Start();
    m_host->OpenFile(m_project);
    const QString folder = NewFolder(QStringLiteral("refused"));
    WriteFile(folder + QStringLiteral("Helpers.bas"), kModule);
    QByteArray missingControl = kForm;
    // The form gets a free name, so that it cannot fail as a duplicate. ctlA1 can still be
    // resolved, but Alpha.ctlZ is a type the project does not have, and that one control is enough
    // to refuse the form.
    missingControl.replace("frmMain", "frmLost").replace("Alpha.ctlA ctlA2", "Alpha.ctlZ ctlZ1");
    WriteFile(folder + QStringLiteral("frmLost.frm"), missingControl);

    EXPECT_EQ(
        ErrorOf([&] { Alpha().Import(folder + QStringLiteral("Helpers.bas")); }), vbe::HostError::NameInUse);
    EXPECT_EQ(ErrorOf([&] { Alpha().Import(folder + QStringLiteral("frmLost.frm")); }),
        vbe::HostError::MissingControl);
    EXPECT_EQ(
        ErrorOf([&] { Alpha().Import(folder + QStringLiteral("None.bas")); }), ErrorNumber::FileNotFound);
    // Still the five components from opening; none of the three imports left a part behind.
    EXPECT_EQ(Alpha().Components().size(), 5u);

    // The first four names break the rules for an identifier: a space, nothing at all, a leading
    // digit, a hyphen. "HELPERS" and "alpha" are well formed but equal names in use when case is
    // ignored. The 0 in the last row is what ErrorOf() gives when nothing is thrown.
    const struct {
        const char* name;
        long error;
    } renames[] = {
        { "Widget 1", vbe::HostError::InvalidPropertyValue },
        { "", vbe::HostError::InvalidPropertyValue },
        { "1Widget", vbe::HostError::InvalidPropertyValue },
        { "Wid-get", vbe::HostError::InvalidPropertyValue },
        { "HELPERS", vbe::HostError::NameInUse },
        { "alpha", vbe::HostError::NameInUse },
        { "Widget_2", 0 },
    };
    for (const auto& rename : renames) {
        // Taken by position, as the name is what changes: frmMain is 0, Helpers 1, Widget 2.
        Component* widget = Alpha().Components()[2].Get();
        EXPECT_EQ(ErrorOf([&] { widget->Rename(QString::fromLatin1(rename.name)); }), rename.error)
            << rename.name;
    }
    EXPECT_EQ(Alpha().Components()[2]->Name(), QStringLiteral("Widget_2"));
}

// Uses the interfaces as an add-in would: results arrive through out parameters, and failures as
// result codes that ErrorFromResult() turns back into error numbers.
TEST_F(HostTest, TheAddInsSeeProjectsComponentsAndDesignersThroughTheInterfaces)
{
    Start();
    m_host->OpenFile(m_project);
    ComPtr<vbe::IVBProject> project;
    ASSERT_EQ(m_host->GetActiveVBProject(project.ReceiveTyped()), com::Result::Ok);
    ComPtr<vbe::IVBComponents> components;
    ASSERT_EQ(project->GetVBComponents(components.ReceiveTyped()), com::Result::Ok);
    ComPtr<vbe::IVBComponent> form;
    // The lookup ignores case: the component is called frmMain.
    ASSERT_EQ(components->GetItemByName(QStringLiteral("FRMMAIN"), form.ReceiveTyped()), com::Result::Ok);
    ComPtr<vbe::IVBComponent> none;
    EXPECT_EQ(com::ErrorFromResult(components->GetItemByName(QStringLiteral("Nope"), none.ReceiveTyped()), {})
                  .Number(),
        ErrorNumber::SubscriptOutOfRange);

    ComPtr<vbe::IDesigner> designer;
    ASSERT_EQ(form->GetDesigner(designer.ReceiveTyped()), com::Result::Ok);
    std::int32_t count = 0;
    designer->GetControlCount(&count);
    QStringList progIds;
    // Positions in these interfaces count from 1, unlike the host's own Components().
    for (std::int32_t i = 1; i <= count; ++i) {
        QString progId;
        designer->GetControlProgId(i, &progId);
        progIds.append(progId);
    }
    // In the order of the form's text, with a type repeated for each control that uses it. Neither
    // the form itself nor the Font property block appears.
    EXPECT_EQ(progIds, (QStringList { "Alpha.ctlA", "VB.CommandButton", "Alpha.ctlA" }));
    QString second;
    // File 1 is the form, file 2 its companion.
    form->GetFileName(2, &second);
    EXPECT_TRUE(SameFile(second, m_folder + QStringLiteral("Alpha/Forms/frmMain.frx")));

    ComPtr<vbe::IVBComponent> module;
    components->GetItemByName(QStringLiteral("Helpers"), module.ReceiveTyped());
    ComPtr<vbe::IDesigner> noDesigner;
    // A component without a designer is no error: the call succeeds and gives null, so a caller
    // must test the pointer as well as the result.
    EXPECT_EQ(module->GetDesigner(noDesigner.ReceiveTyped()), com::Result::Ok);
    EXPECT_FALSE(noDesigner);
    ComPtr<vbe::ICodeModule> code;
    ASSERT_EQ(module->GetCodeModule(code.ReceiveTyped()), com::Result::Ok);
    QString lines;
    code->GetLines(2, 2, &lines);
    EXPECT_EQ(lines, QStringLiteral("    Twice = 2 * x\r\nEnd Function"));
    EXPECT_TRUE(com::Failed(code->GetLines(3, 2, &lines)));
    code->DeleteLines(1, 1);
    std::int32_t left = 0;
    code->GetCountOfLines(&left);
    EXPECT_EQ(left, 2);
    bool dirty = false;
    module->GetIsDirty(&dirty);
    EXPECT_TRUE(dirty);
    // The resource file has no code; VBA members are refused in the IDE.
    ComPtr<vbe::IVBComponent> resource;
    // The fifth and last component is Alpha.res.
    components->GetItem(5, resource.ReceiveTyped());
    ComPtr<vbe::ICodeModule> noCode;
    EXPECT_EQ(com::ErrorFromResult(resource->GetCodeModule(noCode.ReceiveTyped()), {}).Number(),
        ErrorNumber::ObjectVariableNotSet);
    // The same call succeeds in the VBA test below; the kind of host decides.
    EXPECT_EQ(com::ErrorFromResult(module->Export(m_folder + QStringLiteral("x.bas")), {}).Number(),
        vbe::HostError::NotSupported);

    // Instancing lives in the class's attributes, which the code lines never show.
    ComPtr<vbe::IVBComponent> widget;
    components->GetItemByName(QStringLiteral("widget"), widget.ReceiveTyped());
    // kClass has VB_Exposed = False. Setting Instancing to 5 turns it to True in the header, and
    // reading the property gives 5 again, while the code lines stay the same.
    ASSERT_EQ(widget->PutProperty(QStringLiteral("Instancing"), Variant(5)), com::Result::Ok);
    Variant instancing;
    widget->GetProperty(QStringLiteral("Instancing"), &instancing);
    EXPECT_EQ(instancing.ToLong(), 5);
    EXPECT_TRUE(Named("Widget").Header().contains(QStringLiteral("Attribute VB_Exposed = True")));
    EXPECT_EQ(Named("Widget").CodeLines(), QStringList { QStringLiteral("Public Size As Long") });
    // A standard module has no Instancing property.
    EXPECT_TRUE(com::Failed(module->PutProperty(QStringLiteral("Instancing"), Variant(1))));

    ComPtr<vbe::IVBComponent> selected;
    // Nothing was chosen in the tree, and that too is a success with a null pointer.
    m_host->GetSelectedVBComponent(selected.ReceiveTyped());
    EXPECT_FALSE(selected);
}

TEST_F(HostTest, AnAddInOfVBAddinIniPutsItsMenuAndToolbarInAndTakesThemOut)
{
    RegisterAddIn();
    // The entry with 0 names a class that this test does not register. It must be passed over
    // without a message, which the empty m_shown at the end confirms.
    WriteIni(("Other.Missing=0\r\n" + kProgId + "=3\r\n").toLatin1());
    Start();
    OpenAlpha();
    // In Qt a child of a hidden window is not visible, so hiding the toolbar below means something
    // only while the window is shown.
    m_window->show();
    StartWithAddIns();

    // The add-in records the connection mode as a number: 1 at startup, and 0 further down when
    // the manager connects it later.
    EXPECT_EQ(Setting(QStringLiteral("Calls")), QStringLiteral("OnConnection 1;OnStartupComplete;"));
    // Before the menu bar's second-to-last entry.
    EXPECT_EQ(MenuTexts(), (QStringList { "&File", "&Test", "&Project", "&Add-Ins" }));
    QToolBar* toolBar = m_window->ToolBarOf(QStringLiteral("Test Toolbar"));
    ASSERT_NE(toolBar, nullptr);
    ASSERT_EQ(toolBar->actions().size(), 1);
    // The picture comes from the face id that the add-in gave its button.
    EXPECT_FALSE(toolBar->actions()[0]->icon().isNull());
    // The user hides the toolbar: the add-in reads it from its bar.
    toolBar->toggleViewAction()->trigger();
    bool visible = true;
    m_host->Bars().Find(QStringLiteral("Test Toolbar"))->GetVisible(&visible);
    EXPECT_FALSE(visible);

    MenuEntry(QStringLiteral("&Test"), QStringLiteral("&List Components"))->trigger();
    EXPECT_EQ(Setting(QStringLiteral("LastClick")), QStringLiteral("frmMain;Helpers;Widget;ctlA;Alpha"));
    // Without this the next comparison would pass on the value left by the menu click, even if the
    // toolbar button did nothing.
    Registry::Default().DeleteValue(Root::CurrentUser, kTestKey, QStringLiteral("LastClick"));
    toolBar->actions()[0]->trigger();
    EXPECT_EQ(Setting(QStringLiteral("LastClick")), QStringLiteral("frmMain;Helpers;Widget;ctlA;Alpha"));

    // The manager disconnects and connects again: no OnStartupComplete the second time.
    host::ui::AddInManager manager(*m_host.Get(), m_window.get());
    // SetChecked() states the wish and Apply() carries it out, so the two are called in pairs.
    manager.SetChecked(kProgId, false);
    manager.Apply();
    m_window->RefreshNow();
    EXPECT_EQ(MenuTexts(), (QStringList { "&File", "&Project", "&Add-Ins" }));
    EXPECT_EQ(m_window->ToolBarOf(QStringLiteral("Test Toolbar")), nullptr);
    manager.SetChecked(kProgId, true);
    manager.Apply();
    // Called here and not left to TearDown(), because the last OnDisconnection must be in the
    // record before it is read.
    m_host->Shutdown();
    // The two clicks are the menu entry and the toolbar button. OnAddInsUpdate appears only after
    // the second Apply(), since after the first one the add-in was no longer connected. The
    // disconnection mode is 1 for the manager and 0 for the shutdown.
    EXPECT_EQ(Setting(QStringLiteral("Calls")),
        QStringLiteral("OnConnection 1;OnStartupComplete;Click;Click;OnDisconnection 1;OnConnection 0;"
                       "OnAddInsUpdate;OnDisconnection 0;"));
    EXPECT_TRUE(m_shown.isEmpty()) << m_shown.join(u'\n').toStdString();
}

// Runs a whole life of the host once for each member that can throw, from start to shutdown, and
// expects one message for the add-in each time.
TEST_F(HostTest, AnAddInThatThrowsIsReportedAndTheHostGoesOn)
{
    RegisterAddIn();
    WriteIni((kProgId + "=3\r\n").toLatin1());
    for (const char* member : { "OnConnection", "OnStartupComplete", "Click", "OnDisconnection" }) {
        SCOPED_TRACE(member);
        // Empties Calls from the round before, so it has to come before Throw is set.
        Registry::Default().DeleteKey(Root::CurrentUser, kTestKey);
        Registry::Default().SetValue(Root::CurrentUser, kTestKey, QStringLiteral("Throw"),
            registry::Value::String(QString::fromLatin1(member)));
        m_shown.clear();
        Start();
        OpenAlpha();
        StartWithAddIns();
        // The add-in builds its menu after recording OnStartupComplete. If it throws there or in
        // OnConnection, no menu exists and there is nothing to click.
        if (QAction* entry = MenuEntry(QStringLiteral("&Test"), QStringLiteral("&List Components")))
            entry->trigger();
        // Shut down inside the round, so that a throw from OnDisconnection is reported before the
        // messages are counted.
        m_host->Shutdown();

        ASSERT_EQ(m_shown.size(), 1);
        // The message for a click need not name the member; the others must.
        EXPECT_TRUE(m_shown[0].contains(QString::fromLatin1(member)) || std::string(member) == "Click");
        EXPECT_TRUE(m_shown[0].contains(QStringLiteral("throws on purpose"))) << m_shown[0].toStdString();
        EXPECT_EQ(m_host->Log().size(), 2); // the missing module, then the add-in
        // Refused at connection, the add-in was never connected and gets no more calls.
        if (std::string(member) == "OnConnection") {
            EXPECT_EQ(Setting(QStringLiteral("Calls")), QStringLiteral("OnConnection 1;"));
        }
        // Window first, then host, as in TearDown(), so that the next Start() begins with nothing
        // left over.
        m_window.reset();
        m_host.Reset();
    }
    EXPECT_TRUE(QFile(m_folder + QStringLiteral("VxHost Log.txt")).size() > 0);
}

// While the add-in's command runs its own event loop, the host may redraw the tree but must not
// destroy the menu whose action is still on the call stack.
TEST_F(HostTest, AMenuCommandWhoseWindowChangesTheProjectKeepsItsMenuUntilItReturns)
{
    RegisterAddIn();
    WriteIni((kProgId + "=3\r\n").toLatin1());
    // The add-in only asks whether the value is non-empty.
    Registry::Default().SetValue(
        Root::CurrentUser, kTestKey, QStringLiteral("Nested"), registry::Value::String(QStringLiteral("1")));
    Start();
    OpenAlpha();
    m_window->show();
    StartWithAddIns();
    QAction* entry = MenuEntry(QStringLiteral("&Test"), QStringLiteral("&List Components"));
    ASSERT_NE(entry, nullptr);
    // A QPointer turns null when its object is destroyed, so it shows whether this very menu still
    // lives.
    const QPointer<QMenu> menu = qobject_cast<QMenu*>(entry->parent());
    ASSERT_FALSE(menu.isNull());

    // Returns only after the add-in has added its module, run its loop and listed the components.
    entry->trigger();

    // The new module was drawn while the command ran; the menu it was clicked in was not touched.
    EXPECT_FALSE(menu.isNull());
    EXPECT_TRUE(Setting(QStringLiteral("LastClick")).split(u';').contains(QStringLiteral("Module1")));
    EXPECT_FALSE(m_window->ProjectTree()
                     ->findItems(QStringLiteral("Module1"), Qt::MatchRecursive | Qt::MatchStartsWith)
                     .isEmpty());
    // Once it has returned, the bars are drawn again.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    // An entry with the same text exists again, now in a newly built menu.
    EXPECT_NE(MenuEntry(QStringLiteral("&Test"), QStringLiteral("&List Components")), nullptr);
    EXPECT_TRUE(m_shown.isEmpty()) << m_shown.join(u'\n').toStdString();
}

TEST_F(HostTest, AGroupOpensEachProjectOnce)
{
    const QString group = m_folder + QStringLiteral("Both.vbg");
    WriteFile(m_folder + QStringLiteral("Beta/Beta.vbp"), "Type=Exe\r\nName=\"Beta\"\r\n");
    WriteFile(group,
        "VBGROUP "
        "5.0\r\nStartupProject=alpha\\Alpha.vbp\r\nProject=Alpha\\Alpha.vbp\r\nProject=Beta\\Beta.vbp\r\n");
    Start();
    m_host->OpenFile(group);
    ASSERT_EQ(m_host->Projects().size(), 2u);
    EXPECT_EQ(m_host->Projects()[1]->Name(), QStringLiteral("Beta"));
    ComPtr<vbe::IVBProjects> projects;
    m_host->GetVBProjects(projects.ReceiveTyped());
    ComPtr<vbe::IVBProject> beta;
    ASSERT_EQ(projects->GetItemByName(QStringLiteral("beta"), beta.ReceiveTyped()), com::Result::Ok);
    // Empty projects take new modules before the end.
    m_host->Projects()[1]->AddComponent(ComponentType::ClassModule);
    m_host->Projects()[1]->Save();
    EXPECT_EQ(ReadFile(m_folder + QStringLiteral("Beta/Beta.vbp")),
        QByteArray("Type=Exe\r\nName=\"Beta\"\r\nClass=Class1; Class1.cls\r\n"));
    // The file exists but is not a project, so the error is a different one from that for a
    // missing file.
    EXPECT_EQ(ErrorOf([&] { m_host->OpenFile(m_folder + QStringLiteral("Alpha/Forms/frmMain.frm")); }),
        ErrorNumber::InvalidProcedureCall);
}

TEST_F(HostTest, VbaProjectsComeFromTheirOwnFileAndAddInsFromTheRegistry)
{
    RegisterAddIn();
    const QString key = host::AddIns::VbaAddInsKey();
    // Removes add-ins registered there before, so that only the two entries written below can be
    // found.
    Registry::Default().DeleteKey(Root::CurrentUser, key);
    Registry::Default().SetValue(
        Root::CurrentUser, key + u'\\' + kProgId, QStringLiteral("LoadBehavior"), registry::Value::DWord(1));
    // LoadBehavior 0 keeps an add-in from being connected, so it does not matter that this one has
    // no class.
    Registry::Default().SetValue(Root::CurrentUser, key + QStringLiteral("\\Never.Connect"),
        QStringLiteral("LoadBehavior"), registry::Value::DWord(0));

    const QString folder = NewFolder(QStringLiteral("vba"));
    WriteFile(folder + QStringLiteral("Book.vbaproj"),
        "Name=VBAProject\r\nDocument=Book1.xls\r\nDocumentModule=ThisWorkbook.cls\r\nForm=UserForm1.frm\r\n");
    WriteFile(folder + QStringLiteral("Locked.vbaproj"), "Name=Secret\r\nLocked=1\r\nModule=Hidden.bas\r\n");
    WriteFile(folder + QStringLiteral("ThisWorkbook.cls"), kClass);
    QByteArray userForm = kForm;
    // The first replacement changes the form's class and name in the Begin line, the second its
    // VB_Name. The quotes in the second keep "frmMain.frx" as it is, because there the name is not
    // followed by a quote.
    userForm.replace("VB.Form frmMain", "{C62A69F0-16DC-11CE-9E98-00AA00574A4F} UserForm1")
        .replace("\"frmMain\"", "\"UserForm1\"");
    WriteFile(folder + QStringLiteral("UserForm1.frm"), userForm);
    WriteFile(folder + QStringLiteral("Hidden.bas"), kModule);

    Start(vbe::HostKind::Vba);
    m_host->OpenFile(folder + QStringLiteral("Book.vbaproj"));
    m_host->OpenFile(folder + QStringLiteral("locked.VBAPROJ"));
    StartWithAddIns();
    EXPECT_EQ(Setting(QStringLiteral("Calls")), QStringLiteral("OnConnection 1;OnStartupComplete;"));
    EXPECT_EQ(MenuTexts(), (QStringList { "&File", "&Test", "&Project", "&Add-Ins" }));

    Project& book = *m_host->Projects()[0].Get();
    QString fileName;
    // For a VBA project this is the document that holds it, not the .vbaproj file. The test never
    // creates Book1.xls, so the name comes from the Document line alone.
    ASSERT_EQ(book.GetFileName(&fileName), com::Result::Ok);
    EXPECT_EQ(FileNameOf(fileName), QStringLiteral("Book1.xls"));
    EXPECT_EQ(book.Components()[0]->Type(), ComponentType::Document);
    EXPECT_EQ(book.Components()[1]->Type(), ComponentType::MSForm);
    // A locked project is opened and listed and tells its protection, but refuses its components.
    // Hidden.bas was written, so the refusal cannot come from a missing file.
    Project& locked = *m_host->Projects()[1].Get();
    vbe::ProjectProtection protection {};
    locked.GetProtection(&protection);
    EXPECT_EQ(protection, vbe::ProjectProtection::Locked);
    ComPtr<vbe::IVBComponents> none;
    EXPECT_EQ(com::ErrorFromResult(locked.GetVBComponents(none.ReceiveTyped()), {}).Number(),
        vbe::HostError::ProjectLocked);
    EXPECT_TRUE(com::Failed(locked.GetFileName(&fileName)));

    // Export always writes the companion, named after the exported file.
    Component& form = *book.Components()[1].Get();
    const QString exported = NewFolder(QStringLiteral("export"));
    ASSERT_EQ(form.Export(exported + QStringLiteral("UserForm1.frm")), com::Result::Ok);
    EXPECT_EQ(ReadFile(exported + QStringLiteral("UserForm1.frx")), QByteArray());
    // Export does not need an earlier save. A new module's file holds just its name attribute.
    Component& module = book.AddComponent(ComponentType::StdModule);
    ASSERT_EQ(module.Export(exported + QStringLiteral("Module1.bas")), com::Result::Ok);
    EXPECT_EQ(ReadFile(exported + QStringLiteral("Module1.bas")),
        QByteArray("Attribute VB_Name = \"Module1\"\r\n"));
    Variant name;
    form.GetProperty(QStringLiteral("Name"), &name);
    EXPECT_EQ(name.ToString(), QStringLiteral("UserForm1"));
    std::int32_t files = 0;
    // Files per component exist only in the IDE kind of host, where the same form counted two.
    EXPECT_EQ(com::ErrorFromResult(form.GetFileCount(&files), {}).Number(), vbe::HostError::NotSupported);
}

// An add-in's dialog or the tutor names no picture of its own: the window
// manager then shows the host's, not a blank one.
TEST_F(HostTest, WindowsThatTheAddInsOpenCarryTheHostsPicture)
{
    Start();
    ASSERT_FALSE(m_window->windowIcon().isNull());
    // Has no parent and no icon of its own, so Qt falls back to the application's icon.
    QDialog dialog;
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // Equal cache keys mean that both are the same icon, not merely two that look alike.
    EXPECT_EQ(dialog.windowIcon().cacheKey(), m_window->windowIcon().cacheKey());
}

} // namespace
} // namespace vx::test
