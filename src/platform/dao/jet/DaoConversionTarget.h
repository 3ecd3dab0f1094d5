// The conversion's writer over the database layer: each Jet table becomes a
// table of the same name and fields, each row a row with the same values and
// AutoNumber ids. A table the target schema names is made as the schema has
// it, and the Jet columns it lacks are kept beside its fields, so no value is
// dropped. The whole copy is one workspace transaction, committed by Finish; a
// conversion that fails rolls it back with the half-made file.
#pragma once

#include "ConvertJetDatabase.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

namespace vx::dao::jet {

class DaoConversionTarget : public ConversionTarget {
public:
    DaoConversionTarget(Workspace& workspace, const QString& path, QList<TableDef> schema = {});
    // With a workspace of its own, for callers that have none at hand.
    explicit DaoConversionTarget(const QString& path, QList<TableDef> schema = {});
    ~DaoConversionTarget() override;

    void CreateTable(const JetTable& table) override;
    void AddRow(const JetTable& table, const JetRow& row) override;
    void Finish() override;

    // The field a Jet column becomes: the few types the layer lacks are
    // stored in the nearest that keeps the value.
    static vx::dao::Field FieldFor(const JetColumn& column);

    // The Jet columns that the schema's tables lacked and that were kept, as
    // "Table.Column", in the order met.
    const QStringList& ExtraColumns() const { return m_extraColumns; }

private:
    std::unique_ptr<Workspace> m_ownWorkspace;
    QList<TableDef> m_schema;
    QStringList m_extraColumns;
    QStringList m_fields; // each Jet column's field in the table being written
    std::unique_ptr<Database> m_database;
    std::unique_ptr<Transaction> m_transaction;
    std::unique_ptr<Recordset> m_table;
};

// Converts the Jet database at path into one of ours, made in workspace, with
// the tables that schema names made as it has them.
void ConvertJetDatabase(const QString& path, Workspace& workspace, const QList<TableDef>& schema = {},
    const JetOptions& options = {});

} // namespace vx::dao::jet
