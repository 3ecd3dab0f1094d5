/*
 * Builds the Search tab, runs searches over the open databases and opens the hits in the viewer.
 * The button or Enter in the box leads through cmdSearch_Click to BuildSearchList, which fills the
 * list; a double-click or Enter on a row goes to lstSearch_DblClick, which jumps to the node. The
 * search terms and options are left in the navigator's flags, while NodeSelection's flags tell the
 * selection code that a hit is being opened. The two check boxes live in the settings and are read
 * again at each showing.
 */
#include "explorer/ui/SearchPane.h"

#include "components/CFlatCombo.h"
#include "explorer/SearchQuery.h"
#include "explorer/ui/ItemList.h"
#include "explorer/ui/NodeSelection.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/basic/Text.h"
#include "platform/controls/TreeView.h"
#include "services/AppContext.h"
#include "services/ErrorSink.h"
#include "services/ui/CSmartComboBox.h"
#include "store/StoreContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::explorer::ui {

namespace {

const QString kSection = QStringLiteral("Settings\\Search");

// Only the text True counts as on; any other stored value means off. The default is used through
// the same comparison, so it has to be True or False as text.
bool SettingOn(
    services::CAppSettings& settings, const QString& section, const QString& key, const QString& defaultValue)
{
    return EqualText(
        settings.GetSetting(section, key, Variant(defaultValue)).SafeString(), QStringLiteral("True"));
}

} // namespace

SearchPane::SearchPane(ctlNavigator& navigator)
    : NavigatorPane(&navigator)
    , m_navigator(navigator)
{
    setObjectName(QStringLiteral("SearchPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(QStringLiteral("Type in the word(s) to &search for:"), this);
    m_label->setObjectName(QStringLiteral("lblSearch"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("cmbSearch"));
    m_combo->setEditable(true);
    // Qt would otherwise insert the typed text itself on Enter. Here m_smartSearchCombo alone is
    // asked to add entries, after the text was trimmed.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_label->setBuddy(m_combo);
    m_button = new QPushButton(QStringLiteral("&List Topics"), this);
    m_button->setObjectName(QStringLiteral("cmdSearch"));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_button);
    m_list = new ItemList(QStringLiteral("lstSearch"), this);
    m_wholeWords = new QCheckBox(QStringLiteral("&Whole Words"), this);
    m_wholeWords->setObjectName(QStringLiteral("chkSearch0"));
    m_matchCase = new QCheckBox(QStringLiteral("Match &Case"), this);
    m_matchCase->setObjectName(QStringLiteral("chkSearch1"));
    layout->addWidget(m_label);
    layout->addWidget(m_combo);
    layout->addLayout(buttonRow);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_wholeWords);
    layout->addWidget(m_matchCase);

    connect(m_button, &QPushButton::clicked, this,
        [this] { m_navigator.Guarded(QStringLiteral("cmdSearch_Click"), [&] { cmdSearch_Click(); }); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { lstSearch_DblClick(); });
    services::CAppSettings& settings = m_navigator.App().AppSettings;
    // The clicked signal comes from the user's action and not from setChecked, so loading the
    // boxes in SetVisibility does not write the settings back.
    connect(m_wholeWords, &QCheckBox::clicked, this,
        [&settings](bool on) { settings.SaveSetting(kSection, QStringLiteral("WholeWord"), Variant(on)); });
    connect(m_matchCase, &QCheckBox::clicked, this,
        [&settings](bool on) { settings.SaveSetting(kSection, QStringLiteral("MatchCase"), Variant(on)); });
    // The editable box and its inner line edit are separate objects and either may receive the
    // key, so both are watched.
    m_combo->installEventFilter(this);
    if (m_combo->lineEdit())
        m_combo->lineEdit()->installEventFilter(this);
    m_list->installEventFilter(this);

    // The remembered texts: loaded with the pane, saved when it ends.
    m_navigator.Guarded(QStringLiteral("UserControl_Initialize"), [&] {
        m_smartSearchCombo = std::make_unique<services::ui::CSmartComboBox>(&m_navigator.ErrorSinkOf());
        m_smartSearchCombo->Init(m_combo, true, true, &settings, QStringLiteral("SearchList"), 10);
        m_smartSearchCombo->Load();
        // The box is drawn flat, without the raised look under the mouse.
        services::ErrorSink* sink = &m_navigator.ErrorSinkOf();
        m_flatSearchCombo = std::make_unique<components::CFlatCombo>(
            [sink](const QString& description, const QString& location, long line, long number) {
                sink->ProcessError(description, location, line, number);
            });
        m_flatSearchCombo->SetNotHotCombo(true);
        m_flatSearchCombo->Attach(m_combo);
    });
}

SearchPane::~SearchPane()
{
    // Runs while the combo box still exists, since Qt deletes child widgets only after this body.
    // Exceptions are held back because none may leave a destructor.
    try {
        if (m_flatSearchCombo)
            m_flatSearchCombo->Destroy();
        if (m_smartSearchCombo)
            m_smartSearchCombo->Save();
    } catch (...) {
    }
}

// Loads both check boxes from the settings each time the pane is shown, with off as the default.
// Hiding the pane touches neither.
void SearchPane::SetVisibility(bool visible)
{
    setVisible(visible);
    if (!visible)
        return;
    services::CAppSettings& settings = m_navigator.App().AppSettings;
    m_wholeWords->setChecked(
        SettingOn(settings, kSection, QStringLiteral("WholeWord"), QStringLiteral("False")));
    m_matchCase->setChecked(
        SettingOn(settings, kSection, QStringLiteral("MatchCase"), QStringLiteral("False")));
}

void SearchPane::Focus()
{
    m_combo->setFocus();
}

void SearchPane::Clear()
{
    m_list->clear();
}

// Handles key presses only. Returning true consumes the key, so Enter does nothing further in the
// list or the box after it has opened a hit or started a search.
bool SearchPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return NavigatorPane::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_list) {
        if (enter) {
            lstSearch_DblClick();
            return true;
        }
    } else if (enter) {
        m_navigator.Guarded(QStringLiteral("cmbSearch_KeyDown"), [&] { cmdSearch_Click(); });
        return true;
    } else if (key->key() == Qt::Key_Backtab) {
        m_matchCase->setFocus();
        return true;
    }
    return NavigatorPane::eventFilter(watched, event);
}

void SearchPane::cmdSearch_Click()
{
    const QString text = m_combo->currentText().trimmed();
    if (text.isEmpty())
        return;
    // The trimmed text goes back into the box before AddCurrentItem, so " node " is remembered as
    // "node".
    m_combo->setEditText(text);
    if (m_smartSearchCombo)
        m_smartSearchCombo->AddCurrentItem();
    m_list->clear();
    BuildSearchList(text);
    // Moving the focus to the first hit lets a second Enter open it straight away.
    if (m_list->topLevelItemCount() > 0) {
        m_list->setFocus();
        m_list->setCurrentItem(m_list->topLevelItem(0));
    }
}

// Fills the list and reports an empty result. The inner block ends the busy state before the
// message box opens; hits and allSearched are declared outside it because the test after it needs
// them.
void SearchPane::BuildSearchList(const QString& text)
{
    store::StoreContext& store = m_navigator.Store();
    ExplorerFlags& flags = m_navigator.Flags();
    std::vector<SearchHit> hits;
    bool allSearched = true;
    {
        auto busy = store.Busy();
        // A database opened or refreshed since the tab was shown has no
        // branch yet: its hits need their nodes.
        for (int index : store.OpenDatabases.OpenIndexes())
            m_navigator.BuildTreeDatabase(index);
        flags.SearchMatchCase = m_matchCase->isChecked();
        flags.SearchWholeWord = m_wholeWords->isChecked();
        flags.SearchTerms = SplitSearchTerms(text);
        hits
            = RunSearch(store, flags.SearchTerms, flags.SearchWholeWord, flags.SearchMatchCase, &allSearched);
        m_list->AddRows(hits);
    }
    // A database that could not be searched was told of already: no results
    // would not be the truth.
    if (hits.empty() && allSearched) {
        services::MessageRequest box;
        box.caption = QStringLiteral("No topics found");
        box.title = QStringLiteral("There are no results to display.");
        box.text = QStringLiteral(
            "The search operation you performed has no results.\r\n\r\n"
            "You can try to simplify the search criteria or to perform a search on a different "
            "set of keywords.");
        box.imageType = services::ImageTypes::Information;
        box.button1 = QStringLiteral("&Close");
        store.ShowMessage(box);
    }
}

void SearchPane::lstSearch_DblClick()
{
    NodeSelection& selection = m_navigator.Selection();
    // Makes ProcessNow treat the node as changed even if it was the last one, and keeps the
    // highlight request alive through that pass.
    selection.SearchHitOpening = true;
    {
        auto busy = m_navigator.Store().Busy();
        const QString key = m_list->SelectedKey();
        if (!key.isEmpty()) {
            m_navigator.Guarded(QStringLiteral("lstSearch_DblClick"), [&] {
                // Highlighting is on unless the setting says otherwise; note that it is kept in
                // the general Settings section, not in the one for searches.
                selection.SearchHighlightRequested = SettingOn(m_navigator.App().AppSettings,
                    QStringLiteral("Settings"), QStringLiteral("SearchHighlight"), QStringLiteral("True"));
                // Needed when the hit lies in the item already on view: without the forced reload
                // no OnShowStyle would be raised for it.
                m_navigator.Flags().ForceViewReload = true;
                JumpToItem(m_navigator, key, false);
            });
        }
    }
    emit m_navigator.OnFocusItem();
}

// Opens the selected hit again, and only while the Search tab is active. It does not repeat the
// search, so the rows stay as they are.
void SearchPane::RefreshSearch()
{
    if (m_navigator.ActiveTabCaption().compare(QStringLiteral("Search"), Qt::CaseInsensitive) == 0)
        lstSearch_DblClick();
}

} // namespace vx::explorer::ui
