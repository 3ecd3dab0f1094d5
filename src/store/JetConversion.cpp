#include "store/JetConversion.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "store/CodeDatabaseFile.h"
#include "store/StoreContext.h"

#include <QHash>

namespace vx::store {
namespace {

dao::FieldType FieldTypeOf(dao::jet::JetType type)
{
    using dao::jet::JetType;
    switch (type) {
    case JetType::Boolean: return dao::FieldType::Boolean;
    case JetType::Byte: return dao::FieldType::Byte;
    case JetType::Integer: return dao::FieldType::Integer;
    case JetType::Long: return dao::FieldType::Long;
    case JetType::Currency:
    case JetType::Single:
    case JetType::Double:
    case JetType::Decimal: return dao::FieldType::Double;
    case JetType::Date: return dao::FieldType::Date;
    case JetType::Text:
    case JetType::Guid: return dao::FieldType::Text;
    case JetType::Binary:
    case JetType::LongBinary: return dao::FieldType::LongBinary;
    case JetType::Memo: return dao::FieldType::Memo;
    }
    return dao::FieldType::Memo;
}

class CodeDatabaseTarget final : public dao::jet::ConversionTarget {
public:
    explicit CodeDatabaseTarget(const QString& path)
        : m_database(m_workspace.CreateDatabase(path))
    {
        for (const dao::TableDef& table : CodeDatabaseSchema())
            m_schema.insert(table.Name().toLower(), table);
        m_transaction = std::make_unique<dao::Transaction>(m_workspace);
    }

    void CreateTable(const dao::jet::JetTable& table) override
    {
        const auto known = m_schema.constFind(table.name.toLower());
        if (known != m_schema.constEnd()) {
            m_database->Append(*known);
        } else {
            dao::TableDef def(table.name);
            for (const dao::jet::JetColumn& column : table.columns) {
                dao::Field& field = def.CreateField(column.name, FieldTypeOf(column.type));
                field.autoIncrement = column.autoNumber && column.type == dao::jet::JetType::Long;
                field.allowZeroLength = field.IsText();
            }
            m_database->Append(def);
        }
        m_cursor = m_database->OpenTable(known != m_schema.constEnd() ? known->Name() : table.name);
        m_columns.clear();
        const dao::TableDef written = m_database->GetTableDef(known != m_schema.constEnd() ? known->Name() : table.name);
        for (const dao::jet::JetColumn& column : table.columns) {
            const dao::Field* field = written.FindField(column.name);
            m_columns.append(field ? field->name : QString());
        }
    }

    void AddRow(const dao::jet::JetTable&, const dao::jet::JetRow& row) override
    {
        m_cursor->AddNew();
        for (qsizetype i = 0; i < row.size() && i < m_columns.size(); ++i) {
            if (m_columns[i].isEmpty() || row[i].IsNull() || row[i].IsEmpty())
                continue;
            m_cursor->SetValue(m_columns[i], row[i]);
        }
        m_cursor->Update();
    }

    void Finish() override
    {
        m_cursor.reset();
        m_transaction->Commit();
        m_transaction.reset();
        m_database->Close();
    }

private:
    dao::Workspace m_workspace;
    std::unique_ptr<dao::Database> m_database;
    std::unique_ptr<dao::Transaction> m_transaction;
    std::unique_ptr<dao::Recordset> m_cursor;
    QHash<QString, dao::TableDef> m_schema;
    QStringList m_columns;
};

} // namespace

bool IsJetFormat(const QString& path)
{
    try {
        return dao::jet::IsJetFile(path);
    } catch (const Error&) {
        return false;
    }
}

std::unique_ptr<dao::jet::ConversionTarget> MakeCodeDatabaseTarget(const QString& path)
{
    return std::make_unique<CodeDatabaseTarget>(path);
}

bool ConvertOnRequest(StoreContext& context, const QString& path)
{
    const QString original = dao::jet::ConvertedOriginalPath(path);
    const services::MessageAnswer answer = context.ShowMessage({QStringLiteral("Convert database"),
        QStringLiteral("The database is in an older format."),
        QStringLiteral("The database '") + path
            + QStringLiteral("' is in the format of an older version and must be converted before Vorlex can "
                             "open it.\r\n\r\nThe original file is kept unchanged as '")
            + original + QStringLiteral("'. Convert the database now?"),
        services::ImageTypes::Question, QStringLiteral("&Convert"), QStringLiteral("&Cancel"), false});
    if (answer.choice != 0 || answer.closedByUser)
        return false;
    auto busy = context.Busy();
    context.Host.SetStatusText(QStringLiteral("Converting database..."));
    try {
        dao::jet::ConvertJetDatabase(path, &MakeCodeDatabaseTarget);
    } catch (const Error& error) {
        context.Host.SetStatusText(QString());
        context.ShowMessage({QStringLiteral("Error opening database"), QStringLiteral("Could not convert database"),
            QStringLiteral("The database '") + path + QStringLiteral("' could not be converted.\r\n\r\n")
                + error.Description(),
            services::ImageTypes::Critical, QStringLiteral("&Close"), QString(), false});
        return false;
    }
    context.Host.SetStatusText(QStringLiteral("Converting database - done."));
    return true;
}

} // namespace vx::store
