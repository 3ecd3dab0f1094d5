// A fresh workspace and folder per test, and a small table shaped like the
// code database's items: an AutoNumber, short fields, a memo and a binary.
#pragma once

#include "platform/basic/Error.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

#include <gtest/gtest.h>

namespace vx::dao::test {

class DaoTest : public ::testing::Test {
protected:
    void SetUp() override;

    // A new database at folder + name with the table "Items".
    std::unique_ptr<Database> NewDatabase(const QString& name = QStringLiteral("lib.vxb"));
    static TableDef ItemsTable();
    // Adds a row to Items; its id.
    static qint64 AddItem(Database& db, const Variant& categ, const QString& name, const QString& code = {});

    QString folder;
    Workspace workspace;
};

// The error number of what f throws; 0 when it throws nothing.
template <typename F> long ErrorOf(F&& f)
{
    try {
        f();
    } catch (const Error& error) {
        return error.Number();
    }
    return 0;
}

} // namespace vx::dao::test
