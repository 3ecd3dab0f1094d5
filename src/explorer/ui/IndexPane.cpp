/*
 * Fills a find box and a list from the code tree and turns a chosen row into a jump in that tree.
 * The list is built lazily: Clear sets the store's IndexListDirty flag, and Shown rebuilds only
 * while that flag is set. Key presses pass through eventFilter first, which decides whether the
 * text change that follows may complete the name. Enter in either control and a double click all
 * end in lstCode_DblClick, which acts on the list's selected row, not on the text in the box.
 */
#include "explorer/ui/IndexPane.h"

#include "explorer/IndexRows.h"
#include "explorer/ui/IndexList.h"
#include "explorer/ui/ItemList.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeView.h"
#include "store/StoreContext.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::explorer::ui {

IndexPane::IndexPane(ctlNavigator& navigator)
    : NavigatorPane(&navigator)
    , m_navigator(navigator)
{
    setObjectName(QStringLiteral("IndexPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(QStringLiteral("Type in the entry to find:"), this);
    m_label->setObjectName(QStringLiteral("lblList"));
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("txtListFind"));
    m_label->setBuddy(m_find);
    m_list = new IndexList(QStringLiteral("lstCode"), this);
    layout->addWidget(m_label);
    layout->addWidget(m_find);
    layout->addWidget(m_list, 1);
    m_find->installEventFilter(this);
    m_list->installEventFilter(this);
    // textEdited reports the user's edits only, so the setText and clear calls in
    // txtListFind_Change do not call it again.
    connect(m_find, &QLineEdit::textEdited, this, &IndexPane::txtListFind_Change);
    connect(m_list, &QTreeView::doubleClicked, this, [this] { lstCode_DblClick(); });
}

void IndexPane::Shown()
{
    if (m_navigator.HasStore() && m_navigator.Store().IndexListDirty)
        m_navigator.Guarded(QStringLiteral("BuildIndexList"), [&] { BuildIndexList(); });
}

void IndexPane::Focus()
{
    m_find->setFocus();
    // Also where the window is not active and no focus event comes.
    m_find->selectAll();
}

void IndexPane::Clear()
{
    m_list->Clear();
    if (m_navigator.HasStore())
        m_navigator.Store().IndexListDirty = true;
}

void IndexPane::BuildIndexList()
{
    store::StoreContext& store = m_navigator.Store();
    const controls::TreeModel& tree = m_navigator.CodeTree();
    // An empty tree returns before the flag is cleared, so the list stays out of date and the next
    // Shown tries again.
    if (tree.Count() == 0)
        return;
    services::mGlobals::Progress& progress = store.App.Progress;
    progress.StartProgress(tree.Count());
    store.Host.SetStatusText(QStringLiteral("Building index list..."));
    m_list->Clear();
    store.IndexListDirty = false;
    m_list->Take(BuildIndexRows(tree, [&] {
        // Stepping stops at the maximum, which is the tree's node count, however often the
        // callback comes.
        if (progress.Value() < progress.Max())
            progress.Step();
    }));
    progress.StopProgress();
    store.Host.SetStatusText(QStringLiteral("Building index list - done."));
    if (m_list->RowCount() > 0)
        m_list->SelectRow(0);
}

bool IndexPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_find && event->type() == QEvent::FocusIn) {
        // txtListFind_GotFocus: the whole text, so that typing replaces it.
        // Queued: the box itself places the caret after this filter.
        QTimer::singleShot(0, m_find, &QLineEdit::selectAll);
        return NavigatorPane::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return NavigatorPane::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_find) {
        // The filter sees the key before the box changes its text, so the flag is ready when
        // textEdited arrives. Without it, Backspace would remove the completed tail and the
        // completion would put it straight back.
        m_completeOnChange = key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_navigator.Guarded(QStringLiteral("txtListFind_KeyDown"), [&] { lstCode_DblClick(); });
            return true;
        }
        if (key->key() == Qt::Key_Tab) {
            m_list->setFocus();
            return true;
        }
    } else if (watched == m_list) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_navigator.Guarded(QStringLiteral("lstCode_KeyDown"), [&] { lstCode_DblClick(); });
            return true;
        }
        if (key->key() == Qt::Key_Tab) {
            m_find->setFocus();
            return true;
        }
    }
    return NavigatorPane::eventFilter(watched, event);
}

void IndexPane::txtListFind_Change(const QString& text)
{
    if (m_navigator.CodeTree().Count() == 0) {
        m_find->clear();
        return;
    }
    if (!m_completeOnChange || text.isEmpty())
        return;
    const int found = m_list->FindPrefix(text);
    if (found < 0)
        return;
    m_list->SelectRow(found);
    const int typed = int(text.size());
    const QString name = m_list->NameAt(found);
    m_find->setText(name);
    // Selects only the added tail, so the next letter replaces it: "ope" finding "OpenFile"
    // selects 5 characters from position 3, "nFile".
    m_find->setSelection(typed, int(name.size()) - typed);
}

void IndexPane::lstCode_DblClick()
{
    const QString key = m_list->SelectedKey();
    if (key.isEmpty())
        return;
    {
        // The inner block ends the busy object's life before OnFocusItem is emitted. The signal
        // goes out even when JumpToItem found the item already shown and did nothing.
        auto busy = m_navigator.Store().Busy();
        JumpToItem(m_navigator, key, true);
    }
    emit m_navigator.OnFocusItem();
}

} // namespace vx::explorer::ui
