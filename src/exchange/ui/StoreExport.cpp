/*
 * Gives the export its data: whole item rows from the database, and the list of neighbours from
 * the tree. TreeExportSource takes the database index out of the item's key once and uses it for
 * every later Load. Siblings reads the nodes as the tree shows them, while Load goes to the table,
 * so an item listed by the first may be gone for the second.
 */
#include "exchange/ui/StoreExport.h"

#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/mDatabaseSupport.h"

namespace vx::exchange::ui {

namespace keys = services::mGlobals;

// Gives nothing both when no database is open under the index and when the primary key finds no
// row.
std::optional<ExportRow> LoadExportRow(store::StoreContext& store, int index, qint32 codeId)
{
    dao::Database* database = store.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        return std::nullopt;
    auto rows = database->OpenTable(QStringLiteral("CodeChunks"));
    rows->SetIndex(QStringLiteral("PrimaryKey"));
    if (!rows->Seek(QStringLiteral("="), { Variant(codeId) }))
        return std::nullopt;
    // Reads from the row the Seek found, so the cursor must not move until the last field is
    // taken.
    auto text = [&](const char* field) { return rows->Value(QLatin1String(field)).SafeString(); };
    ExportRow row;
    row.codeId = codeId;
    row.name = text("Name");
    row.type = static_cast<int>(rows->Value(QStringLiteral("Type")).ToLong());
    row.code = text("Code");
    row.designerString = text("DesignerString");
    row.notes = text("Notes");
    row.designerFileName = text("DesignerFileName");
    // An item without designer data keeps the default value of row.designer; the conversion to
    // bytes runs only on a filled field.
    const Variant designer = rows->Value(QStringLiteral("Designer"));
    if (!designer.IsNull() && !designer.IsEmpty())
        row.designer = designer.ToBytes();
    row.special1 = text("Special1");
    row.dependencies = text("Dependencies");
    return row;
}

TreeExportSource::TreeExportSource(explorer::ui::ctlNavigator& navigator, const QString& itemKey)
    : m_navigator(navigator)
    , m_itemKey(itemKey)
    , m_index(keys::GetIndex(itemKey))
{
}

// The list includes the item itself. Child nodes that are not items, such as subfolders, stay in
// it with a False flag and the number 0, so that the order of the tree is kept; their number must
// not go to Load.
QList<ExportSource::Sibling> TreeExportSource::Siblings()
{
    const controls::TreeModel& nodes = m_navigator.CodeTree();
    QList<Sibling> siblings;
    const QString parent = nodes.Parent(m_itemKey);
    // A node without a parent gives an empty list.
    if (parent.isEmpty())
        return siblings;
    for (const QString& child : nodes.Children(parent)) {
        const bool item = keys::IsCodeNode(child);
        siblings.append({ nodes.Text(child), item, item ? keys::GetRecordId(child) : 0 });
    }
    return siblings;
}

std::optional<ExportRow> TreeExportSource::Load(qint32 codeId)
{
    return LoadExportRow(m_navigator.Store(), m_index, codeId);
}

} // namespace vx::exchange::ui
