/*
 * Gives each test its own folder and builds databases there with one empty table, Items, which is
 * then filled row by row through a recordset.
 */
#include "DaoFixture.h"

#include "TestEnvironment.h"

namespace vx::dao::test {

void DaoTest::SetUp()
{
    folder = vx::test::NewFolder(QStringLiteral("dao"));
}

TableDef DaoTest::ItemsTable()
{
    TableDef items(QStringLiteral("Items"));
    // Ids count up from 1, so the row a test names "item 0" gets Id 1.
    items.CreateField(QStringLiteral("Id"), FieldType::Long).autoIncrement = true;
    items.CreateField(QStringLiteral("Categ"), FieldType::Long).defaultValue = Variant(0);
    items.CreateField(QStringLiteral("Name"), FieldType::Text, 50);
    items.CreateField(QStringLiteral("Code"), FieldType::Memo).allowZeroLength = true;
    items.CreateField(QStringLiteral("Type"), FieldType::Integer).defaultValue = Variant(0);
    items.CreateField(QStringLiteral("Data"), FieldType::LongBinary);
    items.CreateField(QStringLiteral("Sub"), FieldType::Text, 3).defaultValue = Variant(QStringLiteral("A"));
    Index& primary = items.CreateIndex(QStringLiteral("PrimaryKey"), { QStringLiteral("Id") });
    primary.primary = true;
    primary.unique = true;
    // Not unique: the repair tests put 100 rows under each Categ.
    items.CreateIndex(QStringLiteral("CategName"), { QStringLiteral("Categ"), QStringLiteral("Name") });
    items.CreateIndex(QStringLiteral("Name"), { QStringLiteral("Name") });
    return items;
}

std::unique_ptr<Database> DaoTest::NewDatabase(const QString& name)
{
    // Nothing is put between the two, so folder must already end in a separator.
    auto db = workspace.CreateDatabase(folder + name);
    db->Append(ItemsTable());
    return db;
}

qint64 DaoTest::AddItem(Database& db, const Variant& categ, const QString& name, const QString& code)
{
    auto items = db.OpenTable(QStringLiteral("Items"));
    items->AddNew();
    items->SetValue(QStringLiteral("Categ"), categ);
    items->SetValue(QStringLiteral("Name"), name);
    // A null code leaves the field unset, while an empty one is stored, which allowZeroLength
    // permits.
    if (!code.isNull())
        items->SetValue(QStringLiteral("Code"), code);
    items->Update();
    // The saved row's bookmark serves as its Id: after 1000 rows the next call returns 1001.
    return items->LastModified();
}

} // namespace vx::dao::test
