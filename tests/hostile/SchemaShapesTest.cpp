// Code databases whose tables another program reshaped in ways a look at the
// columns' names and types alone does not see: each misbehaved after the
// open (one made 900 MB out of a small file), so the open refuses them.
#include "SchemaEdit.h"
#include "StoreFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"

#include <QFile>

namespace vx::test {
namespace {

using namespace store::mDatabaseSupport;

class SchemaShapesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        soundPath = NewDatabase(QStringLiteral("Sound.vxb"));
        const int index = Open(soundPath);
        const qint32 tools = AddFolder(index, QStringLiteral("Tools"));
        const qint32 item = AddItem(index, QStringLiteral("Adder"), tools, store::CodeType::Module,
            QStringLiteral("Public Sub Add()\r\nEnd Sub\r\n"));
        Execute(index,
            QStringLiteral(
                "INSERT INTO Members (CodeId, Name, Type, Scope, Line) VALUES (?, 'Add', 'Sub', 3, 1)"),
            { Variant(item) });
        CodeDatabaseClose(*store, index);
    }

    // A copy of the sound file with each statement run through the engine,
    // where "%SQL%" stands for table's own statement without AUTOINCREMENT;
    // then, when given, one column's declaration changed.
    QString Reshaped(const QString& name, const QStringList& statements, const QString& table = {},
        const QString& column = {}, const QString& declaredAfter = {})
    {
        const QString copy = folder + name + QStringLiteral(".vxb");
        QFile::copy(soundPath, copy);
        EXPECT_TRUE(Reshape(copy, statements, table, column, declaredAfter));
        return copy;
    }

    QString soundPath;
};

TEST_F(SchemaShapesTest, AViewATableWithoutRowidOrAComputedColumnIsNotACodeDatabase)
{
    const QString files[] = {
        Reshaped(QStringLiteral("CodeComputed"), {}, QStringLiteral("CodeChunks"), QStringLiteral("Code"),
            QStringLiteral(" GENERATED ALWAYS AS (Name) STORED")),
        Reshaped(QStringLiteral("MembersWithoutRowid"),
            { QStringLiteral("CREATE TABLE Keep AS SELECT * FROM Members"),
                QStringLiteral("DROP TABLE Members"), QStringLiteral("%SQL% WITHOUT ROWID"),
                QStringLiteral("INSERT INTO Members SELECT * FROM Keep"), QStringLiteral("DROP TABLE Keep") },
            QStringLiteral("Members")),
        Reshaped(QStringLiteral("MembersAView"),
            { QStringLiteral("CREATE TABLE c AS SELECT * FROM Members"), QStringLiteral("DROP TABLE Members"),
                QStringLiteral("CREATE VIEW Members AS SELECT * FROM c") }),
    };
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = ReadFile(path);
        boxes->Expect({ { QStringLiteral("Could not open database") } });
        EXPECT_FALSE(CodeDatabaseOpen(*store, path, false, false));
        ASSERT_EQ(boxes->Pending(), 0);
        EXPECT_TRUE(
            boxes->Shown().last().text.contains(QStringLiteral("is not a valid Vorlex 2000 database")))
            << boxes->Shown().last().text.toStdString();
        EXPECT_TRUE(store->OpenDatabases.OpenIndexes().empty());
        EXPECT_EQ(ReadFile(path), before) << "a refused file is left as it was";
    }
    // The file they were made from opens.
    EXPECT_GT(Open(soundPath), 0);
}

} // namespace
} // namespace vx::test
