// What a user meets around the explorer's session on a real desktop: the node
// an add-in's "Run Vorlex" asks for, the start-up's fallback when the history
// points into a database that is gone, and commands that need a program the
// desktop may not have.
#include "DesktopWindows.h"
#include "MainWindowFixture.h"

#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "addin/OpenList.h"
#include "addin/ui/ctlVXBrowser.h"
#include "explorer/ui/NavigatorMenus.h"
#include "explorer/ui/ctlNavigator.h"
#include "host/Host.h"
#include "platform/basic/Path.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeModel.h"
#include "platform/shell/ShellRequest.h"
#include "services/AppContext.h"

#include "components/CFileOpenSaveDialog.h"
#include "components/UITab.h"
#include "components/UITabStrip.h"
#include "exchange/NewItemChoices.h"
#include "exchange/ui/FNewItem.h"
#include "platform/controls/TreeView.h"
#include "viewer/ui/fProperties.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace vx::test {

TEST_F(MainWindowTest, TheNodeAnAddinAskedForIsShownAlthoughTheHistoryNamesAnother)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString library = MakeDatabase(folder + QStringLiteral("lib.vxb"), { true, { "Strings" } });
    const QString mine = MakeDatabase(folder + QStringLiteral("mine.vxb"), { false, { "Tools" } });
    Start({ library, mine });
    window->ctlNavigator1().BuildTreeDatabase(1);
    window->ctlNavigator1().BuildTreeDatabase(2);
    const QString wanted = KeyOf(QStringLiteral("Tools Item"));
    ASSERT_TRUE(wanted.startsWith(QStringLiteral("DB002")));
    Select(KeyOf(QStringLiteral("Strings")));
    Exit();

    // The add-in's browser hides the library, so it knows mine.vxb as its
    // first database: "DB001B..." there is "DB002B..." in the explorer.
    {
        services::AppContext addin(*registry, program);
        addin.UseVorlexBranch();
        const QString browserKey = QStringLiteral("DB001") + wanted.mid(5);
        addin.AppSettings.SaveSetting(QStringLiteral("History"), QStringLiteral("LastKey"),
            Variant(addin::SharedListKey(addin.AppSettings, browserKey, mine)));
    }
    Start();

    EXPECT_EQ(Selected(), wanted);
    EXPECT_EQ(window->ctlNavigator1().CodeTree().Text(Selected()), QStringLiteral("Tools Item"));
}

TEST_F(MainWindowTest, RunVorlexFromTheStoreWizardOpensTheExplorerOnTheChosenNode)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString library = MakeDatabase(folder + QStringLiteral("lib.vxb"), { true, { "Strings" } });
    const QString mine = MakeDatabase(folder + QStringLiteral("mine.vxb"), { false, { "Tools" } });
    Start({ library, mine });
    window->ctlNavigator1().BuildTreeDatabase(1);
    Select(KeyOf(QStringLiteral("Strings")));
    Exit();

    // The IDE add-in in a host with a project open; the explorer it starts
    // is a stand-in that only ends.
    const QString programs = folder + QStringLiteral("programs");
    const QString explorer = programs + u'/' + ProgramFileName(u"Vorlex.exe");
    WriteFile(explorer, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(explorer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(
        folder + QStringLiteral("Beta/Beta.vbp"), "Type=Exe\r\nModule=Tidy; Tidy.bas\r\nName=\"Beta\"\r\n");
    WriteFile(folder + QStringLiteral("Beta/Tidy.bas"),
        "Attribute VB_Name = \"Tidy\"\r\nPublic Sub Go()\r\nEnd Sub\r\n");
    {
        services::AppContext addin(*registry, program);
        addin.UseVorlexBranch();
        addin.AppSettings.SaveSetting(
            QStringLiteral("Settings"), QStringLiteral("AppPath"), Variant(programs));
        addin.AppSettings.SaveSetting(
            QStringLiteral("Settings"), QStringLiteral("AutoDepDetect"), Variant(0));
        ScriptedBoxes addinBoxes(addin);
        com::ComPtr<host::Host> ide = host::Host::Create({ vbe::HostKind::Ide, QString() });
        ide->OpenFile(folder + QStringLiteral("Beta/Beta.vbp"));
        {
            vblink::ui::fStoreToVX wizard(link::ui::WizardContext { addin, *ide.Get(), program });
            wizard.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
            auto* all = wizard.findChild<QPushButton*>(QStringLiteral("cmdSpecific1"));
            ASSERT_TRUE(all && all->isEnabled());
            all->click();
            auto* next = wizard.findChild<QPushButton*>(QStringLiteral("cmdNext"));
            ASSERT_TRUE(next && next->isEnabled());
            next->click();
            auto* browser = wizard.findChild<addin::ui::ctlVXBrowser*>(QStringLiteral("ctlVXBrowser1"));
            ASSERT_NE(browser, nullptr);
            QString tools;
            const auto& nodes = browser->tvwX().Nodes();
            for (const QString& key : nodes.Keys())
                if (nodes.Text(key) == QStringLiteral("Tools"))
                    tools = key;
            // The wizard hides the library: mine.vxb is its first database.
            ASSERT_TRUE(tools.startsWith(QStringLiteral("DB001"))) << tools.toStdString();
            browser->tvwX().Select(tools);
            auto* run = wizard.findChild<QPushButton*>(QStringLiteral("cmdRunVX"));
            ASSERT_TRUE(run && run->isVisible());
            run->click();
            EXPECT_EQ(addinBoxes.Pending(), 0);
            wizard.hide();
        }
        ide->Shutdown();
    }
    Start();

    EXPECT_TRUE(Selected().startsWith(QStringLiteral("DB002"))) << Selected().toStdString();
    EXPECT_EQ(window->ctlNavigator1().CodeTree().Text(Selected()), QStringLiteral("Tools"));
}

TEST_F(MainWindowTest, ANodeSelectedButNotYetShownAtCloseLeavesTheHistorysNodeForTheNextStart)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString mine = MakeDatabase(folder + QStringLiteral("mine.vxb"), { false, { "Tools", "Extra" } });
    Start({ mine });
    window->ctlNavigator1().BuildTreeDatabase(1);
    const QString item = KeyOf(QStringLiteral("Tools Item"));
    const QString other = KeyOf(QStringLiteral("Extra"));
    Select(item);
    // The user's next selection waits for the deferred click of the
    // keyboard, and the window closes first: the tree has it, the history
    // does not.
    window->ctlNavigator1().tvwCode().Select(other);
    Exit();
    ASSERT_EQ(Setting("History", "LastKey"), other);
    Start();

    EXPECT_EQ(Selected(), item);
    EXPECT_EQ(context->HistoryList.CurrentItemTag(), item);
}

TEST_F(MainWindowTest, ADatabaseTheListDoesNotHoldOpensForTheNodeAnAddinAskedFor)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString mine = MakeDatabase(folder + QStringLiteral("mine.vxb"), { false, { "Tools" } });
    const QString other = MakeDatabase(folder + QStringLiteral("other.vxb"), { false, { "Extra" } });
    Start({ mine });
    Exit();
    {
        services::AppContext addin(*registry, program);
        addin.UseVorlexBranch();
        // The add-in opened other.vxb itself: its folder "Extra" is "DB002A1"
        // in the browser, and the explorer has never seen the file.
        addin.AppSettings.SaveSetting(QStringLiteral("History"), QStringLiteral("LastKey"),
            Variant(addin::SharedListKey(addin.AppSettings, QStringLiteral("DB002A1"), other)));
    }
    Start();

    EXPECT_TRUE(OpenPaths().contains(other));
    EXPECT_EQ(window->ctlNavigator1().CodeTree().Text(Selected()), QStringLiteral("Extra"));
}

TEST_F(MainWindowTest, AHistoryEntryInADatabaseNotReopenedSelectsTheFirstNode)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString first = MakeDatabase(folder + QStringLiteral("first.vxb"), { false, { "One" } });
    const QString second = MakeDatabase(folder + QStringLiteral("second.vxb"), { false, { "Two" } });
    const QString gone = MakeDatabase(folder + QStringLiteral("gone.vxb"), { false, { "Three" } });
    Start({ first, second, gone });
    ASSERT_EQ(OpenPaths().size(), 3);
    window->ctlNavigator1().BuildTreeDatabase(3);
    Select(KeyOf(QStringLiteral("Three Item")));
    Exit();
    // The list lost gone.vxb (an add-in closed it meanwhile, say), and no
    // node was asked for.
    {
        services::AppContext other(*registry, program);
        other.UseVorlexBranch();
        other.AppSettings.DeleteSetting(QStringLiteral("OpenList"));
        other.AppSettings.SaveSetting(QStringLiteral("OpenList"), QStringLiteral("DB001"), Variant(first));
        other.AppSettings.SaveSetting(QStringLiteral("OpenList"), QStringLiteral("DB002"), Variant(second));
        other.AppSettings.SaveSetting(
            QStringLiteral("History"), QStringLiteral("LastKey"), Variant(QString()));
    }
    Start();

    ASSERT_EQ(OpenPaths(), (QStringList { first, second }));
    EXPECT_EQ(Selected(), window->ctlNavigator1().CodeTree().FirstRoot());
}

TEST_F(MainWindowTest, InternetOptionsWithoutASettingsProgramSaysSoInPlainWords)
{
    SetSetting("Settings", "FirstRun", "False");
    Start({ MakeDatabase(folder + QStringLiteral("a.vxb")) });
    // A desktop with no settings program: the opener finds nothing to run.
    const shell::ShellHandler desktop = shell::SetShellHandler(
        [](const shell::ShellRequest&) { return shell::ShellResults::FileNotFound; });
    boxes->Expect({ { QStringLiteral("no settings program is installed"), QStringLiteral("&OK") } });
    Click(QStringLiteral("ID_InternetOptions"));
    shell::SetShellHandler(desktop);

    EXPECT_EQ(boxes->Pending(), 0);
}

TEST_F(MainWindowTest, TheNewItemChooserTakesTheArrowKeysAtOnceAndAfterATabIsClicked)
{
    SetSetting("Settings", "FirstRun", "False");
    Start({ MakeDatabase(folder + QStringLiteral("a.vxb"), { false, { "Tools" } }) });
    window->ctlNavigator1().BuildTreeDatabase(1);
    Select(KeyOf(QStringLiteral("Tools")));
    const auto chosen = [](exchange::ui::FNewItem& chooser, int tab) {
        const QList<QListWidgetItem*> items = chooser.List(tab).selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    };
    bool chose = false;
    OpenAndClose(ModalRoad { [this] { UseTool(QStringLiteral("ID_FileNewItem")); }, QStringLiteral("fNew") },
        [&](QWidget& shown) {
            auto& chooser = static_cast<exchange::ui::FNewItem&>(shown);
            EXPECT_EQ(KeyboardFocus(chooser), &chooser.List(chooser.ActiveTab()));
            EXPECT_FALSE(chooser.OkButton().isEnabled());
            PressKey(Qt::Key_Right);
            EXPECT_EQ(chosen(chooser, 1), QStringLiteral("Project"));
            chose = chooser.OkButton().isEnabled();

            // The user clicks the third tab: its list takes the keys.
            auto* strip = chooser.findChild<components::UITabStrip*>();
            ASSERT_NE(strip, nullptr);
            QList<components::UITab*> tabs;
            for (components::UITab* tab : strip->findChildren<components::UITab*>())
                if (tab->isVisible())
                    tabs << tab;
            std::sort(tabs.begin(), tabs.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            ASSERT_EQ(tabs.size(), 3);
            QTest::mouseClick(tabs[2], Qt::LeftButton);
            ASSERT_EQ(chooser.ActiveTab(), 3);
            PressKey(Qt::Key_Right);
            EXPECT_EQ(chosen(chooser, 3), QStringLiteral("Empty Module"));
            // A click on the tab already shown leaves the keys with its list.
            QTest::mouseClick(tabs[2], Qt::LeftButton);
            PressKey(Qt::Key_Right);
            EXPECT_EQ(chosen(chooser, 3), QStringLiteral("Empty Class"));
            // Back on the first tab the dialog keeps its size: one list is in
            // view at a time.
            const QSize size = chooser.size();
            QTest::mouseClick(tabs[0], Qt::LeftButton);
            ASSERT_EQ(chooser.ActiveTab(), 1);
            EXPECT_EQ(chooser.size(), size);
            PressKey(Qt::Key_Escape);
        });
    EXPECT_TRUE(chose) << "the arrow key chose no entry";
}

TEST_F(MainWindowTest, TheWebPageImportOffersHtmlNamesInAnyCase)
{
    const std::optional<exchange::FileImportRow> row = exchange::FileImportFor(QStringLiteral("htm"));
    ASSERT_TRUE(row);
    const QString first = components::MFileOpenSave::QtNameFilters(row->Filter()).value(0);
    const QString patterns = first.mid(first.lastIndexOf(u'(') + 1).chopped(1);
    const auto offered = [&](const QString& name) {
        for (const QString& pattern : patterns.split(u' ', Qt::SkipEmptyParts))
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                    .match(name)
                    .hasMatch())
                return true;
        return false;
    };
    for (const char* name : { "page.htm", "page.html", "PAGE.HTML", "Page.Htm" })
        EXPECT_TRUE(offered(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(offered(QStringLiteral("page.bas")));
}

TEST_F(MainWindowTest, PropertiesNameTheVisualBasicTypeAndTheListsShowWholeNames)
{
    SetSetting("Settings", "FirstRun", "False");
    Start({ MakeDatabase(folder + QStringLiteral("a.vxb"), { false, { "Tools" } }) });
    window->ctlNavigator1().BuildTreeDatabase(1);
    const QString item = KeyOf(QStringLiteral("Tools Item"));
    ASSERT_FALSE(item.isEmpty());
    QString type;
    QTimer::singleShot(0, [&] {
        auto* properties = qobject_cast<viewer::ui::fProperties*>(QApplication::activeModalWidget());
        ASSERT_TRUE(properties);
        type = properties->TypeText();
        properties->close();
    });
    window->ctlNavigator1().tvwCode().Select(item);
    window->ctlNavigator1().Menus().atbNavigator_ToolClick(QStringLiteral("ID_Properties"));
    EXPECT_EQ(type, QStringLiteral("Visual Basic Module"));

    // The Index, Search and attachment lists give their names room at the
    // start, at any width of the pane.
    const auto nameWidth = [&](const char* name) {
        auto* list = window->findChild<QTreeView*>(QString::fromLatin1(name));
        EXPECT_NE(list, nullptr) << name;
        EXPECT_TRUE(list && list->isVisible()) << name;
        return list ? list->columnWidth(0) * 100 / std::max(1, list->viewport()->width()) : 0;
    };
    Click(QStringLiteral("ID_ViewIndex"));
    QApplication::processEvents();
    EXPECT_GE(nameWidth("lstCode"), 45);
    Click(QStringLiteral("ID_Search"));
    QApplication::processEvents();
    EXPECT_GE(nameWidth("lstSearch"), 45);
    Click(QStringLiteral("ID_Tree"));
    Select(item);
    Click(QStringLiteral("ID_Attachment"));
    QApplication::processEvents();
    EXPECT_GE(nameWidth("lvwAttachments"), 45);
}

} // namespace vx::test
