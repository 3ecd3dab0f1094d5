/*
 * Converts copies of a Jet fixture with a target that writes plain text, so the tables and rows
 * handed over can be read back from the finished file. The conversion gets its target from a
 * factory, gives it tables and rows, and has it finish before the result stands under the
 * database's name. The tests then compare that file, the original kept beside it and the list of
 * files in the folder, after successes and after failures alike.
 */
#include "platform/dao/jet/ConvertJetDatabase.h"
#include "TestEnvironment.h"
#include "platform/basic/Error.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vx;
using namespace vx::dao::jet;

namespace {

// Writes what it was given as text, so a test can see what reached the file.
class TextTarget : public ConversionTarget {
public:
    // The file exists from the start, so a conversion that fails partway has something to clear
    // away.
    TextTarget(QString path, int failAtRow)
        : m_path(std::move(path))
        , m_failAtRow(failAtRow)
    {
        test::WriteFile(m_path, {});
    }

    void CreateTable(const JetTable& table) override
    {
        m_text += QStringLiteral("table %1\n").arg(table.name);
    }

    // Only AutoNumber values are written, and a row without such a column gives an empty line, so
    // every row still shows. Values and columns are matched by position.
    void AddRow(const JetTable& table, const JetRow& row) override
    {
        // Rows are counted from 1 across all tables, so a failAtRow of 0 never matches. The throw
        // comes before the row's text is added.
        if (++m_rows == m_failAtRow)
            throw Error(3186, QStringLiteral("Could not update; currently locked."));
        QStringList values;
        for (int i = 0; i < row.size(); ++i)
            if (table.columns[i].autoNumber)
                values << QString::number(row[i].ToLong());
        m_text += values.join(u',') + u'\n';
    }

    // Text is held in memory until here, so without this call the file would stay empty.
    void Finish() override { test::WriteFile(m_path, m_text.toUtf8()); }

private:
    QString m_path;
    int m_failAtRow;
    int m_rows = 0;
    QString m_text;
};

// The number is captured by value because the factory is used after this function has returned.
// Each target it makes counts its own rows.
ConversionTargetFactory TextTargets(int failAtRow = 0)
{
    return [failAtRow](const QString& path) { return std::make_unique<TextTarget>(path, failAtRow); };
}

QString CopyOfFixture(const QString& fixtures)
{
    const QString path = test::NewFolder() + QStringLiteral("Team Code.vxb");
    test::WriteFile(path, test::ReadFile(fixtures + QStringLiteral("jet/jet-format.vxb")));
    return path;
}

// Sorted by name, so a whole list can be compared and a leftover file shows as an extra entry.
QStringList FilesBeside(const QString& path)
{
    return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(ConvertJetDatabase, CopiesEveryRowWithItsIdAndKeepsTheOriginalBeside)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString path = CopyOfFixture(fixtures);
    const QByteArray before = test::ReadFile(path);

    ConvertJetDatabase(path, TextTargets());

    EXPECT_EQ(test::ReadFile(ConvertedOriginalPath(path)), before);
    EXPECT_EQ(FilesBeside(path), QStringList({ "Team Code.vxb", "Team Code.vxb.jet" }));
    // The four empty lines are the four rows of QmSysDb, which has no AutoNumber column. The gaps
    // in the other ids show that they were kept and not numbered anew.
    EXPECT_EQ(QString::fromUtf8(test::ReadFile(path)),
        "table QmSysDb\n\n\n\n\n"
        "table Attachments\n2\n"
        "table Categories\n3\n8\n"
        "table CodeChunks\n5\n12\n40\n"
        "table Members\n1\n2\n");
}

TEST(ConvertJetDatabase, AFailureLeavesTheFileAsItWas)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString path = CopyOfFixture(fixtures);
    const QByteArray before = test::ReadFile(path);
    try {
        // Four QmSysDb rows and one attachment go through, so the sixth row is the first of
        // Categories and the failure comes in the third table.
        ConvertJetDatabase(path, TextTargets(6));
        FAIL() << "the conversion went on past a failed row";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), 3186);
    }
    EXPECT_EQ(test::ReadFile(path), before);
    EXPECT_EQ(FilesBeside(path), QStringList({ "Team Code.vxb" }));
}

TEST(ConvertJetDatabase, NeverReplacesAnEarlierOriginal)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString path = CopyOfFixture(fixtures);
    // A separate file with other contents holds the name, so the conversion has to refuse and
    // leave both files alone.
    test::WriteFile(ConvertedOriginalPath(path), "an earlier original");
    EXPECT_THROW(ConvertJetDatabase(path, TextTargets()), Error);
    EXPECT_EQ(test::ReadFile(ConvertedOriginalPath(path)), "an earlier original");
    EXPECT_EQ(test::ReadFile(path), test::ReadFile(fixtures + QStringLiteral("jet/jet-format.vxb")));
}

TEST(ConvertJetDatabase, TheOriginalsSecondNameLeftByAKilledConversionIsNoObstacle)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString path = CopyOfFixture(fixtures);
    const QByteArray before = test::ReadFile(path);
    // A conversion killed between its two steps leaves the original under
    // both names, and the database's own name still opens.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                  QFile::encodeName(ConvertedOriginalPath(path)).constData()),
        0);

    ConvertJetDatabase(path, TextTargets());

    // Both names led to the same data, so writing into the file in place would have changed this
    // one as well. Unchanged bytes show that the result came as a new file.
    EXPECT_EQ(test::ReadFile(ConvertedOriginalPath(path)), before);
    EXPECT_TRUE(test::ReadFile(path).startsWith("table QmSysDb"));
    EXPECT_EQ(FilesBeside(path), QStringList({ "Team Code.vxb", "Team Code.vxb.jet" }));
}

TEST(ConvertJetDatabase, RefusesAFileThatIsNotJet)
{
    const QString path = test::NewFolder() + QStringLiteral("Code.vxb");
    test::WriteFile(path, "SQLite format 3");
    try {
        ConvertJetDatabase(path, TextTargets());
        FAIL() << "a file that is not Jet was converted";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), JetError::UnrecognizedFormat);
    }
    // Neither a half-made target nor a kept original may remain after the refusal.
    EXPECT_EQ(FilesBeside(path), QStringList({ "Code.vxb" }));
}
