// The store wizard and the get dialog as the user drives them, over a real
// VxHost project and a real code database.
#include "VxVbLink/wizards/ProjectTree.h"
#include "VxVbLink/wizards/StoreComponents.h"
#include "VxVbLink/wizards/ui/ctlVBBrowser.h"
#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "WizardFixture.h"
#include "addin/BrowserDatabases.h"
#include "addin/TreeKeys.h"
#include "addin/ui/ctlVXBrowser.h"
#include "host/Component.h"
#include "host/Project.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "store/CodeDatabaseFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace vx::vblink::ui {
namespace {

// The tests here share one pattern: a database and a target folder are made first, the dialog is
// driven through its named buttons and trees, and the outcome is read back from the database or
// the project instead of from the dialog.
class WizardWindowsTest : public WizardFixture {
protected:
    // Builds the context over the fixture's host unless another is passed; the get test passes a
    // host without projects that way.
    WizardContext Context(vbe::IVBE* other = nullptr)
    {
        return { *app, other ? *other : *host.Get(), folder };
    }
    static QPushButton& ButtonOf(QWidget& form, const char* name)
    {
        auto* button = form.findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    // Sets the check state through the model with the same role a Qt item view uses for a click on
    // a check box, so whatever the model sets off on a tick also runs here.
    static void Tick(controls::TreeModel& tree, const QString& key, bool checked = true)
    {
        tree.setData(tree.IndexOf(key), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // A database in the add-ins' open list with the folder "Target"; its key.
    QString MakeDatabase(addin::ui::ctlVXBrowser& browser)
    {
        // The file is created on the first call of a test and reused after that. The path is kept
        // in the member so that later blocks and dialogs can open the same database. The folder
        // goes under "DB001", so the browser passed in must not have another database open before
        // this one.
        path = folder + QStringLiteral("a.vxb");
        if (!QFile::exists(path)) {
            EXPECT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(browser.Databases().Store(), path));
        }
        EXPECT_TRUE(browser.OpenVXDatabase(path));
        return browser.OnNewFolder(QStringLiteral("DB001"), QStringLiteral("Target"));
    }
    // Looks the item up in the database instead of the tree and builds the key the tree should
    // have for it: CodeID 7 becomes "DB001B7". An unknown name gives an empty string, and of
    // several items with one name the first row counts.
    QString ItemKey(addin::ui::ctlVXBrowser& browser, const QString& name)
    {
        auto rows = browser.Databases().Store().OpenDatabases.OpenDbDatabase(1)->OpenQuery(
            QStringLiteral("SELECT CodeID FROM CodeChunks WHERE Name = ?"), { Variant(name) });
        return rows->IsEOF() ? QString()
                             : QStringLiteral("DB001B") + rows->Value(QStringLiteral("CodeID")).SafeString();
    }
    // Keeps the order of the project's components, which the get test uses to check what was added
    // before what.
    QStringList Names(host::Project& project)
    {
        QStringList names;
        for (const auto& component : project.Components())
            names << component->Name();
        return names;
    }

    QString path;
};

TEST_F(WizardWindowsTest, TheWizardTicksTheSelectionGoesToAFolderAndStoresThere)
{
    // The selection is made in the host before the wizard is built, and nothing is ticked by hand,
    // so the ticks counted below can come from the selection alone.
    host->Select(Alpha().Find(QStringLiteral("frmMain")));
    fStoreToVX wizard(Context());
    const QString target = MakeDatabase(wizard.ctlVXBrowser1());
    wizard.show();

    // The selected component comes ticked with the controls it places.
    EXPECT_EQ(wizard.ctlVBBrowser1().Projects().CheckedInAddOrder().size(), 4);
    // The form places ctlA twice but the record names it once. ctlC is not in the list because
    // ctlA places it, not the form; it still counts among the four ticks, which are frmMain, ctlA,
    // ctlB and ctlC.
    EXPECT_EQ(wizard.Records().ListOf(QStringLiteral("Alpha\\Forms\\frmMain")), QStringLiteral("ctlA;ctlB"));
    QPushButton& next = ButtonOf(wizard, "cmdNext");
    ASSERT_TRUE(next.isEnabled());
    next.click();

    EXPECT_EQ(wizard.Step(), 2);
    EXPECT_EQ(next.text(), QStringLiteral("&Finish"));
    EXPECT_EQ(ButtonOf(wizard, "cmdSpecific1").text(), QStringLiteral("&New Folder"));
    EXPECT_TRUE(ButtonOf(wizard, "cmdOpenDb").isVisible());
    // With detection on, the folder option does not count.
    EXPECT_FALSE(wizard.findChild<QCheckBox*>(QStringLiteral("chkCreateFolders"))->isEnabled());
    addin::ui::ctlVXBrowser& databases = wizard.ctlVXBrowser1();
    // A database node is not a folder to store into, so Finish has to stay disabled until the
    // folder below it is selected. SyncSelected follows the selection before the button is read.
    databases.tvwX().Select(QStringLiteral("DB001"));
    databases.SyncSelected();
    EXPECT_FALSE(next.isEnabled());
    databases.tvwX().Select(target);
    databases.SyncSelected();
    EXPECT_TRUE(next.isEnabled());
    EXPECT_FALSE(ButtonOf(wizard, "cmdSpecific2").isEnabled());

    // Going back turns Finish into Next again and leaves it enabled, as the ticks are kept. The
    // folder chosen in step 2 must survive the round trip too, since it is not selected again
    // before the store.
    ButtonOf(wizard, "cmdBack").click();
    EXPECT_EQ(next.text(), QStringLiteral("&Next >>"));
    EXPECT_TRUE(next.isEnabled());
    next.click();
    databases.SyncSelected();
    EXPECT_EQ(wizard.SelectedFolderNode(), target);

    // The answer is scripted before the click because the box comes up while click() is still
    // running.
    boxes->Expect({ QStringLiteral("Finished storing components to Vorlex"), QStringLiteral("&OK") });
    next.click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.isVisible());
    // Counts the items whose category is the target folder itself. Four means that the form and
    // its three controls lie directly in it and none went into a subfolder.
    auto rows = databases.Databases().Store().OpenDatabases.OpenDbDatabase(1)->OpenQuery(
        QStringLiteral("SELECT COUNT(*) AS N FROM CodeChunks WHERE Categ = ?"),
        { Variant(addin::KeyNumber(target)) });
    EXPECT_EQ(rows->Value(QStringLiteral("N")).ToLong(), 4);
}

// Answers the boxes as the script does, but first tries to close the form.
class ClosingBoxes : public services::BoxScript {
public:
    ClosingBoxes(services::BoxScript& script, QDialog& form)
        : m_script(script)
        , m_form(form)
    {
    }
    // Runs in the middle of the form's own work, at the moment it asks for a box. It tries both
    // ways out, close() and reject(), lets pending events take effect, and notes whether the form
    // is still visible before the real script answers.
    services::MessageAnswer Answer(const services::MessageRequest& request) override
    {
        m_form.close();
        m_form.reject();
        QCoreApplication::processEvents();
        stillOpen = m_form.isVisible();
        return m_script.Answer(request);
    }
    // Starts as false, so a run in which no box was asked for fails the test as well.
    bool stillOpen = false;

private:
    // Both references are borrowed; the script and the form must outlive this object.
    services::BoxScript& m_script;
    QDialog& m_form;
};

TEST_F(WizardWindowsTest, TheBlackInstructionsStayOnALightPageUnderADarkPalette)
{
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    // The dark palette is set for the whole application before the dialogs are built, so they
    // start out with it. It is put back after the inner block, when both dialogs are gone.
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);
    {
        fStoreToVX store(Context());
        fGetFromVX get(Context());
        for (QWidget* wizard : { static_cast<QWidget*>(&store), static_cast<QWidget*>(&get) }) {
            auto* text = wizard->findChild<QTextEdit*>(QStringLiteral("RichTextBox1"));
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->toHtml().contains(QStringLiteral("#000000")));
            // The text carries its own black colour, so it can be read only if the page stays
            // light. Lightness runs from 0 to 255; the dark base set above has 42 and would fail.
            EXPECT_GT(text->palette().color(QPalette::Base).lightness(), 200);
        }
    }
    QApplication::setPalette(before);
}

TEST_F(WizardWindowsTest, WhileFinishRunsTheCloseBoxAndEscDoNothing)
{
    // With detection off, the wizard runs on the one component ticked by hand.
    SetSetting(QStringLiteral("AutoDepDetect"), 0);
    fStoreToVX wizard(Context());
    const QString target = MakeDatabase(wizard.ctlVXBrowser1());
    wizard.show();
    Tick(wizard.ctlVBBrowser1().m_tvwVB().Nodes(),
        ProjectTree::ComponentKey(QStringLiteral("Alpha"), QStringLiteral("Modules")));
    ButtonOf(wizard, "cmdNext").click();
    wizard.ctlVXBrowser1().tvwX().Select(target);
    wizard.ctlVXBrowser1().SyncSelected();

    // Wraps the scripted boxes, so the expected message is still used up by the script after the
    // attempts to close.
    ClosingBoxes closing(*boxes, wizard);
    app->Boxes = &closing;
    boxes->Expect({ QStringLiteral("Finished"), QStringLiteral("&OK") });
    ButtonOf(wizard, "cmdNext").click();
    // The scripted boxes go back in before the wrapper, a local object, is destroyed; otherwise
    // the context would keep a pointer to it.
    app->Boxes = boxes.get();

    EXPECT_TRUE(closing.stillOpen);
    // A reject() that got through during the run would have left the result at Rejected.
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

TEST_F(WizardWindowsTest, AGetBringsTheFormAfterItsControlsUnwrappedAndRewrittenForTheProject)
{
    {
        // Fills the database without the wizard, straight through the project tree and the store
        // call. The block ends before the get dialog opens the same file.
        controls::TreeModel vbTree;
        controls::TreeModel vxTree;
        DependencyRecords records;
        ProjectTree projects(*app, *host.Get(), vbTree, records);
        // The tree has to be filled before the ticks, which find their nodes by key.
        projects.FillTree();
        Tick(vbTree, ProjectTree::ComponentKey(QStringLiteral("Alpha"), QStringLiteral("frmMain")));
        Tick(vbTree, ProjectTree::ComponentKey(QStringLiteral("Alpha"), QStringLiteral("Modules")));
        addin::BrowserDatabases databases(*app, vxTree, folder);
        path = folder + QStringLiteral("a.vxb");
        ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(databases.Store(), path));
        ASSERT_TRUE(databases.CodeDatabaseOpen(path, false, false));
        const QString target = databases.OnNewFolder(QStringLiteral("DB001"), QStringLiteral("Target"));
        // Two ticks store five items: frmMain brings ctlA, ctlB and ctlC with it, and Modules is
        // the fifth.
        ASSERT_EQ(StoreToVX(projects, databases, { target, false, nullptr }), 5);
        databases.Cleanup();
    }
    WriteProject(QStringLiteral("Beta"),
        QStringLiteral("Type=Exe\r\nModule=Widget; Widget.bas\r\nName=\"Beta\"\r\n"),
        { { QStringLiteral("Widget.bas"), "Attribute VB_Name = \"Widget\"\r\nPublic X As Long\r\n" } });
    host->OpenFile(folder + QStringLiteral("Beta/Beta.vbp"));
    // The project just opened is the last in the list. It is made active so that the components go
    // into Beta and not into Alpha, where they came from.
    host->SetActiveProject(host->Projects().back().Get());
    host::Project& beta = *host->ActiveProject();
    ASSERT_EQ(beta.Name(), QStringLiteral("Beta"));

    {
        fGetFromVX dialog(Context());
        ASSERT_TRUE(dialog.ctlVXBrowser1().OpenVXDatabase(path));
        dialog.show();
        QPushButton& finish = ButtonOf(dialog, "cmdNext");
        EXPECT_FALSE(finish.isEnabled());
        Tick(dialog.ctlVXBrowser1().tvwX().Nodes(),
            ItemKey(dialog.ctlVXBrowser1(), QStringLiteral("frmMain")));
        ASSERT_TRUE(finish.isEnabled());
        boxes->Expect({ QStringLiteral("Finished getting components from Vorlex"), QStringLiteral("&OK") });
        finish.click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }

    const QStringList names = Names(beta);
    // Beta's own Widget plus the form and its three controls make five.
    EXPECT_EQ(names.size(), 5);
    EXPECT_EQ(names.last(), QStringLiteral("frmMain"));
    // A control has to be in the project before whatever places it: ctlC comes before ctlA, and
    // frmMain after them all.
    EXPECT_LT(names.indexOf(QStringLiteral("ctlC")), names.indexOf(QStringLiteral("ctlA")));
    const QString header = beta.Find(QStringLiteral("frmMain"))->Header().join(u'\n');
    // The control's type is qualified with the name of its project, so the form's header must now
    // name Beta.
    EXPECT_TRUE(header.contains(QStringLiteral("Begin Beta.ctlA ctlA1")));
    EXPECT_EQ(beta.Find(QStringLiteral("frmMain"))->CompanionBytes().value_or(QByteArray()), kCompanion);
    for (const auto& component : beta.Components())
        EXPECT_FALSE(component->CodeText().contains(QStringLiteral("#If False Then")))
            << component->Name().toStdString();
    // The fixture has a temp folder of its own, so anything the store or the get left behind would
    // be listed here.
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    beta.Save();
    const QByteArray vbp = test::ReadFile(folder + QStringLiteral("Beta/Beta.vbp"));
    for (const char* file : { "frmMain.frm", "ctlA.ctl", "ctlB.ctl", "ctlC.ctl" })
        EXPECT_TRUE(vbp.contains(file)) << file << "\n" << vbp.toStdString();

    // The first round adds Modules to Beta. In the second the name is already taken, so a message
    // about the failed rename comes before the closing one, and the get still finishes.
    for (int get = 0; get < 2; ++get) {
        fGetFromVX dialog(Context());
        dialog.show();
        Tick(dialog.ctlVXBrowser1().tvwX().Nodes(),
            ItemKey(dialog.ctlVXBrowser1(), QStringLiteral("Modules")));
        if (get == 1)
            boxes->Expect({ QStringLiteral("Could not rename item") });
        boxes->Expect({ QStringLiteral("Finished getting components from Vorlex"), QStringLiteral("&OK") });
        ButtonOf(dialog, "cmdNext").click();
        // Checked in each round, so that a box which failed to appear in the first is not hidden
        // by the second.
        EXPECT_EQ(boxes->Pending(), 0);
    }
}

TEST_F(WizardWindowsTest, TheGetsFinishWaitsForATickAndAProjectAndTheOptionClearsTheTicks)
{
    QString target;
    {
        // This dialog serves only to create the database and its folder; it is gone before the
        // store below opens the file.
        fGetFromVX dialog(Context());
        target = MakeDatabase(dialog.ctlVXBrowser1());
    }
    // Store one item to tick.
    {
        controls::TreeModel vbTree;
        controls::TreeModel vxTree;
        DependencyRecords records;
        ProjectTree projects(*app, *host.Get(), vbTree, records);
        projects.FillTree();
        Tick(vbTree, ProjectTree::ComponentKey(QStringLiteral("Alpha"), QStringLiteral("Modules")));
        addin::BrowserDatabases databases(*app, vxTree, folder);
        ASSERT_TRUE(databases.CodeDatabaseOpen(path, false, false));
        // The target folder was made through another browser, so this new tree is filled from the
        // database before anything is stored under that key.
        databases.BuildTreeDatabase(1);
        ASSERT_EQ(StoreToVX(projects, databases, { target, false, nullptr }), 1);
        databases.Cleanup();
    }

    com::ComPtr<host::Host> empty = host::Host::Create({ vbe::HostKind::Ide, QString() });
    {
        fGetFromVX dialog(Context(empty.Get()));
        dialog.show();
        const QString item = ItemKey(dialog.ctlVXBrowser1(), QStringLiteral("Modules"));
        // Shows that there is an item to tick, so that the disabled button below is down to the
        // missing project.
        ASSERT_FALSE(item.isEmpty());
        Tick(dialog.ctlVXBrowser1().tvwX().Nodes(), item);
        EXPECT_FALSE(ButtonOf(dialog, "cmdNext").isEnabled());
    }
    // The host is shut down after the dialog that refers to it has been destroyed.
    empty->Shutdown();

    fGetFromVX dialog(Context());
    dialog.show();
    addin::ui::ctlVXBrowser& browser = dialog.ctlVXBrowser1();
    Tick(browser.tvwX().Nodes(), ItemKey(browser, QStringLiteral("Modules")));
    ASSERT_TRUE(ButtonOf(dialog, "cmdNext").isEnabled());
    EXPECT_EQ(browser.Databases().Marker().CheckedCount(), 1);
    QCheckBox* option = dialog.findChild<QCheckBox*>(QStringLiteral("WLCheck1"));
    ASSERT_TRUE(option->isChecked());
    // Turning the option off has three effects, checked below: the ticks go, Finish is disabled
    // again, and the choice is saved as 0.
    option->click();

    EXPECT_FALSE(ButtonOf(dialog, "cmdNext").isEnabled());
    EXPECT_FALSE(browser.Databases().Marker().AtLeastOneChecked());
    EXPECT_EQ(
        app->AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("GetFromVXAutoDep")).ToLong(),
        0);
    browser.tvwX().Select(QStringLiteral("DB001"));
    browser.SyncSelected();
    EXPECT_FALSE(ButtonOf(dialog, "cmdFSel").isEnabled());
}

} // namespace
} // namespace vx::vblink::ui
