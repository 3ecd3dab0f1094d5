// The documentation pane over a help file built with the tests: pages of the
// library's own file, links that become selections in the tree, the text size,
// and the rule that decides what a link does.
#include "ViewerFixture.h"

#include "platform/shell/ShellRequest.h"
#include "viewer/DocumentationLinks.h"
#include "viewer/ui/CWebPane.h"

#include <QFile>
#include <QSignalSpy>

namespace vx::test {
namespace {

using viewer::DocumentationLink;
using viewer::LinkDecision;

// One row of the table: the link and the two flags go in, and the rest is the expected decision.
// Strings left as {} must come back empty, and the name labels a failure.
struct LinkCase {
    const char* name;
    QString url;
    bool documentationTab;
    bool fromTree;
    bool cancel;
    bool select;
    QString folder, leaf, member;
};

TEST(DocumentationLinkRule, DecidesEachKindOfLink)
{
    // What follows "::/" is the page inside the help file, so each case only appends a folder and
    // a page name.
    const QString chm = QStringLiteral("mk:@MSITStore:/lib/\\LibDoc3.chm::/");
    // Items that exist: Tools/My_Utils, Tools/Plain, Tools/A_B_C.
    const viewer::ItemExists exists = [](const QString& folder, const QString& leaf) {
        return folder == QStringLiteral("Tools")
            && (leaf == QStringLiteral("My_Utils") || leaf == QStringLiteral("Plain")
                || leaf == QStringLiteral("A_B_C"));
    };
    // An underscore may belong to an item's name or part it from a routine, and the existing items
    // decide. "My_Utils" exists, so it stays whole. In "A_B_C_Do_It" neither A nor A_B exists but
    // A_B_C does, which leaves Do_It as the routine. "X_Y" matches nothing and falls back to the
    // first underscore. The empty web address is the one link that is cancelled without a
    // selection.
    const LinkCase cases[] = {
        { "empty web address", QStringLiteral("http:///"), false, false, true, false, {}, {}, {} },
        { "another tab", chm + QStringLiteral("Tools/Plain.htm"), false, false, false, false, {}, {}, {} },
        { "the tree's own load", chm + QStringLiteral("Tools/Plain.htm"), true, true, false, false, {}, {},
            {} },
        { "not documentation", QStringLiteral("mk:@MSITStore:/x/Help.chm::/a/b.htm"), true, false, false,
            false, {}, {}, {} },
        { "database page", chm + QStringLiteral("Index.htm"), true, false, true, true, {}, {}, {} },
        { "folder page", chm + QStringLiteral("Tools/Index.htm"), true, false, true, true,
            QStringLiteral("Tools"), {}, {} },
        { "item page", chm + QStringLiteral("Tools/Plain.htm"), true, false, true, true,
            QStringLiteral("Tools"), QStringLiteral("Plain"), {} },
        { "routine page", chm + QStringLiteral("Tools/Plain_Run.htm"), true, false, true, true,
            QStringLiteral("Tools"), QStringLiteral("Plain"), QStringLiteral("Run") },
        { "item with _ in its name", chm + QStringLiteral("Tools/My_Utils.htm"), true, false, true, true,
            QStringLiteral("Tools"), QStringLiteral("My_Utils"), {} },
        { "routine of such an item", chm + QStringLiteral("Tools/My_Utils_Helper.htm"), true, false, true,
            true, QStringLiteral("Tools"), QStringLiteral("My_Utils"), QStringLiteral("Helper") },
        { "split at a later _", chm + QStringLiteral("Tools/A_B_C_Do_It.htm"), true, false, true, true,
            QStringLiteral("Tools"), QStringLiteral("A_B_C"), QStringLiteral("Do_It") },
        { "no item by any split", chm + QStringLiteral("Tools/X_Y.htm"), true, false, true, true,
            QStringLiteral("Tools"), QStringLiteral("X"), QStringLiteral("Y") },
        { "blanks in names", QStringLiteral("mk:@MSITStore:/lib/LibDoc.chm::/My%20Tools/Plain.htm"), true,
            false, true, true, QStringLiteral("My Tools"), QStringLiteral("Plain"), {} },
        { "case counts", QStringLiteral("mk:@MSITStore:/lib/libdoc.chm::/Tools/Plain.htm"), true, false,
            false, false, {}, {}, {} },
        { "not a page", chm + QStringLiteral("Tools/picture.gif"), true, false, false, false, {}, {}, {} },
    };
    for (const LinkCase& c : cases) {
        const LinkDecision d = DocumentationLink(c.url, c.documentationTab, c.fromTree, exists);
        EXPECT_EQ(d.cancel, c.cancel) << c.name;
        EXPECT_EQ(d.select, c.select) << c.name;
        EXPECT_EQ(d.folderName, c.folder) << c.name;
        EXPECT_EQ(d.leafName, c.leaf) << c.name;
        EXPECT_EQ(d.memberName, c.member) << c.name;
        // The flag is to be cleared for each link seen on the documentation tab, even one that is
        // let through, and is left alone on other tabs.
        EXPECT_EQ(d.clearNavigatingFromTree, c.documentationTab) << c.name;
    }
}

// Puts the built help file beside the program and opens a library whose folder, item and routine
// names match its pages.
class DocumentationTest : public ViewerTest {
protected:
    void SetUp() override
    {
#ifndef VX_LIBDOC_CHM
        // Skipping in SetUp keeps the test body from running.
        GTEST_SKIP() << "chmcmd is not installed: no help file was built";
#else
        ViewerTest::SetUp();
        // The help file has to be in place before a test asks for a page. A failed copy ends
        // SetUp, and the test body is then not run.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VX_LIBDOC_CHM), app->ProgramFolder() + QStringLiteral("LibDoc.chm")));
        index = OpenNewDatabase(QStringLiteral("Library.vxb"), true);
        db = services::mGlobals::DatabaseKey(index);
        const qint32 tools = AddFolder(index, QStringLiteral("Tools"));
        folderKey = AddFolderNode(index, db, tools, QStringLiteral("Tools"));
        // These names are tied to the help file: the page "My_Utils_Helper.htm" in Tools stands
        // for the routine Helper of the item My_Utils.
        item = AddItemNode(index, folderKey,
            AddItem(index, QStringLiteral("My_Utils"), tools, 2,
                QStringLiteral("Public Sub Helper()\r\nEnd Sub\r\n")),
            QStringLiteral("My_Utils"), 2);
        routine = services::mGlobals::RoutineNodeKey(1, item);
        tree->Add(item, controls::Relation::Child, routine, QStringLiteral("Helper"));
        // Web links end up here, so a test can check the address without starting a browser.
        previousShell = shell::SetShellHandler([this](const shell::ShellRequest& request) {
            opened.append(request.file);
            return shell::ShellResults::Success;
        });
#endif
    }
    void TearDown() override
    {
        shell::SetShellHandler(previousShell);
        ViewerTest::TearDown();
    }

    // Gives the text without markup, so "Previewed <b>page</b>" is found as "Previewed page".
    QString Page()
    {
        return view->Browser().toPlainText();
    }

    int index = 0;
    // Keys of tree nodes. Where a record id is needed, GetRecordId derives it from the key.
    QString db, folderKey, item, routine;
    QStringList opened;
    shell::ShellHandler previousShell;
};

TEST_F(DocumentationTest, AModulePageComesFromTheLibrarysHelpFileAndItsLinksSelectInTheTree)
{
    Select(item);
    ShowTab(QStringLiteral("Documentation"));
    EXPECT_EQ(view->CurrentPaneState(), viewer::PaneState::Documentation);
    EXPECT_TRUE(Page().contains(QStringLiteral("My_Utils module page"))) << Page().toStdString();

    // Created after the first page is shown, so it counts only the requests that come from clicked
    // links.
    QSignalSpy requests(view.get(), &viewer::ui::ctlView::OnSimulateNodeClickEx);
    // The link is relative to the page shown, which lies in Tools, and that is where the folder
    // name in the request comes from.
    view->Browser().ClickLink(QStringLiteral("My_Utils_Helper.htm"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0],
        (QVariantList { QStringLiteral("Tools"), QStringLiteral("My_Utils"), QStringLiteral("Helper") }));
    // The browser does not follow the link itself: the tree's selection brings the page.
    EXPECT_TRUE(Page().contains(QStringLiteral("My_Utils module page")));
    // Marks the coming load as the tree's own, which the link rule lets through. The flag must be
    // down again afterwards, or the next click would be followed as a page load and not turned
    // into a selection.
    viewerHost.navigatingFromTree = true;
    Select(routine);
    EXPECT_TRUE(Page().contains(QStringLiteral("Helper routine page"))) << Page().toStdString();
    EXPECT_FALSE(viewerHost.navigatingFromTree);

    // Neither click changes the page, so both links are resolved from the routine's page in Tools.
    // "Index.htm" therefore means the folder's page and gives an empty item and routine.
    view->Browser().ClickLink(QStringLiteral("My_Utils.htm"));
    view->Browser().ClickLink(QStringLiteral("Index.htm"));
    // The total includes the request from the first click.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[1], (QVariantList { QStringLiteral("Tools"), QStringLiteral("My_Utils"), QString() }));
    EXPECT_EQ(requests[2], (QVariantList { QStringLiteral("Tools"), QString(), QString() }));
}

TEST_F(DocumentationTest, TextSizeWebLinksAndTheFullCodeView)
{
    Select(item);
    ShowTab(QStringLiteral("Documentation"));
    EXPECT_EQ(view->GetWebZoom(), 2);
    // The page fixes its body's size; the text size still scales it, from its own size each time.
    const auto bodySize = [&] {
        return view->Browser().document()->find(QStringLiteral("Its routine")).charFormat().fontPointSize();
    };
    EXPECT_EQ(bodySize(), 9.0);
    const qreal medium = view->Browser().font().pointSizeF();
    view->SetWebZoom(4);
    EXPECT_EQ(view->GetWebZoom(), 4);
    // The browser's own font must grow as well as the text whose size the page fixes.
    EXPECT_GT(view->Browser().font().pointSizeF(), medium);
    EXPECT_GT(bodySize(), 12.0);
    view->SetWebZoom(0);
    EXPECT_LT(bodySize(), 7.0);
    // The zoom has gone from 2 to 4 to 0 and back, and the result must be exactly 9.0 again.
    // Scaling the previous result instead of the page's own size could drift.
    view->SetWebZoom(2);
    EXPECT_EQ(bodySize(), 9.0);

    // A web address goes to the shell and the pane keeps its page.
    view->Browser().ClickLink(QStringLiteral("http://example.invalid/"));
    EXPECT_EQ(opened, QStringList { QStringLiteral("http://example.invalid/") });
    EXPECT_TRUE(Page().contains(QStringLiteral("My_Utils module page")));

    app->AppSettings.SaveSetting(
        QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"), Variant(false));
    // The selection moves away and back so that the tabs are worked out again under the changed
    // setting.
    Select(folderKey);
    Select(item);
    // Tab places count from 1, so the upper bound is included.
    for (int i = 1; i <= viewer::TabPlaces; ++i)
        EXPECT_NE(view->TabCaption(i), QStringLiteral("Documentation"));
}

TEST_F(DocumentationTest, AWebPagePreviewIsShownAsHtmlAndEachMakesANewFile)
{
    // The record and its node are given the same type number, 11, and the Preview tab is then
    // there for the item.
    const qint32 page = AddItem(index, QStringLiteral("Page"), services::mGlobals::GetRecordId(folderKey), 11,
        QStringLiteral(
            "<html><body><p>Previewed <b>page</b></p><img src=\"file:///etc/hostname\"></body></html>"));
    const QString pageKey = AddItemNode(index, folderKey, page, QStringLiteral("Page"), 11);
    Select(pageKey);
    ShowTab(QStringLiteral("Preview"));
    EXPECT_EQ(view->CurrentPaneState(), viewer::PaneState::WebPreview);
    EXPECT_TRUE(Page().contains(QStringLiteral("Previewed page"))) << Page().toStdString();
    // The location is used as a plain file path in the checks that follow.
    const QString first = view->Browser().LocationURL();
    EXPECT_TRUE(QFile::exists(first));

    ShowTab(QStringLiteral("Code"));
    // Coming back to the tab writes a new file, and the previous one must be gone by then, so
    // previews do not pile up.
    ShowTab(QStringLiteral("Preview"));
    const QString second = view->Browser().LocationURL();
    EXPECT_NE(first, second);
    EXPECT_FALSE(QFile::exists(first));
    // Destroying the view removes the last preview, whose path was copied beforehand.
    view.reset();
    EXPECT_FALSE(QFile::exists(second));
}

} // namespace
} // namespace vx::test
