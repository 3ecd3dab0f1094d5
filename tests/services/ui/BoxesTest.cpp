/*
 * Drives the message box, the save prompt, the About window and the title banner as real Qt
 * windows and checks what they answer, store and show. GetChoice and ShowModal block until the
 * window closes, so a test first queues the user's part with WhenModal and only then makes the
 * blocking call. The fixture takes the script off the context's boxes, so windows do come up,
 * while error reports still go to the script in boxes. Probes stand in for window placement and
 * help and record the calls they get. The last test hands the boxes back to a script and gets its
 * answers without a window.
 */
#include "../ServicesFixture.h"
#include "platform/basic/Twips.h"
#include "platform/shell/ShellRequest.h"
#include "services/CShell.h"
#include "services/ui/CFormRestore.h"
#include "services/ui/FAbout.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FSaveAsk.h"
#include "services/ui/FormPlacement.h"
#include "services/ui/Looks.h"
#include "services/ui/MainForm.h"
#include "services/ui/ctlTitle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest-spi.h>

namespace vx::test {
namespace {

using namespace services;
using namespace services::ui;

// Runs action on the modal window once it is up, as a user would act on it.
void WhenModal(std::function<void(QWidget*)> action)
{
    // Lives on the heap because this function returns before any window is up. Call it ahead of
    // the blocking call that opens the window: once that call runs, only its event loop can still
    // fire the timer.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs, since an action that spins the event loop while the
            // window is still up would otherwise be started again 5 ms later. The timer is inside
            // its own signal here, so it is deleted later and not at once.
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

// Sends only the key press, straight to the widget with the focus, so the window system's own
// keyboard focus does not matter. A key that widget ignores travels up to its parents, which is
// how Esc on a button reaches the dialog. The event has been handled when this returns.
void Press(QWidget* window, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &press);
}

// A close that comes from the title bar or Alt+F4, not from the program.
void CloseFromTitleBar(QWidget* window)
{
    // Queued, so the close runs from the event loop after the caller's action has returned, as a
    // close from the desktop would. With the window as context object the call is dropped if the
    // window is destroyed first.
    QMetaObject::invokeMethod(
        window, [window] { window->close(); }, Qt::QueuedConnection);
}

// Records each placement call with the form's object name, as in "Get FMsgBox", and moves nothing,
// so a test can compare both the calls and their order.
class PlacementProbe : public FormPlacement {
public:
    void GetPosition(QWidget& form) override { calls << QStringLiteral("Get ") + form.objectName(); }
    void MakeCentered(QWidget& form) override { calls << QStringLiteral("Center ") + form.objectName(); }
    void SavePosition(QWidget& form) override { calls << QStringLiteral("Save ") + form.objectName(); }
    QStringList calls;
};

class BoxesTest : public ServicesTest {
protected:
    void SetUp() override
    {
        // Comes first because the lines below already use the context.
        ServicesTest::SetUp();
        context->UseVorlexBranch();
        // These tests drive the real windows; the script stays for the error report.
        context->Boxes = nullptr;
        // The context keeps a plain pointer. A test that points it at an object of its own must
        // put this one back before that object goes.
        context->FormRestore = &placement;
    }
    PlacementProbe placement;
};

// An empty first caption hides cmdOne and leaves the second button as the only one. The answer is
// the button's index from 0, so the lone Close button gives 1 and not 0.
TEST_F(BoxesTest, AnErrorBoxShowsOnlyCloseAndEscAnswersIt)
{
    FMsgBox box(*context);
    box.Init(QStringLiteral("Application error"), QStringLiteral("An error has occurred in Vorlex 2000"),
        QStringLiteral("Error (number: 9): Subscript out of range"), ImageTypes::Critical, QString(),
        QStringLiteral("&Close"), false);
    bool firstHidden = false;
    WhenModal([&](QWidget* window) {
        // isHidden tells that the button itself was hidden; isVisible would also be false just
        // because a parent is not shown. It is read while the box is up and checked after the
        // answer.
        firstHidden = window->findChild<QPushButton*>(QStringLiteral("cmdOne"))->isHidden();
        EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("cmdTwo"))->isVisible());
        Press(window, Qt::Key_Escape);
    });
    EXPECT_EQ(box.GetChoice(), 1);
    EXPECT_TRUE(firstHidden);
    EXPECT_FALSE(box.ShowDontAskAgain());
}

// The answer that changes nothing must win whenever the user does not choose: the title bar and
// Esc both give 1, the Keep button. Enter gives 0, because the first button is the default even in
// a question about deleting.
TEST_F(BoxesTest, ClosingADeleteQuestionFromTheTitleBarKeeps)
{
    struct Case {
        const char* how;
        std::function<void(QWidget*)> act;
        int choice;
    } cases[] = {
        { "title bar", CloseFromTitleBar, 1 },
        { "Esc", [](QWidget* w) { Press(w, Qt::Key_Escape); }, 1 },
        { "Enter", [](QWidget* w) { Press(w, Qt::Key_Return); }, 0 },
        { "second button", [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdTwo"))->click(); },
            1 },
    };
    for (const Case& c : cases) {
        // Each case gets a box of its own, so no answer or focus carries over from the case
        // before.
        FMsgBox box(*context);
        box.Init(QStringLiteral("Delete folder"), QStringLiteral("Delete the folder Tools?"),
            QStringLiteral("All items go."), ImageTypes::Question, QStringLiteral("&Delete"),
            QStringLiteral("&Keep"), false);
        WhenModal(c.act);
        EXPECT_EQ(box.GetChoice(), c.choice) << c.how;
    }
}

TEST_F(BoxesTest, TheBoxClosesTheSplashForcesTheNormalPointerAndSetsModalActive)
{
    bool splashUnloaded = false;
    // SplashForm is the call that unloads the splash. The box makes it before it is up and then
    // clears it, so a later box has nothing left to unload.
    context->SplashForm = [&] { splashUnloaded = true; };
    QList<int> pointers;
    context->MousePointer.SetApplyHook([&](int pointer) { pointers << pointer; });
    // Two calls nest the busy pointer to a depth of 2, but the hook hears 11 only once. The box
    // must drop both levels in one go, which gives the hook 11, then 0, and a depth of 0.
    context->MousePointer.SetMousePointer(mGlobals::MousePointers::Hourglass);
    context->MousePointer.SetMousePointer(mGlobals::MousePointers::Hourglass);

    FMsgBox box(*context);
    box.Init(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("x"), ImageTypes::Information,
        QStringLiteral("&OK"), QString(), false);
    bool modalWhileShown = false;
    bool splashGoneFirst = false;
    // ModalActive is true only while the box is up, so it has to be read from inside; after
    // GetChoice it is false again.
    WhenModal([&](QWidget* window) {
        modalWhileShown = context->ModalActive;
        splashGoneFirst = splashUnloaded;
        Press(window, Qt::Key_Return);
    });
    EXPECT_EQ(box.GetChoice(), 0);
    EXPECT_TRUE(splashGoneFirst);
    EXPECT_FALSE(context->SplashForm);
    EXPECT_TRUE(modalWhileShown);
    EXPECT_FALSE(context->ModalActive);
    EXPECT_EQ(context->MousePointer.BusyDepth(), 0);
    EXPECT_EQ(pointers, (QList<int> { 11, 0 }));
}

// At start-up the splash is the active window: a box for a database that
// did not open would be its child, and go with it when the box closes it.
TEST_F(BoxesTest, ABoxShownOverTheSplashOutlivesIt)
{
    // The QPointer turns null when the widget is deleted, by whomever, which is how the end of the
    // test can tell that the splash is gone.
    QPointer<QWidget> splash = new QWidget;
    splash->show();
    splash->activateWindow();
    // Without this wait the splash might not be the active window yet, the box would not be
    // tempted to take it as parent, and the test would pass without testing anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == splash; }, 5000));
    // Deletes the splash outright while the box is being shown. A box that was its child would be
    // destroyed in the middle of its own call.
    context->SplashForm = [&] { delete splash; };
    MessageBoxes boxes(*context);
    WhenModal([](QWidget* window) { Press(window, Qt::Key_Return); });
    const MessageAnswer answer = boxes.ShowMessage({ QStringLiteral("C"), QStringLiteral("T"),
        QStringLiteral("x"), ImageTypes::Critical, QString(), QStringLiteral("&Close") });
    // The first caption is empty, so Enter presses the second button and the answer is 1.
    EXPECT_EQ(answer.choice, 1);
    EXPECT_TRUE(splash.isNull());
}

TEST_F(BoxesTest, BusyPointerNestsOnTheMainWindowAndTheTree)
{
    QWidget mainForm;
    QWidget codeTree(&mainForm);
    // Ties the context's pointer object to these two widgets, so the cursor shapes below are
    // results of SetMousePointer and BusyScope.
    AttachMainForm(*context, &mainForm, &codeTree);
    auto& busy = context->MousePointer;
    // A window's own pointer; the tree's only when it has one of its own.
    const auto shapes = [&] {
        // A widget without a cursor of its own reports its parent's, so the shape alone cannot
        // tell an unset cursor from an arrow. The attribute can, and -1 stands for unset.
        return QList<int> { mainForm.cursor().shape(),
            codeTree.testAttribute(Qt::WA_SetCursor) ? codeTree.cursor().shape() : -1 };
    };
    // Back to normal means that the tree's own cursor is taken away, not that it is set to an
    // arrow.
    const QList<int> normal { Qt::ArrowCursor, -1 };
    const QList<int> hourglass { Qt::WaitCursor, Qt::WaitCursor };
    {
        mGlobals::BusyScope outer(busy);
        {
            mGlobals::BusyScope inner(busy);
            EXPECT_EQ(busy.BusyDepth(), 2);
        }
        // The inner scope has ended but the outer one still holds the depth at 1, so the hourglass
        // must stay. It goes only when the last scope ends.
        EXPECT_EQ(busy.Pointer(), 11);
        EXPECT_EQ(shapes(), hourglass);
    }
    EXPECT_EQ(busy.Pointer(), 0);
    EXPECT_EQ(shapes(), normal);
    // A release without a matching busy call must not push the depth below 0, or the next busy
    // call would only bring it back to 0.
    busy.SetMousePointer(0);
    EXPECT_EQ(busy.BusyDepth(), 0);
    for (int i = 0; i < 3; ++i)
        busy.SetMousePointer(11);
    // The depth is 3 here. The second argument drops all levels at once, where three separate
    // releases would be needed otherwise.
    busy.SetMousePointer(0, true);
    EXPECT_EQ(shapes(), normal);
    busy.SetMousePointer(0, true); // already normal: only the depth, never below 0
    EXPECT_EQ(busy.BusyDepth(), 0);
    busy.SetMousePointer(3); // any other pointer at once, the depth untouched
    EXPECT_EQ(shapes(), (QList<int> { Qt::IBeamCursor, Qt::IBeamCursor }));
    EXPECT_EQ(busy.BusyDepth(), 0);

    // A window that refuses the pointer is reported; the other still gets it.
    busy.SetWindows([](int) { throw Error(ErrorNumber::ObjectVariableNotSet, QStringLiteral("Gone")); },
        [&](int pointer) { codeTree.setCursor(pointer == 11 ? Qt::WaitCursor : Qt::ArrowCursor); });
    // Although SetUp took the script off the context's boxes, it is still the presenter of the
    // error report, so the failure of the first window's call arrives here as a scripted box. The
    // text is matched by the part that names the component.
    boxes->Expect({ QStringLiteral("component 'mGlobals.SetMousePointer'"), QStringLiteral("&Close") });
    busy.SetMousePointer(11);
    // The call for the main window threw before this one was made, so the wait cursor on the tree
    // shows that the failure was caught for each window on its own.
    EXPECT_EQ(codeTree.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(boxes->Pending(), 0);
}

TEST_F(BoxesTest, AnAnswerRepaintsTheMainWindowAtOnce)
{
    QWidget mainForm;
    AttachMainForm(*context, &mainForm);
    int repaints = 0;
    // Wraps the hook that AttachMainForm set. inner holds a copy of the old function; calling
    // context->MainFormRefresh from here instead would call this lambda again without end.
    context->MainFormRefresh = [&, inner = context->MainFormRefresh] {
        ++repaints;
        inner();
    };
    FMsgBox box(*context);
    box.Init(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("x"), ImageTypes::Question,
        QStringLiteral("&Yes"), QStringLiteral("&No"), false);
    WhenModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdTwo"))->click(); });
    EXPECT_EQ(box.GetChoice(), 1);
    // Exactly one repaint for an answer. The save prompt below adds one more, which makes 2.
    EXPECT_EQ(repaints, 1);
    FSaveAsk ask(*context);
    WhenModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click(); });
    EXPECT_EQ(ask.GetChoice(), 0);
    EXPECT_EQ(repaints, 2);
}

TEST_F(BoxesTest, PropertiesKeepThePictureForUnknownTypesAndReportVisibility)
{
    FMsgBox box(*context);
    box.SetImageType(ImageTypes::Question);
    // 5 is no known picture type, so the Question picture set just before has to survive Init.
    box.Init(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("x"), 5, QStringLiteral("&Yes"),
        QStringLiteral("&No"), true);
    EXPECT_EQ(box.ImageType(), ImageTypes::Question);
    EXPECT_TRUE(box.ShowDontAskAgain());
    // The box offers the check box but was never shown, so nothing can have ticked it.
    EXPECT_FALSE(box.DontAskAgainTicked());
    box.SetButton2(QString());
    // An emptied caption must reach the request as well, since that is what a script or presenter
    // gets to see in place of the window.
    EXPECT_FALSE(box.Request().button2.size());
    EXPECT_EQ(box.Title(), QStringLiteral("T"));
}

// With EachWindow on, the box asks for its saved position; with it off, it is centred. The
// position is saved in both cases, so switching the setting on later finds a recent one.
TEST_F(BoxesTest, PlacementIsRestoredOrCentredAndAlwaysSaved)
{
    for (const bool eachWindow : { true, false }) {
        placement.calls.clear();
        context->AppSettings.SaveSetting(
            QStringLiteral("Settings\\Persistence"), QStringLiteral("EachWindow"), eachWindow);
        {
            // The box lives in a block of its own, so even a save made as late as its destructor
            // is counted before the calls are compared.
            FMsgBox box(*context);
            box.Init(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("x"), 0, QStringLiteral("&OK"),
                {}, false);
            WhenModal([](QWidget* window) { Press(window, Qt::Key_Return); });
            box.GetChoice();
        }
        EXPECT_EQ(placement.calls,
            (QStringList { (eachWindow ? QStringLiteral("Get FMsgBox") : QStringLiteral("Center FMsgBox")),
                QStringLiteral("Save FMsgBox") }));
    }
}

TEST_F(BoxesTest, ABoxOpensCentredWhenItsPlacementCannotBeRead)
{
    // At start a damaged registry is reported before the placement store is
    // set up: reading the box's placement fails, and the box comes up all the same.
    CFormRestore unready;
    // This store was never set up, so reading from it fails. No box is expected from the script:
    // if that failure were reported to the user, the surprise would fail the test.
    context->FormRestore = &unready;
    bool shown = false;
    {
        // The block ends the box before the placement pointer is changed back, so everything the
        // box does with its placement goes to the store that is not ready.
        FMsgBox box(*context);
        box.Init(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("x"), 0, QStringLiteral("&OK"), {},
            false);
        WhenModal([&](QWidget* window) {
            shown = window->isVisible();
            Press(window, Qt::Key_Return);
        });
        EXPECT_EQ(box.GetChoice(), 0);
    }
    EXPECT_TRUE(shown);
    // Must happen before unready goes out of scope, as the context would otherwise keep a pointer
    // to a dead object.
    context->FormRestore = &placement;
}

// Only a pressed button with the tick is remembered. Esc counts as pressing the second button and
// stores 1, while the title bar gives the same answer 1 but stores nothing. An empty Variant means
// that AutoSave is not in the settings.
TEST_F(BoxesTest, SaveAskStoresATickedAnswerButNotAClose)
{
    struct Case {
        const char* how;
        bool tick;
        std::function<void(QWidget*)> act;
        int choice;
        Variant stored;
    } cases[] = {
        { "Save ticked", true,
            [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click(); }, 0,
            Variant(0) },
        { "Save", false, [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click(); },
            0, Variant() },
        { "Alt+F4 ticked", true, CloseFromTitleBar, 1, Variant() },
        { "Esc ticked", true, [](QWidget* w) { Press(w, Qt::Key_Escape); }, 1, Variant(1) },
    };
    for (const Case& c : cases) {
        // Clears the answer of the case before; the 0 stored by the first case would otherwise
        // still be found in the second, which expects nothing.
        context->AppSettings.DeleteSetting(QStringLiteral("Settings"));
        FSaveAsk prompt(*context);
        WhenModal([&](QWidget* window) {
            // The tick has to be set before the act, because the act ends the prompt.
            window->findChild<QCheckBox*>(QStringLiteral("WLCheck1"))->setChecked(c.tick);
            c.act(window);
        });
        EXPECT_EQ(prompt.GetChoice(), c.choice) << c.how;
        EXPECT_EQ(
            context->AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("AutoSave")), c.stored)
            << c.how;
    }
}

// Sizes are given in twips, 1440 to the inch. At 96 dpi 15 twips make a pixel, so the text's 1305
// twips are 87 pixels and the 300 twips allowed on top of the box's height are 20.
TEST_F(BoxesTest, TheMessageKeepsTheDesignsHeightAndScrollsOnlyWhenLong)
{
    FMsgBox box(*context);
    box.Init(QStringLiteral("Confirmation request"), QStringLiteral("Delete this code item?"),
        QStringLiteral("You can select to delete the code item or to cancel this operation.\r\n\r\n"
                       "Please note that deleting an item is an irreversible operation."),
        3, QStringLiteral("&Delete"), QStringLiteral("&Cancel"), false);
    box.show();
    // The layout and the scroll bar settle only once the events posted by show have been handled,
    // so nothing is measured before this.
    QApplication::processEvents();
    auto* text = box.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->height(), TwipsToPixels(1305));
    EXPECT_FALSE(text->verticalScrollBar()->isVisible());
    // The box is about the design's 2820 twips high, not an empty area more.
    EXPECT_LE(box.height(), TwipsToPixels(2820 + 300));
    box.hide();

    // Thirty lines cannot fit the same height. The text box must neither grow nor cut them off but
    // start to scroll.
    QStringList lines;
    for (int line = 1; line <= 30; ++line)
        lines << QStringLiteral("Line %1 of a long report").arg(line);
    box.SetText(lines.join(QStringLiteral("\r\n")));
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(text->height(), TwipsToPixels(1305));
    EXPECT_TRUE(text->verticalScrollBar()->isVisible());
}

TEST_F(BoxesTest, TheSavePromptShowsItsWholeTextWithoutAnEmptyAreaOrAScrollBar)
{
    FSaveAsk prompt(*context);
    prompt.show();
    QApplication::processEvents();
    auto* text = prompt.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->verticalScrollBar()->isVisible());
    // A scroll bar can also be out of sight because it is switched off. A maximum of 0 proves that
    // no part of the text lies outside the view.
    EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
    // About the design's 2835 twips high: the edit box's own wish was far more.
    EXPECT_LE(prompt.height(), TwipsToPixels(2835 + 600));
}

TEST_F(BoxesTest, TextsFitTheirControls)
{
    FMsgBox box(*context);
    box.Init(QStringLiteral("Application error"), QStringLiteral("An error has occurred in Vorlex 2000"),
        QStringLiteral("text"), 2, QStringLiteral("&Delete"), QStringLiteral("&Keep"), true);
    FSaveAsk prompt(*context);
    FAbout about(*context);
    // The windows are shown without blocking, one after the other, because sizes and line breaks
    // are final only in a window that has been laid out.
    for (QWidget* window : std::initializer_list<QWidget*> { &box, &prompt, &about }) {
        window->show();
        QApplication::processEvents();
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // A label that wraps may be narrower than its text on one line, so the width check
            // would fail it for no reason.
            if (label->text().isEmpty() || label->wordWrap())
                continue;
            // contentsRect leaves out the frame and margins, so it is the room the text really
            // has.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << window->objectName().toStdString() << " " << label->objectName().toStdString();
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->objectName().toStdString();
            EXPECT_LE(button->sizeHint().height(), button->height()) << button->objectName().toStdString();
        }
        EXPECT_GE(window->width(), TwipsToPixels(5700)) << window->objectName().toStdString();
        // The save prompt's text breaks its own lines: none may wrap again.
        if (auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
            text && window == &prompt) {
            // A text block is one line of the source text up to its own line break. More than one
            // layout line in a block means that the prompt is too narrow and broke the line again.
            for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
                EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
        }
        window->hide();
    }
    // family gives the name that was asked for, also where the font is not installed. QFontInfo
    // gives the font really used, which may be a substitute, so it is only checked for having a
    // name.
    EXPECT_EQ(ClassicFont(QStringLiteral("Tahoma"), 8.25).family(), QStringLiteral("Tahoma"));
    EXPECT_NE(QFontInfo(ClassicFont(QStringLiteral("Tahoma"), 8.25)).family(), QString());
}

// The logo's letters must stand out from the ground they are painted for:
// the banner's black bar, a light dialog and a dark palette's dialog.
TEST(Looks, TheLogoStandsOutFromItsGround)
{
    for (const QColor ground : { QColor(Qt::black), QColor(0xf0, 0xf0, 0xf0), QColor(0x35, 0x35, 0x35) }) {
        const QImage logo = LogoPicture(QSize(152, 16), 1.0, ground).toImage();
        // Finds the opaque pixel that differs most in lightness, on a scale of 0 to 255.
        // Half-transparent edge pixels are left out, since their own colour is not the one seen
        // once they are blended with the ground.
        int strongest = 0;
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x)
                if (const QColor ink = logo.pixelColor(x, y); ink.alpha() == 255)
                    strongest = std::max(strongest, std::abs(ink.lightness() - ground.lightness()));
        // On black a pixel lighter than 110 is needed, on the light ground of 240 one darker than
        // 130, and on the dark ground of 53 one lighter than 163. The same letters could not pass
        // on both dialog grounds by being close to either.
        EXPECT_GT(strongest, 110) << ground.name().toStdString();
    }
}

// Records help calls in one list, the contents page as the word "contents" and a topic by its
// path, so their order can be checked too.
class HelpProbe : public HelpViewer {
public:
    void ShowContents() override { calls << QStringLiteral("contents"); }
    void ShowTopic(const QString& topic) override { calls << topic; }
    QStringList calls;
};

TEST_F(BoxesTest, AboutLeadsToTheSupportPageAndTheWebSite)
{
    HelpProbe help;
    context->HtmlHelp = &help;
    QStringList opened;
    // While it lives, shell requests end here and nothing is opened on the desktop. 42 counts as
    // success: the banner test below returns it too and expects no error report for it.
    shell::ScopedShellHandler shell([&](const shell::ShellRequest& request) {
        opened << request.file;
        return 42;
    });
    FAbout about(*context);
    WhenModal([&](QWidget* window) {
        window->findChild<QPushButton*>(QStringLiteral("Command1_1"))->click();
        auto* text = window->findChild<QTextBrowser*>(QStringLiteral("RichTextBox1"));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        // Mouse events of a scrolling text widget arrive at its viewport, not at the widget
        // itself. The release alone is enough for the window to act on.
        QApplication::sendEvent(text->viewport(), &release);
        text->setFocus();
        // The text must not keep the focus; it passes to the button, so the keyboard keeps working
        // on the window.
        EXPECT_EQ(QApplication::focusWidget(), window->findChild<QPushButton*>(QStringLiteral("Command1_0")));
        Press(window, Qt::Key_Escape);
    });
    about.ShowModal();
    EXPECT_EQ(help.calls,
        (QStringList { QStringLiteral("contents"), QStringLiteral("htm/ContactInfoTechnicalSupport.htm") }));
    EXPECT_EQ(opened, QStringList { MakerWebSite() });
    EXPECT_FALSE(context->ModalActive);
}

TEST_F(BoxesTest, TheBannerKeepsItsHeightAndItsPicturesAtTheRightEdge)
{
    ctlTitle banner(*context);
    banner.SetTitle(QStringLiteral("Item Properties"));
    EXPECT_EQ(banner.Title(), QStringLiteral("Item Properties"));
    banner.show();
    for (int width : { 200, 531, 1500 }) {
        // Asks for a height of 100, which the banner must refuse: it stays at 480 twips, 32 pixels
        // at 96 dpi, whatever the width.
        banner.resize(width, 100);
        QApplication::processEvents();
        EXPECT_EQ(banner.height(), TwipsToPixels(480));
        for (const char* name : { "Image1", "Image3" }) {
            const QWidget* picture = banner.findChild<QWidget*>(QString::fromLatin1(name));
            // QRect's right is the last column inside the rectangle, one less than the true edge,
            // hence the 1. With 30 twips being 2 pixels at 96 dpi, a banner 531 wide has the
            // pictures end at 529.
            EXPECT_EQ(picture->geometry().right() + 1, width - TwipsToPixels(30)) << name;
        }
    }

    // The link picture opens the web site; a shell that fails is reported.
    int result = 42;
    QStringList opened;
    shell::ScopedShellHandler shell([&](const shell::ShellRequest& request) {
        opened << request.file;
        return result;
    });
    auto* link = banner.findChild<QWidget*>(QStringLiteral("Image3"));
    const auto click = [link] {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(link, &release);
    };
    click();
    EXPECT_EQ(opened, QStringList { MakerWebSite() });
    // The handler holds result by reference, so from here on the same click fails. The first click
    // had no box expected, so a report for a successful opening would have failed the test.
    result = shell::ShellResults::OutOfMemory;
    boxes->Expect({ QStringLiteral("component 'ctlTitle.Image3_Click'"), QStringLiteral("&Close") });
    click();
    EXPECT_EQ(boxes->Pending(), 0);
}

TEST_F(BoxesTest, TheErrorReportShowsANewBoxForEachReport)
{
    // Puts the program's real windows behind the error report for as long as it lives, which is
    // why this test expects nothing from the script.
    MessageBoxes boxesOfTheProgram(*context);
    int shown = 0;
    for (int report = 0; report < 2; ++report) {
        // Queued anew for each report, since the action runs once and its timer is gone after the
        // first box.
        WhenModal([&](QWidget* window) {
            auto* box = qobject_cast<FMsgBox*>(window);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Application error"));
            EXPECT_EQ(box->Button2(), QStringLiteral("&Close"));
            ++shown;
            CloseFromTitleBar(window);
        });
        context->ErrorReport.ProcessError(QStringLiteral("Overflow"), QStringLiteral("M.P"), 3, 6);
    }
    EXPECT_EQ(shown, 2);
}

// With the program's boxes up, what the desktop cannot open is told, and a
// file's properties show in a window of ours.
TEST_F(BoxesTest, TheShellsLaterAnswersReachTheUser)
{
    const QString bin = NewFolder(QStringLiteral("bin"));
    WriteFile(bin + QStringLiteral("xdg-open"), "#!/bin/sh\nexit 3\n");
    QFile::setPermissions(bin + QStringLiteral("xdg-open"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);
    {
        MessageBoxes boxesOfTheProgram(*context);
        // Made after the program's boxes, so the script is the one that gets asked. The two go in
        // reverse order, and the script hands back the boxes and presenter it found.
        ScriptedBoxes script(*context);
        script.Expect({ QStringLiteral("Nothing could open it"), QStringLiteral("&Close") });
        CShell(context->Registry).OpenUrl(MakerWebSite());
        QDeadlineTimer deadline(10000);
        // The opener runs as a process of its own and OpenUrl does not wait for it. Its failure
        // comes in through the event loop, so events are handled until the box has been shown or
        // 10 seconds are over.
        while (script.Pending() > 0 && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(script.Pending(), 0);
        ASSERT_EQ(script.Shown().size(), 1);
        EXPECT_TRUE(script.Shown().front().text.contains(MakerWebSite()));

        const QString file = m_folder + QStringLiteral("notes.txt");
        WriteFile(file, "x");
        CShell(context->Registry).ShowProperties(file, 0);
        // The properties window is not modal and ShowProperties hands no pointer back, so it is
        // looked up among the visible top-level windows by its object name.
        QWidget* shown = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("FileProperties") && window->isVisible())
                shown = window;
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("notes.txt Properties"));
        shown->close();
    }
    qputenv("PATH", path);
}

TEST_F(BoxesTest, ScriptedBoxesAnswerInsteadOfTheUserAndFailOnSurprises)
{
    ScriptedBoxes script(*context);
    // The script answers GetChoice directly, so there is no WhenModal here. The true in the second
    // entry ticks the check box, so pressing Save, answer 0, must also store 0 as AutoSave.
    script.Expect({ { QStringLiteral("Delete folder"), QStringLiteral("&Delete") },
        { QStringLiteral("The component was modified"), QStringLiteral("&Save"), true } });
    FMsgBox box(*context);
    box.Init(QStringLiteral("Delete folder"), QStringLiteral("Delete Tools?"), QStringLiteral("x"), 3,
        QStringLiteral("&Delete"), QStringLiteral("&Keep"), false);
    EXPECT_EQ(box.GetChoice(), 0);
    FSaveAsk prompt(*context);
    EXPECT_EQ(prompt.GetChoice(), 0);
    EXPECT_EQ(
        context->AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("AutoSave")), Variant(0));

    // Passes only if the block raises exactly one non-fatal failure and its message holds the
    // given text. GetChoice still has to return, with 1 as for a closed box, because a wrong value
    // would add a second failure.
    EXPECT_NONFATAL_FAILURE(
        {
            FMsgBox surprise(*context);
            surprise.Init(QStringLiteral("Navigation problem"), QStringLiteral("The item is gone"),
                QStringLiteral("It was deleted by another user."), 1, QStringLiteral("&OK"), {}, false);
            EXPECT_EQ(surprise.GetChoice(), 1);
        },
        "The item is gone");
}

} // namespace
} // namespace vx::test
