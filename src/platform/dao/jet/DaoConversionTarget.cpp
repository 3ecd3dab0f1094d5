#include "DaoConversionTarget.h"

namespace vx::dao::jet {

DaoConversionTarget::DaoConversionTarget(Workspace& workspace, const QString& path)
    : m_database(workspace.CreateDatabase(path))
    , m_transaction(std::make_unique<Transaction>(workspace))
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
    m_table.reset();
    TableDef definition(table.name);
    for (const JetColumn& column : table.columns) {
        const vx::dao::Field field = FieldFor(column);
        vx::dao::Field& added = definition.CreateField(field.name, field.type, field.size);
        added.autoIncrement = field.autoIncrement;
        added.allowZeroLength = field.allowZeroLength;
    }
    m_database->Append(definition);
    m_table = m_database->OpenTable(table.name);
}

void DaoConversionTarget::AddRow(const JetTable& table, const JetRow& row)
{
    m_table->AddNew();
    for (int i = 0; i < table.columns.size(); ++i)
        if (!row[i].IsNull())
            m_table->SetValue(table.columns[i].name, row[i]);
    m_table->Update();
}

void DaoConversionTarget::Finish()
{
    m_table.reset();
    m_transaction->Commit();
    m_transaction.reset();
    m_database->Close();
}

void ConvertJetDatabase(const QString& path, Workspace& workspace, const JetOptions& options)
{
    ConvertJetDatabase(
        path, [&](const QString& target) { return std::make_unique<DaoConversionTarget>(workspace, target); },
        options);
}

} // namespace vx::dao::jet
