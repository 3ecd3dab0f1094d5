// The designer preview as the viewer shows it: the copy's sizes in twips,
// controls inside their containers, placeholders for classes that cannot be
// created, the zoom and its setting, and a copy that does not react.
#include "TestEnvironment.h"

#include "platform/basic/Text.h"
#include "platform/basic/Twips.h"
#include "platform/registry/Registry.h"
#include "services/CAppSettings.h"
#include "viewer/designer/ui/PreviewColours.h"
#include "viewer/designer/ui/PreviewWidgets.h"
#include "viewer/designer/ui/ctlFormPreview.h"
#include "viewer/designer/ui/ctlReplacer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vx;
using namespace vx::viewer::designer;

namespace {

// Every line gets a CR LF, the last one too, so the text ends the way a designer file on disk
// does.
QString Lines(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

QString Fixture(const QString& name)
{
    QFile file(QStringLiteral(DESIGNER_FIXTURES "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return FromCp1252(file.readAll());
}

// The form of the first use: a menu, a frame holding a button, and a control
// of a library that is not registered.
const QString kSimpleForm = Lines({
    "VERSION 5.00",
    "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"",
    "Begin VB.Form Form1 ",
    "   Caption         =   \"Form1\"",
    "   ClientHeight    =   3195",
    "   ClientLeft      =   60",
    "   ClientTop       =   345",
    "   ClientWidth     =   4680",
    "   LinkTopic       =   \"Form1\"",
    "   Begin MSComctlLib.TreeView TreeView1 ",
    "      Height          =   1215",
    "      Left            =   2520",
    "      TabIndex        =   2",
    "      Top             =   240",
    "      Width           =   1935",
    "      _ExtentX        =   3413",
    "   End",
    "   Begin VB.Frame Frame1 ",
    "      Caption         =   \"Frame1\"",
    "      Height          =   1815",
    "      Left            =   240",
    "      TabIndex        =   0",
    "      Top             =   240",
    "      Width           =   2055",
    "      Begin VB.CommandButton Command1 ",
    "         Caption         =   \"Command1\"",
    "         Height          =   495",
    "         Left            =   240",
    "         TabIndex        =   1",
    "         Top             =   480",
    "         Width           =   1215",
    "      End",
    "   End",
    "   Begin VB.Menu mnuFile ",
    "      Caption         =   \"&File\"",
    "      Begin VB.Menu mnuOpen ",
    "         Caption         =   \"&Open\"",
    "      End",
    "   End",
    "   Begin VB.Menu mnuHelp ",
    "      Caption         =   \"&Help\"",
    "   End",
    "End",
    "Attribute VB_Name = \"Form1\"",
});

// The geometry is relative to the widget's parent, so a control in a frame is measured from the
// frame. Pixels are whole and one is 15 twips here, so the results are multiples of 15: a width of
// 137 pixels comes back as 2055. An expected value that is not such a multiple can never match.
QRect Twips(const QWidget* widget)
{
    const QRect r = widget->geometry();
    return QRect(
        PixelsToTwips(r.x()), PixelsToTwips(r.y()), PixelsToTwips(r.width()), PixelsToTwips(r.height()));
}

// Each test gets its own folder, registry, settings and a preview that is already on screen. A
// test feeds designer text to DecodeDesigner, finds the resulting widgets with Control and
// compares them in twips.
class FormPreviewTest : public testing::Test {
protected:
    // The order matters: the settings are built on the registry, and the preview is handed both.
    void SetUp() override
    {
        m_folder = test::NewFolder(QStringLiteral("preview"));
        m_registry = std::make_unique<registry::Registry>(m_folder + QStringLiteral("Registry"));
        m_settings = std::make_unique<services::CAppSettings>(*m_registry);
        m_preview = NewPreview();
    }

    // The preview has to be shown, because isVisible is true only when all the parents are visible
    // too. Every preview made here raises the same m_finished, so a test with two previews counts
    // the signals of both. The connection ends with the preview that sends the signal.
    std::unique_ptr<ctlFormPreview> NewPreview()
    {
        auto preview = std::make_unique<ctlFormPreview>(*m_registry, m_settings.get());
        preview->resize(900, 700);
        preview->show();
        QObject::connect(preview.get(), &ctlFormPreview::Finished, [this] { ++m_finished; });
        return preview;
    }

    // A control of the copy by the name the designer text gives it.
    QWidget* Control(const QString& name, ctlFormPreview* preview = nullptr) const
    {
        // Without a preview given, the fixture's own one is searched.
        preview = preview ? preview : m_preview.get();
        if (!preview->Host())
            return nullptr;
        // Object names are an X, five digits and the designer name, such as X00003Command1. The
        // number depends on the order of building, so the pattern leaves it open. The name is
        // escaped and the end anchored, so that Frame1 does not also find Frame10. The search goes
        // through all levels, so nested controls are found as well.
        const auto found = preview->Host()->findChildren<QWidget*>(
            QRegularExpression(QStringLiteral("^X\\d{5}%1$").arg(QRegularExpression::escape(name))));
        // Two controls with one name, as in a control array, give null just like a missing one, so
        // the result never depends on which was found first.
        return found.size() == 1 ? found.first() : nullptr;
    }

    // The default "none" is no zoom the tests choose, so getting it back means that nothing has
    // been stored.
    QString StoredScaling()
    {
        return m_settings
            ->GetSetting(QStringLiteral("Settings"), QStringLiteral("DesignerPreviewScaling"),
                Variant(QStringLiteral("none")))
            .ToString();
    }

    // Members are destroyed from the last to the first, so the preview goes before the settings
    // and the settings before the registry. Keep this order when adding members.
    QString m_folder;
    std::unique_ptr<registry::Registry> m_registry;
    std::unique_ptr<services::CAppSettings> m_settings;
    std::unique_ptr<ctlFormPreview> m_preview;
    // How many times a preview has sent Finished; the tests use it to tell a built copy from a
    // refused text.
    int m_finished = 0;
};

} // namespace

TEST_F(FormPreviewTest, BuildsTheFormWithItsFrameButtonMenuAndPlaceholder)
{
    m_preview->DecodeDesigner(kSimpleForm);

    EXPECT_EQ(m_finished, 1);
    fPreviewHost* host = m_preview->Host();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->isVisible());
    // The host is larger than the client area the text gives: 4680 + 90 wide and 3195 + 420 high.
    EXPECT_EQ(Twips(host).size(), QSize(4770, 3615));
    EXPECT_EQ(PixelsToTwips(host->mapTo(m_preview.get(), QPoint(0, 0)).y()), 480); // below the combo box
    EXPECT_EQ(host->Caption(), QStringLiteral("Form1"));

    auto* frame = qobject_cast<PreviewFrame*>(Control(QStringLiteral("Frame1")));
    auto* button = qobject_cast<QPushButton*>(Control(QStringLiteral("Command1")));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(button, nullptr);
    // The button must be a child of the frame and not of the surface, because its Left and Top in
    // the text count from the frame.
    EXPECT_EQ(button->parentWidget(), frame);
    EXPECT_EQ(frame->parentWidget(), host->Surface());
    EXPECT_EQ(Twips(frame), QRect(240, 240, 2055, 1815));
    EXPECT_EQ(Twips(button), QRect(240, 480, 1215, 495));
    EXPECT_EQ(button->text(), QStringLiteral("Command1"));
    EXPECT_EQ(frame->caption, QStringLiteral("Frame1"));

    auto* replacer = qobject_cast<ctlReplacer*>(Control(QStringLiteral("TreeView1")));
    ASSERT_NE(replacer, nullptr);
    // The library of this class is not registered in the fresh registry, so the tree view becomes
    // a placeholder that shows the class name, at the size and place of the real control.
    EXPECT_EQ(replacer->Caption(), QStringLiteral("MSComctlLib.TreeView"));
    EXPECT_EQ(Twips(replacer), QRect(2520, 240, 1935, 1215));
    EXPECT_TRUE(replacer->Label()->isVisible());

    // The counter numbers every control the preview makes.
    EXPECT_TRUE(replacer->objectName().startsWith(QStringLiteral("X00001")));
    // The tree view comes first in the text and gets 1. The button stands inside the frame that
    // follows, so it gets 3. Changing the order in which controls are made breaks these two lines.
    EXPECT_TRUE(button->objectName().startsWith(QStringLiteral("X00003")));

    // Top-level menus only, without the submenus.
    EXPECT_EQ(m_preview->MenuCount(), 2);
    QStringList menus;
    for (QAction* action : host->MenuBar()->actions()) {
        menus.append(action->text());
        EXPECT_EQ(action->menu(), nullptr);
    }
    // The ampersand that marks the access key in the text, as in "&File", is gone from the shown
    // menu.
    EXPECT_EQ(menus, QStringList({ QStringLiteral("File"), QStringLiteral("Help") }));
    EXPECT_TRUE(host->MenuBar()->isVisible());
    // The surface has to start below the menu bar, otherwise the bar would cover the controls at
    // the top of the form.
    EXPECT_GE(host->Surface()->y(), host->MenuBar()->height());
}

TEST_F(FormPreviewTest, PlaceholderIsADottedBoxWithItsClass)
{
    m_preview->DecodeDesigner(kSimpleForm);
    auto* replacer = qobject_cast<ctlReplacer*>(Control(QStringLiteral("TreeView1")));
    ASSERT_NE(replacer, nullptr);
    const QImage image = replacer->grab().toImage();
    const QColor ink = replacer->palette().windowText().color();
    // Along the rectangle's top edge, one pixel in, ink and gaps take turns.
    int inked = 0;
    int changes = 0;
    bool previous = false;
    // Two pixels are left out at each end, to keep the corners and the vertical edges out of the
    // count.
    for (int x = 2; x < image.width() - 2; ++x) {
        const bool dark = image.pixelColor(x, 1) == ink;
        inked += dark;
        // The first pixel has no neighbour to compare with, so it never counts as a change,
        // whatever previous started as.
        changes += x > 2 && dark != previous;
        previous = dark;
    }
    // The box is 1935 twips or 129 pixels wide, so the span is 125 pixels. Between 32 and 92 of
    // them must be ink, with more than 31 changes. A dot on every second pixel gives about 62 and
    // 124. A solid line fails on the ink, and long dashes fail on the changes.
    const int span = image.width() - 4;
    EXPECT_GT(inked, span / 4);
    EXPECT_LT(inked, span * 3 / 4);
    EXPECT_GT(changes, span / 4);
    // The class name is centred on it.
    const QRect label = replacer->Label()->geometry();
    EXPECT_NEAR(label.center().y(), replacer->height() / 2, 1);
    EXPECT_EQ(label.left(), 2);

    // A thin bar's class name is shown smaller, not cut in half.
    m_preview->DecodeDesigner(Lines({ "VERSION 5.00", "Begin VB.Form Form1 ", "   ClientHeight    =   3195",
        "   ClientWidth     =   4680", "   Begin Samples.ctlColorBar Bar1 ", "      Height          =   135",
        "      Left            =   0", "      Top             =   0", "      Width           =   4680",
        "   End", "End" }));
    auto* bar = qobject_cast<ctlReplacer*>(Control(QStringLiteral("Bar1")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Caption(), QStringLiteral("Samples.ctlColorBar"));
    EXPECT_LE(bar->Label()->sizeHint().height(), bar->height());
    EXPECT_GE(bar->Label()->geometry().top(), 0);
}

// Ignoring input could be had by disabling the widgets, but that would draw them grey. The test
// therefore asks for both: no reaction to mouse or keyboard, and widgets that are still enabled.
TEST_F(FormPreviewTest, NothingInTheCopyReactsButNothingIsGreyed)
{
    m_preview->DecodeDesigner(Fixture(QStringLiteral("Orders.frm")));
    auto* ok = qobject_cast<QPushButton*>(Control(QStringLiteral("cmdOK")));
    auto* invoice = qobject_cast<QCheckBox*>(Control(QStringLiteral("chkInvoice")));
    auto* name = qobject_cast<QLineEdit*>(Control(QStringLiteral("txtName")));
    // All three are used as pointers below, so the test stops here if one is missing or has become
    // another kind of widget.
    ASSERT_TRUE(ok && invoice && name);

    QSignalSpy clicks(ok, &QPushButton::clicked);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::mouseClick(invoice, Qt::LeftButton);
    QTest::mouseDClick(name, Qt::LeftButton);
    QTest::keyClicks(name, QStringLiteral("typed"));
    // Alt with a letter is how access keys are reached, so the host is tried as well as the single
    // controls.
    QTest::keyClick(m_preview->Host(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 0);
    // A click that got through would toggle the box, and the typed keys would change the field, so
    // both must still show what the designer text gave them.
    EXPECT_EQ(invoice->checkState(), Qt::Checked);
    EXPECT_EQ(name->text(), QStringLiteral("M\u00FCller & S\u00F6hne"));
    EXPECT_EQ(ok->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(name->hasFocus());

    // Enabled, so drawn in the normal colours, not the disabled ones.
    EXPECT_TRUE(m_preview->Host()->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(name->isEnabled());
}

// The widget pointers are taken once and used at all three scales. This holds only because
// choosing a scale changes the existing widgets; if it built the copy again, frame and button
// would point to deleted objects.
TEST_F(FormPreviewTest, HalfScaleHalvesPositionsAndIsRemembered)
{
    m_preview->DecodeDesigner(kSimpleForm);
    QWidget* frame = Control(QStringLiteral("Frame1"));
    QWidget* button = Control(QStringLiteral("Command1"));
    // A copy of the font, taken before any scaling, to compare the later sizes with.
    QFont before = button->font();

    m_preview->ChooseScaling(QStringLiteral("50%"));
    EXPECT_EQ(Twips(frame), QRect(120, 120, 1020, 900)); // 1027.5 and 907.5, in whole pixels
    // The position inside the frame is halved like the frame's own, from 240 and 480 to 120 and
    // 240.
    EXPECT_EQ(Twips(button).topLeft(), QPoint(120, 240));
    EXPECT_EQ(Twips(m_preview->Host()).size(), QSize(4710 / 2 + 60, 1980)); // 3285 / 2 + 330, rounded
    EXPECT_EQ(button->font().family(), QStringLiteral("Tahoma"));
    // Below 100% the factor for fonts is the scale less 0.1, so 50% gives 0.4 of the size in whole
    // points.
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), qRound(before.pointSizeF()) * 0.4);
    EXPECT_EQ(StoredScaling(), QStringLiteral("50%"));

    // A new preview starts at the stored zoom.
    auto second = NewPreview();
    EXPECT_EQ(second->Scaling(), QStringLiteral("50%"));
    second->DecodeDesigner(kSimpleForm);
    EXPECT_EQ(Twips(Control(QStringLiteral("Frame1"), second.get())).topLeft(), QPoint(120, 120));

    m_preview->ChooseScaling(QStringLiteral("100%"));
    // Each scale has to be worked out from the design's sizes and not from the current ones.
    // Doubling the rounded half size would give 1020 * 2 = 2040 instead of 2055.
    EXPECT_EQ(Twips(frame), QRect(240, 240, 2055, 1815));
    EXPECT_EQ(Twips(m_preview->Host()).size(), QSize(4770, 3615));
    EXPECT_EQ(button->font().family(), before.family());
    // Choosing 100% brings the font family back, but the size stays rounded to whole points.
    EXPECT_EQ(button->font().pointSizeF(), qRound(before.pointSizeF()));

    m_preview->ChooseScaling(QStringLiteral("200%"));
    EXPECT_EQ(Twips(frame), QRect(480, 480, 4110, 3630));
    // Above 100% the font grows by the full factor, without the 0.1 taken off below 100%.
    EXPECT_EQ(button->font().pointSizeF(), qRound(before.pointSizeF()) * 2);
    EXPECT_EQ(StoredScaling(), QStringLiteral("200%"));
}

TEST_F(FormPreviewTest, AnAutoSizeLabelShowsItsWholeCaptionAtEveryScale)
{
    // The design's width fits the caption in the font of its day; the
    // substitute here is wider.
    const QString form = QStringLiteral("VERSION 5.00\r\n"
                                        "Begin VB.UserControl ctlHyperlink \r\n"
                                        "   ClientHeight    =   255\r\n"
                                        "   ClientWidth     =   3000\r\n"
                                        "   Begin VB.Label lblLink \r\n"
                                        "      AutoSize        =   -1  'True\r\n"
                                        "      Caption         =   \"Hyperlink\"\r\n"
                                        "      Height          =   195\r\n"
                                        "      Left            =   0\r\n"
                                        "      Top             =   0\r\n"
                                        "      Width           =   600\r\n"
                                        "   End\r\n"
                                        "   Begin VB.Label lblFixed \r\n"
                                        "      Caption         =   \"Hyperlink\"\r\n"
                                        "      Height          =   195\r\n"
                                        "      Left            =   0\r\n"
                                        "      Top             =   600\r\n"
                                        "      Width           =   600\r\n"
                                        "   End\r\n"
                                        "End\r\n"
                                        "Attribute VB_Name = \"ctlHyperlink\"\r\n");
    m_preview->DecodeDesigner(form);
    // The second number is the expected width of lblFixed in twips: 600 times the scale. At 15
    // twips a pixel these are 40, 80 and 20 pixels, so nothing is lost to rounding.
    const struct {
        const char* scale;
        int fixedWidth;
    } scales[] = { { "100%", 600 }, { "200%", 1200 }, { "50%", 300 } };
    for (const auto& [scale, fixedWidth] : scales) {
        SCOPED_TRACE(scale);
        m_preview->ChooseScaling(QString::fromLatin1(scale));
        auto* label = qobject_cast<QLabel*>(Control(QStringLiteral("lblLink")));
        ASSERT_NE(label, nullptr);
        const QFontMetrics metrics(label->font());
        // The width is measured in the font the label has at this scale, and compared with the
        // area inside the label's margins, where the caption is drawn.
        EXPECT_GE(label->contentsRect().width(), metrics.horizontalAdvance(label->text()));
        EXPECT_GE(label->height(), metrics.height());
        // Without AutoSize the design's size stays, as the form's engine keeps it.
        EXPECT_EQ(Twips(Control(QStringLiteral("lblFixed"))).width(), fixedWidth);
    }
}

// ChooseScaling is the path for code; this test goes through a key press in the combo box, as a
// user would. A form has to be decoded first, because without one a zoom changes nothing.
TEST_F(FormPreviewTest, TheUsersChoiceInTheComboBoxZooms)
{
    m_preview->DecodeDesigner(kSimpleForm);
    QComboBox* combo = m_preview->ScalingCombo();
    combo->setFocus();
    const int before = combo->currentIndex();
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), before + 1);
    // The entry after the starting one is 90%, so the list runs downwards from there.
    EXPECT_EQ(combo->currentText(), QStringLiteral("90%"));
    EXPECT_EQ(StoredScaling(), QStringLiteral("90%"));
    // 240 * 0.9 is 216 twips or 14.4 pixels; 14 whole pixels are 210 twips.
    EXPECT_EQ(Twips(Control(QStringLiteral("Frame1"))).topLeft(), QPoint(210, 210)); // 216, in whole pixels
}

TEST_F(FormPreviewTest, ZoomBeforeAnyPreviewChangesAndStoresNothing)
{
    m_preview->ChooseScaling(QStringLiteral("50%"));
    // Still the default of StoredScaling, so the refused zoom was not written either.
    EXPECT_EQ(StoredScaling(), QStringLiteral("none"));
    EXPECT_EQ(m_preview->Host(), nullptr);
}

TEST_F(FormPreviewTest, TextsThatAreNoFormLeaveThePaneEmpty)
{
    // Four ways of not being a form: no text at all, a class module, a form-like text whose
    // outermost class is unknown, and plain prose.
    const QString texts[] = {
        QString(),
        Fixture(QStringLiteral("cOrder.cls")),
        Lines({ "VERSION 5.00", "Begin Unknown.Thing Thing1 ", "End" }),
        QStringLiteral("just some words"),
    };
    // A good form is shown first, so that the first bad text has to remove an existing copy and
    // not just fail to make one.
    m_preview->DecodeDesigner(kSimpleForm);
    ASSERT_EQ(m_finished, 1);
    for (const QString& text : texts) {
        m_preview->DecodeDesigner(text);
        // The start of the text is added to the message, to tell which of the four failed.
        EXPECT_EQ(m_preview->Host(), nullptr) << text.left(40).toStdString();
    }
    // Only the good form has sent Finished; a text that gives no copy must not send it.
    EXPECT_EQ(m_finished, 1);
}

TEST_F(FormPreviewTest, DamagedTextShowsWhatCouldBeReadAndSaysSo)
{
    const QString text = Fixture(QStringLiteral("Orders.frm"));
    // The cut falls between two controls, so the form's block is never closed. If the fixture lost
    // its scroll bar, indexOf would give -1 and left would return the whole text, and the check
    // for problems below would fail.
    m_preview->DecodeDesigner(text.left(text.indexOf(QStringLiteral("Begin VB.HScrollBar"))));
    EXPECT_EQ(m_finished, 1);
    EXPECT_NE(Control(QStringLiteral("cmdOK")), nullptr);
    EXPECT_NE(Control(QStringLiteral("txtName")), nullptr);
    EXPECT_FALSE(m_preview->Problems().isEmpty());
    // The notice is looked up in the preview and not in the host. It has to outlive the copy, as
    // the same label is checked again after the next form has been decoded.
    auto* notice = m_preview->findChild<QLabel*>(QStringLiteral("lblProblems"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->toolTip().contains(QStringLiteral("frmOrders")));

    m_preview->DecodeDesigner(kSimpleForm);
    // A good text must hide the notice left by the damaged one.
    EXPECT_FALSE(notice->isVisible());
}

// Both labels lie on the same spot, and their order depends on TabIndex 10 and 2. Compared as
// text, "10" comes before "2", so Ten counts as the smallest and ends on top. Compared as numbers,
// Two would be there.
TEST_F(FormPreviewTest, TabIndexIsSortedAsTextAndTheSmallestEndsOnTop)
{
    m_preview->DecodeDesigner(Lines({
        "VERSION 5.00",
        "Begin VB.Form Form1 ",
        "   ClientHeight    =   3000",
        "   ClientWidth     =   4000",
        "   Begin VB.Label Ten ",
        "      Caption = \"ten\"",
        "      Height = 600",
        "      Left = 300",
        "      TabIndex = 10",
        "      Top = 300",
        "      Width = 1500",
        "   End",
        "   Begin VB.Label Two ",
        "      Caption = \"two\"",
        "      Height = 600",
        "      Left = 300",
        "      TabIndex = 2",
        "      Top = 300",
        "      Width = 1500",
        "   End",
        "End",
    }));
    QWidget* surface = m_preview->Host()->Surface();
    // The point is in pixels. Each label covers 300 to 1800 twips across and 300 to 900 down, or
    // pixels 20 to 120 and 20 to 60, so both contain it and childAt returns the upper one.
    EXPECT_EQ(surface->childAt(QPoint(40, 40)), Control(QStringLiteral("Ten")));
}

TEST_F(FormPreviewTest, SmallControlsAreHiddenAndLinesAreNot)
{
    m_preview->DecodeDesigner(Fixture(QStringLiteral("Orders.frm")));
    QWidget* line = Control(QStringLiteral("linSeparator"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    const QRect area = Twips(line);
    EXPECT_LE(area.left(), 120);
    // QRect::right is one less than left plus width, and the edge may also be lost to whole
    // pixels, so one pixel or 15 twips is allowed.
    EXPECT_GE(area.right(), 7440 - 15);
    QWidget* timer = Control(QStringLiteral("tmrClock"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(Twips(timer), QRect(6600, 3600, 420, 420));

    m_preview->DecodeDesigner(Fixture(QStringLiteral("Traits.frm")));
    QWidget* blank = Control(QStringLiteral("lblBlank"));
    ASSERT_NE(blank, nullptr);
    // isVisibleTo asks whether the label itself is hidden below the host, regardless of whether
    // the preview's window is on screen.
    EXPECT_FALSE(blank->isVisibleTo(m_preview->Host()));
    // On a hidden tab page: built, far off to the left.
    QWidget* hidden = Control(QStringLiteral("txtHidden"));
    ASSERT_NE(hidden, nullptr);
    // This bound is in pixels, not twips; it stands for 60000 twips to the left.
    EXPECT_LT(hidden->x(), -4000);
}

TEST_F(FormPreviewTest, ColoursAndFontsComeFromTheText)
{
    m_preview->DecodeDesigner(Fixture(QStringLiteral("Orders.frm")));
    auto* note = qobject_cast<QLabel*>(Control(QStringLiteral("lblNote")));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0));
    // The background follows the tooltip colour of the running palette, so it is compared with the
    // palette and not with a fixed colour.
    EXPECT_EQ(note->palette().color(QPalette::Window), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(note->text(), QStringLiteral("Regular client since 2019"));
    auto* name = qobject_cast<QLabel*>(Control(QStringLiteral("lblName")));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Name:"));
    EXPECT_EQ(name->font().family(), QStringLiteral("Tahoma")); // the form's font
    // The frame's ForeColor is its own, not its labels'.
    EXPECT_EQ(
        Control(QStringLiteral("fraCustomer"))->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(
        name->palette().color(QPalette::WindowText), QApplication::palette(name).color(QPalette::WindowText));
    // No scale has been chosen yet, so the font keeps its exact size. Rounding to whole points
    // only shows after ChooseScaling, as at the end of this test.
    EXPECT_DOUBLE_EQ(name->font().pointSizeF(), 8.25);

    EXPECT_EQ(ColourFromNumber(SystemColours::ButtonFace, QApplication::palette()),
        QApplication::palette().color(QPalette::Button));
    // The lowest byte of the number is red and the third is blue, the reverse of the order QColor
    // takes: 0x00C0FF80 gives red 80, green FF and blue C0.
    EXPECT_EQ(ColourFromNumber(0x00C0FF80, QApplication::palette()), QColor(0x80, 0xFF, 0xC0));

    // Below 100% every font is Tahoma at f - 0.1 of its whole-point size.
    m_preview->DecodeDesigner(Fixture(QStringLiteral("Traits.frm")));
    QWidget* deep = Control(QStringLiteral("fraLevel4"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(deep->font().bold());
    EXPECT_TRUE(deep->font().italic());
    m_preview->ChooseScaling(QStringLiteral("90%"));
    EXPECT_EQ(deep->font().family(), QStringLiteral("Tahoma"));
    // 90% less 0.1 is 0.8, so 8 points become 6.4. Bold has to survive the change of family.
    EXPECT_NEAR(deep->font().pointSizeF(), 8 * 0.8, 1e-9);
    EXPECT_TRUE(deep->font().bold());
    m_preview->ChooseScaling(QStringLiteral("100%"));
    EXPECT_EQ(deep->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(deep->font().pointSizeF(), 8);
}

// A library class needs two things to become a real control: its registration and a factory in the
// preview. The test adds them one after the other and expects the placeholder until both are
// there.
TEST_F(FormPreviewTest, RegisteredClassesWithAWidgetAreBuiltAndOthersReplaced)
{
    using registry::Root;
    using registry::Value;
    const QString libraryId = QStringLiteral("{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}");
    const QString classId = QStringLiteral("{C74190B6-8589-11D1-B16A-00C0F0283628}");
    const QString file = m_folder + QStringLiteral("comctl.so");
    test::WriteFile(file, "library");
    // The library id and the version 2.0 with 0 repeat the Object line of kSimpleForm, which is
    // how the form's reference leads to this entry and its file.
    m_registry->SetValue(Root::ClassesRoot, QStringLiteral("TypeLib\\%1\\2.0\\0\\win32").arg(libraryId),
        QString(), Value::String(file));
    m_registry->SetValue(Root::ClassesRoot, QStringLiteral("CLSID\\%1\\TypeLib").arg(classId), QString(),
        Value::String(libraryId));
    m_registry->SetValue(Root::ClassesRoot, QStringLiteral("CLSID\\%1\\ProgID").arg(classId), QString(),
        Value::String(QStringLiteral("MSComctlLib.TreeView.1")));
    // The form's text names the class without a version, as it stands in this key; the ProgID
    // above carries the version at its end.
    m_registry->SetValue(Root::ClassesRoot,
        QStringLiteral("CLSID\\%1\\VersionIndependentProgID").arg(classId), QString(),
        Value::String(QStringLiteral("MSComctlLib.TreeView")));

    // Registered, but the program has no widget for it.
    m_preview->DecodeDesigner(kSimpleForm);
    EXPECT_NE(qobject_cast<ctlReplacer*>(Control(QStringLiteral("TreeView1"))), nullptr);

    // The factory gives the new widget the parent it is passed, and that parent then owns it.
    m_preview->SetControlFactory(QStringLiteral("MSComctlLib.TreeView"), [](QWidget* parent) {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        return tree;
    });
    // The factory is used when controls are built, so the form has to be decoded again.
    m_preview->DecodeDesigner(kSimpleForm);
    auto* tree = qobject_cast<QTreeWidget*>(Control(QStringLiteral("TreeView1")));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Twips(tree), QRect(2520, 240, 1935, 1215));
    // A QTreeWidget takes the focus by default, so the preview must have switched that off here as
    // well, as it does for its own controls.
    EXPECT_EQ(tree->focusPolicy(), Qt::NoFocus);

    // An intrinsic class the preview does not know becomes a picture box.
    m_preview->DecodeDesigner(Lines({ "VERSION 5.00", "Begin VB.Form F ", "   Begin VB.OLE OLE1 ",
        "      Height = 900", "      Left = 0", "      Top = 0", "      Width = 900", "   End", "End" }));
    QWidget* ole = Control(QStringLiteral("OLE1"));
    ASSERT_NE(ole, nullptr);
    // The exact class name is compared because a cast to QFrame would also succeed for a QLabel
    // and other classes derived from it.
    EXPECT_STREQ(ole->metaObject()->className(), "QFrame");
}

TEST_F(FormPreviewTest, UserControlsAndDesignersHaveNoFrame)
{
    m_preview->DecodeDesigner(Lines({ "VERSION 5.00", "Begin VB.UserControl ctlTotals ",
        "   ClientHeight    =   855", "   ClientWidth     =   3375", "   Begin VB.Label lblSum ",
        "      Caption = \"Sum\"", "      Height = 255", "      Left = 120", "      Top = 120",
        "      Width = 1000", "   End", "End" }));
    ASSERT_NE(m_preview->Host(), nullptr);
    EXPECT_EQ(m_preview->Host()->BorderStyle(), 0);
    // With no border and no title, the surface starts in the host's top left corner.
    EXPECT_EQ(m_preview->Host()->Surface()->mapTo(m_preview->Host(), QPoint(0, 0)), QPoint(0, 0));
    // The same 90 and 420 twips are added as for a form with a frame, although none is drawn.
    EXPECT_EQ(Twips(m_preview->Host()).size(), QSize(3375 + 90, 855 + 420));

    m_preview->DecodeDesigner(Fixture(QStringLiteral("deOrders.Dsr")));
    EXPECT_EQ(m_finished, 2);
    ASSERT_NE(m_preview->Host(), nullptr);
    EXPECT_EQ(m_preview->Host()->BorderStyle(), 0);

    m_preview->DecodeDesigner(Fixture(QStringLiteral("UserForm1.frm")));
    EXPECT_EQ(m_finished, 3);
    // Going to 50% and back makes the size below a result of the zoom and not of the first
    // building. Both have to add the same 90 and 420 twips.
    m_preview->ChooseScaling(QStringLiteral("50%"));
    m_preview->ChooseScaling(QStringLiteral("100%"));
    EXPECT_EQ(Twips(m_preview->Host()).size(), QSize(4710 + 90, 3180 + 420));
}

// A real-looking form drawn to a picture under the build folder, to be looked
// at by a person; the test only checks that it was drawn and written.
TEST_F(FormPreviewTest, DrawsARealLookingForm)
{
    const QString folder = QStringLiteral(DESIGNER_PICTURES);
    ASSERT_TRUE(QDir().mkpath(folder));
    m_preview->DecodeDesigner(Fixture(QStringLiteral("Orders.frm")));
    ASSERT_NE(m_preview->Host(), nullptr);
    // This picture shows the whole pane with its combo box; the later ones show only the copy.
    const QImage image = m_preview->grab().toImage();
    EXPECT_TRUE(image.save(folder + QStringLiteral("/designer-preview-orders.png")));
    m_preview->ChooseScaling(QStringLiteral("150%"));
    EXPECT_TRUE(m_preview->Host()->grab().toImage().save(
        folder + QStringLiteral("/designer-preview-orders-150.png")));
    // The zoom is a remembered choice, so it is put back before the next form is drawn.
    m_preview->ChooseScaling(QStringLiteral("100%"));

    m_preview->DecodeDesigner(Fixture(QStringLiteral("Traits.frm")));
    EXPECT_TRUE(
        m_preview->Host()->grab().toImage().save(folder + QStringLiteral("/designer-preview-traits.png")));
}

TEST_F(FormPreviewTest, EveryIntrinsicClassIsARealControl)
{
    const QString before = QDir::currentPath();
    // The folder and file lists of the gallery show the current folder, so it has to be the
    // fixtures folder while the form is built.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(DESIGNER_FIXTURES)));
    m_preview->DecodeDesigner(Fixture(QStringLiteral("Gallery.frm")));
    // Put back before the first ASSERT after decoding, since a failing one leaves the test at once
    // and later tests would run in the wrong folder.
    QDir::setCurrent(before);
    ASSERT_NE(m_preview->Host(), nullptr);
    EXPECT_TRUE(m_preview->Problems().isEmpty());

    // One control of the gallery: its designer name, the exact class of its widget, and a check of
    // its properties. The checks cast without asking, relying on widgetClass, so change the two
    // together.
    struct Case {
        const char* name;
        const char* widgetClass;
        std::function<void(QWidget*)> check;
    };
    const Case cases[] = {
        { "lblTitle", "QLabel",
            [](QWidget* w) {
                auto* label = static_cast<QLabel*>(w);
                EXPECT_EQ(label->text(), QStringLiteral("Centred & transparent"));
                // The alignment is a set of flags that may also hold a vertical one, so only the
                // horizontal bit is tested.
                EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
                EXPECT_FALSE(label->autoFillBackground());
            } },
        { "txtNotes", "QPlainTextEdit",
            [](QWidget* w) {
                auto* memo = static_cast<QPlainTextEdit*>(w);
                EXPECT_EQ(memo->toPlainText(), QStringLiteral("First line"));
                EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            } },
        { "fraOptions", "vx::viewer::designer::PreviewFrame",
            [](QWidget* w) {
                EXPECT_EQ(static_cast<PreviewFrame*>(w)->caption, QStringLiteral("Options"));
            } },
        { "chkMixed", "QCheckBox",
            [](QWidget* w) {
                EXPECT_EQ(static_cast<QCheckBox*>(w)->checkState(), Qt::PartiallyChecked);
                // A check box with its box to the right of the text is made by reversing the
                // layout direction.
                EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
            } },
        { "optOne", "QRadioButton",
            [](QWidget* w) { EXPECT_TRUE(static_cast<QRadioButton*>(w)->isChecked()); } },
        { "cboEdit", "QComboBox",
            [](QWidget* w) {
                EXPECT_EQ(static_cast<QComboBox*>(w)->currentText(), QStringLiteral("Typed text"));
            } },
        { "lstPlain", "QListWidget",
            [](QWidget* w) {
                // The list shows the control's own name as its first line.
                EXPECT_EQ(static_cast<QListWidget*>(w)->item(0)->text(), QStringLiteral("lstPlain"));
            } },
        { "hsbLevel", "QScrollBar",
            [](QWidget* w) {
                auto* bar = static_cast<QScrollBar*>(w);
                EXPECT_EQ(bar->orientation(), Qt::Horizontal);
                EXPECT_EQ(bar->minimum(), 10);
                EXPECT_EQ(bar->maximum(), 50);
                EXPECT_EQ(bar->value(), 30);
                EXPECT_EQ(bar->pageStep(), 10);
            } },
        { "vsbLevel", "QScrollBar",
            [](QWidget* w) {
                EXPECT_EQ(static_cast<QScrollBar*>(w)->orientation(), Qt::Vertical);
                EXPECT_EQ(static_cast<QScrollBar*>(w)->value(), 4);
            } },
        { "picHolder", "QFrame",
            [](QWidget* w) {
                EXPECT_EQ(
                    w->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Base));
                // The palette colour alone paints nothing on a child widget; the background also
                // has to be filled.
                EXPECT_TRUE(w->autoFillBackground());
            } },
        { "cmdInside", "QPushButton",
            [this](QWidget* w) { EXPECT_EQ(w->parentWidget(), Control(QStringLiteral("picHolder"))); } },
        { "imgFramed", "QFrame",
            [](QWidget* w) { EXPECT_EQ(static_cast<QFrame*>(w)->frameShape(), QFrame::Box); } },
        { "shpRounded", "vx::viewer::designer::PreviewShape",
            [](QWidget* w) {
                auto* shape = static_cast<PreviewShape*>(w);
                EXPECT_EQ(shape->shape, 4);
                EXPECT_EQ(shape->borderStyle, 2);
                EXPECT_EQ(shape->fillStyle, 6);
                EXPECT_EQ(shape->fillColour, QColor(0x80, 0x80, 0xFF));
            } },
        { "linDiagonal", "vx::viewer::designer::PreviewLine",
            [](QWidget* w) {
                auto* line = static_cast<PreviewLine*>(w);
                // The end point is kept in twips as the text gives it, while the widget's geometry
                // is in pixels.
                EXPECT_EQ(line->x2, 7080);
                EXPECT_EQ(line->borderColour, QColor(0xFF, 0, 0));
                // The two ends are pixels 360, 104 and 472, 152. The widget has to cover both, or
                // the line would be clipped at an end.
                EXPECT_TRUE(line->geometry().contains(QPoint(5400 / 15, 1560 / 15)));
                EXPECT_TRUE(line->geometry().contains(QPoint(7080 / 15, 2280 / 15)));
            } },
        { "tmrTick", "vx::viewer::designer::PreviewTimer",
            [](QWidget* w) { EXPECT_EQ(w->size(), QSize(28, 28)); } },
        { "datOrders", "vx::viewer::designer::PreviewData",
            [](QWidget* w) { EXPECT_EQ(static_cast<PreviewData*>(w)->caption, QStringLiteral("Orders")); } },
        { "drvDrives", "QComboBox", [](QWidget* w) { EXPECT_GE(static_cast<QComboBox*>(w)->count(), 1); } },
        { "dirFolders", "QListWidget",
            [](QWidget* w) {
                auto* list = static_cast<QListWidget*>(w);
                // At least one parent folder comes before the current one. The ASSERT leaves only
                // this check, and the loop goes on with the next control.
                ASSERT_GE(list->count(), 2);
                // The current folder comes last. The text is trimmed because spaces in front of a
                // name may show its depth.
                EXPECT_EQ(list->item(list->count() - 1)->text().trimmed(), QStringLiteral("fixtures"));
            } },
        { "filFiles", "QListWidget",
            [](QWidget* w) {
                auto* list = static_cast<QListWidget*>(w);
                QStringList files;
                for (int i = 0; i < list->count(); ++i)
                    files.append(list->item(i)->text());
                // The order ignores case, as deOrders.Dsr stands before Gallery.frm. The class
                // module cOrder.cls is in the same folder but is filtered out. A new fixture that
                // passes the filter has to be added here.
                EXPECT_EQ(files,
                    QStringList({ QStringLiteral("deOrders.Dsr"), QStringLiteral("Gallery.frm"),
                        QStringLiteral("Orders.frm"), QStringLiteral("Traits.frm"),
                        QStringLiteral("UserForm1.frm") }));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* widget = Control(QString::fromUtf8(c.name));
        // A missing control ends the whole test here, so the controls after it in the table are
        // not checked in that run.
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), c.widgetClass);
        EXPECT_TRUE(widget->isVisible());
        c.check(widget);
    }

    const QString folder = QStringLiteral(DESIGNER_PICTURES);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(
        m_preview->Host()->grab().toImage().save(folder + QStringLiteral("/designer-preview-gallery.png")));
}
