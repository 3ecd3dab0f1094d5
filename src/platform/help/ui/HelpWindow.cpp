/*
 * The help viewer's window: navigation panes on the left, the page on the right. OpenFile must
 * succeed before there is anything to show; it resets the panes, which are then filled when first
 * needed. List items carry their pages as item data, and opening one hands its link to the
 * browser. Errors while reading the file become a message in the page view and do not leave the
 * window. A link into another help file comes back from the browser as a signal and is passed to
 * HtmlHelp.
 */
#include "platform/help/ui/HelpWindow.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/help/HelpFile.h"
#include "platform/help/ui/ChmBrowser.h"
#include "platform/help/ui/HtmlHelp.h"

#include <QDir>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx::help {
namespace {

// Item data: the pages an entry leads to, and an index entry's cross-reference.
constexpr int TopicsRole = Qt::UserRole;
// Runs parallel to TopicsRole: the title at position n belongs to the page at position n.
constexpr int TitlesRole = Qt::UserRole + 1;
constexpr int SeeAlsoRole = Qt::UserRole + 2;

// Keeps the order and number of the topics, as Titles does; OpenIndexItem relies on that to get
// from a chosen title to its page.
QStringList Locals(const SitemapEntry& entry)
{
    QStringList locals;
    for (const SitemapTopic& topic : entry.topics)
        locals.append(topic.local);
    return locals;
}

QStringList Titles(const SitemapEntry& entry)
{
    QStringList titles;
    // A topic without a title of its own appears under the keyword.
    for (const SitemapTopic& topic : entry.topics)
        titles.append(topic.title.isEmpty() ? entry.name : topic.title);
    return titles;
}

} // namespace

HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing destroys the window, so a plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWidgets();
    resize(900, 640);
}

HelpWindow::~HelpWindow() = default;

// Creates the widgets first and connects them last. Adding the first tab already changes the
// current index, and the handler for that uses fields of panes created later.
void HelpWindow::BuildWidgets()
{
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("cmdBack"));
    m_back->setText(tr("&Back"));
    // Stays disabled until the browser reports that there is a page to go back to; Forward works
    // alike.
    m_back->setEnabled(false);
    m_forward = new QToolButton(this);
    m_forward->setObjectName(QStringLiteral("cmdForward"));
    m_forward->setText(tr("&Forward"));
    m_forward->setEnabled(false);
    m_home = new QToolButton(this);
    m_home->setObjectName(QStringLiteral("cmdHome"));
    m_home->setText(tr("&Home"));
    auto* tools = new QHBoxLayout;
    tools->addWidget(m_back);
    tools->addWidget(m_forward);
    tools->addWidget(m_home);
    tools->addStretch();

    // The tabs must be added in the order of the Pane values, because CurrentPane and the Show
    // methods convert between index and Pane by a cast.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabNavigation"));

    // Created without a parent; addTab hands it to the tab widget, which then owns it.
    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("tvwContents"));
    m_contents->setHeaderHidden(true);
    m_contents->setUniformRowHeights(true);
    m_tabs->addTab(m_contents, tr("&Contents"));

    auto* indexPage = new QWidget;
    m_indexText = new QLineEdit;
    m_indexText->setObjectName(QStringLiteral("txtIndex"));
    m_indexText->setPlaceholderText(tr("Type in the keyword to find"));
    m_index = new QListWidget;
    m_index->setObjectName(QStringLiteral("lstIndex"));
    m_indexDisplay = new QPushButton(tr("&Display"));
    m_indexDisplay->setObjectName(QStringLiteral("cmdIndexDisplay"));
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(m_indexText);
    indexLayout->addWidget(m_index);
    indexLayout->addWidget(m_indexDisplay, 0, Qt::AlignRight);
    m_tabs->addTab(indexPage, tr("I&ndex"));

    auto* searchPage = new QWidget;
    m_searchText = new QLineEdit;
    m_searchText->setObjectName(QStringLiteral("txtSearch"));
    m_searchText->setPlaceholderText(tr("Type in the words to search for"));
    m_searchRun = new QPushButton(tr("&List Topics"));
    m_searchRun->setObjectName(QStringLiteral("cmdSearch"));
    m_searchResult = new QLabel;
    m_searchResult->setObjectName(QStringLiteral("lblSearchResult"));
    m_searchTopics = new QListWidget;
    m_searchTopics->setObjectName(QStringLiteral("lstSearchTopics"));
    m_searchDisplay = new QPushButton(tr("&Display"));
    m_searchDisplay->setObjectName(QStringLiteral("cmdSearchDisplay"));
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(m_searchText);
    searchLayout->addWidget(m_searchRun, 0, Qt::AlignRight);
    searchLayout->addWidget(m_searchResult);
    searchLayout->addWidget(m_searchTopics);
    searchLayout->addWidget(m_searchDisplay, 0, Qt::AlignRight);
    m_tabs->addTab(searchPage, tr("&Search"));

    m_browser = new ChmBrowser;
    m_browser->setObjectName(QStringLiteral("brwTopic"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splNavigation"));
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Extra width goes to the page, not to the navigation panes. The starting sizes add up to the
    // 900 pixels set in the constructor.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 280, 620 });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);

    // The browser keeps the history; the buttons merely trigger it and follow its signals.
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_home, &QToolButton::clicked, this, [this] {
        if (m_file)
            ShowTopic(m_file->DefaultTopic());
    });
    connect(m_browser, &ChmBrowser::OtherHelpFileRequested, this, &HelpWindow::OpenOtherFile);
    // A pane chosen by its tab is ready for typing, as when the menu opens it.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == static_cast<int>(Pane::Contents)) {
            FillContents();
            m_contents->setFocus();
        } else if (index == static_cast<int>(Pane::Index)) {
            FillIndex();
            m_indexText->setFocus();
        } else {
            m_searchText->setFocus();
        }
    });
    // A mouse click opens an entry at once, while itemActivated also covers the keyboard.
    connect(m_contents, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { OpenContentsItem(item); });
    connect(m_contents, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem* item) { OpenContentsItem(item); });
    // textEdited reports typing only. The setText calls in OpenFile and OpenIndexItem therefore
    // start no lookup of their own.
    connect(m_indexText, &QLineEdit::textEdited, this, &HelpWindow::FindIndexEntry);
    connect(m_indexText, &QLineEdit::returnPressed, this, [this] { OpenIndexItem(m_index->currentItem()); });
    connect(m_index, &QListWidget::itemActivated, this, &HelpWindow::OpenIndexItem);
    connect(m_indexDisplay, &QPushButton::clicked, this, [this] { OpenIndexItem(m_index->currentItem()); });
    connect(m_searchText, &QLineEdit::returnPressed, this, &HelpWindow::RunSearch);
    connect(m_searchRun, &QPushButton::clicked, this, &HelpWindow::RunSearch);
    connect(m_searchTopics, &QListWidget::itemActivated, this, &HelpWindow::OpenSearchItem);
    connect(m_searchDisplay, &QPushButton::clicked, this,
        [this] { OpenSearchItem(m_searchTopics->currentItem()); });
}

// Clears what belongs to the previous file before trying the new one, so a failure leaves no stale
// entries behind. On failure m_file stays null, which makes the fill, search and topic methods
// return early. On success no page is displayed yet; the caller follows with ShowTopic or one of
// the pane methods.
bool HelpWindow::OpenFile(const QString& path, const QString& windowType)
{
    m_path = path;
    m_windowType = windowType;
    m_file.reset();
    m_contents->clear();
    m_index->clear();
    m_searchTopics->clear();
    m_searchResult->clear();
    // What was typed for the file before belongs to it.
    m_indexText->clear();
    m_searchText->clear();
    // Lets both panes be filled again, from the new file.
    m_contentsFilled = m_indexFilled = false;
    const auto found = FindPath(path);
    try {
        // Thrown only to reach the handler below, so that a missing file and an unreadable one are
        // treated alike.
        if (!found)
            throw Error(ErrorNumber::FileNotFound, tr("Cannot open the file %1.").arg(path));
        m_file = std::make_shared<HelpFile>(*found, windowType);
        m_path = *found;
    } catch (const Error& error) {
        setWindowTitle(tr("Help"));
        // The browser must let go of the old file before the message appears, or its links and
        // history would still lead there.
        m_browser->SetHelpFile(nullptr);
        m_tabs->setEnabled(false);
        m_home->setEnabled(false);
        m_browser->ShowMessage(tr("The help file cannot be opened"), error.Description());
        return false;
    }
    setWindowTitle(m_file->Title());
    m_browser->SetHelpFile(m_file);
    m_tabs->setEnabled(true);
    m_home->setEnabled(true);
    return true;
}

// Replaces the page in the view; the file stays open and the panes stay usable.
void HelpWindow::ShowFailure(const QString& text)
{
    m_browser->ShowMessage(tr("The help file cannot be read"), text);
}

bool HelpWindow::ShowTopic(const QString& topic)
{
    if (!m_file)
        return false;
    // A window opened straight on a page shows its contents pane first, which
    // fills only on a change of pane otherwise.
    if (CurrentPane() == Pane::Contents)
        FillContents();
    return m_browser->ShowTopic(topic);
}

// A page that failed to load has no topic but does leave a source. Testing both keeps its message
// from being replaced by the home page.
void HelpWindow::ShowHomeIfEmpty()
{
    if (m_file && m_browser->CurrentTopic().isEmpty() && m_browser->source().isEmpty())
        ShowTopic(m_file->DefaultTopic());
}

HelpWindow::Pane HelpWindow::CurrentPane() const
{
    return static_cast<Pane>(m_tabs->currentIndex());
}

// Fills explicitly, because setCurrentIndex emits no signal when the pane is already current. If
// it does emit, the second call finds the flag set and does nothing.
void HelpWindow::ShowContents()
{
    m_tabs->setCurrentIndex(static_cast<int>(Pane::Contents));
    FillContents();
    ShowHomeIfEmpty();
}

void HelpWindow::ShowIndex()
{
    m_tabs->setCurrentIndex(static_cast<int>(Pane::Index));
    FillIndex();
    ShowHomeIfEmpty();
    m_indexText->setFocus();
}

// An empty query keeps the words typed earlier and starts no search, even with execute set.
void HelpWindow::ShowSearch(const QString& query, bool execute)
{
    m_tabs->setCurrentIndex(static_cast<int>(Pane::Search));
    ShowHomeIfEmpty();
    // The text has to be in the field first, since RunSearch reads its query from there.
    if (!query.isEmpty())
        m_searchText->setText(query);
    if (execute && !query.isEmpty())
        RunSearch();
    m_searchText->setFocus();
}

void HelpWindow::FillContents()
{
    if (!m_file || m_contentsFilled)
        return;
    // Set before reading, so contents that cannot be read are reported once and not on each change
    // of pane. OpenFile resets it.
    m_contentsFilled = true;
    try {
        AddContentsEntries(nullptr, m_file->Contents());
    } catch (const Error& error) {
        ShowFailure(error.Description());
    }
}

// Calls itself for the children; a null parent puts the items at the top of the tree. The item
// constructors attach to their parent, which owns them from then on.
void HelpWindow::AddContentsEntries(QTreeWidgetItem* parent, const QList<SitemapEntry>& entries)
{
    for (const SitemapEntry& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contents);
        item->setText(0, entry.name);
        item->setData(0, TopicsRole, Locals(entry));
        AddContentsEntries(item, entry.children);
    }
}

// Opens the first page of an entry; a heading without pages is expanded or collapsed instead. The
// link goes to OpenLink and not to ShowTopic, as it may be a web address or lead into another help
// file.
void HelpWindow::OpenContentsItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QStringList locals = item->data(0, TopicsRole).toStringList();
    if (!locals.isEmpty())
        m_browser->OpenLink(locals.front());
    else
        item->setExpanded(!item->isExpanded());
}

// Works like FillContents, with a flag of its own: one attempt per opened file, whether it
// succeeds or not.
void HelpWindow::FillIndex()
{
    if (!m_file || m_indexFilled)
        return;
    m_indexFilled = true;
    try {
        AddIndexEntries(m_file->Index(), 0);
    } catch (const Error& error) {
        ShowFailure(error.Description());
    }
}

void HelpWindow::AddIndexEntries(const QList<SitemapEntry>& entries, int depth)
{
    for (const SitemapEntry& entry : entries) {
        // The list has no tree, so depth shows as four blanks per level, eight at depth 2.
        // FindIndexEntry recognises nested entries by these blanks, so a different indent has to
        // be changed there as well.
        auto* item = new QListWidgetItem(QString(qsizetype { depth } * 4, u' ') + entry.name, m_index);
        item->setData(TopicsRole, Locals(entry));
        item->setData(TitlesRole, Titles(entry));
        item->setData(SeeAlsoRole, entry.seeAlso);
        AddIndexEntries(entry.children, depth + 1);
    }
}

// Selects the first keyword that begins with the text, ignoring case: "pri" finds "Printing". With
// no match or empty text the selection stays as it was.
void HelpWindow::FindIndexEntry(const QString& text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return;
    // Top-level keywords only, as the list is sorted by them.
    for (int row = 0; row < m_index->count(); ++row) {
        QListWidgetItem* item = m_index->item(row);
        if (item->text().startsWith(u' '))
            continue;
        if (FoldCase(item->text()).startsWith(FoldCase(wanted))) {
            m_index->setCurrentItem(item);
            m_index->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

// The item may be null, because callers pass the current item even when the list has none.
void HelpWindow::OpenIndexItem(QListWidgetItem* item)
{
    if (!item)
        return;
    const QStringList locals = item->data(TopicsRole).toStringList();
    // An entry without pages can only refer to another keyword. That keyword is typed and selected
    // but not opened, so a further activation is needed to show its page.
    if (locals.isEmpty()) {
        const QString seeAlso = item->data(SeeAlsoRole).toString();
        if (!seeAlso.isEmpty()) {
            m_indexText->setText(seeAlso);
            FindIndexEntry(seeAlso);
        }
        return;
    }
    int chosen = 0;
    if (locals.size() > 1) {
        const QStringList titles = item->data(TitlesRole).toStringList();
        bool ok = false;
        const QString title = QInputDialog::getItem(
            this, tr("Topics Found"), tr("Click a topic, then click Display."), titles, 0, false, &ok);
        if (!ok)
            return;
        // The dialog returns the chosen title, not its position, so the position is looked up
        // here. The lower bound of 0 turns a title that is not found (-1) into the first page.
        chosen = qMax(0, static_cast<int>(titles.indexOf(title)));
    }
    m_browser->OpenLink(locals.value(chosen));
}

// Old hits are removed before the query is looked at, so an empty query leaves an empty list with
// a hint above it.
void HelpWindow::RunSearch()
{
    if (!m_file)
        return;
    m_searchTopics->clear();
    const QString query = m_searchText->text().trimmed();
    if (query.isEmpty()) {
        m_searchResult->setText(tr("Type in the words to search for."));
        return;
    }
    QList<SearchHit> hits;
    try {
        hits = m_file->Search(query);
    } catch (const Error& error) {
        ShowFailure(error.Description());
        return;
    }
    for (const SearchHit& hit : hits) {
        auto* item = new QListWidgetItem(hit.title, m_searchTopics);
        // Search items store a single page name under this role, whereas contents and index items
        // store a list; OpenSearchItem reads it accordingly.
        item->setData(TopicsRole, hit.topic);
    }
    QString result = hits.isEmpty() ? tr("No topics found.") : tr("Found: %1").arg(hits.size());
    // Asked after the search, so that a result that may be incomplete says so. The count also
    // selects the singular or plural form in translation.
    if (const int unread = m_file->UnsearchedPages(); unread > 0)
        result += u' ' + tr("%n page(s) of the help file could not be read.", nullptr, unread);
    m_searchResult->setText(result);
    // With the first hit current, the Display button has an item to open right away.
    if (!hits.isEmpty())
        m_searchTopics->setCurrentRow(0);
}

// Goes through the window's own ShowTopic, since a hit is a page of the open file and not a link
// to be interpreted.
void HelpWindow::OpenSearchItem(QListWidgetItem* item)
{
    if (item)
        ShowTopic(item->data(TopicsRole).toString());
}

void HelpWindow::OpenOtherFile(const QString& file, const QString& topic)
{
    // A link into another help file opens it beside this one, as the viewer does.
    const QString path = QDir::isAbsolutePath(NativePath(file)) ? file : FolderOf(m_path) + file;
    // Uses this window's owner and window type for the other file, not this window as the owner.
    HtmlHelp(parentWidget(), path + u'>' + m_windowType, HelpCommand::DisplayTopic, topic);
}

} // namespace vx::help
