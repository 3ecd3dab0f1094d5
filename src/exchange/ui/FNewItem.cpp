/*
 * Builds and runs the modal chooser for a new item. The constructor makes one list per tab and
 * fills the lists from ChooserEntries, keeping the entry's list key in its item. ShowTab switches
 * between the lists for tab clicks, Ctrl+Tab and GetOption alike, and sets m_shownTab, on which
 * the selection, the OK button and the saved tab depend. GetOption shows a tab, waits for the
 * result and turns the selected list key back into the entry's keyword. Closing goes through done,
 * which stores placement and tab before the window is hidden.
 */
#include "exchange/ui/FNewItem.h"

#include "HelpTopics.h"
#include "components/UITab.h"
#include "components/UITabStrip.h"
#include "exchange/ui/ExchangeDialogs.h"
#include "pictures/Pictures.h"
#include "platform/basic/Text.h"
#include "platform/basic/Twips.h"
#include "services/AppContext.h"
#include "services/ui/FormPlacement.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

namespace vx::exchange::ui {
namespace {

const QString kSettings = QStringLiteral("Settings");

// The picture of an entry's icon key: the tree's picture of the item kind it
// makes, a folder for a group.
std::string_view PictureOf(const QString& icon)
{
    namespace tree = pictures::tree;
    // Built once, on the first call, and searched from the top; the comparison is case-sensitive.
    static const QList<std::pair<QString, std::string_view>> kPictures = {
        { QStringLiteral("Group"), tree::ImgCollapsed256 },
        { QStringLiteral("Project"), tree::Project },
        { QStringLiteral("Class"), tree::ClassModule },
        { QStringLiteral("Module"), tree::Module },
        { QStringLiteral("Form"), tree::Form },
        { QStringLiteral("UC"), tree::UserControl },
        { QStringLiteral("UD"), tree::UserDocument },
        { QStringLiteral("AXD"), tree::Designer },
        { QStringLiteral("Pag"), tree::PropertyPage },
        { QStringLiteral("ASP"), tree::AspPage },
        { QStringLiteral("JS"), tree::JScriptFile },
        { QStringLiteral("VBS"), tree::VbScriptFile },
        { QStringLiteral("WebPage"), tree::WebPage },
        { QStringLiteral("Document"), tree::Document },
        { QStringLiteral("Generic"), tree::GenericCode },
    };
    for (const auto& [key, picture] : kPictures) {
        if (key == icon)
            return picture;
    }
    // An icon key without a row above still gets a picture, so a new chooser entry shows an icon
    // before it has its own row here.
    return tree::SimpleCode;
}

// Whether windows keep their own placement; true when the setting has not been stored. done asks
// this before it saves anything.
bool EachWindow(services::AppContext& app)
{
    return app.AppSettings
        .GetSetting(QStringLiteral("Settings\\Persistence"), QStringLiteral("EachWindow"), Variant(true))
        .ToBool();
}

} // namespace

FNewItem::FNewItem(services::AppContext& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("fNew"));
    setWindowTitle(QStringLiteral("New Item"));
    auto* layout = new QVBoxLayout(this);
    auto* brand = new QLabel(QStringLiteral("Quilmar Vorlex 2000"), this);
    QFont bold = brand->font();
    bold.setBold(true);
    brand->setFont(bold);
    layout->addWidget(brand);
    layout->addWidget(new QLabel(QStringLiteral("New Item"), this));

    m_tabs = new components::UITabStrip(this);
    const QStringList& captions = ChooserTabCaptions();
    // QStringList::value gives an empty string past the end, so a shorter caption list would leave
    // a tab blank instead of failing.
    m_tabs->SetTabCaptions(captions.value(0), captions.value(1), captions.value(2));
    m_tabs->setMinimumHeight(24);
    // The dialog is at least as wide as its three captions, so none is cut.
    m_tabs->setMinimumWidth(TwipsToPixels(m_tabs->GetMinWidth()));
    layout->addWidget(m_tabs);
    static constexpr const char* kListNames[] = { "ListView1", "ListView2", "ListView3" };
    // Ties the names to m_lists: a fourth list without a name, or the reverse, stops the build.
    static_assert(std::size(kListNames) == std::tuple_size_v<decltype(m_lists)>);
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        auto* list = new QListWidget(this);
        list->setObjectName(QString::fromLatin1(kListNames[i]));
        list->setViewMode(QListView::IconMode);
        list->setMovement(QListView::Static);
        list->setResizeMode(QListView::Adjust);
        list->setIconSize(QSize(32, 32));
        // Room for two lines of the longest text ("Other ActiveX Designer").
        const QFontMetrics metrics = list->fontMetrics();
        // The cell is the 32-pixel icon, two text lines and 16 pixels of spacing: with a line
        // height of 15 that is 32 + 30 + 16 = 78 pixels high.
        list->setGridSize(QSize(
            metrics.horizontalAdvance(QStringLiteral("Other ActiveX")) + 24, 32 + 2 * metrics.height() + 16));
        list->setWordWrap(true);
        // Four to a row; the nine entries of the first tab in view at once.
        list->setMinimumSize(4 * list->gridSize().width() + 24, 3 * list->gridSize().height() + 8);
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { UpdateOk(); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this] {
            if (!ActiveSelection().isEmpty())
                accept();
        });
        layout->addWidget(list);
        m_lists[i] = list;
        // Only the first tab's list is in view before a tab is chosen: the
        // placement on load would otherwise make room for all three.
        list->setVisible(i == 0);
    }
    for (const ChooserEntry& entry : ChooserEntries()) {
        // Tabs count from 1 and m_lists from 0, so tab 1 goes to m_lists[0]. An entry with a tab
        // outside 1 to 3 makes at() throw. Giving the list to the item's constructor also inserts
        // the item, in the order of ChooserEntries.
        auto* item = new QListWidgetItem(QIcon(pictures::ResourcePath(PictureOf(entry.icon))), entry.text,
            m_lists.at(static_cast<std::size_t>(entry.tab - 1)));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // ActiveSelection reads this key back, and GetOption looks the entry up by it; an entry
        // with an empty key would count as no selection and leave OK disabled.
        item->setData(Qt::UserRole, entry.listKey);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("Command3"));
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_app.HtmlHelp) {
            m_app.HtmlHelp->ShowContents();
            m_app.HtmlHelp->ShowTopic(QString::fromLatin1(content::topic::CreateNewItem));
        }
    });
    // The arrow keys choose in the shown list, also after a click on a tab
    // (the active one too), which takes no keys: Ctrl+Tab changes the tab.
    for (auto* tab : m_tabs->findChildren<components::UITab*>())
        tab->setFocusPolicy(Qt::NoFocus);
    // Before the dialog is visible only the list is switched; showEvent then gives the focus.
    connect(m_tabs, &components::UITabStrip::Click, this, [this] {
        ShowTab(m_tabs->ActiveTab());
        if (isVisible())
            List(m_shownTab).setFocus(Qt::OtherFocusReason);
    });

    // Has to come after all the controls are made, since findChildren sees just those that exist
    // now: a control added later would keep Ctrl+Tab and F1 for itself.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    RestorePlacement(m_app, *this);
}

FNewItem::~FNewItem() = default;

int FNewItem::ActiveTab() const
{
    return m_tabs->ActiveTab();
}

// Brings the tab strip, the lists and the OK button to the given tab. A number outside 1 to 3
// falls back to tab 1, so a stale saved tab still opens the dialog.
void FNewItem::ShowTab(int tab)
{
    if (tab < 1 || tab > 3)
        tab = 1;
    if (m_tabs->ActiveTab() != tab)
        m_tabs->SetActiveTab(static_cast<std::int16_t>(tab));
    // m_shownTab starts at 0, which no valid tab equals, so the first call does the whole switch
    // even for tab 1.
    if (tab == m_shownTab)
        return;
    // The other lists go first: two in view at once would grow the dialog.
    for (int i = 1; i <= 3; ++i)
        if (i != tab)
            List(i).setVisible(false);
    List(tab).setVisible(true);
    List(tab).raise();
    m_shownTab = tab;
    UpdateOk();
}

QString FNewItem::ActiveSelection() const
{
    // Before the first ShowTab there is no shown list, and the index below would be -1.
    if (m_shownTab < 1)
        return {};
    const QListWidget* list = m_lists.at(static_cast<std::size_t>(m_shownTab - 1));
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

void FNewItem::UpdateOk()
{
    m_ok->setEnabled(!ActiveSelection().isEmpty());
}

// Runs the dialog for one choice. With answer set, exec is skipped, so done is called by hand to
// store placement and tab as a real close would; exec gets there through accept or reject.
QString FNewItem::GetOption(int initialTab)
{
    ShowTab(initialTab);
    m_app.ModalActive = true;
    const int result = answer ? answer(*this) : exec();
    m_app.ModalActive = false;
    if (answer)
        done(result);
    if (result != QDialog::Accepted)
        return {};
    // The lists outlive the closing of the window, so the selection can still be read here. The
    // match needs the tab as well as the list key, so two tabs may use the same key for different
    // entries.
    const QString listKey = ActiveSelection();
    for (const ChooserEntry& entry : ChooserEntries()) {
        if (entry.tab == m_shownTab && entry.listKey == listKey)
            return entry.keyword;
    }
    return {};
}

bool FNewItem::HandleWindowKey(const QKeyEvent& event)
{
    // Qt reports Tab with Shift held as Key_Backtab, so both key codes are tested. The step below
    // wraps: from tab 3, 3 % 3 + 1 gives 1.
    const bool ctrlTab = (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab)
        && event.modifiers().testFlag(Qt::ControlModifier);
    if (ctrlTab) {
        // Both directions go on to the next tab.
        ShowTab(m_shownTab % 3 + 1);
        List(m_shownTab).setFocus();
        return true;
    }
    if (event.key() == Qt::Key_F1) {
        if (m_app.HtmlHelp) {
            m_app.HtmlHelp->ShowContents();
            m_app.HtmlHelp->ShowTopic(QString::fromLatin1(content::topic::CreateNewItem));
        }
        // F1 counts as handled even when there is no help object, so it goes no further.
        return true;
    }
    return false;
}

void FNewItem::keyPressEvent(QKeyEvent* event)
{
    if (!HandleWindowKey(*event))
        QDialog::keyPressEvent(event);
}

// Sees a key press before the child it is meant for; returning true keeps it from that child.
// Other keys pass on as usual. The dialog itself has no filter on it, so keyPressEvent makes the
// same check for keys that reach the window directly.
bool FNewItem::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleWindowKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void FNewItem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The shown list takes the keys from the start, so the arrows choose at
    // once; the dialog would give them to its tab strip.
    if (m_shownTab >= 1)
        List(m_shownTab).setFocus(Qt::OtherFocusReason);
}

void FNewItem::done(int result)
{
    // Runs on Cancel as well as OK, so the tab last looked at is remembered either way. The
    // position is taken first because QDialog::done hides the window.
    if (EachWindow(m_app)) {
        if (m_app.FormRestore)
            m_app.FormRestore->SavePosition(*this);
        m_app.AppSettings.SaveSetting(
            kSettings, QStringLiteral("NewTab"), Variant(static_cast<qint16>(m_shownTab)));
    }
    QDialog::done(result);
}

} // namespace vx::exchange::ui
