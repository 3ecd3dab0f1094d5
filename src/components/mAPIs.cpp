/*
 * Reads a view's column header as style bits and makes its sections unclickable when the button
 * bit is set.
 */
#include "components/mAPIs.h"

#include "components/Component.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace vx::components::mAPIs {
namespace {

constexpr int kHeaderHidden = 0x8;

QHeaderView* HeaderOf(const QAbstractItemView* view)
{
    // Only tree and table views have a column header here; another view, or null, gives nullptr,
    // which callers treat as nothing to do.
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->horizontalHeader();
    return nullptr;
}

} // namespace

int HeaderStyle(const QAbstractItemView* hWnd)
{
    const QHeaderView* header = HeaderOf(hWnd);
    if (!header)
        return 0;
    // A clickable but hidden header gives 2 + 8 = 10.
    return (header->sectionsClickable() ? HeaderButtons : 0) | (header->isHidden() ? kHeaderHidden : 0);
}

void SetListViewStyle(QAbstractItemView* hWnd, const ErrorReporter& report)
{
    Guarded(report, QStringLiteral("mAPIs.SetListViewStyle"), [&] {
        QHeaderView* header = HeaderOf(hWnd);
        if (!header)
            return;
        const int style = HeaderStyle(hWnd);
        // A header that is merely hidden gives 8 and is left alone.
        if (style > 0 && (style & HeaderButtons))
            header->setSectionsClickable(false);
    });
}

} // namespace vx::components::mAPIs
