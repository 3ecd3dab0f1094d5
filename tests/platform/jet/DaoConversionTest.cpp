/*
 * Converts Jet fixtures into databases of the DAO layer, opens the results through a Workspace and
 * compares rows by their ids. Copies are converted, so the fixtures stay as they are for other
 * tests. One test passes a target schema to see how it is combined with the columns found in the
 * file. The last converts nothing: it checks that asking for a file's format does not disturb a
 * transaction open on it.
 */
#include "DbPartner.h"
#include "TestEnvironment.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/jet/DaoConversionTarget.h"
#include "platform/dao/jet/JetFile.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::dao;
using namespace vx::dao::jet;

namespace {

QString CopyOf(const QString& fixture, const QString& name)
{
    const QString path = test::NewFolder() + name;
    test::WriteFile(path, test::ReadFile(fixture));
    return path;
}

// Every row of a table by its AutoNumber, read back through the layer.
QHash<int, QHash<QString, Variant>> Rows(Database& db, const QString& table, const QString& id)
{
    QHash<int, QHash<QString, Variant>> rows;
    auto cursor = db.OpenTable(table);
    // An empty table is at its end straight after MoveFirst(), so the loop is skipped and the
    // result is empty.
    for (cursor->MoveFirst(); !cursor->IsEOF(); cursor->MoveNext()) {
        QHash<QString, Variant> values;
        for (const vx::dao::Field& field : cursor->Fields())
            values.insert(field.name, cursor->Value(field.name));
        // A second row with the same id would replace the first, so the size checks in the tests
        // also show that ids are unique. The id has to be spelled as the field is, since hash keys
        // are case-sensitive.
        rows.insert(values[id].ToLong(), values);
    }
    return rows;
}

} // namespace

TEST(DaoConversion, TheConvertedCodeDatabaseHoldsEveryRowWithItsId)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString original = fixtures + QStringLiteral("jet/jet-format.vxb");
    const QString path = CopyOf(original, QStringLiteral("Team Code.vxb"));
    Workspace workspace;

    ConvertJetDatabase(path, workspace);

    EXPECT_EQ(test::ReadFile(ConvertedOriginalPath(path)), test::ReadFile(original));
    EXPECT_FALSE(IsJetFile(path));
    auto db = workspace.OpenDatabase(path);
    EXPECT_EQ(db->TableNames().size(), 5);

    const auto items = Rows(*db, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"));
    ASSERT_EQ(items.keys().size(), 3);
    // The exact length shows that a long memo arrives whole and is not cut at some page or buffer
    // size.
    EXPECT_EQ(items[12]["Code"].ToString().size(), 78786);
    EXPECT_EQ(items[5]["Code"].ToString().count(u'\u20ac'), 1);
    // Null must stay Null and not turn into an empty value.
    EXPECT_TRUE(items[12]["Designer"].IsNull());
    // The pattern repeats every 251 bytes, which does not divide a power of two. A lost or swapped
    // block therefore shows: 4096 bytes further on, the pattern is shifted by 80.
    QByteArray pattern(32768, Qt::Uninitialized);
    for (int i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>(i % 251);
    EXPECT_EQ(items[40]["Designer"].ToBytes(), pattern);

    const auto folders = Rows(*db, QStringLiteral("Categories"), QStringLiteral("Categ"));
    EXPECT_EQ(folders[3]["Name"], Variant(u"Caf\u00e9"));
    // Parent holds the id of another folder, here the one checked above, so such links stay right
    // only because ids are kept.
    EXPECT_EQ(folders[8]["Parent"], Variant(3));
    EXPECT_EQ(Rows(*db, QStringLiteral("Members"), QStringLiteral("MemberId")).size(), 2);

    // New rows go on after the kept ids.
    auto cursor = db->OpenTable(QStringLiteral("CodeChunks"));
    // No CodeId is set, so the database chooses it. The highest kept id is 40, and the new row
    // must get 41 without reusing a gap such as 6.
    cursor->AddNew();
    cursor->SetValue(QStringLiteral("Name"), Variant(u"New"));
    cursor->Update();
    EXPECT_TRUE(Rows(*db, QStringLiteral("CodeChunks"), QStringLiteral("CodeId")).contains(41));
}

TEST(DaoConversion, TheOlderProductsDatabaseKeepsNullCode)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString path = CopyOf(fixtures + QStringLiteral("jet/older.mdb"), QStringLiteral("older.mdb"));
    Workspace workspace;
    ConvertJetDatabase(path, workspace);
    auto db = workspace.OpenDatabase(path);
    const auto items = Rows(*db, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"));
    ASSERT_EQ(items.size(), 4);
    // The row count is asserted first, and this row's Code has to come back as Null, not as empty
    // text.
    EXPECT_TRUE(items[3]["Code"].IsNull());
    EXPECT_EQ(items[4]["Categ"], Variant(99));
}

TEST(DaoConversion, ATableOfTheTargetSchemaIsMadeAsItSaysAndKeepsTheColumnsItLacks)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString path = CopyOf(fixtures + QStringLiteral("jet/jet-format.vxb"), QStringLiteral("Code.vxb"));
    // The schema's Categories know the id and the name only, the name shorter and required.
    TableDef categories(QStringLiteral("categories"));
    // The reference is used up before the next field is created, so it does not matter whether
    // adding fields moves the earlier ones.
    vx::dao::Field& id = categories.CreateField(QStringLiteral("Categ"), FieldType::Long);
    id.autoIncrement = true;
    categories.CreateField(QStringLiteral("Name"), FieldType::Text, 100).required = true;
    // The Jet table has no such column, so it can come only from the schema.
    categories.CreateField(QStringLiteral("Added"), FieldType::Boolean);
    Workspace workspace;

    // The schema's name differs from the file's "Categories" in case. It must still be taken for
    // the same table, which the count of five tables at the end confirms: a second table would
    // make six.
    ConvertJetDatabase(path, workspace, { categories });

    auto db = workspace.OpenDatabase(path);
    const TableDef written = db->GetTableDef(QStringLiteral("categories"));
    // FindField() gives a pointer that is null for an unknown name, so it is asserted before it is
    // followed.
    ASSERT_NE(written.FindField(QStringLiteral("Name")), nullptr);
    EXPECT_EQ(written.FindField(QStringLiteral("Name"))->size, 100);
    EXPECT_TRUE(written.FindField(QStringLiteral("Name"))->required);
    ASSERT_NE(written.FindField(QStringLiteral("Added")), nullptr);
    ASSERT_NE(written.FindField(QStringLiteral("Parent")), nullptr) << "a column the schema lacks is kept";
    const auto folders = Rows(*db, QStringLiteral("categories"), QStringLiteral("Categ"));
    EXPECT_EQ(folders[3]["Name"], Variant(u"Caf\u00e9"));
    EXPECT_EQ(folders[8]["Parent"], Variant(3));
    EXPECT_EQ(db->TableNames().size(), 5);
}

TEST(DaoConversion, TellingTheFormatOfAFileInUseKeepsItsLocks)
{
    const QString path = test::NewFolder() + QStringLiteral("held.vxb");
    Workspace workspace;
    auto db = workspace.CreateDatabase(path);
    db->Execute(QStringLiteral("CREATE TABLE T (x LONGINT)"));
    // The insert inside an open transaction leaves this process holding the write lock while the
    // format is asked for.
    workspace.BeginTrans();
    db->Execute(QStringLiteral("INSERT INTO T (x) VALUES (?1)"), { Variant(1) });
    // POSIX record locks belong to the process, and closing any descriptor of a file drops them
    // all. Simply opening, reading and closing the file here could thus release the lock that the
    // open database relies on.
    EXPECT_FALSE(JetVersionOf(path).has_value());
    EXPECT_FALSE(IsJetFile(path));

    // Our write lock stands: another process cannot write meanwhile.
    test::DbPartner other;
    other.Expect(QStringLiteral("open ") + path);
    // The partner has to be refused with the locked error. If its insert went through, the lock
    // was lost. The commit comes only afterwards, since it ends the lock being tested.
    EXPECT_TRUE(other.Send(QStringLiteral("exec INSERT INTO T (x) VALUES (2)"))
                    .startsWith(QStringLiteral("error %1").arg(DaoError::LockedByOtherUser)));
    workspace.CommitTrans();
}
