// CHtmlHelp driving the real help window on a real help file, offscreen.
#include "services/help/ui/CHtmlHelp.h"
#include "../../platform/controls/Printers.h"
#include "TestEnvironment.h"
#include "platform/help/ui/ChmBrowser.h"
#include "platform/help/ui/HelpWindow.h"
#include "platform/help/ui/HtmlHelp.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace vx;
using namespace vx::help;
using namespace vx::services;

namespace {

// Each report becomes one line of text, so that TearDown can print whatever arrived when nothing
// should have.
struct RecordedErrors : ErrorSink {
    void ProcessError(const QString& description, const QString& location, long, long) override
    {
        reports.append(location + QStringLiteral(": ") + description);
    }
    QStringList reports;
};

class CHtmlHelpTest : public testing::Test {
protected:
    CHtmlHelpTest()
        : m_help(FailurePolicy::Report, &m_errors)
    {
    }

    // Shutting down before the check means that errors raised by Shutdown itself are caught too,
    // and it closes the window before the next test. Some tests have already shut down by then, so
    // a repeated call must do no harm.
    void TearDown() override
    {
        m_help.Shutdown();
        EXPECT_TRUE(m_errors.reports.isEmpty()) << m_errors.reports.join(u'\n').toStdString();
    }

    HelpWindow* OnlyWindow()
    {
        const QList<HelpWindow*> windows = OpenHelpWindows();
        EXPECT_EQ(windows.size(), 1);
        // value(0) gives null for an empty list, so a test that goes on to use the window should
        // assert on it first.
        return windows.value(0);
    }

    // The order matters: the sink is built before the help object that receives its address, and
    // destroyed after it.
    RecordedErrors m_errors;
    CHtmlHelp m_help;
};

} // namespace

TEST_F(CHtmlHelpTest, ANewOneAddressesTheMainWindowType)
{
    EXPECT_EQ(m_help.WindowName(), QStringLiteral("Main"));
    EXPECT_EQ(m_help.FileName(), QString());
    EXPECT_EQ(m_help.CallerHWnd(), nullptr);
}

TEST_F(CHtmlHelpTest, ContentsThenTopicAsTheHelpButtonsDo)
{
    VX_REQUIRE_FIXTURES(fixtures);
    QWidget owner;
    m_help.SetCallerHWnd(&owner);
    // The path mixes slashes with a backslash, and the file must be found all the same.
    m_help.SetFileName(fixtures + QStringLiteral("chm\\third-party.chm"));

    // Through the program's context, as the About box and the Help buttons call it.
    HelpViewer* viewer = &m_help;
    viewer->ShowContents();
    HelpWindow* window = OnlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_EQ(window->CurrentPane(), HelpWindow::Pane::Contents);
    // Opening the contents also loads a first topic, although none was asked for.
    EXPECT_EQ(window->Browser()->CurrentTopic(), QStringLiteral("ocx_intro.htm"));

    // The topic is found despite its capitals and is reported in the file's own spelling. It
    // appears in the window already open, not in a second one.
    viewer->ShowTopic(QStringLiteral("OCX_OV.HTM"));
    EXPECT_EQ(OnlyWindow(), window);
    EXPECT_EQ(window->Browser()->CurrentTopic(), QStringLiteral("ocx_ov.htm"));

    m_help.ShowIndex();
    EXPECT_EQ(window->CurrentPane(), HelpWindow::Pane::Index);
    m_help.ShowSearch();
    EXPECT_EQ(window->CurrentPane(), HelpWindow::Pane::Search);
    // Opening the search pane runs no search, so its list of topics starts empty.
    EXPECT_EQ(window->findChild<QListWidget*>(QStringLiteral("lstSearchTopics"))->count(), 0);

    m_help.Shutdown();
    EXPECT_TRUE(OpenHelpWindows().isEmpty());
    // Nothing is open any more, and the second call must simply return.
    m_help.Shutdown();
}

TEST_F(CHtmlHelpTest, AMissingFileOrTopicIsTheViewersBusiness)
{
    VX_REQUIRE_FIXTURES(fixtures);
    m_help.SetFileName(fixtures + QStringLiteral("chm/third-party.chm"));
    m_help.ShowTopic(QStringLiteral("htm/ContactInfoTechnicalSupport.htm"));
    // The window opens and explains the problem on its page. TearDown then demands that no error
    // was reported for it.
    EXPECT_TRUE(OnlyWindow()->Browser()->toPlainText().startsWith(QStringLiteral("Page not found")));
    m_help.Shutdown();

    // The new folder holds no such file, so the viewer has to show its message for a file it
    // cannot open.
    m_help.SetFileName(test::NewFolder() + QStringLiteral("Vorlex.chm"));
    m_help.ShowContents();
    EXPECT_TRUE(OnlyWindow()->Browser()->toPlainText().contains(QStringLiteral("Cannot open the file")));
}
