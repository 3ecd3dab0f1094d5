// Window style bits, the system menu and the palette queries on real top-level windows.
#include "ComponentsTest.h"

#include "components/CFormEx.h"
#include "components/CSysMenu.h"
#include "components/CSysPalette.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

namespace vx::test {
namespace {

using namespace components;
using namespace WindowStyleBit;

class WindowTest : public ComponentsTest {
protected:
    void SetUp() override
    {
        ComponentsTest::SetUp();
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("fMain"));
        m_window->setGeometry(100, 100, 400, 300);
        m_window->show();
        // The flags and close events below are tried on a window that is really shown; if it is
        // not exposed, the fatal failure skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // A close from the title bar or Alt+F4 comes from the window system: spontaneously. True
    // when the window let itself be closed.
    bool CloseFromTitleBar()
    {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        // sendEvent would clear the mark; the window system's path does not.
        QApplication::instance()->notify(m_window.get(), &close);
        // A close event starts out accepted, so false means that something on the way refused it.
        return close.isAccepted();
    }

    std::unique_ptr<QWidget> m_window;
};

TEST_F(WindowTest, OnTopKeepsTheWindowWhereItIsAndAnEarlierAttachStays)
{
    CFormEx form(Report());
    form.SetOnTop(true);
    EXPECT_TRUE(form.OnTop()) << "stored before any window";
    // Put back to false before attaching, so the window starts without the hint and the later
    // SetOnTop(true) is a real change.
    form.SetOnTop(false);

    form.Attach(m_window.get());
    // Attaching null after a real window is ignored; the calls below still act on m_window.
    form.Attach(nullptr);
    const QRect before = m_window->geometry();
    form.SetOnTop(true);
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a widget when its window flags change, so the window has to be shown again and put
    // back at its old geometry.
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_window->geometry(), before);
    EXPECT_TRUE(GetWindowStyle(m_window.get(), StyleKind::ExStyle) & ExTopmost);
    form.SetOnTop(false);
    EXPECT_FALSE(m_window->windowFlags() & Qt::WindowStaysOnTopHint);

    const std::int32_t ex = GetWindowStyle(m_window.get(), StyleKind::ExStyle);
    // Turning off what was not on must leave every extended bit as it was.
    form.SetTransparent(false);
    EXPECT_EQ(GetWindowStyle(m_window.get(), StyleKind::ExStyle), ex);
    form.SetTransparent(true);
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowTransparentForInput);
}

TEST_F(WindowTest, StyleBitsAreAddedRemovedAndKeptWhenQtHasNoneLikeThem)
{
    CFormEx form(Report());
    form.Attach(m_window.get());
    const std::int32_t style = GetWindowStyle(m_window.get(), StyleKind::Style);
    EXPECT_TRUE(style & Visible);
    EXPECT_TRUE(style & Caption);
    // Comparing with the full mask requires both buttons; a plain test of the masked value would
    // pass with one.
    EXPECT_EQ(style & (MinimizeBox | MaximizeBox), MinimizeBox | MaximizeBox) << "the usual title bar";

    // Adding one bit keeps the buttons the window had.
    EXPECT_TRUE(form.AddStyle(Caption));
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowCloseButtonHint);

    // Two bits are removed in one call, and the next lines bring back just one of them, to show
    // that they are kept apart.
    EXPECT_TRUE(form.RemoveStyle(MaximizeBox | MinimizeBox));
    EXPECT_FALSE(m_window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.AddStyle(MinimizeBox));
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(m_window->isVisible());

    // Removing acts only for a value below the current style.
    const std::int32_t now = GetWindowStyle(m_window.get(), StyleKind::Style);
    EXPECT_FALSE(form.RemoveStyle(0x7FFFFFFF));
    EXPECT_EQ(GetWindowStyle(m_window.get(), StyleKind::Style), now);

    // A bit Qt has no flag for reads back as written.
    constexpr std::int32_t appWindow = 0x40000;
    form.AddExStyle(appWindow);
    // Exact equality: the window had no other extended bits, so the style is the written value
    // itself.
    EXPECT_EQ(GetWindowStyle(m_window.get(), StyleKind::ExStyle), appWindow);
    EXPECT_FALSE(form.RemoveExStyle(appWindow)) << "not below the current style";
    // With a second bit set, the style is greater than 0x40000, so the removal that was refused a
    // moment ago now goes through and leaves ExTopmost alone.
    form.AddExStyle(ExTopmost);
    EXPECT_TRUE(form.RemoveExStyle(appWindow));
    EXPECT_EQ(GetWindowStyle(m_window.get(), StyleKind::ExStyle), ExTopmost);

    EXPECT_THROW(GetWindowStyle(nullptr, StyleKind::Style), Error);
}

TEST_F(WindowTest, WithoutCloseInItsMenuTheWindowRefusesTheUsersClose)
{
    CSysMenu menu(Report());
    menu.AttachForm(m_window.get());
    EXPECT_EQ(menu.ItemCount(), 7);

    menu.DeleteEntry(SystemCommand::Close);
    EXPECT_EQ(menu.ItemCount(), 6);
    EXPECT_FALSE(menu.Entries().contains(SystemCommand::Close));
    // Deleting the entry does more than shorten the list: a spontaneous close event is now
    // refused.
    EXPECT_FALSE(CloseFromTitleBar());

    // Another CSysMenu sees the same menu; Restore brings Close back.
    CSysMenu other(Report());
    // The menu's state belongs to the window, not to the CSysMenu object: the second object starts
    // with 6 entries, and its RestoreDefault is seen by the first.
    other.AttachForm(m_window.get());
    EXPECT_EQ(other.ItemCount(), 6);
    other.RestoreDefault();
    EXPECT_EQ(menu.ItemCount(), 7);
    EXPECT_TRUE(CloseFromTitleBar());
}

TEST_F(WindowTest, TheProgramMayStillCloseAWindowWithoutClose)
{
    CSysMenu menu(Report());
    menu.AttachForm(m_window.get());
    menu.DeleteEntry(SystemCommand::Close);
    // QWidget::close sends an event that is not spontaneous, which sets it apart from the user's
    // close, and the window accepts it although the entry is gone.
    EXPECT_TRUE(m_window->close());
}

TEST_F(WindowTest, SystemMenuErrorsAreReportedNotRaised)
{
    struct Case {
        std::function<void(CSysMenu&)> step;
        QString location;
        long number;
        QString description;
    };
    // The lambdas below hold this widget by reference, so it has to be declared before them and
    // outlive the loop. Being a child and not a top-level window, it can be attached but has no
    // system menu.
    QWidget child(m_window.get());
    const std::vector<Case> cases {
        { [](CSysMenu& m) { m.AttachForm(nullptr); }, QStringLiteral("CSysMenu.AttachForm"), 17001,
            QStringLiteral("Not a valid window") },
        { [](CSysMenu& m) { m.DeleteAllEntries(); }, QStringLiteral("CSysMenu.DeleteAllEntries"), 17002,
            QStringLiteral("There is no attached window") },
        { [&](CSysMenu& m) { m.AttachForm(&child), m.RestoreDefault(); },
            QStringLiteral("CSysMenu.RestoreDefault"), 17003,
            QStringLiteral("The attached window does not have associated a system menu") },
        { [&](CSysMenu& m) { m.AttachForm(m_window.get()), m.DeleteEntry(0x8001); },
            QStringLiteral("CSysMenu.DeleteEntry"), 17004, QStringLiteral("Invalid system menu entry") },
    };
    for (const Case& c : cases) {
        // A new object for each case, so that an attachment from one case cannot hide the missing
        // window in the next.
        CSysMenu menu(Report());
        c.step(menu);
        const auto reports = TakeReports();
        // Exactly one report for each case; in the cases with two steps, this means that
        // AttachForm succeeded quietly and the second step is what failed.
        ASSERT_EQ(reports.size(), 1u) << c.location.toStdString();
        EXPECT_EQ(reports.front().location, c.location);
        EXPECT_EQ(reports.front().number, ObjectError(c.number));
        EXPECT_EQ(reports.front().description, c.description);
    }
    CSysMenu unattached(Report());
    EXPECT_EQ(unattached.ItemCount(), 0);
    // Asking for the count without a window gives 0 and also one report. Taking the reports here
    // empties the list for what follows.
    EXPECT_EQ(TakeReports().size(), 1u);

    CSysMenu menu(Report());
    menu.AttachForm(m_window.get());
    menu.DeleteEntry(0x8001);
    // Drops the report that the invalid entry is expected to make, which the table above has
    // checked already.
    TakeReports();
    EXPECT_EQ(menu.ItemCount(), 7) << "an invalid entry changes nothing";
    menu.DeleteAllEntries();
    EXPECT_EQ(menu.ItemCount(), 0);
}

TEST_F(WindowTest, ThePaletteAnswersForTheScreenOrTheCallersContext)
{
    CSysPalette before;
    try {
        // Unlike the system menu, the palette throws. FAIL sits behind the call and is reached
        // only when no error came.
        before.ColorDepth();
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), ObjectError(18282));
        EXPECT_EQ(error.Description(), QStringLiteral("Object not properly initialized"));
        EXPECT_EQ(error.Source(), QStringLiteral("Vorlex.CSysPalette"));
    }

    QPaintDevice* screen = nullptr;
    {
        CSysPalette palette;
        // Init takes the pointer by reference: a null one is filled with the screen's device,
        // while a device given by the caller is used as it is.
        palette.Init(screen);
        ASSERT_NE(screen, nullptr) << "the screen's context comes back";
        EXPECT_EQ(palette.HDC(), screen);
        EXPECT_EQ(palette.ColorDepth(), QGuiApplication::primaryScreen()->depth());
        EXPECT_GT(palette.ColorDepth(), 8);
        // Above 8 bits the number of colours is given as -1; at 8 bits, as for the indexed image
        // below, it is 2 to the power of 8, or 256.
        EXPECT_EQ(palette.Colors(), -1);
        EXPECT_EQ(palette.ColorPlanes(), 1);
        EXPECT_THROW(palette.SetHDC(nullptr), Error);
    }

    QImage indexed(4, 4, QImage::Format_Indexed8);
    QPaintDevice* mine = &indexed;
    {
        CSysPalette palette;
        palette.Init(mine);
        EXPECT_EQ(mine, &indexed);
        EXPECT_EQ(palette.ColorDepth(), 8);
        EXPECT_EQ(palette.Colors(), 256);
    }
    // Read after the palette's scope has ended: the palette must not release a device it was
    // given.
    EXPECT_EQ(indexed.depth(), 8) << "the caller's context outlives the object";
}

} // namespace
} // namespace vx::test
