// A damaged row or column definition in a Jet file gives an error that says which file,
// table and row, through the reader built with the address checks where there is one:
// a read past the page must show as the fault it is, not pass as a value.
#include "JetDamage.h"
#include "TestEnvironment.h"
#include "platform/basic/Error.h"
#include "platform/dao/jet/JetFile.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

using namespace vx;
using namespace vx::dao::jet;
using namespace vx::test;

namespace {

// The types of the code database's Categories table: Categ, Name, Parent, Level, Notes, Chm.
const QList<std::uint8_t> kCategories { 0x04, 0x0A, 0x04, 0x04, 0x0C, 0x02 };
constexpr int kLevel = 3;
constexpr std::uint8_t kDecimal = 0x10;

JetOptions Checked()
{
    JetOptions options;
    options.readerProgram = jetdamage::CheckedReader();
    options.idleTimeout = std::chrono::seconds(20);
    return options;
}

// Every row of every table, or the error that reading gave.
std::optional<Error> ReadEverything(const QString& path)
{
    try {
        const JetFile file(path, Checked());
        for (const JetTable& table : file.Tables())
            file.ReadRows(table.name, [](const JetRow&) { return true; });
        return std::nullopt;
    } catch (const Error& error) {
        return error;
    }
}

} // namespace

TEST(JetFieldDamage, IsReportedWithTheFileTableAndRow)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QByteArray original = ReadFile(fixtures + QStringLiteral("jet/jet-format.vxb"));
    const int categories = jetdamage::TableDefinitionPage(original, kCategories);
    ASSERT_GT(categories, 0) << "the fixture's Categories table has other columns";
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        const char* said;
    };
    const Case cases[] = {
        { "a field whose end lies before its start",
            [&](QByteArray& bytes) { ASSERT_TRUE(jetdamage::NegativeFieldLength(bytes, categories)); },
            "the field 'Name' of row 0 on page" },
        { "a long integer column that says it is a decimal",
            [&](QByteArray& bytes) {
                bytes[jetdamage::ColumnTypeAt(bytes, categories, kLevel)] = char(kDecimal);
            },
            "a decimal of 4 bytes" },
        { "a long integer column three bytes long",
            [&](QByteArray& bytes) { bytes[jetdamage::ColumnLengthAt(bytes, categories, kLevel)] = 3; },
            "a long integer of 3 bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = original;
        c.damage(bytes);
        const QString path = NewFolder(QStringLiteral("jet")) + QStringLiteral("Team Code.vxb");
        WriteFile(path, bytes);
        const std::optional<Error> error = ReadEverything(path);
        ASSERT_TRUE(error.has_value()) << "the damage was read as values";
        const QString said = error->Description();
        EXPECT_EQ(error->Number(), JetError::CannotRead) << said.toStdString();
        EXPECT_TRUE(said.contains(path)) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String("table 'Categories'"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String("row"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.said))) << said.toStdString();
        EXPECT_EQ(ReadFile(path), bytes) << "the reader wrote to the file";
    }
}

// The same damage at random rows of every table: never a crash or a report of the address
// checks, only an error of the reader's own.
TEST(JetFieldDamage, RandomRowsNeverReadOutsideTheirPage)
{
    VX_REQUIRE_FIXTURES(fixtures);
    QRandomGenerator random(qEnvironmentVariableIntValue("VORLEX_DAMAGE_SEED") + 22);
    const int count = qEnvironmentVariableIntValue("VORLEX_DAMAGE_COUNT") > 0
        ? qEnvironmentVariableIntValue("VORLEX_DAMAGE_COUNT")
        : 12;
    const QStringList sources { fixtures + QStringLiteral("jet/jet-format.vxb"),
        fixtures + QStringLiteral("jet/older.mdb") };
    jetdamage::ReaderReports reports;
    for (int round = 0; round < count; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes = ReadFile(sources[round % sources.size()]);
        for (int hits = random.bounded(1, 4); hits > 0; --hits)
            ASSERT_TRUE(jetdamage::NegativeFieldLengthAtRandom(bytes, random));
        const QString path = NewFolder(QStringLiteral("jet")) + QStringLiteral("random.mdb");
        WriteFile(path, bytes);
        // A field that the damage made negative may be Null, which has no length to check.
        if (const std::optional<Error> error = ReadEverything(path)) {
            const std::string said = error->Description().toStdString();
            EXPECT_EQ(error->Number(), JetError::CannotRead) << said;
            EXPECT_FALSE(error->Description().contains(QLatin1String("Sanitizer"))) << said;
            EXPECT_FALSE(error->Description().contains(QLatin1String("runtime error"))) << said;
            EXPECT_FALSE(error->Description().contains(QLatin1String("crashed"))) << said;
            EXPECT_FALSE(error->Description().contains(QLatin1String("ended with code"))) << said;
        }
        for (const QString& fault : reports.TakeReaderFaults())
            ADD_FAILURE() << fault.toStdString();
    }
}
