// The conversion's writer over the database layer: each Jet table becomes a
// table of the same name and fields, each row a row with the same values and
// AutoNumber ids. The whole copy is one workspace transaction, committed by
// Finish; a conversion that fails rolls it back with the half-made file.
#pragma once

#include "ConvertJetDatabase.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

namespace vx::dao::jet {

class DaoConversionTarget : public ConversionTarget {
public:
    DaoConversionTarget(Workspace& workspace, const QString& path);
    ~DaoConversionTarget() override;

    void CreateTable(const JetTable& table) override;
    void AddRow(const JetTable& table, const JetRow& row) override;
    void Finish() override;

    // The field a Jet column becomes: the few types the layer lacks are
    // stored in the nearest that keeps the value.
    static vx::dao::Field FieldFor(const JetColumn& column);

private:
    std::unique_ptr<Database> m_database;
    std::unique_ptr<Transaction> m_transaction;
    std::unique_ptr<Recordset> m_table;
};

// Converts the Jet database at path into one of ours, made in workspace.
void ConvertJetDatabase(const QString& path, Workspace& workspace, const JetOptions& options = {});

} // namespace vx::dao::jet
