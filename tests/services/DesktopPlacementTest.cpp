// The message box and the save prompt on a desktop with a window manager,
// which frames, places and activates them: each reopens exactly where it was
// left, at its size, however often it opens; a stored place off the screens
// comes back wholly inside one; a long message shows its whole text.
#include "DesktopWindows.h"
#include "PlacementFixture.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FSaveAsk.h"

#include <QPlainTextEdit>
#include <QScrollBar>

namespace vx::test {
namespace {

class DesktopPlacementTest : public PlacementFixture {
protected:
    void SetUp() override
    {
        PlacementFixture::SetUp();
        context->FormRestore = &restore;
    }

    WindowRoad MessageBox(const QString& text = QStringLiteral("The record is locked."))
    {
        return { [this, text] {
            auto box = std::make_unique<services::ui::FMsgBox>(*context);
            box->Init(QStringLiteral("Vorlex"), QStringLiteral("Could not save the record"), text, 1,
                QString(), QStringLiteral("&OK"), false);
            return std::unique_ptr<QWidget>(std::move(box));
        } };
    }

    // The message text as the box shows it.
    static const QPlainTextEdit& Message(const QWidget& box)
    {
        const auto* message = box.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        EXPECT_NE(message, nullptr);
        return *message;
    }
};

TEST_F(DesktopPlacementTest, TheMessageBoxAndTheSavePromptReopenWhereTheyWereLeft)
{
    ExpectSamePlaceEachTime(MessageBox());
    ExpectSamePlaceEachTime({ [this] { return std::make_unique<services::ui::FSaveAsk>(*context); } });
}

TEST_F(DesktopPlacementTest, APlaceStoredOffTheScreensComesBackWhollyInsideOne)
{
    const QRect available = AvailableArea();
    const struct {
        const char* what;
        QPoint corner;
    } cases[] = {
        { "right of every screen", QPoint(available.right() + 500, 100) },
        { "at the top, its title bar above the screen", QPoint(100, available.top() - 5) },
        { "at the bottom, its buttons below the screen", QPoint(100, available.bottom() - 10) },
    };
    for (const auto& c : cases) {
        const std::pair<const char*, int> values[]
            = { { "WindowState", 1 }, { "NormalPosLeft", c.corner.x() }, { "NormalPosTop", c.corner.y() },
                  { "NormalPosRight", c.corner.x() + 300 }, { "NormalPosBottom", c.corner.y() + 150 } };
        for (const auto& [name, value] : values)
            context->AppSettings.SaveSetting(QStringLiteral("Windows settings\\FMsgBox"),
                QString::fromLatin1(name), QString::number(value));
        const QRect outer = OpenAndClose(MessageBox());
        EXPECT_TRUE(available.contains(outer)) << c.what << ": " << Describe(outer);
    }
}

TEST_F(DesktopPlacementTest, ATallBoxPulledUpToFitLeavesTheShortBoxesWhereTheUserPutThem)
{
    // The user leaves a short box low on the screen.
    const QRect available = AvailableArea();
    const QRect left = OpenAndClose(MessageBox(), [&](QWidget& box) {
        EXPECT_TRUE(MoveBy(box, QPoint(0, available.bottom() - 40 - Outer(box).bottom())));
    });
    ASSERT_TRUE(available.contains(left)) << Describe(left);

    // A tall box opens at that place and must move up to fit.
    QString tall;
    for (int line = 1; line <= 18; ++line)
        tall += QStringLiteral("Line %1 of what went wrong\n").arg(line);
    const QRect pulled = OpenAndClose(MessageBox(tall));
    ASSERT_LT(pulled.top(), left.top()) << "the tall box was not moved to fit: " << Describe(pulled);
    EXPECT_TRUE(available.contains(pulled)) << Describe(pulled);
    EXPECT_GT(pulled.height(), left.height());

    // The short box comes back where the user left it, at its own size, and
    // the tall one again where it fitted the first time.
    EXPECT_EQ(Describe(OpenAndClose(MessageBox())), Describe(left));
    EXPECT_EQ(Describe(OpenAndClose(MessageBox(tall))), Describe(pulled));

    // Moved by the user, the tall box's place is kept as any box's is.
    const QRect moved
        = OpenAndClose(MessageBox(tall), [](QWidget& box) { EXPECT_TRUE(MoveBy(box, QPoint(0, -7))); });
    const QRect after = OpenAndClose(MessageBox());
    EXPECT_EQ(after.topLeft(), moved.topLeft());
    EXPECT_EQ(after.size(), left.size());
}

TEST_F(DesktopPlacementTest, AMessageBoxGrowsToShowItsWholeTextUpToTheScreensHeight)
{
    QString advice;
    for (int i = 0; i < 6; ++i)
        advice += QStringLiteral("Another user has locked the record, or the file is read-only. ");
    OpenAndClose(
        MessageBox(advice + QStringLiteral("\n\nClose the other program and try again.")), [](QWidget& box) {
            EXPECT_EQ(Message(box).verticalScrollBar()->maximum(), 0)
                << "the last sentence is below a scroll bar";
            EXPECT_TRUE(AvailableArea().contains(Outer(box))) << Describe(Outer(box));
        });

    // A text taller than any screen scrolls, in a box that still fits.
    QString endless;
    for (int line = 1; line <= 400; ++line)
        endless += QStringLiteral("Line %1 of the report\n").arg(line);
    OpenAndClose(MessageBox(endless), [](QWidget& box) {
        EXPECT_GT(Message(box).verticalScrollBar()->maximum(), 0);
        EXPECT_TRUE(AvailableArea().contains(Outer(box))) << Describe(Outer(box));
    });
}

} // namespace
} // namespace vx::test
