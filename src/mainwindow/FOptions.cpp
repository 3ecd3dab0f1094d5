/*
 * Builds a fixed-size settings dialog, a category selector beside a stack of pages, and moves
 * values between the settings and the controls. The constructor builds the pages, loads the
 * settings into them, chooses an opening category and places the window last, once its size is
 * final. The selector's signal drives SelectionMade, which swaps the page or shows a hint in its
 * place. OK runs SaveOptions before it closes the dialog, while Cancel skips that step.
 */
#include "mainwindow/FOptions.h"

#include "mainwindow/OptionsPages.h"

#include "HelpTopics.h"
#include "mainwindow/fMain.h"
#include "services/ui/FormPlacement.h"
#include "services/ui/Looks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>

namespace vx::mainwindow {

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
    // The width follows the font: if the text measures 90 pixels, the selector may be 138 to 178
    // wide.
    m_selector->setMinimumWidth(
        m_selector->fontMetrics().horizontalAdvance(QStringLiteral("Syntax Highlight")) + 48);
    m_selector->setMaximumWidth(m_selector->minimumWidth() + 40);

    // Connected before Choose is called below, so that a selection signalled from there already
    // reaches SelectionMade.
    connect(m_selector, &ctlOptionsSelector::SelectionMade, this, &FOptions::SelectionMade);
    // The controls are read and saved before accept() ends the modal run; repaint() then redraws
    // the main window at once, not at the next paint event.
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

    // Needs the controls that BuildPages made, since the loaders use their pointers without a
    // test.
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
    // Runs however the dialog was closed, so the position is kept after Cancel too. The
    // persistence setting is read at this moment, after anything OK has written.
    auto& app = m_main.Context().App;
    if (app.FormRestore && services::ui::EachWindowPersistent(app.AppSettings))
        app.FormRestore->SavePosition(*this);
}

// Makes an empty page with a vertical layout and, unless the heading is empty, a bold heading on
// top. The page is a child of the stack, which deletes it, but it gets its index only when
// BuildPages adds it.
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
    Pages pages {};
    BuildActionPages(pages);
    BuildViewPanePages(pages);
    BuildProgramPages(pages);

    // A stack numbers its pages in the order they are added. The blank page holds place 1, so that
    // page 2 keeps index 2 and the selector's index can be used directly.
    pages[1] = new QWidget(m_pages); // no page has this number
    int tallest = 0;
    // Every entry must be set by now, because each one is dereferenced. BuildActionPages fills 0,
    // 2 and 11; the other two groups have to fill 3 to 10.
    for (QWidget* page : pages) {
        if (auto* layout = options::PageLayout(page))
            layout->addStretch(1);
        m_pages->addWidget(page);
        tallest = std::max(tallest, page->sizeHint().height());
    }
    // The stack asks for its height by width of the pages whose text wraps
    // alone, so a fixed-size dialog would change size from page to page; the
    // tallest page gives the room for all.
    m_pages->setMinimumHeight(tallest);
}

// A negative index stands for a category without a page of its own: the hint replaces the stack,
// and m_page keeps the last page that was shown. The caption changes in both cases.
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
    // Asks for the label's own hidden state; isVisible() would also be false while the dialog
    // itself is not on screen.
    return !Label10->isHidden();
}

void FOptions::ReportUnshown(const QString& what, const QString& value)
{
    // Both texts go in with one arg() call, so a percent sign followed by a digit inside the first
    // is not taken for a place to fill. With "font" and "Abc" the message reads: The font 'Abc' is
    // not in the list.
    m_main.Context().App.ErrorReport.ProcessError(
        QStringLiteral("The %1 '%2' is not in the list.").arg(what, value),
        QStringLiteral("FOptions.LoadOptions"), 0, 380);
}

void FOptions::LoadOptions()
{
    LoadActionPages();
    LoadViewPanePages();
    LoadProgramPages();
}

void FOptions::SaveOptions()
{
    SaveActionPages();
    SaveViewPanePages();
    SaveProgramPages();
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
    // F1 is used up here; other keys go on to QDialog, which among other things closes the dialog
    // on Escape.
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vx::mainwindow
