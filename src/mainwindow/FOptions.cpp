#include "mainwindow/FOptions.h"

#include "HelpTopics.h"
#include "components/CColorDialog.h"
#include "components/ctlUpDown.h"
#include "mainwindow/Commands.h"
#include "mainwindow/fMain.h"
#include "platform/controls/ToolSet.h"
#include "platform/richtext/RtfReader.h"
#include "services/RichTextHelpers.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"
#include "services/ui/Looks.h"
#include "viewer/ui/ctlView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vx::mainwindow {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kImports = QStringLiteral("Imports");
const QString kFonts = QStringLiteral("Settings\\Fonts");
const QString kColours = QStringLiteral("Settings\\SyntaxColor");
const QString kMaintenance = QStringLiteral("Settings\\Maintenance");
const QString kPersistence = QStringLiteral("Settings\\Persistence");
const QString kGeneral = QStringLiteral("General");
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

struct PageNode {
    const char* category;
    const char* categoryKey;
    const char* page;
    const char* pageKey;
    int number;
};

const PageNode kPages[] = {
    { "Actions", "A", "Project Import", "AImport", 0 },
    { "Actions", "A", "Library Export", "AExport", 11 },
    { "Actions", "A", "Item Edit", "AEdit", 2 },
    { "View Pane", "V", "Fonts", "VFonts", 3 },
    { "View Pane", "V", "Syntax Highlight", "VColors", 4 },
    { "View Pane", "V", "View Style", "VStyle", 5 },
    { "View Pane", "V", "Toolbars", "VToolbars", 6 },
    { "Database", "D", "Maintenance", "DMaintenance", 7 },
    { "Other", "O", "Persistence", "OInterface", 8 },
    { "Other", "O", "MRU List", "OMru", 9 },
    { "Other", "O", "Error Handling", "OLogging", 10 },
};

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPageRole = Qt::UserRole + 1;

bool Bool(services::CAppSettings& settings, const QString& section, const QString& key, bool byDefault)
{
    return settings.GetSetting(section, key, Variant(byDefault)).ToBool();
}

long Number(services::CAppSettings& settings, const QString& section, const QString& key, long byDefault)
{
    const Variant value = settings.GetSetting(section, key, Variant(qint32(byDefault)));
    bool ok = false;
    const long number = value.ToString().trimmed().toLong(&ok);
    return ok ? number : byDefault;
}

} // namespace

std::array<std::int32_t, 5> DefaultSyntaxColours()
{
    return { 0x8000, 0x800000, 0, 0x808080, 0xFF };
}

QString PreviewRtf(const QString& header, const std::array<std::int32_t, 5>& colours)
{
    using services::mGlobals::RGBColorToRTFString;
    // The code pane's order: normal, keyword, comment, string, error.
    QString rtf = header + RGBColorToRTFString(colours[2]) + RGBColorToRTFString(colours[1])
        + RGBColorToRTFString(colours[0]) + RGBColorToRTFString(colours[3]) + RGBColorToRTFString(colours[4]);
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

ctlOptionsSelector::ctlOptionsSelector(QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ctlOptionsSelector"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    QTreeWidgetItem* category = nullptr;
    for (const PageNode& node : kPages) {
        if (!category || category->data(0, kKeyRole).toString() != QLatin1String(node.categoryKey)) {
            category = new QTreeWidgetItem(this, { QString::fromLatin1(node.category) });
            category->setData(0, kKeyRole, QString::fromLatin1(node.categoryKey));
            category->setData(0, kPageRole, -1);
            QFont bold = font();
            bold.setBold(true);
            category->setFont(0, bold);
        }
        auto* page = new QTreeWidgetItem(category, { QString::fromLatin1(node.page) });
        page->setData(0, kKeyRole, QString::fromLatin1(node.pageKey));
        page->setData(0, kPageRole, node.number);
    }
    expandAll();
    // A category stays open.
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) { item->setExpanded(true); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { Clicked(item); });
}

void ctlOptionsSelector::Choose(const QString& key)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key) {
            setCurrentItem(*it);
            return;
        }
}

void ctlOptionsSelector::Clicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int page = item->data(0, kPageRole).toInt();
    if (page < 0)
        emit SelectionMade(-1, item->text(0));
    else
        emit SelectionMade(page, item->parent()->text(0) + QStringLiteral(" - ") + item->text(0));
}

FOptions::FOptions(fMain& main, QWidget* parent)
    : QDialog(parent ? parent : &main)
    , m_main(main)
    , m_selector(new ctlOptionsSelector(this))
    , Label3(new QLabel(this))
    , Label10(new QLabel(QStringLiteral("Please select a more specific category."), this))
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("FOptions"));
    setWindowTitle(QStringLiteral("Configure Vorlex"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(services::ui::ClassicFont(QStringLiteral("Arial"), 15.75, true));
    Label3->setStyleSheet(QStringLiteral("color: #808080"));
    Label10->setObjectName(QStringLiteral("Label10"));
    QFont bold = Label10->font();
    bold.setBold(true);
    Label10->setFont(bold);
    Label10->hide();

    BuildPages();

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(services::ui::LogoPicture(
        QSize(152, 16), devicePixelRatioF(), palette().color(QPalette::Window), Qt::AlignLeft));
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdOK->setObjectName(QStringLiteral("cmdMain0"));
    cmdCancel->setObjectName(QStringLiteral("cmdMain1"));
    cmdHelp->setObjectName(QStringLiteral("cmdMain2"));
    cmdOK->setDefault(true);

    // The hint of a category stands where the pages stand, and the hidden
    // pages keep their room: the fixed border does not shrink under it.
    QSizePolicy keepRoom = m_pages->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_pages->setSizePolicy(keepRoom);
    auto* pageArea = new QGridLayout;
    pageArea->addWidget(m_pages, 0, 0);
    pageArea->addWidget(Label10, 0, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addWidget(Label3);
    right->addLayout(pageArea, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_selector);
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(logo);
    bottom->addStretch(1);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    bottom->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    m_selector->setMinimumWidth(
        m_selector->fontMetrics().horizontalAdvance(QStringLiteral("Syntax Highlight")) + 48);
    m_selector->setMaximumWidth(m_selector->minimumWidth() + 40);

    connect(m_selector, &ctlOptionsSelector::SelectionMade, this, &FOptions::SelectionMade);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        SaveOptions();
        accept();
        m_main.repaint();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        reject();
        m_main.repaint();
    });
    connect(cmdHelp, &QPushButton::clicked, this, &FOptions::ShowHelp);

    LoadOptions();
    m_selector->Choose(QStringLiteral("AImport"));
    // A fixed border, as large as the largest page: placed with its real
    // size, it is centred and not pushed off the screen.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    services::ui::PlaceOnLoad(m_main.Context().App, *this);
}

FOptions::~FOptions()
{
    auto& app = m_main.Context().App;
    if (app.FormRestore && services::ui::EachWindowPersistent(app.AppSettings))
        app.FormRestore->SavePosition(*this);
}

QWidget* FOptions::Page(int number, const QString& heading)
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("frmOptions%1").arg(number));
    auto* layout = new QVBoxLayout(page);
    if (!heading.isEmpty()) {
        auto* label = new QLabel(heading, page);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        layout->addWidget(label);
    }
    return page;
}

void FOptions::BuildPages()
{
    std::array<QWidget*, PageCount> pages {};
    const auto vbox = [](QWidget* page) { return static_cast<QVBoxLayout*>(page->layout()); };

    // 0 Project Import
    pages[0] = Page(0, QStringLiteral("When importing a project:"));
    optImportAsk[0] = new QRadioButton(QStringLiteral("&Ask for tree structure"), pages[0]);
    optImportAsk[1] = new QRadioButton(QStringLiteral("&Use these settings"), pages[0]);
    chkImportName = new QCheckBox(QStringLiteral("Create a new folder with project's name"), pages[0]);
    chkImportFolders = new QCheckBox(QStringLiteral("Create Classes/Forms/etc. subfolders"), pages[0]);
    optImportAsk[0]->setObjectName(QStringLiteral("optImportAsk0"));
    optImportAsk[1]->setObjectName(QStringLiteral("optImportAsk1"));
    chkImportName->setObjectName(QStringLiteral("chkImportName"));
    chkImportFolders->setObjectName(QStringLiteral("chkImportFolders"));
    vbox(pages[0])->addWidget(optImportAsk[0]);
    vbox(pages[0])->addWidget(optImportAsk[1]);
    auto* indented = new QVBoxLayout;
    indented->setContentsMargins(24, 0, 0, 0);
    indented->addWidget(chkImportName);
    indented->addWidget(chkImportFolders);
    vbox(pages[0])->addLayout(indented);
    connect(optImportAsk[1], &QRadioButton::toggled, this, [this](bool use) {
        chkImportName->setEnabled(use);
        chkImportFolders->setEnabled(use);
    });

    // 11 Library Export
    pages[11] = Page(11, QStringLiteral("Exporting components"));
    chkSkip = new QCheckBox(
        QStringLiteral("Always use a <'BVEH: Skip> tag when exporting\na Vorlex Library component"),
        pages[11]);
    chkSkip->setObjectName(QStringLiteral("chkSkip"));
    vbox(pages[11])->addWidget(chkSkip);
    auto* note = new QLabel(
        QStringLiteral("<b>Note:</b> This option is indented for Brevisto users in order to avoid "
                       "any conflict with the automated error handling engine."),
        pages[11]);
    note->setWordWrap(true);
    vbox(pages[11])->addWidget(note);

    // 2 Item Edit
    pages[2] = Page(2, QStringLiteral("When moving from a modified item:"));
    const char* const editTexts[]
        = { "&Save changes automatically", "&Cancel changes automatically", "&Always ask what to do" };
    for (int i = 0; i < 3; ++i) {
        optEditSave[std::size_t(i)] = new QRadioButton(QString::fromLatin1(editTexts[i]), pages[2]);
        optEditSave[std::size_t(i)]->setObjectName(QStringLiteral("optEditSave%1").arg(i));
        vbox(pages[2])->addWidget(optEditSave[std::size_t(i)]);
    }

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
    vbox(pages[3])->addLayout(fonts);
    vbox(pages[3])->addWidget(new QLabel(QStringLiteral("Documentation viewer text size:"), pages[3]));
    vbox(pages[3])->addWidget(cmbWebFontSize);

    // 4 Syntax Highlight
    pages[4] = Page(4, QStringLiteral("Syntax highlighting colors:"));
    auto* colours = new QGridLayout;
    const char* const colourTexts[]
        = { "Comment Text:", "Keyword Text:", "Normal Text:", "String Text:", "Error Text:" };
    for (int i = 0; i < 5; ++i) {
        const auto at = std::size_t(i);
        picColor[at] = new QLabel(pages[4]);
        picColor[at]->setObjectName(QStringLiteral("picColor%1").arg(i));
        picColor[at]->setFixedSize(40, 16);
        picColor[at]->setFrameShape(QFrame::Box);
        picColor[at]->setAutoFillBackground(true);
        cmdColor[at] = new QPushButton(QStringLiteral("..."), pages[4]);
        cmdColor[at]->setObjectName(QStringLiteral("cmdColor%1").arg(i));
        cmdColor[at]->setToolTip(QStringLiteral("Choose the colour"));
        colours->addWidget(new QLabel(QString::fromLatin1(colourTexts[i]), pages[4]), i, 0);
        colours->addWidget(picColor[at], i, 1);
        colours->addWidget(cmdColor[at], i, 2);
        connect(cmdColor[at], &QPushButton::clicked, this, [this, i] { ChooseColour(i); });
    }
    colours->setColumnStretch(3, 1);
    vbox(pages[4])->addLayout(colours);
    cmdRestoreColors = new QPushButton(QStringLiteral("&Restore defaults"), pages[4]);
    cmdRestoreColors->setObjectName(QStringLiteral("cmdRestoreColors"));
    connect(cmdRestoreColors, &QPushButton::clicked, this, [this] { UpdateRTFPreview(true); });
    vbox(pages[4])->addWidget(cmdRestoreColors, 0, Qt::AlignLeft);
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
    vbox(pages[4])->addWidget(rtbPreview, 1);

    // 5 View Style
    pages[5] = Page(5, QStringLiteral("Code browser view style:"));
    optViewStyle[0] = new QRadioButton(QStringLiteral("&Exportable/Info"), pages[5]);
    optViewStyle[1] = new QRadioButton(QStringLiteral("&Full code browse"), pages[5]);
    optViewStyle[0]->setObjectName(QStringLiteral("optViewStyle0"));
    optViewStyle[1]->setObjectName(QStringLiteral("optViewStyle1"));
    Label8 = new QLabel(pages[5]);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setWordWrap(true);
    vbox(pages[5])->addWidget(optViewStyle[0]);
    vbox(pages[5])->addWidget(optViewStyle[1]);
    vbox(pages[5])->addWidget(Label8);
    connect(optViewStyle[0], &QRadioButton::toggled, this, [this](bool exportable) {
        Label8->setText(QString::fromLatin1(exportable ? kExportable : kFullBrowse));
    });

    // 6 Toolbars
    pages[6] = Page(6, QStringLiteral("Show the following toolbars:"));
    const QStringList titles = m_main.ToolBarTitles();
    for (int i = 0; i < 5; ++i) {
        const auto at = std::size_t(i);
        chkToolbars[at] = new QCheckBox(titles.value(i), pages[6]);
        chkToolbars[at]->setObjectName(QStringLiteral("chkToolbars%1").arg(i));
        vbox(pages[6])->addWidget(chkToolbars[at]);
    }

    // 7 Maintenance
    pages[7] = Page(7, QStringLiteral("Automatic database maintenance:"));
    auto* interval = new QHBoxLayout;
    chkRepair = new QCheckBox(QStringLiteral("&Repair/compact databases every:"), pages[7]);
    chkRepair->setObjectName(QStringLiteral("chkRepair"));
    txtRepair = new QLineEdit(pages[7]);
    txtRepair->setObjectName(QStringLiteral("txtRepair"));
    txtRepair->setMaxLength(2);
    txtRepair->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), txtRepair));
    txtRepair->setFixedWidth(txtRepair->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    ctlUpDownRepair = new components::ctlUpDown(pages[7]);
    ctlUpDownRepair->setObjectName(QStringLiteral("ctlUpDownRepair"));
    ctlUpDownRepair->SetMinValue(1);
    ctlUpDownRepair->SetMaxValue(99);
    interval->addWidget(chkRepair);
    interval->addWidget(txtRepair);
    interval->addWidget(ctlUpDownRepair);
    interval->addWidget(new QLabel(QStringLiteral("days"), pages[7]));
    interval->addStretch(1);
    vbox(pages[7])->addLayout(interval);
    connect(txtRepair, &QLineEdit::textEdited, this, &FOptions::IntervalEdited);
    connect(ctlUpDownRepair, &components::ctlUpDown::Change, this, [this] {
        if (!m_intervalGuard) {
            txtRepair->setText(QString::number(ctlUpDownRepair->Value()));
            m_lastInterval = txtRepair->text();
        }
    });
    connect(chkRepair, &QCheckBox::toggled, this, [this](bool on) {
        txtRepair->setEnabled(on);
        ctlUpDownRepair->SetEnabled(on);
    });

    // 8 Persistence
    pages[8] = Page(8, QStringLiteral("User interface persistence:"));
    const char* const persistence[] = { "Preserve Vorlex Explorer's size and position",
        "Preserve each Vorlex dialog box's position", "Restore previously selected item at startup" };
    for (int i = 0; i < 3; ++i) {
        const auto at = std::size_t(i);
        chkPersistance[at] = new QCheckBox(QString::fromLatin1(persistence[i]), pages[8]);
        chkPersistance[at]->setObjectName(QStringLiteral("chkPersistance%1").arg(i));
        vbox(pages[8])->addWidget(chkPersistance[at]);
    }
    auto* possible = new QLabel(QStringLiteral("(if possible)"), pages[8]);
    possible->setContentsMargins(24, 0, 0, 0);
    vbox(pages[8])->addWidget(possible);

    // 9 MRU List
    pages[9] = Page(9, QStringLiteral("MRU list size:"));
    auto* limit = new QHBoxLayout;
    cmbMRU = new QComboBox(pages[9]);
    cmbMRU->setObjectName(QStringLiteral("cmbMRU"));
    for (int size = 4; size <= 10; ++size)
        cmbMRU->addItem(QString::number(size));
    vbox(pages[9])->addWidget(
        new QLabel(QStringLiteral("Limit the number of most recently used  (MRU)"), pages[9]));
    limit->addWidget(new QLabel(QStringLiteral("file list to a maximum of"), pages[9]));
    limit->addWidget(cmbMRU);
    limit->addWidget(new QLabel(QStringLiteral("entries."), pages[9]));
    limit->addStretch(1);
    vbox(pages[9])->addLayout(limit);
    auto* reset = new QLabel(QStringLiteral("Reset the MRU list contents:"), pages[9]);
    QFont resetFont = reset->font();
    resetFont.setBold(true);
    reset->setFont(resetFont);
    vbox(pages[9])->addWidget(reset);
    vbox(pages[9])->addWidget(
        new QLabel(QStringLiteral("Use the button below to clear the MRU file list:"), pages[9]));
    cmdClearMRU = new QPushButton(QStringLiteral("C&lear the MRU List"), pages[9]);
    cmdClearMRU->setObjectName(QStringLiteral("cmdClearMRU"));
    vbox(pages[9])->addWidget(cmdClearMRU, 0, Qt::AlignLeft);
    connect(cmdClearMRU, &QPushButton::clicked, this, &FOptions::ClearMRU);

    // 10 Error Handling
    pages[10] = Page(10, QStringLiteral("Error reporting:"));
    chkErrRep = new QCheckBox(QStringLiteral("Report all errors immediately"), pages[10]);
    chkErrRep->setObjectName(QStringLiteral("chkErrRep"));
    vbox(pages[10])->addWidget(chkErrRep);
    auto* logging = new QLabel(QStringLiteral("Error logging:"), pages[10]);
    logging->setFont(resetFont);
    vbox(pages[10])->addWidget(logging);
    chkLog = new QCheckBox(QStringLiteral("Log errors and other events to 'Vorlex Log.txt'"), pages[10]);
    chkLog->setObjectName(QStringLiteral("chkLog"));
    vbox(pages[10])->addWidget(chkLog);
    auto* logNote
        = new QLabel(QStringLiteral("<b>Note:</b> The 'Vorlex Log.txt' file will be created in the 'Logs' "
                                    "folder located in the main Vorlex directory. Its update style is "
                                    "'append to the end of file'."),
            pages[10]);
    logNote->setWordWrap(true);
    vbox(pages[10])->addWidget(logNote);

    pages[1] = new QWidget(m_pages); // no page has this number
    int tallest = 0;
    for (QWidget* page : pages) {
        if (auto* layout = vbox(page))
            layout->addStretch(1);
        m_pages->addWidget(page);
        tallest = std::max(tallest, page->sizeHint().height());
    }
    // The stack asks for its height by width of the pages whose text wraps
    // alone, so a fixed-size dialog would change size from page to page; the
    // tallest page gives the room for all.
    m_pages->setMinimumHeight(tallest);
}

void FOptions::SelectionMade(int index, const QString& text)
{
    if (index < 0) {
        m_pages->hide();
        Label10->show();
    } else {
        Label10->hide();
        m_pages->setCurrentIndex(index);
        m_pages->show();
        m_page = index;
    }
    Label3->setText(text);
}

QString FOptions::PageCaption() const
{
    return Label3->text();
}

bool FOptions::HintShown() const
{
    return !Label10->isHidden();
}

bool FOptions::HasFont(const QString&)
{
    return false;
}

void FOptions::AddFont(const QString& faceName, const QString&, const QString&, std::int32_t, bool)
{
    if (cmbFontName->findText(faceName, Qt::MatchFixedString) < 0)
        cmbFontName->addItem(faceName);
}

void FOptions::ReportUnshown(const QString& what, const QString& value)
{
    m_main.Context().App.ErrorReport.ProcessError(
        QStringLiteral("The %1 '%2' is not in the list.").arg(what, value),
        QStringLiteral("FOptions.LoadOptions"), 0, 380);
}

void FOptions::LoadOptions()
{
    auto& settings = m_main.Context().App.AppSettings;
    const bool alwaysAsk = Bool(settings, kImports, QStringLiteral("AlwaysAsk"), true);
    optImportAsk[alwaysAsk ? 0 : 1]->setChecked(true);
    chkImportName->setChecked(Bool(settings, kImports, QStringLiteral("UseProjectName"), true));
    chkImportFolders->setChecked(Bool(settings, kImports, QStringLiteral("UseFolders"), true));
    chkImportName->setEnabled(!alwaysAsk);
    chkImportFolders->setEnabled(!alwaysAsk);

    chkSkip->setChecked(Bool(settings, kSettings, QStringLiteral("ExportVXLib"), true));

    long autoSave = Number(settings, kSettings, QStringLiteral("AutoSave"), 2);
    if (autoSave < 0 || autoSave > 2)
        autoSave = 2;
    optEditSave[std::size_t(autoSave)]->setChecked(true);

    m_header = settings.GetSetting(kFonts, QStringLiteral("Header"), Variant(kDefaultHeader)).ToString();

    cmbFontName->clear();
    // The classic names stay choosable: they are mapped to installed fonts.
    for (const char* classic : { "Courier New", "Tahoma", "Verdana", "Arial" })
        AddFont(QString::fromLatin1(classic), {}, {}, 0, false);
    components::mEnumerateFonts::GetFonts(this, this, true, QString(), 0);
    for (const QString& family : QFontDatabase::families())
        AddFont(family, {}, {}, 0, false);
    cmbFontName->model()->sort(0);
    QString fontName
        = settings.GetSetting(kFonts, QStringLiteral("FontName"), Variant(QStringLiteral("Courier New")))
              .ToString()
              .trimmed();
    if (fontName.isEmpty())
        fontName = QStringLiteral("Courier New");
    const int fontAt = cmbFontName->findText(fontName, Qt::MatchFixedString);
    if (fontAt >= 0)
        cmbFontName->setCurrentIndex(fontAt);
    else
        ReportUnshown(QStringLiteral("font"), fontName);
    long fontSize = Number(settings, kFonts, QStringLiteral("FontSize"), 9);
    if (fontSize < 9 || fontSize > 24)
        fontSize = 9;
    const int sizeAt = cmbFontSize->findText(QString::number(fontSize));
    if (sizeAt >= 0)
        cmbFontSize->setCurrentIndex(sizeAt);
    else
        ReportUnshown(QStringLiteral("font size"), QString::number(fontSize));

    const bool textSizeEnabled = m_main.Tools().IsEnabled(Ids::TextSizeMenu);
    cmbWebFontSize->setEnabled(textSizeEnabled);
    if (textSizeEnabled) {
        const int zoom = m_main.ctlView1().GetWebZoom();
        if (zoom >= 0 && zoom <= 4)
            cmbWebFontSize->setCurrentIndex(4 - zoom);
    }

    const auto defaults = DefaultSyntaxColours();
    for (int i = 0; i < 5; ++i)
        m_colours[std::size_t(i)] = std::int32_t(
            Number(settings, kColours, QStringLiteral("Col%1").arg(i + 1), defaults[std::size_t(i)]));
    UpdateRTFPreview(false);

    const bool exportable = Bool(settings, kSettings, QStringLiteral("OnlyPublicVisible"), true);
    optViewStyle[exportable ? 0 : 1]->setChecked(true);
    Label8->setText(QString::fromLatin1(exportable ? kExportable : kFullBrowse));

    const QStringList titles = m_main.ToolBarTitles();
    for (int i = 0; i < 5; ++i)
        chkToolbars[std::size_t(i)]->setChecked(m_main.ToolBarShown(titles.value(i)));

    chkRepair->setChecked(Bool(settings, kMaintenance, QStringLiteral("CompactDatabases"), true));
    long days = Number(settings, kMaintenance, QStringLiteral("TimeInterval"), 15);
    if (days < 5 || days > 100)
        days = 15;
    m_intervalGuard = true;
    ctlUpDownRepair->SetValue(std::int32_t(std::min(days, 99L)));
    txtRepair->setText(QString::number(days));
    m_lastInterval = txtRepair->text();
    m_intervalGuard = false;
    txtRepair->setEnabled(chkRepair->isChecked());
    ctlUpDownRepair->SetEnabled(chkRepair->isChecked());

    chkPersistance[0]->setChecked(Bool(settings, kPersistence, QStringLiteral("MainWindow"), true));
    chkPersistance[1]->setChecked(Bool(settings, kPersistence, QStringLiteral("EachWindow"), true));
    chkPersistance[2]->setChecked(Bool(settings, kPersistence, QStringLiteral("PreviousSelected"), true));

    long mru = Number(settings, kSettings, QStringLiteral("MRUEntries"), 10);
    if (mru > 10 || mru < 0)
        mru = 10;
    const int mruAt = cmbMRU->findText(QString::number(mru));
    if (mruAt >= 0)
        cmbMRU->setCurrentIndex(mruAt);
    else
        ReportUnshown(QStringLiteral("list size"), QString::number(mru));

    chkErrRep->setChecked(Bool(settings, kGeneral, QStringLiteral("ReportErrors"), true));
    chkLog->setChecked(Bool(settings, kGeneral, QStringLiteral("Logging"), true));
}

void FOptions::SaveOptions()
{
    auto& settings = m_main.Context().App.AppSettings;
    settings.SaveSetting(kImports, QStringLiteral("AlwaysAsk"), Variant(optImportAsk[0]->isChecked()));
    settings.SaveSetting(kImports, QStringLiteral("UseProjectName"), Variant(chkImportName->isChecked()));
    settings.SaveSetting(kImports, QStringLiteral("UseFolders"), Variant(chkImportFolders->isChecked()));

    settings.SaveSetting(kSettings, QStringLiteral("ExportVXLib"), Variant(chkSkip->isChecked()));

    qint32 autoSave = 2;
    for (int i = 0; i < 3; ++i)
        if (optEditSave[std::size_t(i)]->isChecked())
            autoSave = i;
    settings.SaveSetting(kSettings, QStringLiteral("AutoSave"), Variant(autoSave));

    settings.SaveSetting(kFonts, QStringLiteral("Header"), Variant(m_header));
    settings.SaveSetting(kFonts, QStringLiteral("FontName"), Variant(cmbFontName->currentText().trimmed()));
    settings.SaveSetting(
        kFonts, QStringLiteral("FontSize"), Variant(qint32(cmbFontSize->currentText().toInt())));

    if (cmbWebFontSize->isEnabled()) {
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
    if (m_main.Tools().ComboIndex(Ids::ViewStyle) != entry)
        m_main.ChooseViewStyle(entry);

    const QStringList titles = m_main.ToolBarTitles();
    for (int i = 0; i < 5; ++i)
        m_main.ShowToolBar(titles.value(i), chkToolbars[std::size_t(i)]->isChecked());

    if (txtRepair->text().isEmpty()) {
        txtRepair->setText(QStringLiteral("15"));
        chkRepair->setChecked(false);
    }
    settings.SaveSetting(kMaintenance, QStringLiteral("CompactDatabases"), Variant(chkRepair->isChecked()));
    settings.SaveSetting(kMaintenance, QStringLiteral("TimeInterval"), Variant(txtRepair->text()));

    settings.SaveSetting(kPersistence, QStringLiteral("MainWindow"), Variant(chkPersistance[0]->isChecked()));
    settings.SaveSetting(kPersistence, QStringLiteral("EachWindow"), Variant(chkPersistance[1]->isChecked()));
    settings.SaveSetting(
        kPersistence, QStringLiteral("PreviousSelected"), Variant(chkPersistance[2]->isChecked()));

    settings.SaveSetting(
        kSettings, QStringLiteral("MRUEntries"), Variant(qint32(cmbMRU->currentText().toInt())));
    UpdateMRUList();

    settings.SaveSetting(kGeneral, QStringLiteral("Logging"), Variant(chkLog->isChecked()));
    settings.SaveSetting(kGeneral, QStringLiteral("ReportErrors"), Variant(chkErrRep->isChecked()));
}

void FOptions::UpdateMRUList()
{
    auto& list = m_main.Context().MruList;
    const int max = cmbMRU->currentText().toInt();
    for (int i = list.FileCount(); i > max; --i)
        list.RemoveFile(list.File(i));
    list.SetMaxFileCount(max);
    m_main.UpdateMRUMenu();
}

void FOptions::ClearMRU()
{
    auto& list = m_main.Context().MruList;
    for (int i = list.FileCount(); i >= 1; --i)
        list.RemoveFile(list.File(i));
    m_main.UpdateMRUMenu();
}

void FOptions::IntervalEdited(const QString& text)
{
    const QString before = m_lastInterval;
    bool ok = false;
    const int days = text.toInt(&ok);
    if (text == QLatin1String("0") && before.isEmpty()) {
        txtRepair->setText(QString());
        return;
    }
    if (ok && days >= 1 && days <= 99) {
        m_lastInterval = text;
        m_intervalGuard = true;
        ctlUpDownRepair->SetValue(days);
        m_intervalGuard = false;
        return;
    }
    txtRepair->setText(QStringLiteral("1"));
    m_lastInterval = txtRepair->text();
    m_intervalGuard = true;
    ctlUpDownRepair->SetValue(1);
    m_intervalGuard = false;
}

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

void FOptions::UpdateRTFPreview(bool restoreDefaults)
{
    if (restoreDefaults)
        m_colours = DefaultSyntaxColours();
    for (int i = 0; i < 5; ++i) {
        QPalette palette = picColor[std::size_t(i)]->palette();
        palette.setColor(QPalette::Window, components::ColourFromValue(m_colours[std::size_t(i)]));
        picColor[std::size_t(i)]->setPalette(palette);
    }
    richtext::ReadRtf(*rtbPreview->document(), PreviewRtf(m_header, m_colours));
    rtbPreview->moveCursor(QTextCursor::Start);
    const int needed
        = static_cast<int>(std::ceil(rtbPreview->document()->size().height())) + 2 * rtbPreview->frameWidth();
    rtbPreview->setMinimumHeight(std::max(rtbPreview->minimumHeight(), needed));
}

void FOptions::ShowHelp()
{
    auto& app = m_main.Context().App;
    if (!app.HtmlHelp)
        return;
    app.HtmlHelp->ShowContents();
    app.HtmlHelp->ShowTopic(QString::fromLatin1(content::topic::Options));
}

void FOptions::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vx::mainwindow
