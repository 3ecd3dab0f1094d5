// The export's view of the store and the tree: an item's CodeChunks row as
// the export reads it, and the items beside it in its folder, in tree order.
// The single export's command makes these for the node it was given.
#pragma once

#include "exchange/ItemExport.h"

#include <QString>
#include <optional>

namespace vx::explorer::ui {
class ctlNavigator;
}
namespace vx::store {
class StoreContext;
}

namespace vx::exchange::ui {

// The row of item codeId of open database index; nothing when it is gone.
std::optional<ExportRow> LoadExportRow(store::StoreContext& store, int index, qint32 codeId);

// The children of an item's folder node.
class TreeExportSource : public ExportSource {
public:
    TreeExportSource(explorer::ui::ctlNavigator& navigator, const QString& itemKey);
    QList<Sibling> Siblings() override;
    std::optional<ExportRow> Load(qint32 codeId) override;

private:
    explorer::ui::ctlNavigator& m_navigator;
    QString m_itemKey;
    int m_index;
};

} // namespace vx::exchange::ui
