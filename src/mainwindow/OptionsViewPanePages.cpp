/*
 * Builds, loads and saves four pages of the options dialog: fonts, syntax colours, view style and
 * toolbars. BuildViewPanePages must run first, since the other methods use its controls. Loading
 * reads the settings and the main window's present state; saving stores the settings and also
 * applies text size, view style and toolbars to the main window. Colour edits live in m_colours
 * until they are saved, and UpdateRTFPreview redraws the swatches and the sample from it. One
 * colour order runs through the arrays, labels, buttons and Col settings: comment, keyword,
 * normal, string, error.
 */
#include "mainwindow/FOptions.h"

#include "components/CColorDialog.h"
#include "mainwindow/Commands.h"
#include "mainwindow/OptionsPages.h"
#include "mainwindow/fMain.h"
#include "platform/controls/ToolSet.h"
#include "platform/richtext/RtfReader.h"
#include "services/RichTextHelpers.h"
#include "viewer/ui/ctlView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace vx::mainwindow {

using namespace options;

namespace {

// Deliberately incomplete RTF: the document group and the colour table are both still open at the
// end. PreviewRtf adds the colours and closes both, so a header stored in the settings must stop
// at the same point.
const QString kDefaultHeader = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}"
    "{\\colortbl ;");

const char* const kExportable
    = "The Vorlex browser will display only the public members and methods of the selected code. In this "
      "state you "
      "can view the entire code or you can browse it member by member but you cannot edit the code.";
const char* const kFullBrowse
    = "The Vorlex browser will display all the private and public members and methods of "
      "the selected code. In this state you can edit the code.";

} // namespace

// The positions matter as much as the values: index 0 is comment, 1 keyword, 2 normal, 3 string
// and 4 error, the same as the rows of the Syntax Highlight page.
std::array<std::int32_t, 5> DefaultSyntaxColours()
{
    return { 0x8000, 0x800000, 0, 0x808080, 0xFF };
}

// Joins the header, five colour table entries and a fixed piece of sample code into one RTF
// document.
QString PreviewRtf(const QString& header, const std::array<std::int32_t, 5>& colours)
{
    using services::mGlobals::RGBColorToRTFString;
    // The code pane's order: normal, keyword, comment, string, error.
    QString rtf = header + RGBColorToRTFString(colours[2]) + RGBColorToRTFString(colours[1])
        + RGBColorToRTFString(colours[0]) + RGBColorToRTFString(colours[3]) + RGBColorToRTFString(colours[4]);
    // The first brace closes the colour table and the last one the document. The lone semicolon in
    // the default header fills entry 0, so the added colours are \cf1 to \cf5: \cf3 picks the
    // third one added, colours[0], for comments. RTF counts font size in half points, so \fs18 is
    // 9 points.
    rtf += QStringLiteral("}\\f0\\fs18 "
                          "\\cf2 Private Sub\\cf1  Foo(Text \\cf2 As String\\cf1 )\\par "
                          "\\tab\\cf3 ' Comment line\\par "
                          "\\tab\\cf2 If\\cf1  Text = \"\\cf4 User\\cf1 \" \\cf2 Then\\par "
                          "\\tab\\tab\\cf3 ' Code block 1 here\\par "
                          "\\tab\\cf5 ElseIf Text =\"Guest\\par "
                          "\\tab\\tab\\cf3 ' Code block 2 here\\par "
                          "\\tab\\cf2 EndIf\\par "
                          "End Sub\\cf1\\par }");
    return rtf;
}

// The View Pane pages: Fonts (3), Syntax Highlight (4), View Style (5),
// Toolbars (6).
void FOptions::BuildViewPanePages(Pages& pages)
{
    // 3 Fonts
    pages[3] = Page(3, QStringLiteral("Code browser font:"));
    auto* fonts = new QGridLayout;
    cmbFontName = new QComboBox(pages[3]);
    cmbFontSize = new QComboBox(pages[3]);
    cmbWebFontSize = new QComboBox(pages[3]);
    cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbWebFontSize->setObjectName(QStringLiteral("cmbWebFontSize"));
    cmbFontSize->addItems({ "9", "10", "11", "12", "14", "16", "18", "24" });
    cmbWebFontSize->addItems({ "Largest", "Larger", "Medium", "Smaller", "Smallest" });
    auto* fontLabel = new QLabel(QStringLiteral("&Font:"), pages[3]);
    fontLabel->setBuddy(cmbFontName);
    auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), pages[3]);
    sizeLabel->setBuddy(cmbFontSize);
    fonts->addWidget(fontLabel, 0, 0);
    fonts->addWidget(cmbFontName, 0, 1);
    fonts->addWidget(sizeLabel, 1, 0);
    fonts->addWidget(cmbFontSize, 1, 1);
    PageLayout(pages[3])->addLayout(fonts);
    PageLayout(pages[3])->addWidget(new QLabel(QStringLiteral("Documentation viewer text size:"), pages[3]));
    PageLayout(pages[3])->addWidget(cmbWebFontSize);

    // 4 Syntax Highlight
    pages[4] = Page(4, QStringLiteral("Syntax highlighting colors:"));
    auto* colours = new QGridLayout;
    const char* const colourTexts[]
        = { "Comment Text:", "Keyword Text:", "Normal Text:", "String Text:", "Error Text:" };
    // The row number is also the index into picColor, cmdColor and m_colours, so the captions
    // above must keep the colour order.
    for (int i = 0; i < 5; ++i) {
        const auto at = std::size_t(i);
        picColor[at] = new QLabel(pages[4]);
        picColor[at]->setObjectName(QStringLiteral("picColor%1").arg(i));
        picColor[at]->setFixedSize(40, 16);
        picColor[at]->setFrameShape(QFrame::Box);
        // Makes the label paint its own background. UpdateRTFPreview shows a colour by changing
        // the palette's Window role, which would not be seen without this.
        picColor[at]->setAutoFillBackground(true);
        cmdColor[at] = new QPushButton(QStringLiteral("..."), pages[4]);
        cmdColor[at]->setObjectName(QStringLiteral("cmdColor%1").arg(i));
        cmdColor[at]->setToolTip(QStringLiteral("Choose the colour"));
        // A small button beside its swatch, not a full-width one.
        cmdColor[at]->setFixedWidth(
            cmdColor[at]->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
        colours->addWidget(new QLabel(QString::fromLatin1(colourTexts[i]), pages[4]), i, 0);
        colours->addWidget(picColor[at], i, 1);
        colours->addWidget(cmdColor[at], i, 2);
        // The row is captured by value, as the loop variable is gone by the time of a click.
        connect(cmdColor[at], &QPushButton::clicked, this, [this, i] { ChooseColour(i); });
    }
    colours->setColumnStretch(3, 1);
    PageLayout(pages[4])->addLayout(colours);
    cmdRestoreColors = new QPushButton(QStringLiteral("&Restore defaults"), pages[4]);
    cmdRestoreColors->setObjectName(QStringLiteral("cmdRestoreColors"));
    // Restoring changes m_colours and the preview only. The stored colours stay until
    // SaveViewPanePages runs.
    connect(cmdRestoreColors, &QPushButton::clicked, this, [this] { UpdateRTFPreview(true); });
    PageLayout(pages[4])->addWidget(cmdRestoreColors, 0, Qt::AlignLeft);
    rtbPreview = new QTextEdit(pages[4]);
    rtbPreview->setObjectName(QStringLiteral("rtbPreview"));
    rtbPreview->setReadOnly(true);
    // The sample's lines are short: shown whole, from the top, never wrapped.
    rtbPreview->setLineWrapMode(QTextEdit::NoWrap);
    // A light page, so the stored colours read as they will in the code pane.
    QPalette page = rtbPreview->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    rtbPreview->setPalette(page);
    PageLayout(pages[4])->addWidget(rtbPreview, 1);

    // 5 View Style
    pages[5] = Page(5, QStringLiteral("Code browser view style:"));
    optViewStyle[0] = new QRadioButton(QStringLiteral("&Exportable/Info"), pages[5]);
    optViewStyle[1] = new QRadioButton(QStringLiteral("&Full code browse"), pages[5]);
    optViewStyle[0]->setObjectName(QStringLiteral("optViewStyle0"));
    optViewStyle[1]->setObjectName(QStringLiteral("optViewStyle1"));
    Label8 = new QLabel(pages[5]);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setWordWrap(true);
    PageLayout(pages[5])->addWidget(optViewStyle[0]);
    PageLayout(pages[5])->addWidget(optViewStyle[1]);
    PageLayout(pages[5])->addWidget(Label8);
    // The two buttons share a parent, so Qt makes them exclusive. Choosing either one toggles the
    // first, and this single connection covers both directions.
    connect(optViewStyle[0], &QRadioButton::toggled, this, [this](bool exportable) {
        Label8->setText(QString::fromLatin1(exportable ? kExportable : kFullBrowse));
    });

    // 6 Toolbars
    pages[6] = Page(6, QStringLiteral("Show the following toolbars:"));
    // The check boxes take their order from this list, and loading and saving pair box and toolbar
    // by the same position. value() gives an empty title, not a failure, if the list is shorter
    // than five.
    const QStringList titles = m_main.ToolBarTitles();
    for (int i = 0; i < 5; ++i) {
        const auto at = std::size_t(i);
        chkToolbars[at] = new QCheckBox(titles.value(i), pages[6]);
        chkToolbars[at]->setObjectName(QStringLiteral("chkToolbars%1").arg(i));
        PageLayout(pages[6])->addWidget(chkToolbars[at]);
    }
}

void FOptions::LoadViewPanePages()
{
    auto& settings = m_main.Context().App.AppSettings;
    // Must be read before UpdateRTFPreview below, which builds the sample from m_header.
    m_header = settings.GetSetting(kFonts, QStringLiteral("Header"), Variant(kDefaultHeader)).ToString();

    cmbFontName->clear();
    // The classic names stay choosable: they are mapped to installed fonts.
    for (const char* classic : { "Courier New", "Tahoma", "Verdana", "Arial" })
        AddFont(QString::fromLatin1(classic), {}, {}, 0, false);
    components::mEnumerateFonts::GetFonts(this, this, true, QString(), 0);
    for (const QString& family : QFontDatabase::families())
        AddFont(family, {}, {}, 0, false);
    // Sorted after all sources have added their names, so the classic ones fall into place among
    // the rest. The stored font is looked up afterwards because sorting moves the entries.
    cmbFontName->model()->sort(0);
    QString fontName
        = settings.GetSetting(kFonts, QStringLiteral("FontName"), Variant(QStringLiteral("Courier New")))
              .ToString()
              .trimmed();
    if (fontName.isEmpty())
        fontName = QStringLiteral("Courier New");
    // The match ignores case: a stored "courier new" selects "Courier New", and the next save
    // writes the list's spelling.
    const int fontAt = cmbFontName->findText(fontName, Qt::MatchFixedString);
    if (fontAt >= 0)
        cmbFontName->setCurrentIndex(fontAt);
    else
        ReportUnshown(QStringLiteral("font"), fontName);
    long fontSize = Number(settings, kFonts, QStringLiteral("FontSize"), 9);
    // A size outside 9 to 24 becomes 9, so 40 is shown as 9. A size inside the range but not in
    // the list, such as 13, is left alone here and reported below.
    if (fontSize < 9 || fontSize > 24)
        fontSize = 9;
    const int sizeAt = cmbFontSize->findText(QString::number(fontSize));
    if (sizeAt >= 0)
        cmbFontSize->setCurrentIndex(sizeAt);
    else
        ReportUnshown(QStringLiteral("font size"), QString::number(fontSize));

    // The text size can be chosen only while the main window's own text size menu is enabled.
    // SaveViewPanePages tests the box's enabled state, so a disabled box changes nothing.
    const bool textSizeEnabled = m_main.Tools().IsEnabled(Ids::TextSizeMenu);
    cmbWebFontSize->setEnabled(textSizeEnabled);
    if (textSizeEnabled) {
        const int zoom = m_main.ctlView1().GetWebZoom();
        // The list runs from Largest to Smallest while the zoom runs from 0 to 4 the other way.
        // Zoom 4 selects index 0, Largest, and zoom 1 selects index 3, Smaller. A zoom outside the
        // range leaves the selection as it is.
        if (zoom >= 0 && zoom <= 4)
            cmbWebFontSize->setCurrentIndex(4 - zoom);
    }

    const auto defaults = DefaultSyntaxColours();
    // The setting names count from 1 and the array from 0: Col1 is the comment colour,
    // m_colours[0].
    for (int i = 0; i < 5; ++i)
        m_colours[std::size_t(i)] = std::int32_t(
            Number(settings, kColours, QStringLiteral("Col%1").arg(i + 1), defaults[std::size_t(i)]));
    UpdateRTFPreview(false);

    const bool exportable = Bool(settings, kSettings, QStringLiteral("OnlyPublicVisible"), true);
    optViewStyle[exportable ? 0 : 1]->setChecked(true);
    // Set here as well, because ticking the second button when neither was ticked does not toggle
    // the first, and the label would get no text.
    Label8->setText(QString::fromLatin1(exportable ? kExportable : kFullBrowse));

    const QStringList titles = m_main.ToolBarTitles();
    for (int i = 0; i < 5; ++i)
        chkToolbars[std::size_t(i)]->setChecked(m_main.ToolBarShown(titles.value(i)));
}

void FOptions::SaveViewPanePages()
{
    auto& settings = m_main.Context().App.AppSettings;
    settings.SaveSetting(kFonts, QStringLiteral("Header"), Variant(m_header));
    settings.SaveSetting(kFonts, QStringLiteral("FontName"), Variant(cmbFontName->currentText().trimmed()));
    settings.SaveSetting(
        kFonts, QStringLiteral("FontSize"), Variant(qint32(cmbFontSize->currentText().toInt())));

    if (cmbWebFontSize->isEnabled()) {
        // Reverses the mapping used on loading: index 1, Larger, gives zoom 3. The matching menu
        // entry is ticked too, so that the menu agrees with the view.
        const int zoom = 4 - cmbWebFontSize->currentIndex();
        m_main.ctlView1().SetWebZoom(zoom);
        m_main.Tools().SetChecked(TextSizeTool(zoom), true);
    }

    for (int i = 0; i < 5; ++i)
        settings.SaveSetting(
            kColours, QStringLiteral("Col%1").arg(i + 1), Variant(m_colours[std::size_t(i)]));

    const bool exportable = optViewStyle[0]->isChecked();
    settings.SaveSetting(kSettings, QStringLiteral("OnlyPublicVisible"), Variant(exportable));
    const int entry = exportable ? ViewStyles::Exportable : ViewStyles::FullCodeBrowse;
    // The style is switched only when the main window's combo box shows another one, so saving an
    // unchanged page does not choose it again.
    if (m_main.Tools().ComboIndex(Ids::ViewStyle) != entry)
        m_main.ChooseViewStyle(entry);

    const QStringList titles = m_main.ToolBarTitles();
    for (int i = 0; i < 5; ++i)
        m_main.ShowToolBar(titles.value(i), chkToolbars[std::size_t(i)]->isChecked());
}

// Answers no for every name. Duplicates are caught in AddFont instead.
bool FOptions::HasFont(const QString&)
{
    return false;
}

// Adds a name once, whichever source brings it. The comparison ignores case, so "arial" is not
// added beside "Arial", and the spelling that came first stays. The other arguments are not used.
void FOptions::AddFont(const QString& faceName, const QString&, const QString&, std::int32_t, bool)
{
    if (cmbFontName->findText(faceName, Qt::MatchFixedString) < 0)
        cmbFontName->addItem(faceName);
}

// The index picks both the colour and the dialog's title, so the titles must keep the colour
// order. Cancelling returns before m_colours is touched.
void FOptions::ChooseColour(int index)
{
    static const char* const titles[] = { "Select Comment Color", "Select Keyword Color",
        "Select Normal Color", "Select Strings Color", "Select Errors Color" };
    components::CColorDialog dialog;
    dialog.SetHWndParent(this);
    dialog.Init(m_colours[std::size_t(index)], QString::fromLatin1(titles[index]), true, 4);
    if (!dialog.Show())
        return;
    m_colours[std::size_t(index)] = dialog.SelectedColor();
    UpdateRTFPreview(false);
}

// Brings the page in line with m_colours, after putting the defaults into it if asked. Loading, a
// colour choice and the restore button all end here.
void FOptions::UpdateRTFPreview(bool restoreDefaults)
{
    if (restoreDefaults)
        m_colours = DefaultSyntaxColours();
    for (int i = 0; i < 5; ++i) {
        QPalette palette = picColor[std::size_t(i)]->palette();
        palette.setColor(QPalette::Window, components::ColourFromValue(m_colours[std::size_t(i)]));
        picColor[std::size_t(i)]->setPalette(palette);
    }
    // The sample is rebuilt as a whole, because its colours sit in the RTF colour table at the
    // front.
    richtext::ReadRtf(*rtbPreview->document(), PreviewRtf(m_header, m_colours));
    rtbPreview->moveCursor(QTextCursor::Start);
    // The document's height is rounded up and the frame added at top and bottom: 120.3 with a
    // frame of 1 needs 123.
    const int needed
        = static_cast<int>(std::ceil(rtbPreview->document()->size().height())) + 2 * rtbPreview->frameWidth();
    // The minimum height can grow but not shrink, so later redraws do not make the page jump.
    rtbPreview->setMinimumHeight(std::max(rtbPreview->minimumHeight(), needed));
}

} // namespace vx::mainwindow
