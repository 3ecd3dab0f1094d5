// What a user meets around the explorer's session on a real desktop: the node
// an add-in's "Run Vorlex" asks for, the start-up's fallback when the history
// points into a database that is gone, and commands that need a program the
// desktop may not have.
#include "DesktopWindows.h"
#include "MainWindowFixture.h"

#include "addin/OpenList.h"
#include "explorer/ui/NavigatorMenus.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeModel.h"
#include "platform/shell/ShellRequest.h"
#include "services/AppContext.h"

#include "components/CFileOpenSaveDialog.h"
#include "exchange/NewItemChoices.h"
#include "exchange/ui/FNewItem.h"
#include "platform/controls/TreeView.h"
#include "viewer/ui/fProperties.h"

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

// The two keys lie in different databases: the user leaves on "Strings" in the first, the add-in
// asks for "Tools Item" in the second. Landing on the wanted key shows that the request won and
// that its database number was translated.
TEST_F(MainWindowTest, TheNodeAnAddinAskedForIsShownAlthoughTheHistoryNamesAnother)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString library = MakeDatabase(folder + QStringLiteral("lib.vxb"), { true, { "Strings" } });
    const QString mine = MakeDatabase(folder + QStringLiteral("mine.vxb"), { false, { "Tools" } });
    Start({ library, mine });
    window->ctlNavigator1().BuildTreeDatabase(1);
    window->ctlNavigator1().BuildTreeDatabase(2);
    const QString wanted = KeyOf(QStringLiteral("Tools Item"));
    // The key is rewritten below by replacing its first five characters, which works only if they
    // are the database number. It also confirms that mine.vxb is the second database here.
    ASSERT_TRUE(wanted.startsWith(QStringLiteral("DB002")));
    Select(KeyOf(QStringLiteral("Strings")));
    // The window is closed first, so that what the add-in saves comes after anything the exit
    // stores.
    Exit();

    // The add-in's browser hides the library, so it knows mine.vxb as its
    // first database: "DB001B..." there is "DB002B..." in the explorer.
    {
        // A second context on the same registry and program, so that what it saves is what the
        // next start reads.
        services::AppContext addin(*registry, program);
        addin.UseVorlexBranch();
        // Only the database number changes and the rest of the key is kept: "DB002B7" would become
        // "DB001B7".
        const QString browserKey = QStringLiteral("DB001") + wanted.mid(5);
        // The path goes along with the key because the number alone is ambiguous: DB001 is
        // mine.vxb to the add-in but lib.vxb to the explorer.
        addin.AppSettings.SaveSetting(QStringLiteral("History"), QStringLiteral("LastKey"),
            Variant(addin::SharedListKey(addin.AppSettings, browserKey, mine)));
    }
    Start();

    EXPECT_EQ(Selected(), wanted);
    EXPECT_EQ(window->ctlNavigator1().CodeTree().Text(Selected()), QStringLiteral("Tools Item"));
}

TEST_F(MainWindowTest, ADatabaseTheListDoesNotHoldOpensForTheNodeAnAddinAskedFor)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString mine = MakeDatabase(folder + QStringLiteral("mine.vxb"), { false, { "Tools" } });
    // Created on disk but left out of the start below, so the explorer's stored list cannot
    // contain it.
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
    // Compared by text and not by key, since the number the file gets in the explorer need not be
    // the one it had in the browser.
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
    // gone.vxb is the third database, so the node selected next has a key that no database of the
    // shortened list can match.
    window->ctlNavigator1().BuildTreeDatabase(3);
    Select(KeyOf(QStringLiteral("Three Item")));
    Exit();
    // The list lost gone.vxb (an add-in closed it meanwhile, say), and no
    // node was asked for.
    {
        services::AppContext other(*registry, program);
        other.UseVorlexBranch();
        // The whole section goes first. Saving DB001 and DB002 alone would leave the old third
        // entry in place, and gone.vxb would still be listed.
        other.AppSettings.DeleteSetting(QStringLiteral("OpenList"));
        other.AppSettings.SaveSetting(QStringLiteral("OpenList"), QStringLiteral("DB001"), Variant(first));
        other.AppSettings.SaveSetting(QStringLiteral("OpenList"), QStringLiteral("DB002"), Variant(second));
        other.AppSettings.SaveSetting(
            QStringLiteral("History"), QStringLiteral("LastKey"), Variant(QString()));
    }
    Start();

    // Both the content and the order count here; the check on the selection means something only
    // once gone.vxb is really absent.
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
    // Announced before the click, because the box has to be answered while the command is still
    // running.
    boxes->Expect({ { QStringLiteral("no settings program is installed"), QStringLiteral("&OK") } });
    Click(QStringLiteral("ID_InternetOptions"));
    shell::SetShellHandler(desktop);

    EXPECT_EQ(boxes->Pending(), 0);
}

TEST_F(MainWindowTest, TheNewItemChooserTakesTheArrowKeysAtOnce)
{
    SetSetting("Settings", "FirstRun", "False");
    Start({ MakeDatabase(folder + QStringLiteral("a.vxb"), { false, { "Tools" } }) });
    window->ctlNavigator1().BuildTreeDatabase(1);
    Select(KeyOf(QStringLiteral("Tools")));
    bool chose = false;
    // This road names no button to close with; the callback ends the dialog itself with Escape.
    OpenAndClose(ModalRoad { [this] { UseTool(QStringLiteral("ID_FileNewItem")); }, QStringLiteral("fNew") },
        [&](QWidget& shown) {
            // The cast is unchecked and relies on the window named "fNew" being an FNewItem.
            auto& chooser = static_cast<exchange::ui::FNewItem&>(shown);
            EXPECT_EQ(KeyboardFocus(chooser), &chooser.List(chooser.ActiveTab()));
            // With OK disabled at first, its being enabled after the arrow key can only come from
            // the entry that key chose.
            EXPECT_FALSE(chooser.OkButton().isEnabled());
            PressKey(Qt::Key_Right);
            // Read before Escape, while the dialog is still open.
            chose = chooser.OkButton().isEnabled();
            PressKey(Qt::Key_Escape);
        });
    EXPECT_TRUE(chose) << "the arrow key chose no entry";
}

TEST_F(MainWindowTest, TheWebPageImportOffersHtmlNamesInAnyCase)
{
    const std::optional<exchange::FileImportRow> row = exchange::FileImportFor(QStringLiteral("htm"));
    ASSERT_TRUE(row);
    // With no filter at all, value(0) gives an empty string, no pattern is left and the checks
    // below fail without a crash.
    const QString first = components::MFileOpenSave::QtNameFilters(row->Filter()).value(0);
    // Takes what stands between the last opening bracket and the closing one: "Pages (*.htm
    // *.html)" would give "*.htm *.html". Searching from the end keeps brackets in the description
    // out of it.
    const QString patterns = first.mid(first.lastIndexOf(u'(') + 1).chopped(1);
    // The match is case-sensitive and covers the whole name, so "*.htm" accepts neither
    // "page.html" nor "Page.Htm"; the patterns themselves have to provide for each spelling.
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
    // Keeps a pattern such as "*", which would pass all the names above, from being accepted.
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
    // Queued before the dialog is opened, because the command further down returns only when the
    // modal dialog closes. The timer fires in the dialog's own event loop, reads the type and
    // closes it. An ASSERT in here leaves only the lambda; the type then stays empty and the
    // comparison fails.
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
    // Lets pending layout and resize events run, so that the width measured is that of the pane as
    // shown.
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
