// The help window on a real help file, offscreen: pages, links, Contents, Index, Search,
// and the viewer's commands.
#include "platform/help/ui/HelpWindow.h"
#include "../controls/Printers.h"
#include "SampleHelp.h"
#include "TestEnvironment.h"
#include "platform/help/ui/ChmBrowser.h"
#include "platform/help/ui/HtmlHelp.h"
#include "platform/shell/ShellRequest.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace vx::help;

namespace {

// Runs the event loop in rounds of at most 20 ms until the condition holds. The condition is
// tested first, so one that holds already returns true without handling any event; after the
// timeout the result is false and the caller decides what that means.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Clicks the link whose address is href, where the user sees it.
void ClickLink(ChmBrowser* browser, const QString& href)
{
    // Looks through the fragments of every text block for the first one with this address. It is
    // compared as the page writes it, so a caller must pass "Second%20Page.htm#part", not the
    // resolved topic.
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(document);
            // One character further on, the cursor stands inside the link's text and not on its
            // edge, where a click could miss it.
            cursor.setPosition(fragment.position() + 1);
            browser->setTextCursor(cursor);
            // Must come before cursorRect, which gives viewport coordinates: scrolling afterwards
            // would move the link away from the point.
            browser->ensureCursorVisible();
            const QPoint point = browser->cursorRect(cursor).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
            return;
        }
    }
    // Does not end the test; the caller goes on and its own checks on the current topic follow.
    ADD_FAILURE() << "no link to " << href.toStdString();
}

// Finds a widget by both type and object name, so renaming a control in the window breaks these
// tests. EXPECT is used because ASSERT returns without a value and cannot stand in a function that
// has a result.
template <typename T> T* Child(QWidget* window, const char* name)
{
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Keeps the window of the running test and sees to it that none stays open for the next one.
class HelpWindowTest : public testing::Test {
protected:
    // Runs also when an ASSERT has left the test early, before its CloseWindow. It then waits for
    // the list of open windows to empty, because the viewer's commands look for windows already
    // open.
    void TearDown() override
    {
        HtmlHelp(nullptr, {}, HelpCommand::CloseAll);
        WaitFor([] { return OpenHelpWindows().isEmpty(); });
    }

    // Shown, because links are clicked where they lie on the screen.
    HelpWindow* OpenFixture(const QString& fixtures)
    {
        auto* window = new HelpWindow;
        // The window has no parent and no owner in the test, so closing it is what frees it.
        window->setAttribute(Qt::WA_DeleteOnClose);
        m_window = window;
        // Only expected, since ASSERT cannot be used in a function that returns a pointer.
        EXPECT_TRUE(window->OpenFile(fixtures + QStringLiteral("chm/third-party.chm")));
        window->show();
        return window;
    }

    // Does nothing if the window is already gone. Pointers to the window and its children must not
    // be used after this call.
    void CloseWindow()
    {
        if (m_window)
            m_window->close();
    }

    // A QPointer turns null by itself when the window is deleted, so it never dangles after a
    // close.
    QPointer<HelpWindow> m_window;
};

} // namespace

TEST_F(HelpWindowTest, ShowsATopicAndFollowsALinkInsideTheFile)
{
    VX_REQUIRE_FIXTURES(fixtures);
    HelpWindow* window = OpenFixture(fixtures);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("HTML Help ActiveX Control Reference"));
    ChmBrowser* browser = window->Browser();

    // Asked for in capitals, the topic is reported under the name stored in the file.
    ASSERT_TRUE(window->ShowTopic(QStringLiteral("OCX_INTRO.HTM")));
    EXPECT_EQ(browser->CurrentTopic(), QStringLiteral("ocx_intro.htm"));
    EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("HTML Help ActiveX control reference")));
    // Opened on a page, the window's contents pane is filled all the same.
    EXPECT_EQ(window->CurrentPane(), HelpWindow::Pane::Contents);
    EXPECT_EQ(Child<QTreeWidget>(window, "tvwContents")->topLevelItemCount(), 1);

    ClickLink(browser, QStringLiteral("ocx_ov.htm"));
    // A link may be followed only after the click has returned, so the new page is waited for.
    ASSERT_TRUE(WaitFor([&] { return browser->CurrentTopic() == QStringLiteral("ocx_ov.htm"); }));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("HTML Help ActiveX control overview")));

    auto* back = Child<QToolButton>(window, "cmdBack");
    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    // Checked without waiting: Back has to change the page before the click returns.
    EXPECT_EQ(browser->CurrentTopic(), QStringLiteral("ocx_intro.htm"));
    CloseWindow();
}

TEST_F(HelpWindowTest, AWebLinkGoesToTheDesktopOnlyWhenClicked)
{
    VX_REQUIRE_FIXTURES(fixtures);
    QStringList opened;
    // Takes the requests to the desktop while it is in scope, so no real browser starts. The list
    // is declared before it and so outlives it.
    const vx::shell::ScopedShellHandler shell([&](const vx::shell::ShellRequest& request) {
        opened.append(request.verb + u' ' + request.file);
        return vx::shell::ShellResults::Success;
    });
    HelpWindow* window = OpenFixture(fixtures);
    ChmBrowser* browser = window->Browser();
    ASSERT_TRUE(window->ShowTopic(QStringLiteral("ocx_intro.htm")));
    // Gives a request queued while the page was loading the chance to arrive; without this the
    // check below could pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());

    ClickLink(browser, QStringLiteral("http://www.microsoft.com/misc/cpyright.htm"));
    ASSERT_TRUE(WaitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList { QStringLiteral("open http://www.microsoft.com/misc/cpyright.htm") });
    // The link went to the desktop, so the help page itself must stay where it was.
    EXPECT_EQ(browser->CurrentTopic(), QStringLiteral("ocx_intro.htm"));
    CloseWindow();
}

TEST_F(HelpWindowTest, ReadsPicturesFromTheFileAndNothingFromOutside)
{
    VX_REQUIRE_FIXTURES(fixtures);
    HelpWindow* window = OpenFixture(fixtures);
    ChmBrowser* browser = window->Browser();
    ASSERT_TRUE(window->ShowTopic(QStringLiteral("ocx_index.htm")));

    // The page writes "indexhtm.gif"; the file holds "indexhtm.GIF".
    const QVariant picture
        = browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("indexhtm.gif")));
    // The resource comes as raw bytes. If nothing was found the bytes are empty and the image is
    // null, so this checks the lookup as well as the content.
    EXPECT_FALSE(QImage::fromData(picture.toByteArray()).isNull());
    // The file really exists and can be read, so an invalid result shows that it was refused and
    // not merely missing.
    const QString outside = vx::test::NewFolder() + QStringLiteral("secret.txt");
    vx::test::WriteFile(outside, "secret");
    // Tried as a picture and as a page, since a document can ask for either kind.
    for (const QUrl& url :
        { QUrl::fromLocalFile(outside), QUrl(QStringLiteral("http://example.com/a.gif")) }) {
        EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, url).isValid())
            << url.toString().toStdString();
        EXPECT_FALSE(browser->loadResource(QTextDocument::HtmlResource, url).isValid())
            << url.toString().toStdString();
    }
    CloseWindow();
}

TEST_F(HelpWindowTest, ContentsIndexAndSearchOpenTheirPages)
{
    VX_REQUIRE_FIXTURES(fixtures);
    HelpWindow* window = OpenFixture(fixtures);
    ChmBrowser* browser = window->Browser();

    // No topic has been chosen yet, so showing the contents also has to open the file's first
    // page.
    window->ShowContents();
    EXPECT_EQ(window->CurrentPane(), HelpWindow::Pane::Contents);
    EXPECT_EQ(browser->CurrentTopic(), QStringLiteral("ocx_intro.htm")); // the first page
    auto* contents = Child<QTreeWidget>(window, "tvwContents");
    ASSERT_EQ(contents->topLevelItemCount(), 1);
    QTreeWidgetItem* overview = contents->topLevelItem(0)->child(0);
    ASSERT_EQ(overview->text(0), QStringLiteral("Overview"));
    // An item in a closed branch or outside the view has no place to click, so the tree is opened
    // and scrolled before the rectangle is taken.
    contents->expandAll();
    contents->scrollToItem(overview);
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(overview).center());
    EXPECT_EQ(browser->CurrentTopic(), QStringLiteral("ocx_ov.htm"));

    window->ShowIndex();
    auto* indexText = Child<QLineEdit>(window, "txtIndex");
    auto* index = Child<QListWidget>(window, "lstIndex");
    // Typing alone moves the selection to a keyword that begins with the text, whatever its case.
    // The "w" rules out "ActiveX control, HTML Help". The page opens only with Return.
    QTest::keyClicks(indexText, QStringLiteral("activex control w"));
    ASSERT_NE(index->currentItem(), nullptr);
    EXPECT_EQ(index->currentItem()->text(), QStringLiteral("ActiveX Control Wizard"));
    QTest::keyClick(indexText, Qt::Key_Return);
    EXPECT_EQ(browser->CurrentTopic(), QStringLiteral("ocx_inserting.htm"));

    window->ShowSearch();
    auto* searchText = Child<QLineEdit>(window, "txtSearch");
    auto* topics = Child<QListWidget>(window, "lstSearchTopics");
    QTest::keyClicks(searchText, QStringLiteral("hhctrl"));
    QTest::mouseClick(Child<QPushButton>(window, "cmdSearch"), Qt::LeftButton);
    // The list shows titles, not file names, so the hit is looked up by its title and must be
    // there once.
    const QList<QListWidgetItem*> found
        = topics->findItems(QStringLiteral("HTML Help ActiveX control reference"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(Child<QLabel>(window, "lblSearchResult")->text().startsWith(QStringLiteral("Found: ")));
    // Here the page is opened from the keyboard, where the contents tree above was clicked.
    topics->setCurrentItem(found[0]);
    QTest::keyClick(topics, Qt::Key_Return);
    EXPECT_EQ(browser->CurrentTopic(), QStringLiteral("ocx_intro.htm"));

    // setText replaces the old word; typed keys would be added to "hhctrl". Return in the box
    // starts the search just as the button does.
    searchText->setText(QStringLiteral("zzyzzyva"));
    QTest::keyClick(searchText, Qt::Key_Return);
    // The hits of the search before must be cleared, not left beside the message.
    EXPECT_EQ(topics->count(), 0);
    EXPECT_EQ(Child<QLabel>(window, "lblSearchResult")->text(), QStringLiteral("No topics found."));
    CloseWindow();
}

TEST_F(HelpWindowTest, MissingPagesAndDamagedFilesShowTheViewersMessage)
{
    VX_REQUIRE_FIXTURES(fixtures);
    HelpWindow* window = OpenFixture(fixtures);
    // A missing page is reported twice: by the result, and by a message in place of the page,
    // which names the file without its folder and the page as asked for.
    EXPECT_FALSE(window->ShowTopic(QStringLiteral("htm/NoSuchPage.htm")));
    EXPECT_EQ(window->Browser()->toPlainText(),
        QStringLiteral("Page not found\nThe help file third-party.chm has no page htm/NoSuchPage.htm."));

    // Put there so that the check for an empty box below proves something: without this text it
    // would be empty anyway.
    Child<QLineEdit>(window, "txtSearch")->setText(QStringLiteral("hhctrl"));
    EXPECT_FALSE(window->OpenFile(fixtures + QStringLiteral("chm/truncated.chm")));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("is damaged")));
    EXPECT_FALSE(Child<QTabWidget>(window, "tabNavigation")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(window, "txtSearch")->text().isEmpty()); // nothing of the file before
    // The page exists in the first file. That it cannot be shown now proves the window let go of
    // that file when opening the next one failed.
    EXPECT_FALSE(window->ShowTopic(QStringLiteral("ocx_intro.htm")));

    // A file that is not there gets another message than a damaged one.
    EXPECT_FALSE(window->OpenFile(fixtures + QStringLiteral("chm/none.chm")));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("Cannot open the file")));
    CloseWindow();
}

// The file opens, but libchm crashes on reading one of its pages (see HelpFileTest).
TEST_F(HelpWindowTest, APageThatCannotBeReadIsSaidSoAndSearchCountsIt)
{
    VX_REQUIRE_FIXTURES(fixtures);
    QByteArray bytes = vx::test::ReadFile(fixtures + QStringLiteral("chm/third-party.chm"));
    // The same single byte as in the first damage of HelpFileTest: the file still opens, and the
    // error comes only with reading.
    bytes[1757] = char(0xE1);
    const QString path = vx::test::NewFolder() + QStringLiteral("damaged.chm");
    vx::test::WriteFile(path, bytes);
    auto* window = new HelpWindow;
    m_window = window;
    ASSERT_TRUE(window->OpenFile(path));
    window->show();

    // With true as second argument the search has run when the call returns, for the label is read
    // at once and no button is pressed.
    window->ShowSearch(QStringLiteral("hhctrl"), true);
    EXPECT_TRUE(
        Child<QLabel>(window, "lblSearchResult")->text().contains(QStringLiteral("could not be read")));
    EXPECT_FALSE(window->ShowTopic(QStringLiteral("ocx_ov.htm")));
    // The heading differs from "Page not found": the page is in the file but cannot be read.
    EXPECT_EQ(window->Browser()->toPlainText(),
        QStringLiteral("The page cannot be shown\nThe help file %1 is damaged.").arg(path));
    CloseWindow();
}

TEST_F(HelpWindowTest, ViewerCommandsShareOneWindowPerFileAndCloseAll)
{
    VX_REQUIRE_FIXTURES(fixtures);
    // Written as a Windows path would be: other case, "\" and the window type.
    const QString file = fixtures + QStringLiteral("CHM\\Third-Party.CHM>Main");
    HelpWindow* window = HtmlHelp(nullptr, file, HelpCommand::DisplayTopic, QStringLiteral("ocx_ov.htm"));
    ASSERT_NE(window, nullptr);
    // HtmlHelp returns a window even when the file cannot be opened, so the pointer alone proves
    // nothing; HasFile tells whether the path was understood.
    EXPECT_TRUE(window->HasFile());
    EXPECT_EQ(window->Browser()->CurrentTopic(), QStringLiteral("ocx_ov.htm"));

    // The query is passed by pointer as the last argument. Hits in the list below show that the
    // search was also run, not just its pane shown.
    FullTextQuery query;
    query.searchQuery = QStringLiteral("hhctrl");
    // The same pointer coming back means that the window already open for this file was used
    // again, here and for the index.
    EXPECT_EQ(HtmlHelp(nullptr, file, HelpCommand::DisplaySearch, {}, &query), window);
    EXPECT_EQ(window->CurrentPane(), HelpWindow::Pane::Search);
    EXPECT_GT(Child<QListWidget>(window, "lstSearchTopics")->count(), 0);
    EXPECT_EQ(HtmlHelp(nullptr, file, HelpCommand::DisplayIndex), window);
    EXPECT_EQ(window->CurrentPane(), HelpWindow::Pane::Index);
    EXPECT_EQ(OpenHelpWindows(), QList<HelpWindow*> { window });

    // The other path gets a window of its own, although it holds no file, and the first window
    // keeps what it shows.
    HelpWindow* missing
        = HtmlHelp(nullptr, fixtures + QStringLiteral("chm/none.chm"), HelpCommand::DisplayToc);
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(missing, window);
    EXPECT_FALSE(missing->HasFile());

    // CloseAll has no window to return, so nullptr is no error here. The list must be empty at
    // once, without the event loop running, and a second call with nothing open has to be
    // harmless.
    EXPECT_EQ(HtmlHelp(nullptr, {}, HelpCommand::CloseAll), nullptr);
    EXPECT_TRUE(OpenHelpWindows().isEmpty());
    EXPECT_EQ(HtmlHelp(nullptr, {}, HelpCommand::CloseAll), nullptr);
}

// Help asked for from a modal dialog (a Help button, the About box's support
// button) takes clicks while the dialog still waits for its answer.
TEST_F(HelpWindowTest, HelpFromAModalDialogCanBeUsedWhileTheDialogWaits)
{
    VX_REQUIRE_SAMPLE(sample);
    // The explorer's help stands with its main window, which the dialog blocks.
    QWidget mainWindow;
    mainWindow.show();
    // As a child of the main window and run with exec, the dialog is modal and blocks that window.
    QDialog dialog(&mainWindow);
    // Set inside the timer's function and checked after exec has returned, so both must be
    // declared outside it.
    HelpWindow* help = nullptr;
    bool searchShown = false;
    // Started before exec, the timer fires in the dialog's own event loop, that is, while the
    // dialog is waiting. Nothing after exec runs until the dialog is rejected.
    QTimer::singleShot(0, &dialog, [&] {
        help = HtmlHelp(&mainWindow, sample, HelpCommand::DisplayToc);
        ASSERT_NE(help, nullptr);
        // The native window exists only once the widget is shown, and a click sent before it is
        // exposed could be lost.
        EXPECT_TRUE(WaitFor([&] { return help->windowHandle() && help->windowHandle()->isExposed(); }));
        QTabBar* tabs = Child<QTabWidget>(help, "tabNavigation")->tabBar();
        // Through the window system, where a blocked window drops the click.
        const QPoint search = tabs->mapTo(help, tabs->tabRect(int(HelpWindow::Pane::Search)).center());
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, search);
        // Noted while the dialog is still open; after reject the block would be gone and the
        // result would prove nothing.
        searchShown = help->CurrentPane() == HelpWindow::Pane::Search;
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(searchShown);
    ASSERT_NE(help, nullptr);
    // The help window belongs to the main window it was opened for, even though the dialog was the
    // active one.
    EXPECT_EQ(help->windowHandle()->transientParent(), mainWindow.windowHandle());
    help->close();
}

TEST_F(HelpWindowTest, FollowsLinksWithBlanksOtherSlashesAndFullAddresses)
{
    VX_REQUIRE_SAMPLE(sample);
    auto* window = new HelpWindow;
    m_window = window;
    ASSERT_TRUE(window->OpenFile(sample));
    window->show();
    ChmBrowser* browser = window->Browser();
    window->ShowContents();
    ASSERT_EQ(browser->CurrentTopic(), QStringLiteral("htm/Start.htm"));

    // The address is written with "%20" and a fragment; the current topic has a real blank and no
    // fragment.
    ClickLink(browser, QStringLiteral("Second%20Page.htm#part"));
    ASSERT_TRUE(WaitFor([&] { return browser->CurrentTopic() == QStringLiteral("htm/Second Page.htm"); }));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Zebras live in the caf\u00E9.")));

    // From "htm/Links.htm" the ".." leaves "htm", and "HTM\START.HTM" is then matched without
    // regard to case or kind of slash, giving "htm/Start.htm".
    ASSERT_TRUE(window->ShowTopic(QStringLiteral("htm\\links.htm")));
    ClickLink(browser, QStringLiteral("..\\HTM\\START.HTM"));
    ASSERT_TRUE(WaitFor([&] { return browser->CurrentTopic() == QStringLiteral("htm/Start.htm"); }));

    ASSERT_TRUE(window->ShowTopic(QStringLiteral("htm/Links.htm")));
    // A full address that names the help file without a folder is followed in the same browser.
    ClickLink(browser, QStringLiteral("mk:@MSITStore:Sample.chm::/htm/Second Page.htm"));
    ASSERT_TRUE(WaitFor([&] { return browser->CurrentTopic() == QStringLiteral("htm/Second Page.htm"); }));

    // A script address is not followed, and nothing goes to the desktop.
    int opened = 0;
    // Set only now, and it counts instead of recording, because no request at all is expected.
    const vx::shell::ScopedShellHandler shell([&](const vx::shell::ShellRequest&) {
        ++opened;
        return vx::shell::ShellResults::Success;
    });
    ASSERT_TRUE(window->ShowTopic(QStringLiteral("htm/Links.htm")));
    ClickLink(browser, QStringLiteral("javascript:alert(1)"));
    // The page could also change after the click has returned, so pending events are handled
    // before checking that nothing happened.
    QCoreApplication::processEvents();
    EXPECT_EQ(browser->CurrentTopic(), QStringLiteral("htm/Links.htm"));
    EXPECT_EQ(opened, 0);
    CloseWindow();
}
