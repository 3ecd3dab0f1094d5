// A query read in slices of its key's range on several threads gives what one
// read gives, and reads once on its own connection where slices would miss
// what only that connection sees.
#include "DaoFixture.h"

#include <QStringList>

namespace vx::dao::test {
namespace {

class SlicedQueryTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        db = NewDatabase();
        // Enough rows for several slices, with gaps in the ids and hits
        // near the slices' edges as well as inside them.
        db->Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
            "INSERT INTO Items (Categ, Name, Code) SELECT i % 7, 'item' || i, "
            "CASE WHEN i % 3 = 0 THEN 'Dim x ' || hex(randomblob(900)) || ' Marshal' ELSE 'Dim y' END FROM n"));
        db->Execute(QStringLiteral("DELETE FROM Items WHERE Id % 11 = 0 OR Id BETWEEN 1500 AND 2100"));
    }

    static QStringList Names(Recordset& rows)
    {
        QStringList names;
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
            names << rows.Value(QStringLiteral("Name")).ToString();
        return names;
    }

    QStringList Sliced(int parts)
    {
        const auto rows = db->OpenQueryInSlices(kSql, { Variant(0), Variant(QStringLiteral("marshal")) },
            QStringLiteral("Items"), QStringLiteral("Id"), parts);
        return Names(*rows);
    }

    static inline const QString kSql = QStringLiteral(
        "SELECT Name FROM Items WHERE VxContainsAll(Code, ?, ?) AND Id BETWEEN ? AND ? ORDER BY Id");
    std::unique_ptr<Database> db;
};

TEST_F(SlicedQueryTest, GivesTheRowsInTheOrderOfOneRead)
{
    const auto once = db->OpenQuery(
        kSql, { Variant(0), Variant(QStringLiteral("marshal")), Variant(1), Variant(1'000'000) });
    const QStringList expected = Names(*once);
    ASSERT_GT(expected.size(), 700);
    for (const int parts : { 1, 2, 3, 4, 7 }) {
        SCOPED_TRACE(parts);
        EXPECT_EQ(Sliced(parts), expected);
    }
}

TEST_F(SlicedQueryTest, SeesTheRowsThisConnectionHasNotYetCommitted)
{
    Transaction transaction(workspace);
    db->Execute(QStringLiteral("INSERT INTO Items (Categ, Name, Code) VALUES (1, 'uncommitted', 'Marshal')"));
    db->Execute(QStringLiteral("UPDATE Items SET Code = 'gone' WHERE Id = 3"));
    const QStringList names = Sliced(4);
    EXPECT_EQ(names.back(), QStringLiteral("uncommitted"));
    EXPECT_FALSE(names.contains(QStringLiteral("item3")));
    EXPECT_TRUE(names.contains(QStringLiteral("item6")));
}

TEST_F(SlicedQueryTest, AnEmptyTableGivesNoRows)
{
    db->Execute(QStringLiteral("DELETE FROM Items"));
    EXPECT_TRUE(Sliced(4).isEmpty());
}

} // namespace
} // namespace vx::dao::test
