// The VBA store wizard and get dialog, driven as a user would through their
// buttons, over the same projects and database as the other tests.
#include "VbaFixture.h"
#include "VxVbaLink/wizards/ui/FGetFromVX.h"
#include "VxVbaLink/wizards/ui/FStoreToVX.h"
#include "VxVbaLink/wizards/ui/ctlVBBrowser.h"
#include "addin/BrowserStore.h"
#include "addin/TreeKeys.h"
#include "addin/ui/ctlVXBrowser.h"
#include "host/Component.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <utility>

namespace vx::vbalink::test {
namespace {

// Each test prepares its data through the fixture's own browser, calls HandOver, and then lets a
// dialog open the database by itself.
class VbaDialogsTest : public VbaFixture {
protected:
    // The dialogs open what the shared list names; the fixture's own browser
    // lets go of the file.
    void HandOver()
    {
        // The open list is saved while the database is still open; after Cleanup there would be
        // nothing left to list. The tree is emptied last, so no nodes of a closed database remain.
        browser->SaveOpenList();
        browser->Cleanup();
        tree.Clear();
    }
    link::ui::WizardContext Context() { return { *app, *host.Get(), folder }; }
    template <class Dialog> QPushButton& Button(Dialog& dialog, const char* name)
    {
        auto* button = dialog.template findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    // Finds a node by its visible text, whatever its kind. With equal texts the first key wins,
    // and an empty key means that there is none.
    static QString KeyIn(controls::TreeModel& nodes, const QString& text)
    {
        for (const QString& key : nodes.Keys())
            if (nodes.Text(key) == text)
                return key;
        return {};
    }
};

TEST_F(VbaDialogsTest, TheWizardStoresTheSelectedComponentIntoAFolderOfItsKind)
{
    OpenBook();
    // The component is selected before the wizard is built, since its opening state is what the
    // checks below look at.
    host->Select(host->ActiveProject()->Find(QStringLiteral("UserForm1")));
    HandOver();
    ui::FStoreToVX wizard(Context());
    wizard.show();
    QCoreApplication::processEvents();

    // The editor's selected component comes ticked.
    EXPECT_FALSE(wizard.IsStep2());
    EXPECT_TRUE(Button(wizard, "cmdNext").isEnabled());
    // The project's row is named after both the project and its document, "VBAProject
    // (Book1.xls)", and the component follows after a backslash.
    EXPECT_EQ(wizard.ctlVBBrowser1().Rows().CheckedComponents(),
        QStringList { QStringLiteral("VBAProject (Book1.xls)\\UserForm1") });

    wizard.cmdNext_Click();
    EXPECT_TRUE(wizard.IsStep2());
    EXPECT_EQ(Button(wizard, "cmdNext").text(), QStringLiteral("&Finish"));
    EXPECT_EQ(Button(wizard, "cmdSpecific1").text(), QStringLiteral("&New Folder"));
    auto* structure = wizard.findChild<QCheckBox*>(QStringLiteral("chkCreateFolders"));
    ASSERT_NE(structure, nullptr);
    EXPECT_TRUE(structure->isVisible() && structure->isEnabled() && structure->isChecked());
    // A database node is no place to store into.
    addin::ui::ctlVXBrowser& databases = wizard.ctlVXBrowser1();
    databases.tvwX().Select(QStringLiteral("DB001"));
    databases.SyncSelected();
    EXPECT_FALSE(Button(wizard, "cmdNext").isEnabled());
    // The key is looked up by text in the wizard's own tree, which is separate from the fixture's.
    const QString folderKey = KeyIn(databases.tvwX().Nodes(), QStringLiteral("Target"));
    databases.tvwX().Select(folderKey);
    databases.SyncSelected();
    EXPECT_TRUE(Button(wizard, "cmdNext").isEnabled());
    EXPECT_EQ(wizard.SelectedFolderNode(), folderKey);

    // Back keeps the ticks.
    wizard.cmdBack_Click();
    EXPECT_TRUE(Button(wizard, "cmdNext").isEnabled());
    wizard.cmdNext_Click();
    databases.tvwX().Select(folderKey);
    databases.SyncSelected();

    // The expected box is registered first because cmdNext_Click does not return until it has been
    // answered.
    boxes->Expect({ QStringLiteral("Finished storing components to Vorlex"), QStringLiteral("&OK") });
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    // The fixture's browser gave up the file in HandOver, so it has to open it again to see what
    // the wizard wrote.
    Reload();
    const QString stored = KeyOf(QStringLiteral("UserForm1"));
    ASSERT_FALSE(stored.isEmpty());
    // The item is not directly in Target: with the folder option ticked, a form goes into a
    // subfolder named Forms.
    EXPECT_EQ(tree.Text(tree.Parent(stored)), QStringLiteral("Forms"));
}

TEST_F(VbaDialogsTest, EveryNodeOfTheProjectBrowserHasItsPictureAtEitherColourDepth)
{
    OpenBook();
    HandOver();
    for (const auto& [closed, open] : { std::pair { "ImgCollapsed16", "ImgExpanded16" },
             std::pair { "ImgCollapsed256", "ImgExpanded256" } }) {
        // Every pass builds a new wizard, as the image keys are part of the context handed to its
        // constructor.
        link::ui::WizardContext context = Context();
        context.folderImageKey = QString::fromLatin1(closed);
        context.folderExpandedImageKey = QString::fromLatin1(open);
        ui::FStoreToVX wizard(context);
        wizard.show();
        QCoreApplication::processEvents();
        ui::ctlVBBrowser& projects = wizard.ctlVBBrowser1();
        controls::TreeModel& nodes = projects.m_tvwVB();
        // Without this check an empty tree would pass, since the loop below would have nothing to
        // look at.
        ASSERT_GT(nodes.Count(), 1);
        for (const QString& key : nodes.Keys()) {
            // The node is opened first, so that one which changes its picture when expanded is
            // checked with the expanded one.
            projects.tvwX().SetExpanded(key, true);
            EXPECT_TRUE(projects.Images().Contains(nodes.Data(key).Image))
                << key.toStdString() << " shows " << nodes.Data(key).Image.toStdString();
        }
    }
}

TEST_F(VbaDialogsTest, TheGetDialogFinishesOnlyWithAProjectAndATick)
{
    addin::CodeItemToStore item;
    item.sName = QStringLiteral("Helpers");
    item.iType = 2;
    item.Contents = QStringLiteral("Public Sub Go()\r\nEnd Sub\r\n");
    addin::AddCodeItemToDb(*browser, target, item);
    // The same structure is used again, so Main gets the type and contents of Helpers and differs
    // in its name and in depending on Helpers.
    item.sName = QStringLiteral("Main");
    item.DepString = QStringLiteral("Helpers");
    addin::AddCodeItemToDb(*browser, target, item);
    HandOver();
    {
        // No project has been opened yet in this test, so the tick alone must not enable Finish.
        ui::FGetFromVX dialog(Context());
        dialog.show();
        controls::TreeModel& nodes = dialog.ctlVXBrowser1().tvwX().Nodes();
        const QString key = KeyIn(nodes, QStringLiteral("Helpers"));
        ASSERT_FALSE(key.isEmpty());
        nodes.setData(nodes.IndexOf(key), Qt::Checked, Qt::CheckStateRole);
        EXPECT_FALSE(Button(dialog, "cmdNext").isEnabled());
    }
    // Opens an empty project and makes it active; the dialog built after it has somewhere to put
    // the components.
    host::Project& into = OpenTarget();
    ui::FGetFromVX dialog(Context());
    dialog.show();
    controls::TreeModel& nodes = dialog.ctlVXBrowser1().tvwX().Nodes();
    const QString key = KeyIn(nodes, QStringLiteral("Helpers"));
    nodes.setData(nodes.IndexOf(KeyIn(nodes, QStringLiteral("Main"))), Qt::Checked, Qt::CheckStateRole);
    ASSERT_TRUE(Button(dialog, "cmdNext").isEnabled());
    // One click is one tick: the referrer is recorded once.
    EXPECT_EQ(nodes.Tag(key), QStringLiteral("0002000000|Main"));
    // One tick on Main counts as two, because Helpers, which it depends on, is ticked along with
    // it.
    EXPECT_EQ(dialog.ctlVXBrowser1().Databases().Marker().CheckedCount(), 2);
    // A folder node enables the folder buttons; a database node does not.
    dialog.ctlVXBrowser1().tvwX().Select(nodes.Parent(key));
    dialog.ctlVXBrowser1().SyncSelected();
    EXPECT_TRUE(Button(dialog, "cmdFSel").isEnabled());
    dialog.ctlVXBrowser1().tvwX().Select(QStringLiteral("DB001"));
    dialog.ctlVXBrowser1().SyncSelected();
    EXPECT_FALSE(Button(dialog, "cmdFSel").isEnabled());

    boxes->Expect({ QStringLiteral("Finished getting components from Vorlex"), QStringLiteral("&OK") });
    dialog.cmdNext_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(into.Find(QStringLiteral("Helpers")), nullptr);
    // The stored text ends in a line break, which must not come back as a third, empty line.
    EXPECT_EQ(
        into.Find(QStringLiteral("Helpers"))->CodeLines(), (QStringList { "Public Sub Go()", "End Sub" }));
    EXPECT_NE(into.Find(QStringLiteral("Main")), nullptr);
}

TEST_F(VbaDialogsTest, AMissingExplorerIsReportedAndNoKeyIsWritten)
{
    // Puts a known value under the key, so that a write by the failed start would show.
    app->AppSettings.SaveSetting(
        QStringLiteral("History"), QStringLiteral("LastKey"), Variant(QStringLiteral("old")));
    boxes->Expect({ QStringLiteral("Error: Vorlex.exe not found at ") + folder, QStringLiteral("&Close") });
    app->AppSettings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("FirstRun"), Variant(false));
    ui::FGetFromVX dialog(Context());
    link::ui::WizardContext context = Context();
    // The test folder holds no Vorlex.exe, so the call reports the box expected above and returns
    // false.
    EXPECT_FALSE(link::ui::RunVorlex(
        context, dialog.ctlVXBrowser1(), QStringLiteral("fGetFromVX.cmdSpecific2_Click")));
    EXPECT_EQ(app->AppSettings.GetSetting(QStringLiteral("History"), QStringLiteral("LastKey"), Variant())
                  .SafeString(),
        QStringLiteral("old"));
}

} // namespace
} // namespace vx::vbalink::test
