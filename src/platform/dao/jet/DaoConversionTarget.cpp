/*
 * Copies Jet tables and rows into a new database through the database layer. CreateTable opens a
 * recordset for one table and fills m_fields, by which AddRow puts the value at position i into
 * its field, so a table's rows must follow its own CreateTable and precede the next one. The
 * tables and rows are written inside one transaction, which Finish commits and the destructor
 * otherwise drops.
 */
#include "DaoConversionTarget.h"

#include "platform/basic/Text.h"

#include <algorithm>

namespace vx::dao::jet {

DaoConversionTarget::DaoConversionTarget(Workspace& workspace, const QString& path, QList<TableDef> schema)
    : m_schema(std::move(schema))
    , m_database(workspace.CreateDatabase(path))
    , m_transaction(std::make_unique<Transaction>(workspace))
{
}

// m_ownWorkspace is the first member declared, so it exists before the database and the
// transaction are made from it, and it outlives both on destruction.
DaoConversionTarget::DaoConversionTarget(const QString& path, QList<TableDef> schema)
    : m_ownWorkspace(std::make_unique<Workspace>())
    , m_schema(std::move(schema))
    , m_database(m_ownWorkspace->CreateDatabase(path))
    , m_transaction(std::make_unique<Transaction>(*m_ownWorkspace))
{
}

DaoConversionTarget::~DaoConversionTarget()
{
    // Unfinished: the transaction rolls back before the file is closed.
    m_table.reset();
    m_transaction.reset();
    m_database.reset();
}

vx::dao::Field DaoConversionTarget::FieldFor(const JetColumn& column)
{
    vx::dao::Field field;
    field.name = column.name;
    field.autoIncrement = column.autoNumber;
    switch (column.type) {
    case JetType::Boolean:
        field.type = FieldType::Boolean;
        break;
    case JetType::Byte:
        field.type = FieldType::Byte;
        break;
    case JetType::Integer:
        field.type = FieldType::Integer;
        break;
    case JetType::Long:
        field.type = FieldType::Long;
        break;
    case JetType::Currency:
    case JetType::Single:
    case JetType::Double:
    case JetType::Decimal:
        field.type = FieldType::Double;
        break;
    case JetType::Date:
        field.type = FieldType::Date;
        break;
    case JetType::Text:
        field.type = FieldType::Text;
        field.size = column.size;
        break;
    case JetType::Guid:
        field.type = FieldType::Text;
        // 32 digits, 4 hyphens and 2 braces make 38 characters.
        field.size = 38; // {8-4-4-4-12}
        break;
    case JetType::Memo:
        field.type = FieldType::Memo;
        break;
    case JetType::Binary:
    case JetType::LongBinary:
        field.type = FieldType::LongBinary;
        break;
    }
    // What the file holds is taken as it is: "" stays "".
    field.allowZeroLength = field.IsText();
    return field;
}

void DaoConversionTarget::CreateTable(const JetTable& table)
{
    // The previous table's recordset goes first, and m_fields starts empty because its positions
    // belong to one table only.
    m_table.reset();
    m_fields.clear();
    const auto known = std::find_if(m_schema.cbegin(), m_schema.cend(),
        [&](const TableDef& def) { return EqualText(def.Name(), table.name); });
    // This is a copy, so the columns added below leave m_schema as it was.
    TableDef definition = known != m_schema.cend() ? *known : TableDef(table.name);
    for (const JetColumn& column : table.columns) {
        // The schema's own field wins over the Jet type and size. With Jet columns Id, Name, Old
        // and a schema table T of Id, Name, m_fields becomes Id, Name, Old and m_extraColumns
        // gains "T.Old".
        if (const vx::dao::Field* field = definition.FindField(column.name)) {
            m_fields.append(field->name);
            continue;
        }
        const vx::dao::Field field = FieldFor(column);
        vx::dao::Field& added = definition.CreateField(field.name, field.type, field.size);
        // A second AutoNumber cannot be added beside the schema's own.
        added.autoIncrement = field.autoIncrement && known == m_schema.cend();
        added.allowZeroLength = field.allowZeroLength;
        m_fields.append(added.name);
        if (known != m_schema.cend())
            m_extraColumns.append(definition.Name() + u'.' + column.name);
    }
    m_database->Append(definition);
    m_table = m_database->OpenTable(definition.Name());
}

void DaoConversionTarget::AddRow(const JetTable&, const JetRow& row)
{
    m_table->AddNew();
    // Null and Empty values are not set, so those fields keep what AddNew gave them.
    for (qsizetype i = 0; i < row.size() && i < m_fields.size(); ++i)
        if (!row[i].IsNull() && !row[i].IsEmpty())
            m_table->SetValue(m_fields[i], row[i]);
    m_table->Update();
}

void DaoConversionTarget::Finish()
{
    // The recordset is closed before the commit. If Commit throws, m_transaction is still set and
    // the destructor rolls back.
    m_table.reset();
    m_transaction->Commit();
    m_transaction.reset();
    m_database->Close();
}

void ConvertJetDatabase(
    const QString& path, Workspace& workspace, const QList<TableDef>& schema, const JetOptions& options)
{
    ConvertJetDatabase(
        path,
        [&](const QString& target) {
            return std::make_unique<DaoConversionTarget>(workspace, target, schema);
        },
        options);
}

} // namespace vx::dao::jet
