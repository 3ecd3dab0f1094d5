/*
 * Checks how window positions are saved to the settings and applied again, with real windows on
 * the screen. SavePosition writes a state and a rectangle under the window's object name, and
 * GetPosition reads them, fits the rectangle to the screen and sets the geometry without showing
 * the window. Many tests skip saving and put values in place through Store. The window system
 * moves windows in its own time, so positions of shown windows are waited for, not read at once.
 */
#include "PlacementFixture.h"
#include "services/ui/WindowPlacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace vx::test {
namespace {

using services::ui::CFormRestore;
using services::ui::Placement;
namespace ShowCommands = services::ui::ShowCommands;

// A QPoint cannot be written to a test message directly, so failures print it as text.
std::string Describe(const QPoint& p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()).toStdString();
}
std::string Describe(int value)
{
    return std::to_string(value);
}

class PlacementTest : public PlacementFixture {
protected:
    std::unique_ptr<QWidget> NewWindow(const QString& name = QStringLiteral("FSample"))
    {
        auto window = std::make_unique<QWidget>();
        // The object name is part of the settings key, so it has to be FSample for Stored and
        // Store to meet the same values.
        window->setObjectName(name);
        window->resize(300, 200);
        return window;
    }

    // Returns void because ASSERT_TRUE leaves a function with a plain return.
    void ShowAndWait(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString Stored(const char* name)
    {
        return context->AppSettings
            .GetSetting(QStringLiteral("Windows settings\\FSample"), QString::fromLatin1(name))
            .SafeString();
    }

    void Store(std::initializer_list<std::pair<const char*, int>> values)
    {
        // Writes just the values given; others stored earlier in the test stay in force, as
        // WindowState does in the later steps of the off-screen test.
        for (const auto& [name, value] : values)
            context->AppSettings.SaveSetting(QStringLiteral("Windows settings\\FSample"),
                QString::fromLatin1(name), QString::number(value));
    }
};

TEST_F(PlacementTest, AMovedWindowReopensWhereItWasLeft)
{
    auto window = NewWindow();
    ShowAndWait(*window);
    window->move(100, 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().topLeft() == QPoint(100, 120); }))
        << Describe(window->frameGeometry().topLeft());
    restore.SavePosition(*window);

    // The stored rectangle is the client one: the frame is the window
    // manager's, put around it again wherever the window reopens.
    const QSize outer = window->frameGeometry().size();
    const QRect client = window->geometry();
    // State 1 is a normal window, and the unused minimised and maximised corners are stored as -1.
    // Right and bottom are left plus width and top plus height: with left 100 and width 300 that
    // is 400, while QRect::right() would give 399.
    const QStringList expected { "1", "-1", "-1", "-1", "-1", QString::number(client.left()),
        QString::number(client.top()), QString::number(client.left() + client.width()),
        QString::number(client.top() + client.height()) };
    QStringList stored;
    for (const char* name : { "WindowState", "MinPosX", "MinPosY", "MaxPosX", "MaxPosY", "NormalPosLeft",
             "NormalPosTop", "NormalPosRight", "NormalPosBottom" })
        stored << Stored(name);
    EXPECT_EQ(stored, expected);
    window.reset();

    auto again = NewWindow();
    // A size unlike the stored one, so that the final check can pass only if GetPosition restores
    // the size too.
    again->resize(50, 50);
    restore.GetPosition(*again);
    // GetPosition places the window but must not show it.
    EXPECT_FALSE(again->isVisible());
    ShowAndWait(*again);
    EXPECT_EQ(again->frameGeometry(), QRect(QPoint(100, 120), outer));
}

TEST_F(PlacementTest, AWindowLeftOffTheScreenComesBackWhollyOntoIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A rectangle of 300 by 200, far to the right of the screen and above it. The nearest place
    // wholly inside is the top right corner, which is checked below.
    Store({ { "WindowState", 1 }, { "NormalPosLeft", screen.right() + 5000 }, { "NormalPosTop", -4000 },
        { "NormalPosRight", screen.right() + 5300 }, { "NormalPosBottom", -3800 } });
    auto window = NewWindow();
    restore.GetPosition(*window);
    ShowAndWait(*window);
    // Placed before its frame was known, it is pulled in once it has one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contains(window->frameGeometry()); }))
        << window->frameGeometry().x();
    EXPECT_EQ(window->frameGeometry().topRight(), QPoint(screen.right(), screen.top()));
    // What the frame adds to the client size. The stored rectangle is without it, but the window
    // has to fit with it.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();

    // Saved on a larger screen, partly beyond this one's corner: moved in
    // as little as it takes.
    Store({ { "NormalPosLeft", screen.right() - 10 }, { "NormalPosTop", screen.bottom() - 50 },
        { "NormalPosRight", screen.right() + 290 }, { "NormalPosBottom", screen.bottom() + 150 } });
    restore.GetPosition(*window);
    // QRect's right() and bottom() are the last pixels inside, hence the + 1. On a screen 1024
    // wide with 2 pixels of frame, the left edge is 1023 + 1 - 300 - 2 = 722.
    const QPoint inside(screen.right() + 1 - 300 - frame.width(), screen.bottom() + 1 - 200 - frame.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().topLeft() == inside; }))
        << Describe(window->frameGeometry().topLeft());

    // Larger than the whole screen: it takes the screen's size.
    Store({ { "NormalPosLeft", screen.left() - 100 }, { "NormalPosTop", screen.top() + 40 },
        { "NormalPosRight", screen.right() + 400 }, { "NormalPosBottom", screen.bottom() + 900 } });
    restore.GetPosition(*window);
    // The outer size must equal the screen, so the client area is smaller by the frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == screen; }))
        << Describe(window->frameGeometry().topLeft()) << " " << Describe(window->frameGeometry().width());

    // Wholly on the screen is left alone.
    Store({ { "NormalPosLeft", screen.left() + 7 }, { "NormalPosTop", screen.top() + 9 },
        { "NormalPosRight", screen.left() + 307 }, { "NormalPosBottom", screen.top() + 209 } });
    restore.GetPosition(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window->geometry() == QRect(screen.topLeft() + QPoint(7, 9), QSize(300, 200));
    })) << Describe(window->geometry().topLeft());
}

TEST_F(PlacementTest, AMaximisedWindowReopensMaximisedOverItsStoredRectangle)
{
    auto window = NewWindow();
    ShowAndWait(*window);
    window->move(40, 30);
    // The move must have arrived before the window is maximised, as the position it had then is
    // the normal rectangle saved below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().topLeft() == QPoint(40, 30); }))
        << Describe(window->frameGeometry().topLeft());
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
    restore.SavePosition(*window);
    EXPECT_EQ(Stored("WindowState"), QStringLiteral("3"));
    const QRect normal = window->normalGeometry();
    // The saved rectangle is the one the window returns to from maximised, not the area it covers
    // now.
    EXPECT_EQ(Stored("NormalPosLeft"), QString::number(normal.left()));
    EXPECT_EQ(Stored("NormalPosRight"), QString::number(normal.left() + normal.width()));
    const QSize normalSize = normal.size();
    window.reset();

    auto again = NewWindow();
    restore.GetPosition(*again);
    EXPECT_FALSE(again->isVisible());
    // The rectangle it restores to is set before the state: bringing the
    // window back from maximised is the window system's part.
    EXPECT_EQ(again->geometry(), normal);
    EXPECT_EQ(again->size(), normalSize);
    // The state is already set on the hidden window, so it opens maximised straight away.
    EXPECT_TRUE(again->windowState() & Qt::WindowMaximized);
    ShowAndWait(*again);
    ASSERT_TRUE(QTest::qWaitFor([&] { return again->isMaximized(); }));
}

TEST_F(PlacementTest, AWindowStoredMinimisedComesBackNormalUnlessAllowed)
{
    Store({ { "WindowState", ShowCommands::ShowMinimized }, { "NormalPosLeft", 10 }, { "NormalPosTop", 10 },
        { "NormalPosRight", 310 }, { "NormalPosBottom", 210 } });
    auto window = NewWindow();
    restore.GetPosition(*window);
    // The fixture rules out starting minimised, so the stored state is replaced by normal. With
    // that rule lifted below, the same values give a minimised window.
    EXPECT_EQ(window->windowState() & Qt::WindowMinimized, Qt::WindowNoState);

    restore.SetNeverStartMinimized(false);
    auto other = NewWindow();
    restore.GetPosition(*other);
    EXPECT_TRUE(other->windowState() & Qt::WindowMinimized);
}

TEST_F(PlacementTest, AFixedSizeDialogKeepsItsDesignSizeAtTheStoredCorner)
{
    // The stored rectangle is 840 by 630, but the size of a fixed dialog is its own: only the
    // corner 60,70 is used.
    Store({ { "WindowState", 1 }, { "NormalPosLeft", 60 }, { "NormalPosTop", 70 }, { "NormalPosRight", 900 },
        { "NormalPosBottom", 700 } });
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FSample"));
    dialog.setFixedSize(240, 120);
    restore.GetPosition(dialog);
    ShowAndWait(dialog);
    EXPECT_EQ(dialog.geometry().topLeft(), QPoint(60, 70));
    EXPECT_EQ(dialog.size(), QSize(240, 120));
}

TEST_F(PlacementTest, AWindowWithoutAPlacementIsCentredOrLeftWhereItIs)
{
    auto window = NewWindow();
    window->move(3, 4);
    // Nothing is stored for this window, so this setting decides: off, the window stays at 3,4;
    // on, it is centred on the screen.
    restore.SetCenteredByDefault(false);
    restore.GetPosition(*window);
    EXPECT_EQ(window->pos(), QPoint(3, 4));

    restore.SetCenteredByDefault(true);
    restore.GetPosition(*window);
    // Centring uses the whole screen, not availableGeometry() as the off-screen test does.
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->frameGeometry().center(), QRect(desktop.topLeft(), desktop.size()).center())
        << desktop.width();
    EXPECT_FALSE(window->isVisible());

    // A width of 301 on 1024 leaves 723, half of which is 361.5 and becomes 362; the right edge
    // follows at 362 + 301 = 663. The height of 100 on 768 gives a top of 334.
    Placement placement;
    placement.left = 0;
    placement.right = 301;
    placement.bottom = 100;
    services::ui::CenterPlacement(placement, QRect(0, 0, 1024, 768));
    EXPECT_EQ(placement.left, 362);
    EXPECT_EQ(placement.right, 663);
    EXPECT_EQ(placement.top, 334);
    // A maximised placement is left alone: left stays 362 although the area is now 200 wide.
    placement.showCommand = ShowCommands::Maximize;
    services::ui::CenterPlacement(placement, QRect(0, 0, 200, 200));
    EXPECT_EQ(placement.left, 362);
}

TEST_F(PlacementTest, ADialogNeverShownIsCentredByTheSizeOfItsLayout)
{
    // A dialog with an owner has a child widget's default size, 100 by 30,
    // until it shows; centred by that size, its corner sat at the centre.
    QWidget owner;
    QDialog dialog(&owner);
    dialog.setObjectName(QStringLiteral("FSample"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* filler = new QWidget;
    filler->setFixedSize(420, 260);
    layout->addWidget(filler);
    // Called before the dialog is shown, when its layout has not yet set a size; the size must
    // come from the layout, at least 420 wide here.
    restore.GetPosition(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    EXPECT_GE(dialog.width(), 420);
    // The horizontal and vertical distances from the centre are added together and may come to 6
    // pixels.
    EXPECT_LE((dialog.frameGeometry().center() - desktop.center()).manhattanLength(), 6)
        << Describe(dialog.frameGeometry().topLeft());
}

TEST_F(PlacementTest, BadArgumentsRaiseTheClassErrors)
{
    // Runs a call that has to raise, and compares the full number, the text and the class name
    // that ends the source. A call that returns normally is a failure.
    auto expectError = [](long offset, const QString& message, auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error for " << message.toStdString();
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), services::ObjectError(offset));
            EXPECT_EQ(error.Description(), message);
            EXPECT_TRUE(error.Source().endsWith(QStringLiteral(".CFormRestore")));
        }
    };
    auto window = NewWindow();
    // Never initialised, so it has no settings to read or write and both calls must raise.
    CFormRestore fresh;
    expectError(
        17561, QStringLiteral("Object not properly initialized"), [&] { fresh.GetPosition(*window); });
    expectError(
        17561, QStringLiteral("Object not properly initialized"), [&] { fresh.SavePosition(*window); });
    expectError(17562, QStringLiteral("Invalid AppSettings object"), [&] { fresh.Init(nullptr, true); });
    expectError(17563, QStringLiteral("Invalid KeyName value"), [&] { restore.SetKeyName(QString()); });
    // The refused empty name leaves the earlier one in use.
    EXPECT_EQ(restore.KeyName(), QStringLiteral("Windows settings"));

    // A stored value that is no number counts as 0.
    Store({ { "WindowState", 1 } });
    // The text replaces a number, and the window ends up at x 0 without an error.
    context->AppSettings.SaveSetting(
        QStringLiteral("Windows settings\\FSample"), QStringLiteral("NormalPosLeft"), QStringLiteral("wide"));
    restore.GetPosition(*window);
    EXPECT_EQ(window->pos().x(), 0);
}

} // namespace
} // namespace vx::test
