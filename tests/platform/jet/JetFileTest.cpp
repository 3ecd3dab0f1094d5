#include "platform/dao/jet/JetFile.h"
#include "JetDamage.h"
#include "TestEnvironment.h"
#include "platform/basic/Error.h"
#include "platform/dao/jet/JetValues.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vx;
using namespace vx::dao::jet;

namespace {

// Byte i is i modulo 251, so index 250 holds 250 and index 251 starts again at 0. As 251 is prime,
// the pattern does not line up with pages: bytes 4096 apart are 80 steps apart in the cycle, and a
// page that is lost, repeated or swapped shows in a comparison.
QByteArray Pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// The rows of a table by the value of one column, for tests that look rows up.
QHash<int, JetRow> RowsBy(const JetFile& file, const QString& table, const QString& key)
{
    // Values in a row stand in the order of the table's columns, so one index serves for all its
    // rows.
    const int column = file.Table(table).ColumnIndex(key);
    QHash<int, JetRow> rows;
    // A repeated key would replace the earlier row, so the size checks in the tests also prove
    // that the keys are distinct.
    for (const JetRow& row : file.ReadAllRows(table))
        rows.insert(row[column].ToLong(), row);
    return rows;
}

// Looking a value up by column name keeps the tests free of the column order. The name must be a
// column of that table, as the index is used as it comes.
Variant Field(const JetFile& file, const QString& table, const JetRow& row, const QString& column)
{
    return row[file.Table(table).ColumnIndex(column)];
}

// Everything a file holds, as one text: tables, columns and every value with
// its type. Throws what reading throws.
QString Everything(const QString& path, const JetOptions& options = {})
{
    // Opening happens in here too, so a caller's try block catches errors from the constructor as
    // well as from the rows.
    const JetFile file(path, options);
    QString all;
    for (const JetTable& table : file.Tables()) {
        all += table.name + u'\n';
        for (const JetColumn& column : table.columns)
            all += QStringLiteral(" %1:%2").arg(column.name).arg(static_cast<int>(column.type));
        file.ReadRows(table.name, [&](const JetRow& row) {
            all += u'\n';
            for (const Variant& value : row) {
                // The type number goes before each value, so the number 5 and the text 5 differ,
                // and a null, which adds nothing after the equals sign, differs from an empty
                // text.
                all += QString::number(static_cast<int>(value.GetType())) + u'=';
                // Binary values go in as a SHA-1 of 40 hex digits, which keeps the text short and
                // avoids turning raw bytes into characters.
                if (value.GetType() == Variant::Type::Bytes)
                    all += QString::fromLatin1(
                        QCryptographicHash::hash(value.ToBytes(), QCryptographicHash::Sha1).toHex());
                else if (!value.IsNull())
                    all += value.ToString();
                all += u'|';
            }
            // True asks for the next row; false would end the reading after this one.
            return true;
        });
        all += u'\n';
    }
    return all;
}

// The damage is done to bytes in memory and written elsewhere, so the fixture stays as it was. The
// folder's name must end with a slash, because the file name is appended straight to it.
QString CopyOf(const QString& fixture, const std::function<void(QByteArray&)>& damage)
{
    QByteArray bytes = test::ReadFile(fixture);
    damage(bytes);
    const QString path = test::NewFolder(QStringLiteral("damaged")) + QStringLiteral("copy.mdb");
    test::WriteFile(path, bytes);
    return path;
}

} // namespace

TEST(JetFile, ListsTheUserTablesAndTheirColumns)
{
    // The macro declares fixtures, the folder that the relative names below are appended to.
    VX_REQUIRE_FIXTURES(fixtures);
    const JetFile older(fixtures + QStringLiteral("jet/older.mdb"));
    EXPECT_EQ(older.Version(), JetVersion::Jet4);
    QStringList names;
    for (const JetTable& table : older.Tables())
        names << table.name;
    // Comparing lists checks the order of the tables as well as their names.
    EXPECT_EQ(names, QStringList({ "Categories", "CodeChunks", "CPBuffers", "MacroDefs" }));
    // The table is listed as CodeChunks, so this lookup succeeds only if case is ignored.
    EXPECT_TRUE(older.HasTable(u"codechunks"));

    const JetFile vxb(fixtures + QStringLiteral("jet/jet-format.vxb"));
    const JetTable& chunks = vxb.Table(u"CodeChunks");
    EXPECT_EQ(chunks.rowCount, 3);
    // This has to stop the test on failure, since the columns are indexed below.
    ASSERT_EQ(chunks.columns.size(), 15);
    const JetColumn& id = chunks.columns[0];
    EXPECT_EQ(id.name, "CodeId");
    EXPECT_EQ(id.type, JetType::Long);
    EXPECT_TRUE(id.autoNumber);
    EXPECT_FALSE(chunks.columns[1].autoNumber);
    EXPECT_EQ(chunks.columns[chunks.ColumnIndex(u"Name")].type, JetType::Text);
    // The size is in characters: 255 is the most a Jet text column allows, and a Jet 4 file may
    // need two bytes for each.
    EXPECT_EQ(chunks.columns[chunks.ColumnIndex(u"Name")].size, 255);
    EXPECT_EQ(chunks.columns[chunks.ColumnIndex(u"Code")].type, JetType::Memo);
    EXPECT_EQ(chunks.columns[chunks.ColumnIndex(u"Designer")].type, JetType::LongBinary);
    EXPECT_EQ(chunks.columns[chunks.ColumnIndex(u"Type")].type, JetType::Integer);
    EXPECT_EQ(chunks.columns[chunks.ColumnIndex(u"LastModified")].type, JetType::Date);
    EXPECT_EQ(chunks.columns[chunks.ColumnIndex(u"Chm")].type, JetType::Byte);

    // Table() reports an unknown name by throwing, so reaching the next statement already means
    // the name was found.
    try {
        (void)vxb.Table(u"MSysObjects"); // system tables are not listed
        FAIL() << "a system table was listed";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), JetError::ItemNotFound);
    }
}

TEST(JetFile, ReadsEveryRowOfTheOlderProductsDatabase)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const JetFile file(fixtures + QStringLiteral("jet/older.mdb"));

    const auto folders = RowsBy(file, "Categories", "Categ");
    ASSERT_EQ(folders.size(), 3);
    // folders[4][1] means the row whose Categ is 4, then its second column. Rows 1 and 7 hold the
    // same text there, so that text could not serve as a key.
    EXPECT_EQ(folders[1][1], Variant(u"Strings"));
    EXPECT_EQ(folders[4][1], Variant(u"Caf\u00e9"));
    EXPECT_EQ(folders[7][1], Variant(u"Strings"));

    const auto items = RowsBy(file, "CodeChunks", "CodeId");
    ASSERT_EQ(items.size(), 4);
    // The four names must differ, or a later row would replace an earlier one and the size check
    // would find fewer than four.
    QHash<QString, JetRow> byName;
    for (const JetRow& row : items)
        byName.insert(Field(file, "CodeChunks", row, "Name").ToString(), row);
    ASSERT_EQ(byName.size(), 4);

    const QString twice = Field(file, "CodeChunks", byName["Twice"], "Code").ToString();
    EXPECT_EQ(twice.size(), 118);
    EXPECT_TRUE(twice.contains(u"' Doubles a price in \u20ac\r\n"));
    EXPECT_EQ(Field(file, "CodeChunks", byName["Twice"], "Categ"), Variant(1));

    const QString steps = Field(file, "CodeChunks", byName["Steps"], "Code").ToString();
    // The length follows from the content: each of the 1500 procedures has 46 fixed characters and
    // its number twice. The numbers 1 to 1500 have 9 + 180 + 2700 + 2004 = 4893 digits, so 1500 *
    // 46 + 2 * 4893 = 78786. That is far more than a page of 4096 bytes, so the text has to be
    // joined from many pages without losing a character.
    EXPECT_EQ(steps.size(), 78786);
    EXPECT_EQ(steps.count(QStringLiteral("Public Sub Step")), 1500);
    EXPECT_TRUE(steps.startsWith(u"Public Sub Step1()\r\n    Debug.Print 1\r\nEnd Sub\r\n"));
    EXPECT_TRUE(steps.endsWith(u"Public Sub Step1500()\r\n    Debug.Print 1500\r\nEnd Sub\r\n"));
    EXPECT_EQ(Field(file, "CodeChunks", byName["Steps"], "Categ"), Variant(4));

    // A memo that was never filled must come back as null, not as an empty text.
    EXPECT_TRUE(Field(file, "CodeChunks", byName["Blank"], "Code").IsNull());
    // The rows of Categories have the ids 1, 4 and 7, so 99 refers to nothing. The reader must
    // hand the number over as it stands, without checking links between tables.
    EXPECT_EQ(Field(file, "CodeChunks", byName["Orphan"], "Categ"), Variant(99));

    // A table without rows gives an empty list, not an error.
    EXPECT_TRUE(file.ReadAllRows(u"CPBuffers").isEmpty());
    EXPECT_TRUE(file.ReadAllRows(u"MacroDefs").isEmpty());
}

TEST(JetFile, ReadsTheIncompleteDatabaseAsEmptyTablesWithoutMacroDefs)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const JetFile file(fixtures + QStringLiteral("jet/older-incomplete.mdb"));
    // HasTable answers false for a missing table, whereas Table() throws, so callers can use it to
    // ask first.
    EXPECT_FALSE(file.HasTable(u"MacroDefs"));
    ASSERT_EQ(file.Tables().size(), 3);
    for (const JetTable& table : file.Tables())
        EXPECT_TRUE(file.ReadAllRows(table.name).isEmpty()) << table.name.toStdString();
}

TEST(JetFile, ReadsTheJetFormatCodeDatabaseExactly)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const JetFile file(fixtures + QStringLiteral("jet/jet-format.vxb"));

    // Each row is a pair, the property's name in column 0 and its value in column 1. A missing
    // property would read as an empty string from this hash, so the comparisons below would fail
    // without breaking off.
    QHash<QString, QString> properties;
    for (const JetRow& row : file.ReadAllRows(u"QmSysDb"))
        properties.insert(row[0].ToString(), row[1].ToString());
    EXPECT_EQ(properties["Signature"], "QmVorlexDatabase10");
    EXPECT_EQ(properties["FriendlyName"], "Team Code");

    const auto folders = RowsBy(file, "Categories", "Categ");
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(Field(file, "Categories", folders[3], "Name"), Variant(u"Caf\u00e9"));
    EXPECT_TRUE(Field(file, "Categories", folders[3], "Notes").IsNull());
    // The parent 3 is the Categ of the other row in this table.
    EXPECT_EQ(Field(file, "Categories", folders[8], "Parent"), Variant(3));
    EXPECT_EQ(Field(file, "Categories", folders[8], "Level"), Variant(1));
    EXPECT_TRUE(Field(file, "Categories", folders[8], "Notes").ToString().startsWith(u"{\\rtf1"));
    EXPECT_EQ(Field(file, "Categories", folders[8], "Chm"), Variant(std::int16_t { 0 }));

    const auto items = RowsBy(file, "CodeChunks", "CodeId");
    EXPECT_EQ(items.keys().size(), 3);
    EXPECT_EQ(Field(file, "CodeChunks", items[5], "Name"), Variant(u"Twice"));
    // Type is a Jet Integer, which is 16 bits wide, so the expected value is built from an int16_t
    // and not from a plain int.
    EXPECT_EQ(Field(file, "CodeChunks", items[5], "Type"), Variant(std::int16_t { 2 }));
    EXPECT_EQ(Field(file, "CodeChunks", items[12], "Code").ToString().size(), 78786);
    EXPECT_TRUE(Field(file, "CodeChunks", items[12], "Designer").IsNull());
    const Variant designer = Field(file, "CodeChunks", items[40], "Designer");
    // The type is settled first, so that ToBytes is asked only of a binary value.
    ASSERT_EQ(designer.GetType(), Variant::Type::Bytes);
    // 32768 bytes are eight whole pages, so the value has to be put together from several, in the
    // right order.
    EXPECT_EQ(designer.ToBytes(), Pattern(32768));
    EXPECT_EQ(Field(file, "CodeChunks", items[40], "DesignerFileName"), Variant(u"frmMain.frx"));

    // value(0) gives an empty row when the table has none, so the assertion below reports that
    // instead of the test indexing past the end of a list.
    const JetRow attachment = file.ReadAllRows(u"Attachments").value(0);
    ASSERT_FALSE(attachment.isEmpty());
    EXPECT_EQ(Field(file, "Attachments", attachment, "CodeID"), Variant(5));
    EXPECT_EQ(Field(file, "Attachments", attachment, "File").ToBytes(), Pattern(40000));
    EXPECT_EQ(Field(file, "Attachments", attachment, "FileDateAdded"),
        Variant(QDateTime(QDate(2000, 3, 14), QTime(9, 30, 15))));

    int visited = 0;
    // The first call makes visited 1, and 1 < 1 is false, so the reading stops there although the
    // table has three rows.
    file.ReadRows(u"CodeChunks", [&](const JetRow&) { return ++visited < 1; });
    EXPECT_EQ(visited, 1); // stopping early ends the reader

    const auto members = file.ReadAllRows(u"Members");
    ASSERT_EQ(members.size(), 2);
    for (const JetRow& member : members)
        EXPECT_EQ(Field(file, "Members", member, "CodeId"), Variant(5));
}

TEST(JetFile, ReadsJet3FilesInTheirCodePage)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const JetFile tables(fixtures + QStringLiteral("jet/jet3-tables.mdb"));
    EXPECT_EQ(tables.Version(), JetVersion::Jet3);
    const auto rows = tables.ReadAllRows(u"Table1");
    ASSERT_EQ(rows.size(), 2);
    const JetRow& row = rows[1];
    EXPECT_EQ(row[0], Variant(u"abcdefg"));
    EXPECT_EQ(row[1], Variant(u"hijklmnop"));
    EXPECT_EQ(row[2], Variant(std::int16_t { 2 }));
    EXPECT_EQ(row[3], Variant(std::int16_t { 222 }));
    EXPECT_EQ(row[4], Variant(333333333));
    EXPECT_EQ(row[5], Variant(444.555));
    // A date without a time comes back as midnight of that day.
    EXPECT_EQ(row[6], Variant(QDateTime(QDate(1974, 9, 21), QTime(0, 0))));
    EXPECT_EQ(row[7], Variant(3.5));
    // The two rows hold different values in this column, so a reader with one fixed answer for it
    // would fail.
    EXPECT_EQ(row[8], Variant(true));
    EXPECT_EQ(rows[0][8], Variant(false));
    EXPECT_EQ(tables.Table(u"Table4").columns[1].type, JetType::Guid);
    EXPECT_EQ(tables.Table(u"Table1").columns[1].size, 100); // Jet 3 counts characters as bytes

    const JetFile longValues(fixtures + QStringLiteral("jet/jet3-long-values.mdb"));
    const JetRow project = longValues.ReadAllRows(u"MSP_PROJECTS").value(0);
    ASSERT_FALSE(project.isEmpty());
    // Jet 3 keeps this sign as a single byte above 127, which becomes the right character only
    // through the code page.
    EXPECT_EQ(Field(longValues, "MSP_PROJECTS", project, "PROJ_OPT_CURRENCY_SYMBOL"), Variant(u"\u00a3"));
    const QString author = Field(longValues, "MSP_PROJECTS", project, "PROJ_PROP_AUTHOR").ToString();
    EXPECT_TRUE(author.startsWith(u"Jon Iles this is a a vawesrasoih")) << author.toStdString();
    // A text column ends at 255 characters, so a longer text can come only from a long value.
    EXPECT_GT(author.size(), 255);
}

TEST(JetFile, RefusesWhatIsNotAJetFile)
{
    const QString folder = test::NewFolder();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The first case has the words of a Jet header at byte 0 instead of byte 4. The lengths 16 and
    // 21 are spelled out because the literals contain zero bytes, at which a plain C string would
    // end. Padding makes those two files 4096 and 4021 bytes long, so they cannot be refused
    // merely for being tiny.
    const Case cases[] = {
        { "text.vxb", "Standard Jet DB? No, only text.\r\n" },
        { "empty.vxb", "" },
        { "sqlite.vxb", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0') },
        { "ace.vxb", QByteArray("\0\1\0\0Standard ACE DB\0\2", 21) + QByteArray(4000, '\0') },
    };
    for (const Case& c : cases) {
        const QString path = folder + QLatin1String(c.name);
        test::WriteFile(path, c.bytes);
        EXPECT_FALSE(IsJetFile(path)) << c.name;
        try {
            JetFile file(path);
            // This failure does not end the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << " was opened";
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), JetError::UnrecognizedFormat) << c.name;
        }
        // Refusing a file must leave its bytes alone.
        EXPECT_EQ(test::ReadFile(path), c.bytes) << c.name << " was changed";
    }
    try {
        JetFile file(folder + QStringLiteral("missing.mdb"));
        ADD_FAILURE() << "a missing file was opened";
    } catch (const Error& error) {
        // A missing file has a number of its own, so callers can tell it from a file of the wrong
        // kind.
        EXPECT_EQ(error.Number(), JetError::CannotFindFile);
    }
}

TEST(JetFile, TellsJetFilesByTheirHeader)
{
    VX_REQUIRE_FIXTURES(fixtures);
    EXPECT_EQ(JetVersionOf(fixtures + QStringLiteral("jet/jet-format.vxb")), JetVersion::Jet4);
    EXPECT_EQ(JetVersionOf(fixtures + QStringLiteral("jet/jet3-tables.mdb")), JetVersion::Jet3);
    // A file of another kind gives an empty optional here, where the JetFile constructor would
    // throw.
    EXPECT_FALSE(JetVersionOf(fixtures + QStringLiteral("jet/LICENSE-jet3-files.txt")).has_value());
}

TEST(JetFile, CutShortFilesGiveAnError)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString original = fixtures + QStringLiteral("jet/older.mdb");
    const qsizetype size = test::ReadFile(original).size();
    // Even 64 bytes keep the 21 bytes of header by which a Jet file is known, so the error
    // expected throughout is CannotRead and not UnrecognizedFormat.
    for (const qsizetype length :
        { size - 4096, size / 2, qsizetype { 3 * 4096 }, qsizetype { 2048 }, qsizetype { 64 } }) {
        const QString copy = CopyOf(original, [&](QByteArray& bytes) { bytes.truncate(length); });
        try {
            // The text is dropped, as only the error matters: a shortened file must not pass even
            // if some rows were read.
            Everything(copy);
            ADD_FAILURE() << "a file cut to " << length << " bytes was read as sound";
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), JetError::CannotRead) << length << ": " << error.what();
        }
    }
}

// Wiping any one page must either make no difference (an index or free page)
// or give an error: never other rows without a word.
TEST(JetFile, AWipedPageGivesAnErrorOrChangesNothing)
{
    VX_REQUIRE_FIXTURES(fixtures);
    for (const char* name : { "jet/older.mdb", "jet/jet3-long-values.mdb" }) {
        const QString original = fixtures + QLatin1String(name);
        const QString sound = Everything(original);
        // Jet 3 pages have 2048 bytes and Jet 4 pages 4096. With the wrong size the loop would
        // wipe half a page or two pages at once.
        const int pageSize = JetVersionOf(original) == JetVersion::Jet3 ? 2048 : 4096;
        const int pages = static_cast<int>(test::ReadFile(original).size() / pageSize);
        int errors = 0;
        // Page 0 is spared because it holds the header; without it the file would be refused as no
        // Jet file at all.
        for (int page = 1; page < pages; ++page) {
            const QString copy = CopyOf(original, [&](QByteArray& bytes) {
                // The zeros replace as many bytes as they bring, so no other page moves. With
                // pages of 4096 bytes, page 3 is bytes 12288 to 16383.
                bytes.replace(page * pageSize, pageSize, QByteArray(pageSize, '\0'));
            });
            try {
                EXPECT_EQ(Everything(copy), sound) << name << ": wiping page " << page << " changed the rows";
            } catch (const Error& error) {
                EXPECT_EQ(error.Number(), JetError::CannotRead) << error.what();
                ++errors;
            }
        }
        // If no page had given an error, the wiping would have missed everything that matters and
        // the comparisons would prove little.
        EXPECT_GT(errors, 0) << name;
    }
}

// Random bytes can change values without a trace, as Jet keeps no checksums;
// what must hold is that reading ends, with rows or an error, and that the
// reader, run with the address checks where the build has them, never reads
// outside what it was given.
TEST(JetFile, RandomPagesNeverBringTheCallerDown)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString original = fixtures + QStringLiteral("jet/jet-format.vxb");
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(251);
    JetOptions options;
    // This bounds the wait for a reader that falls silent, so that damage which makes it loop ends
    // in an error and not in a hanging test.
    options.idleTimeout = std::chrono::seconds(5);
    options.readerProgram = test::jetdamage::CheckedReader();
    test::jetdamage::ReaderReports reports;
    const int pages = static_cast<int>(test::ReadFile(original).size() / 4096);
    for (int page = 1; page < pages; ++page) {
        const QString copy = CopyOf(original, [&](QByteArray& bytes) {
            for (int i = 0; i < 4096; ++i)
                bytes[page * 4096 + i] = static_cast<char>(random.bounded(256));
        });
        try {
            // No comparison with the sound text here: changed rows are an accepted outcome, and so
            // is CannotRead.
            Everything(copy, options);
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), JetError::CannotRead) << error.what();
        }
        // The reports are taken after each page, so that a fault is listed with the page that
        // caused it.
        for (const QString& fault : reports.TakeReaderFaults())
            ADD_FAILURE() << "page " << page << ": " << fault.toStdString();
    }
}

namespace {

// A file that passes as Jet by its header, for the stand-in reader to "read".
QString JetLookalike(qsizetype size = 4096)
{
    const QString path = test::NewFolder() + QStringLiteral("lookalike.mdb");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal holds zero bytes, so its length is given: 4 bytes, 15 characters of name, a zero
    // and one last byte make 21.
    file.write(QByteArray("\0\1\0\0Standard Jet DB\0\1", 21));
    EXPECT_TRUE(file.resize(size)); // sparse: takes no room on disk
    return path;
}

// The mode travels through the environment and not in the options returned, so it stays in force
// until the next call or until the variable is unset. The returned options must therefore be used
// before the mode changes.
JetOptions Fake(const char* mode)
{
    qputenv("VX_FAKE_JET_READER", mode);
    JetOptions options;
    options.readerProgram = test::BuildBinFolder() + QStringLiteral("FakeJetReader");
    // Short, so that the case of a silent reader is over in about half a second.
    options.idleTimeout = std::chrono::milliseconds(500);
    return options;
}

} // namespace

TEST(JetFile, AReaderThatFailsGivesAClearError)
{
    const QString path = JetLookalike();
    struct Case {
        const char* mode;
        const char* said;
    };
    // These failures share one error number, so a part of the description is what tells them
    // apart. 4294967295 is 2^32 - 1, the largest length that four bytes can announce.
    const Case cases[] = {
        { "garbage", "cannot be understood" },
        { "crash", "crashed" },
        { "exit", "ended with code 1" },
        { "silent", "no sign of life" },
        { "huge", "a message of 4294967295 bytes" },
    };
    for (const Case& c : cases) {
        try {
            // The error is expected from the constructor already, before any table is asked for.
            JetFile file(path, Fake(c.mode));
            ADD_FAILURE() << c.mode << " was taken as sound";
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), JetError::CannotRead) << c.mode;
            EXPECT_TRUE(error.Description().contains(QLatin1String(c.said)))
                << c.mode << ": " << error.what();
        }
    }
    try {
        JetOptions options;
        options.readerProgram = test::BuildBinFolder() + QStringLiteral("NoSuchReader");
        JetFile file(path, options);
        ADD_FAILURE() << "a missing reader was taken as sound";
    } catch (const Error& error) {
        // The database exists and the program is what is missing, hence a number other than
        // JetError::CannotFindFile.
        EXPECT_EQ(error.Number(), ErrorNumber::FileNotFound);
    }
    qunsetenv("VX_FAKE_JET_READER");
}

TEST(JetFile, TheReaderInheritsNoDescriptor)
{
    const QString path = JetLookalike();
    // Without O_CLOEXEC a descriptor passes to a started program by default, so this one would
    // reach the reader unless the code that starts it prevents that.
    const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY); // no O_CLOEXEC
    ASSERT_GE(held, 0);
    // The JetFile is a temporary that is gone at the end of the statement, so the descriptor is
    // open for the whole of its life.
    EXPECT_NO_THROW(JetFile(path, Fake("descriptors")));
    ::close(held);
    qunsetenv("VX_FAKE_JET_READER");
}

TEST(JetFile, KeepsNullApartFromEmpty)
{
    const JetFile file(JetLookalike(), Fake("empty"));
    const auto rows = file.ReadAllRows(u"Values");
    // Unset only after the rows are read, yet before the first ASSERT, which could leave the test
    // early.
    qunsetenv("VX_FAKE_JET_READER");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0], Variant(QString()));
    // The comparison above is not relied on alone: this states outright that an empty text is a
    // value and not a null.
    EXPECT_FALSE(rows[0][0].IsNull());
    EXPECT_EQ(rows[0][1], Variant(QString()));
    EXPECT_TRUE(rows[0][2].IsNull());
    EXPECT_TRUE(rows[1][0].IsNull());
    EXPECT_EQ(rows[1][1], Variant(QString()));
    EXPECT_EQ(rows[1][2], Variant(QByteArray()));
}

TEST(JetFile, AValueLongerThanTheFileIsRefused)
{
    // The lookalike has 4096 bytes, which is the limit for any value in it. Opening must still
    // succeed in this mode, so it stays outside the try block.
    const JetFile file(JetLookalike(), Fake("endless"));
    try {
        file.ReadAllRows(u"Values");
        ADD_FAILURE() << "an endless memo was read";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), JetError::CannotRead);
        EXPECT_TRUE(error.Description().contains(u"a value longer than the file")) << error.what();
    }
    qunsetenv("VX_FAKE_JET_READER");
}

// A long value is put together once, in the row handed over; the stream is
// never gathered whole.
TEST(JetFile, AHugeBinaryArrivesExactWithOneCopyInMemory)
{
    constexpr qsizetype size = qsizetype { 64 } << 20;
    // The file is made one page longer than the value, as a value longer than its file is refused.
    const JetFile file(JetLookalike(size + 4096), Fake("big"));
    // Built before the first measurement, so that these 64 MB are already part of the starting
    // figure.
    const QByteArray expected = Pattern(static_cast<int>(size));
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak so far, in kilobytes on Linux, hence the factor of 1024 below. The
    // growth allowed is 64 + 32 = 96 MB, room for one copy and the overhead but not for two.
    const long before = usage.ru_maxrss;
    qsizetype rows = 0;
    file.ReadRows(u"Values", [&](const JetRow& row) {
        ++rows;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would try to print both 64 MB values on a
        // failure.
        EXPECT_TRUE(row[0].ToBytes() == expected);
        return true;
    });
    qunsetenv("VX_FAKE_JET_READER");
    EXPECT_EQ(rows, 1);
    ::getrusage(RUSAGE_SELF, &usage);
    // One copy of the value; a second would add another 64 MB.
    EXPECT_LT((usage.ru_maxrss - before) * 1024, size + size / 2);
}

TEST(JetValues, DecodesTheFilesTextForms)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Text is either two bytes a character, low byte first, or, after the mark FF FE, one byte a
    // character. In the mixed case the first zero ends the one-byte run, AC 20 gives U+20AC, and
    // the next zero returns to single bytes for the exclamation mark. The mark is a literal of its
    // own because the letters C, a and f would otherwise be read as more hex digits of \xfe.
    const Case jet4[] = {
        { QByteArray("C\0a\0f\0\xe9\0", 8), QString::fromUtf16(u"Caf\u00e9") },
        { QByteArray("\xff\xfe"
                     "Caf\xe9",
              6),
            QString::fromUtf16(u"Caf\u00e9") },
        // A zero byte switches to two bytes a character and back.
        { QByteArray("\xff\xfe"
                     "in \0\xac\x20\0!",
              10),
            QString::fromUtf16(u"in \u20ac!") },
        { QByteArray("\xff\xfe", 2), QString::fromUtf16(u"") },
        { QByteArray("A\0B", 3), QString::fromUtf16(u"A") }, // an odd byte at the end is no character
    };
    for (const Case& c : jet4)
        EXPECT_EQ(DecodeJet4Text(c.bytes), c.text) << c.bytes.toHex().constData();

    // In code page 1252 the byte 80 is the euro sign, while 81 is unassigned and must come through
    // as U+0081 instead of being lost.
    EXPECT_EQ(DecodeJet3Text("Caf\xe9 \x80 \x81", 1252), QString::fromUtf16(u"Caf\u00e9 \u20ac \u0081"));
    // With 0 for the code page the byte is still decoded, with the result that 1252 would give.
    EXPECT_EQ(DecodeJet3Text("\xe9", 0), QString::fromUtf16(u"\u00e9"));
    EXPECT_EQ(DecodeJet3Text("\xc0", 1251), QString::fromUtf16(u"\u0410"));
}

TEST(JetValues, CountsDatesFromTheLastDayOf1899)
{
    struct Case {
        double days;
        QDateTime expected;
    };
    // Day 0 is 30 December 1899. The last case is 1e-10 of a day, or about 9 microseconds, short
    // of day 2, so it must round up to midnight and not show as the last moment of the day before.
    const Case cases[] = {
        { 0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0)) },
        { 1.5, QDateTime(QDate(1899, 12, 31), QTime(12, 0)) },
        { -1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0)) }, // back one day, then a quarter forward
        { 36599.0 + 0.25, QDateTime(QDate(2000, 3, 14), QTime(6, 0)) },
        { 2.0 - 1e-10, QDateTime(QDate(1900, 1, 1), QTime(0, 0)) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetDateToDateTime(c.days), c.expected) << c.days;
    EXPECT_THROW(JetDateToDateTime(std::numeric_limits<double>::quiet_NaN()), Error);
    // A Long takes four bytes, so three must give an error and not a number made of whatever lies
    // behind them.
    EXPECT_THROW(DecodeJetValue(JetType::Long, QByteArray(3, '\0'), JetVersion::Jet4, 1252), Error);
}
