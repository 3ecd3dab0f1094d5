// Code databases whose tables another program reshaped in ways a look at the
// columns' names and types alone does not see: each misbehaved after the
// open (one made 900 MB out of a small file), so the open refuses them.
#include "StoreFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"

#include <QFile>
#include <sqlite3.h>

namespace vx::test {
namespace {

using namespace store::mDatabaseSupport;

// The statement that made table, as the engine keeps it.
QString StatementOf(const QString& file, const QString& table)
{
    sqlite3* db = nullptr;
    QString sql;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE name = ?1", -1, &read, nullptr);
        sqlite3_bind_text(read, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(read) == SQLITE_ROW)
            sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
        sqlite3_finalize(read);
    }
    sqlite3_close(db);
    return sql;
}

// Changes the declaration of one column in the schema's text, which no
// statement of the engine does; the rows keep their layout.
bool DeclareColumn(const QString& file, const QString& table, const QString& column, const QString& after)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    QString sql = StatementOf(file, table);
    const QByteArray name = table.toUtf8();
    // The column's declaration runs to the next comma or the closing bracket.
    const qsizetype at = sql.indexOf(u'"' + column + QStringLiteral("\" "));
    qsizetype end = at < 0 ? -1 : sql.indexOf(u',', at);
    if (end < 0 && at >= 0)
        end = sql.lastIndexOf(u')');
    bool changed = false;
    if (at >= 0 && end > at) {
        sql.insert(end, after);
        const QByteArray text = sql.toUtf8();
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(db, "UPDATE sqlite_schema SET sql = ?1 WHERE name = ?2", -1, &write, nullptr);
        sqlite3_bind_text(write, 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(write, 2, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        changed = sqlite3_step(write) == SQLITE_DONE && sqlite3_changes(db) == 1;
        sqlite3_finalize(write);
    }
    sqlite3_close(db);
    return changed;
}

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
        const QString made
            = QString(StatementOf(copy, table)).replace(QStringLiteral("AUTOINCREMENT"), QString());
        {
            dao::Workspace workspace;
            auto database = workspace.OpenDatabase(copy);
            for (QString statement : statements)
                database->Execute(statement.replace(QStringLiteral("%SQL%"), made));
        }
        if (!column.isEmpty()) {
            EXPECT_TRUE(DeclareColumn(copy, table, column, declaredAfter));
        }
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
