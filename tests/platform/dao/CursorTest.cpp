// Files, schema, values and cursors of the database layer, within one process.
#include "DaoFixture.h"

#include "TestEnvironment.h"
#include "platform/basic/Text.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Maintenance.h"

#include <QFileInfo>
#include <random>

namespace vx::dao::test {
namespace {

TEST_F(DaoTest, MissingEmptyAndTextFilesGiveClearErrorsAndStayAsTheyWere)
{
    struct Case {
        const char* name;
        // An optional keeps "no file" apart from "a file of no bytes", two cases that must give
        // different errors.
        std::optional<QByteArray> content; // nothing: no file at all
        long error;
    };
    const Case cases[] = {
        { "missing.vxb", std::nullopt, DaoError::FileNotFound },
        { "empty.vxb", QByteArray(), DaoError::UnrecognizedFormat },
        { "notes.vxb",
            QByteArray("Option Explicit\r\nThis is not a database, but a long enough text file.\r\n"),
            DaoError::UnrecognizedFormat },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QLatin1String(c.name);
        if (c.content) {
            vx::test::WriteFile(path, *c.content);
        }
        try {
            workspace.OpenDatabase(path);
            ADD_FAILURE() << "opened";
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), c.error);
            // The message must name the path, so that a user with several libraries can see which
            // one failed.
            EXPECT_TRUE(error.Description().contains(path)) << error.Description().toStdString();
        }
        // A failed open may neither create the missing file nor, as the next check shows, change a
        // byte of an existing one.
        EXPECT_EQ(QFileInfo::exists(path), c.content.has_value());
        if (c.content) {
            EXPECT_EQ(vx::test::ReadFile(path), *c.content);
        }
        // SQLite names its rollback journal after the database plus "-journal"; one left here
        // would mean that the failed open had begun to write.
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    }
    EXPECT_EQ(ErrorOf([&] { CanOpenDbExclusively(folder + QStringLiteral("missing.vxb")); }),
        DaoError::FileNotFound);
}

TEST_F(DaoTest, CreatingNeverReplacesAFile)
{
    vx::test::WriteFile(folder + QStringLiteral("taken.vxb"), "mine");
    EXPECT_EQ(ErrorOf([&] { workspace.CreateDatabase(folder + QStringLiteral("taken.vxb")); }),
        DaoError::DatabaseExists);
    // The error alone is not enough: the old content must have survived the attempt.
    EXPECT_EQ(vx::test::ReadFile(folder + QStringLiteral("taken.vxb")), "mine");
}

TEST_F(DaoTest, TableDefinitionReadsBackAsItWasMade)
{
    // Closed and opened again so that the definition has to come from the file and not from
    // objects still in memory.
    NewDatabase()->Close();
    auto db = workspace.OpenDatabase(folder + QStringLiteral("lib.vxb"));
    EXPECT_EQ(db->TableNames(), QStringList { QStringLiteral("Items") });
    // The lookup uses "items" and, further down, "primarykey": names are found whatever their
    // case, though they are listed as they were made.
    const TableDef items = db->GetTableDef(QStringLiteral("items"));
    const TableDef made = ItemsTable();
    ASSERT_EQ(items.Fields().size(), made.Fields().size());
    for (int i = 0; i < made.Fields().size(); ++i) {
        const Field& a = made.Fields()[i];
        const Field& b = items.Fields()[i];
        SCOPED_TRACE(a.name.toStdString());
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.size, a.size);
        EXPECT_EQ(b.autoIncrement, a.autoIncrement);
        EXPECT_EQ(b.allowZeroLength, a.allowZeroLength);
        // Compared with the loop counter, not with the made field: positions count from 0 in the
        // order the fields were created.
        EXPECT_EQ(b.ordinalPosition, i);
        // Defaults are compared as text, so one that comes back as another type with the same text
        // still passes.
        EXPECT_EQ(b.defaultValue.SafeString(), a.defaultValue.SafeString());
    }
    ASSERT_EQ(items.Indexes().size(), 3);
    const Index* primary = items.FindIndex(QStringLiteral("primarykey"));
    ASSERT_TRUE(primary);
    EXPECT_TRUE(primary->primary && primary->unique);
    const Index* categName = items.FindIndex(QStringLiteral("CategName"));
    ASSERT_TRUE(categName);
    // The order matters as much as the names: rows are sorted by Categ first, and by Name only
    // within one Categ.
    EXPECT_EQ(categName->fields, (QStringList { QStringLiteral("Categ"), QStringLiteral("Name") }));
    EXPECT_FALSE(categName->unique);
}

TEST_F(DaoTest, ListingItemsReadsFromAnIndexNotFromTheRowsThatHoldCode)
{
    auto db = NewDatabase();
    // EXPLAIN QUERY PLAN does not run the query; it returns rows whose "detail" column says how
    // the engine would read the tables.
    auto plan = db->OpenQuery(QStringLiteral("EXPLAIN QUERY PLAN SELECT Id, Categ, Name, Type FROM Items "
                                             "WHERE Categ = ?1 ORDER BY Name"),
        { Variant(3) });
    QString details;
    for (; !plan->IsEOF(); plan->MoveNext())
        details += plan->Value(QStringLiteral("detail")).SafeString() + u'\n';
    // SQLite writes these words when an index alone answers the query. Type is not among the
    // fields listed for CategName, yet it must be found in an index too; a further column in the
    // SELECT could end this.
    EXPECT_TRUE(details.contains(QStringLiteral("COVERING INDEX"))) << details.toStdString();
}

TEST_F(DaoTest, AllBytesPassFromAFileThroughAMemoToAFile)
{
    QByteArray bytes;
    // All 256 values, with NUL first. Windows-1252 gives no character to 0x81, 0x8D, 0x8F, 0x90
    // and 0x9D, so the conversion must still keep each of them distinct for the bytes to come
    // back.
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    vx::test::WriteFile(folder + QStringLiteral("in.bin"), bytes);
    {
        // The block ends the life of the first Database object, so the text below is read through
        // a newly opened one.
        auto db = NewDatabase();
        AddItem(*db, Variant(0), QStringLiteral("All"),
            FromCp1252(vx::test::ReadFile(folder + QStringLiteral("in.bin"))));
    }
    auto db = workspace.OpenDatabase(folder + QStringLiteral("lib.vxb"));
    auto items = db->OpenTable(QStringLiteral("Items"));
    // A newly opened table already stands on its first row, so the value can be read without a
    // move.
    vx::test::WriteFile(
        folder + QStringLiteral("out.bin"), ToCp1252(items->Value(QStringLiteral("Code")).ToString()));
    EXPECT_EQ(vx::test::ReadFile(folder + QStringLiteral("out.bin")), bytes);
}

TEST_F(DaoTest, FieldRulesHoldNullApartFromEmptyText)
{
    auto db = NewDatabase();
    TableDef strict(QStringLiteral("Strict"));
    // CreateField returns the field inside the definition, so its flags are set in place, and that
    // must happen before Append makes the table.
    strict.CreateField(QStringLiteral("Id"), FieldType::Long).autoIncrement = true;
    strict.CreateField(QStringLiteral("Must"), FieldType::Text, 10).required = true;
    strict.CreateField(QStringLiteral("Small"), FieldType::Byte);
    db->Append(strict);

    auto items = db->OpenTable(QStringLiteral("Items"));
    items->AddNew();
    items->SetValue(QStringLiteral("Name"), QStringLiteral("x"));
    // Row "x" gets an empty Code on purpose, while row "y" never sets it; the two must read back
    // differently, as empty text and as Null.
    items->SetValue(QStringLiteral("Code"), QStringLiteral(""));
    items->Update();
    items->AddNew();
    items->SetValue(QStringLiteral("Name"), QStringLiteral("y"));
    items->Update();
    // Seek works on the current index, so it has to be chosen first.
    items->SetIndex(QStringLiteral("Name"));
    ASSERT_TRUE(items->Seek(QStringLiteral("="), { Variant(QStringLiteral("x")) }));
    EXPECT_EQ(items->Value(QStringLiteral("Code")), Variant(QString()));
    EXPECT_EQ(items->Value(QStringLiteral("Sub")), Variant(QStringLiteral("A"))); // the default
    EXPECT_EQ(items->Value(QStringLiteral("Type")), Variant(std::int16_t(0)));
    ASSERT_TRUE(items->Seek(QStringLiteral("="), { Variant(QStringLiteral("y")) }));
    EXPECT_TRUE(items->Value(QStringLiteral("Code")).IsNull());

    struct Case {
        const char* what;
        const char* table;
        const char* field;
        Variant value;
        long error;
    };
    // Each value lies just beyond a rule or breaks its type, such as 51 characters for a field of
    // 50, or 300 for a Byte that ends at 255.
    const Case cases[] = {
        { "too long for Text(50)", "Items", "Name", Variant(QString(51, u'n')), DaoError::FieldTooSmall },
        { "empty where zero-length is not allowed", "Items", "Name", Variant(QString()),
            DaoError::ZeroLengthString },
        { "a Byte over 255", "Strict", "Small", Variant(300), ErrorNumber::Overflow },
        { "text in a number", "Items", "Categ", Variant(QStringLiteral("many")), ErrorNumber::TypeMismatch },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = db->OpenTable(QLatin1String(c.table));
        // SetValue needs an open edit; without it every case would fail with UpdateWithoutEdit and
        // not with its own error.
        table->AddNew();
        // These rules are checked as soon as the value is set, before any Update.
        EXPECT_EQ(ErrorOf([&] { table->SetValue(QLatin1String(c.field), c.value); }), c.error);
    }
    auto rows = db->OpenTable(QStringLiteral("Strict"));
    rows->AddNew();
    // A missing required value can only be noticed here, since it might have been set up to the
    // last moment. The failed Update must leave no row behind.
    EXPECT_EQ(ErrorOf([&] { rows->Update(); }), DaoError::RequiredIsNull);
    EXPECT_EQ(rows->RecordCount(), 0);
    // The cursor stands on row "y" after the last Seek, but standing on a row does not open it for
    // changes.
    EXPECT_EQ(ErrorOf([&] { items->SetValue(QStringLiteral("Name"), QStringLiteral("z")); }),
        DaoError::UpdateWithoutEdit);
}

TEST_F(DaoTest, ADeletedIdIsNeverUsedAgainNotEvenAfterCompacting)
{
    auto db = NewDatabase();
    AddItem(*db, Variant(0), QStringLiteral("a"));
    // The ids are checked relative to this one. If "b" gets 2, "c" must get 3 although 2 is free
    // again, and "d" must get 4 after "c" is gone too.
    const qint64 last = AddItem(*db, Variant(0), QStringLiteral("b"));
    auto items = db->OpenTable(QStringLiteral("Items"));
    // An id returned by AddItem serves as a bookmark here.
    items->SetBookmark(last);
    items->Delete();
    EXPECT_EQ(AddItem(*db, Variant(0), QStringLiteral("c")), last + 1);
    items->MoveLast();
    items->Delete();
    // The database is closed before its file is compacted into a new one.
    db->Close();
    CompactDatabase(folder + QStringLiteral("lib.vxb"), folder + QStringLiteral("small.vxb"));
    auto compacted = workspace.OpenDatabase(folder + QStringLiteral("small.vxb"));
    // The compacted file holds only "a", so the next number cannot come from the highest id left;
    // the counter itself has to be carried over.
    EXPECT_EQ(AddItem(*compacted, Variant(0), QStringLiteral("d")), last + 2);
}

TEST_F(DaoTest, AccentedLettersInEitherCaseAreOneNameToAnIndex)
{
    auto db = NewDatabase();
    TableDef names(QStringLiteral("Names"));
    names.CreateField(QStringLiteral("Name"), FieldType::Text, 20);
    Index& unique = names.CreateIndex(QStringLiteral("Name"), { QStringLiteral("Name") });
    // Set on the index inside the definition, before Append, so that the table is created with the
    // rule in force.
    unique.unique = true;
    db->Append(names);
    auto rows = db->OpenTable(QStringLiteral("Names"));
    rows->AddNew();
    rows->SetValue(QStringLiteral("Name"), QStringLiteral("Élan"));
    rows->Update();
    rows->AddNew();
    rows->SetValue(QStringLiteral("Name"), QStringLiteral("élan"));
    EXPECT_EQ(ErrorOf([&] { rows->Update(); }), DaoError::DuplicateKey);
    // The refused row is still pending in the cursor and has to be dropped before the cursor is
    // used for anything else.
    rows->CancelUpdate();
    EXPECT_EQ(rows->RecordCount(), 1);
    rows->SetIndex(QStringLiteral("Name"));
    // A third spelling finds the row, and the value comes back as it was stored, not as it was
    // asked for.
    ASSERT_TRUE(rows->Seek(QStringLiteral("="), { Variant(QStringLiteral("ÉLAN")) }));
    EXPECT_EQ(rows->Value(QStringLiteral("Name")), Variant(QStringLiteral("Élan")));
}

// Rows of Items by (Categ, Name, Id), as the index orders them, with a Null
// folder first.
class WalkTest : public DaoTest {
protected:
    void SetUp() override
    {
        // This SetUp hides the one of DaoTest, which therefore has to be called, and before the
        // first database is made.
        DaoTest::SetUp();
        db = NewDatabase();
        AddItem(*db, Variant::Null(), QStringLiteral("loose"));
        // Folders run from 0 to 6 and names from n00 to n10. A pair comes back after 77 rows, so
        // rows 0 and 77 are both n00 in folder 0, and only the Id puts them in order.
        for (int i = 0; i < 120; ++i)
            AddItem(*db, Variant(i % 7), QStringLiteral("n%1").arg(i % 11, 2, 10, QChar(u'0')));
        // The expected order comes from the engine's own sort, so the cursor walks are compared
        // with something other than themselves.
        auto query = db->OpenQuery(QStringLiteral("SELECT Id FROM Items ORDER BY Categ, Name, Id"));
        for (; !query->IsEOF(); query->MoveNext())
            expected.append(query->Value(QStringLiteral("Id")).ToLong());
    }
    std::unique_ptr<Database> db;
    // Ids in index order; a test can also look up here which row follows a given one.
    QList<qint64> expected;
};

TEST_F(WalkTest, WalkingAnIndexVisitsEveryRowInOrderEitherWay)
{
    auto items = db->OpenTable(QStringLiteral("Items"));
    items->SetIndex(QStringLiteral("CategName"));
    QList<qint64> forward;
    for (; !items->IsEOF(); items->MoveNext())
        forward.append(items->Value(QStringLiteral("Id")).ToLong());
    EXPECT_EQ(forward, expected);
    // Moving on from beyond the last row is an error, and it must leave the cursor at the end for
    // the walk back.
    EXPECT_EQ(ErrorOf([&] { items->MoveNext(); }), DaoError::NoCurrentRecord);
    QList<qint64> backward;
    // From the end, one step back reaches the last row. Prepending turns the reverse walk into the
    // forward order, so one list serves both checks.
    for (items->MovePrevious(); !items->IsBOF(); items->MovePrevious())
        backward.prepend(items->Value(QStringLiteral("Id")).ToLong());
    EXPECT_EQ(backward, expected);
    EXPECT_EQ(items->RecordCount(), expected.size());
}

TEST_F(WalkTest, ReadingRowsOneByOneGivesWhatTheQueryGives)
{
    QList<qint64> ids;
    QStringList names;
    db->ReadRows(QStringLiteral("SELECT Id, Name, Categ FROM Items ORDER BY Categ, Name, Id"), {},
        [&](const QueryRow& row) {
            // Columns are read by their place in the SELECT, counted from 0.
            ids.append(row.Integer(0));
            names.append(row.Text(1));
            if (row.Text(1) == QStringLiteral("loose")) {
                EXPECT_EQ(row.Text(2), QString()); // the Null folder
            }
        });
    EXPECT_EQ(ids, expected);
    // Null sorts before every number, so the row without a folder comes first.
    EXPECT_EQ(names.first(), QStringLiteral("loose"));

    int seen = 0;
    db->ReadRows(
        QStringLiteral("SELECT Name FROM Items WHERE Categ = ?"), { Variant(3) }, [&](const QueryRow& row) {
            EXPECT_TRUE(row.Text(0).startsWith(u'n'));
            ++seen;
        });
    EXPECT_EQ(seen, 17); // 3, 10, 17, ... 115

    // ReadRows is for reading only: a statement that changes rows is refused, and the count below
    // shows that it was refused before it deleted anything.
    EXPECT_EQ(ErrorOf([&] { db->ReadRows(QStringLiteral("DELETE FROM Items"), {}, [](const QueryRow&) {}); }),
        DaoError::InvalidArgument);
    auto count = db->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM Items"));
    EXPECT_EQ(count->Value(QStringLiteral("n")).ToLong(), expected.size());
}

TEST_F(WalkTest, SeekFindsTheRowEachComparisonNames)
{
    auto items = db->OpenTable(QStringLiteral("Items"));
    // Without a chosen index there is no order to search in.
    EXPECT_EQ(ErrorOf([&] { items->Seek(QStringLiteral("="), { Variant(1) }); }), DaoError::NoCurrentIndex);
    items->SetIndex(QStringLiteral("CategName"));
    // Asks the engine for the first matching row in index order, with -1 for none, which gives
    // each case its expected id.
    const auto first = [&](const QString& where, const QList<Variant>& values) {
        auto q = db->OpenQuery(QStringLiteral("SELECT Id FROM Items WHERE ") + where
                + QStringLiteral(" ORDER BY Categ, Name, Id"),
            values);
        return q->IsEOF() ? -1 : q->Value(QStringLiteral("Id")).ToLong();
    };
    // Sorted the other way round, so the first row of the result is the last match in index order.
    // That is where "<" and "<=" must land.
    const auto last = [&](const QString& where, const QList<Variant>& values) {
        auto q = db->OpenQuery(QStringLiteral("SELECT Id FROM Items WHERE ") + where
                + QStringLiteral(" ORDER BY Categ DESC, Name DESC, Id DESC"),
            values);
        return q->IsEOF() ? -1 : q->Value(QStringLiteral("Id")).ToLong();
    };
    const Variant n05(QStringLiteral("N05")); // the index is case-blind
    struct Case {
        const char* comparison;
        QList<Variant> key;
        qint64 id;
    };
    // A key may give only the leading fields: ">" with 3 passes over the whole of folder 3 and
    // lands on the first row of folder 4. ">=" with "n055" falls between two names and lands on
    // n06. Below folder 0 there is only the Null folder.
    const Case cases[] = {
        { "=", { Variant(3) }, first(QStringLiteral("Categ = 3"), {}) },
        { "=", { Variant(3), n05 }, first(QStringLiteral("Categ = 3 AND Name = 'n05'"), {}) },
        { ">=", { Variant(3), Variant(QStringLiteral("n055")) },
            first(QStringLiteral("Categ = 3 AND Name > 'n055' OR Categ > 3"), {}) },
        { ">", { Variant(3) }, first(QStringLiteral("Categ > 3"), {}) },
        { "<=", { Variant(3), n05 },
            last(QStringLiteral("Categ = 3 AND Name <= 'n05' OR Categ < 3 OR Categ IS NULL"), {}) },
        { "<", { Variant(0) }, last(QStringLiteral("Categ IS NULL"), {}) },
        { "=", { Variant(6), Variant(QStringLiteral("none")) }, -1 },
        { ">", { Variant(6), Variant(QStringLiteral("z")) }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.comparison) + " " + c.key.constLast().SafeString().toStdString());
        const bool found = items->Seek(QLatin1String(c.comparison), c.key);
        EXPECT_EQ(found, c.id >= 0);
        // NoMatch must always say the opposite of what Seek returned.
        EXPECT_EQ(items->NoMatch(), c.id < 0);
        if (found) {
            EXPECT_EQ(items->Value(QStringLiteral("Id")).ToLong(), c.id);
        } else {
            // A failed Seek leaves no current row, so reading is an error and does not give the
            // values of the row before.
            EXPECT_EQ(ErrorOf([&] { items->Value(QStringLiteral("Id")); }), DaoError::NoCurrentRecord);
        }
    }
}

TEST_F(WalkTest, EditDeleteBookmarkAndCloneKeepTheirPlaces)
{
    auto items = db->OpenTable(QStringLiteral("Items"));
    items->SetIndex(QStringLiteral("CategName"));
    ASSERT_TRUE(items->Seek(QStringLiteral("="), { Variant(2) }));
    const auto bookmark = items->GetBookmark();
    // The clone starts on the same row but moves by itself: stepping the original on leaves the
    // clone where it was.
    auto clone = items->Clone();
    items->MoveNext();
    EXPECT_EQ(clone->GetBookmark(), bookmark);

    clone->Edit();
    clone->SetValue(QStringLiteral("Code"), QStringLiteral("changed"));
    clone->CancelUpdate();
    // The cancelled text is gone and Code is Null again, so nothing of the edit reached the row.
    EXPECT_TRUE(clone->Value(QStringLiteral("Code")).IsNull());
    clone->Edit();
    clone->SetValue(QStringLiteral("Categ"), Variant(9)); // moves it to the end of the index
    clone->Update();
    // The bookmark belongs to the row and not to its place in the index, so it survives the move
    // to another folder.
    EXPECT_EQ(clone->GetBookmark(), bookmark);
    EXPECT_EQ(clone->Value(QStringLiteral("Categ")), Variant(9));
    EXPECT_TRUE(clone->IsEOF() == false);
    // Folder 9 lies after the highest existing folder, 6, so the edited row is now last and one
    // step leads past the end.
    clone->MoveNext();
    EXPECT_TRUE(clone->IsEOF());

    const qint64 next = items->GetBookmark();
    items->Delete();
    // The cursor stays on the place of the deleted row. Reading there fails until it is moved.
    EXPECT_EQ(ErrorOf([&] { items->Value(QStringLiteral("Name")); }), DaoError::RecordDeleted);
    items->MoveNext();
    const qsizetype at = expected.indexOf(next);
    // The list was made before the changes, but it still holds here: the row moved to folder 9
    // stood before the deleted one, so the next neighbour is the same.
    EXPECT_EQ(items->Value(QStringLiteral("Id")).ToLong(), expected[at + 1]);
    EXPECT_EQ(ErrorOf([&] { items->SetBookmark(next); }), DaoError::InvalidBookmark);

    items->AddNew();
    items->SetValue(QStringLiteral("Name"), QStringLiteral("new"));
    items->Update();
    EXPECT_EQ(items->Value(QStringLiteral("Id")).ToLong(), expected[at + 1]); // still where it was
    // Adding a row does not move the cursor to it; LastModified gives the bookmark that leads
    // there.
    items->SetBookmark(items->LastModified());
    EXPECT_EQ(items->Value(QStringLiteral("Name")), Variant(QStringLiteral("new")));
}

TEST_F(WalkTest, ACursorSeesWhatAnotherCursorChanged)
{
    auto reader = db->OpenTable(QStringLiteral("Items"));
    auto writer = db->OpenTable(QStringLiteral("Items"));
    reader->SetIndex(QStringLiteral("PrimaryKey"));
    writer->SetIndex(QStringLiteral("PrimaryKey"));
    ASSERT_TRUE(reader->Seek(QStringLiteral("="), { Variant(5) }));
    reader->MoveNext(); // id 6, with rows read ahead
    // Row 7 is the one the reader comes to next and may already hold in memory. The writer renames
    // it and deletes row 8 behind the reader's back.
    ASSERT_TRUE(writer->Seek(QStringLiteral("="), { Variant(7) }));
    writer->Edit();
    writer->SetValue(QStringLiteral("Name"), QStringLiteral("renamed"));
    writer->Update();
    ASSERT_TRUE(writer->Seek(QStringLiteral("="), { Variant(8) }));
    writer->Delete();
    reader->MoveNext();
    // The new name must show, so rows read ahead may not be used once another cursor has written.
    EXPECT_EQ(reader->Value(QStringLiteral("Name")), Variant(QStringLiteral("renamed")));
    reader->MoveNext();
    // Row 8 is gone, so the step from 7 leads to 9 without stopping on a deleted row.
    EXPECT_EQ(reader->Value(QStringLiteral("Id")), Variant(9));
}

TEST_F(DaoTest, StatementsTakeValuesOnlyAsParametersAndSearchLiterally)
{
    auto db = NewDatabase();
    // The text holds signs that mean something in SQL or in patterns: quotes, a percent sign, an
    // underscore and an accented capital.
    AddItem(*db, Variant(1), QStringLiteral("a"), QStringLiteral("Debug.Print \"100%_done\" ' Égal"));
    AddItem(*db, Variant(1), QStringLiteral("b"), QStringLiteral("Debug.Print \"100 done\""));
    // Put into the statement as text, this value would match every row. As a parameter it is only
    // a name that no row has, so 0 rows change.
    EXPECT_EQ(db->Execute(QStringLiteral("UPDATE Items SET Type = 5 WHERE Name = ?1"),
                  { Variant(QStringLiteral("x' OR '1'='1")) }),
        0);
    // "A" finds the row named "a", since names compare without regard to case here as well.
    EXPECT_EQ(db->Execute(QStringLiteral("UPDATE Items SET Type = 5 WHERE Name = ?1"),
                  { Variant(QStringLiteral("A")) }),
        1);
    // The last argument chooses the comparison: 0 ignores case and 1 respects it, which is why
    // "DEBUG.print" is found twice and then not at all.
    const auto count = [&](const QString& part, int matchCase) {
        auto q
            = db->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM Items WHERE VxContains(Code, ?1, ?2)"),
                { Variant(part), Variant(matchCase) });
        return q->Value(QStringLiteral("n")).ToLong();
    };
    // The percent sign and the underscore stand for themselves. As wildcards they would also find
    // "100 done" in the second row.
    EXPECT_EQ(count(QStringLiteral("100%_"), 0), 1);
    EXPECT_EQ(count(QStringLiteral("100%"), 0), 1);
    EXPECT_EQ(count(QStringLiteral("DEBUG.print"), 0), 2);
    EXPECT_EQ(count(QStringLiteral("DEBUG.print"), 1), 0);
    EXPECT_EQ(count(QStringLiteral("égal"), 0), 1);
    // Brackets are plain characters too; as a set of characters "[1]" would match the 1 in both
    // texts.
    EXPECT_EQ(count(QStringLiteral("[1]"), 0), 0);
    EXPECT_EQ(ErrorOf([&] { db->Execute(QStringLiteral("UPDATE Items SET Type = ?1"), {}); }),
        DaoError::EngineError);
    EXPECT_EQ(ErrorOf([&] {
        // The statement is complete and its parameter is given, but attaching another file is
        // refused all the same.
        db->Execute(QStringLiteral("ATTACH ?1 AS other"), { Variant(folder + QStringLiteral("x")) });
    }),
        DaoError::EngineError);
}

TEST_F(DaoTest, CaseBlindSearchFindsAPartWhereverItStands)
{
    // Texts from letters in both cases and the bytes that differ from them
    // only in the case bit, long enough to cross the sixteen-byte steps.
    auto db = NewDatabase();
    // For example "@" is 0x40 and "`" is 0x60, the same distance as "A" and "a". A search that
    // simply ignored that bit would take them for one character.
    const QString alphabet = QStringLiteral("aAbBzZ@`[{^~ 1");
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 random(11);
    // Gives a number from 0 to n - 1; n must be above 0, which is why empty texts are skipped
    // below.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    QStringList texts;
    for (int i = 0; i < 60; ++i) {
        QString text;
        for (int length = pick(70); length > 0; --length)
            text += alphabet[pick(static_cast<int>(alphabet.size()))];
        texts.append(text);
        AddItem(*db, Variant(1), QString::number(i), text);
    }
    QStringList parts;
    for (const QString& text : texts) {
        if (text.isEmpty())
            continue;
        const int from = pick(static_cast<int>(text.size()));
        // Takes 1 to 20 characters, fewer at the end of the text. Each one then has an even chance
        // of changing case, so the part is in the text only when case is ignored.
        QString part = text.mid(from, 1 + pick(20));
        for (QChar& c : part)
            if (pick(2) == 0)
                c = c.isUpper() ? c.toLower() : c.toUpper();
        parts.append(part);
        parts.append(part + u'@'); // most often not there
    }
    for (const QString& part : parts) {
        // Qt's own search gives the expected count, independently of the function under test.
        qint64 expected = 0;
        for (const QString& text : texts)
            expected += text.contains(part, Qt::CaseInsensitive) ? 1 : 0;
        auto rows
            = db->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM Items WHERE VxContains(Code, ?1, 0)"),
                { Variant(part) });
        EXPECT_EQ(rows->Value(QStringLiteral("n")).ToLong(), expected) << part.toStdString();
    }
    // Several parts at once: every one of them must stand in the text.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& a = parts[i];
        // The index i is even and i + 3 is odd, so a real part is paired with a lengthened one
        // from the next text: for i = 0 these are parts 0 and 3. The remainder wraps the last
        // pairs round to the start.
        const QString& b = parts[(i + 3) % parts.size()];
        qint64 expected = 0;
        for (const QString& text : texts)
            expected
                += text.contains(a, Qt::CaseInsensitive) && text.contains(b, Qt::CaseInsensitive) ? 1 : 0;
        // Here the case flag comes before the parts, unlike in VxContains, so that several parts
        // can follow it.
        auto rows = db->OpenQuery(
            QStringLiteral("SELECT count(*) AS n FROM Items WHERE VxContainsAll(Code, 0, ?1, ?2)"),
            { Variant(a), Variant(b) });
        EXPECT_EQ(rows->Value(QStringLiteral("n")).ToLong(), expected)
            << a.toStdString() << " " << b.toStdString();
    }
}

TEST_F(DaoTest, NestedTransactionsSpanDatabasesAndRollBackLevelByLevel)
{
    auto a = NewDatabase(QStringLiteral("a.vxb"));
    auto b = NewDatabase(QStringLiteral("b.vxb"));
    const auto names = [](Database& db) {
        QStringList list;
        for (auto q = db.OpenQuery(QStringLiteral("SELECT Name FROM Items ORDER BY Id")); !q->IsEOF();
             q->MoveNext())
            list << q->Value(QStringLiteral("Name")).ToString();
        return list;
    };
    {
        // A Transaction opens a level for the whole workspace, and so for both databases. Leaving
        // its scope without Commit rolls that level back.
        Transaction outer(workspace);
        AddItem(*a, Variant(0), QStringLiteral("kept"));
        {
            Transaction inner(workspace);
            AddItem(*a, Variant(0), QStringLiteral("undone"));
            AddItem(*b, Variant(0), QStringLiteral("undone"));
            EXPECT_EQ(workspace.TransactionLevel(), 2);
        }
        // The inner level has just been undone in both databases, and the outer one must still be
        // open to take this row.
        AddItem(*b, Variant(0), QStringLiteral("kept"));
        outer.Commit();
    }
    EXPECT_EQ(names(*a), QStringList { QStringLiteral("kept") });
    EXPECT_EQ(names(*b), QStringList { QStringLiteral("kept") });
    {
        Transaction dropped(workspace);
        AddItem(*a, Variant(0), QStringLiteral("gone"));
    }
    // Nothing committed the last block, so its row is gone while the rows committed earlier stay.
    EXPECT_EQ(names(*a), QStringList { QStringLiteral("kept") });
    // Every level is closed by now, so a Commit has nothing to end and must say so.
    EXPECT_EQ(ErrorOf([&] { workspace.CommitTrans(); }), DaoError::NoTransaction);
}

// A write of one statement takes no savepoint of its own inside a transaction:
// the engine still undoes a failed one whole, also one that had changed rows
// before it failed, and the writes around it stand.
TEST_F(DaoTest, AFailedStatementInsideNestedTransactionsIsUndoneWhole)
{
    auto db = NewDatabase();
    const auto rows = [&] {
        QStringList list;
        for (auto q = db->OpenQuery(QStringLiteral("SELECT Id, Name FROM Items ORDER BY Id")); !q->IsEOF();
             q->MoveNext())
            list << q->Value(QStringLiteral("Id")).ToString() + u' '
                    + q->Value(QStringLiteral("Name")).ToString();
        return list;
    };
    // Kept as int so that they can be handed to Variant as parameters.
    const int first = static_cast<int>(AddItem(*db, Variant(0), QStringLiteral("first")));
    const int second = static_cast<int>(AddItem(*db, Variant(0), QStringLiteral("second")));
    {
        Transaction outer(workspace);
        AddItem(*db, Variant(0), QStringLiteral("outer"));
        {
            Transaction inner(workspace);
            AddItem(*db, Variant(0), QStringLiteral("inner"));
            // The first row moves, then the second meets the third's key.
            EXPECT_NE(ErrorOf([&] {
                db->Execute(QStringLiteral("UPDATE Items SET Name = 'moved', Id = CASE Id WHEN ? THEN 100 "
                                           "ELSE Id + 1 END WHERE Id IN (?, ?)"),
                    { Variant(first), Variant(first), Variant(second) });
            }),
                0);
            auto items = db->OpenTable(QStringLiteral("Items"));
            items->SetIndex(QStringLiteral("PrimaryKey"));
            // Finding the first row under its old id shows that its move to 100 was undone, and
            // the Delete shows that the transaction can still be used.
            ASSERT_TRUE(items->Seek(QStringLiteral("="), { Variant(first) }));
            items->Delete();
            inner.Commit();
        }
        outer.Commit();
    }
    // The row "second" kept its id and its name, and both rows added around the failed statement
    // stand. Only the first row is missing, through the Delete.
    EXPECT_EQ(rows(),
        (QStringList { QString::number(second) + QStringLiteral(" second"),
            QString::number(second + 1) + QStringLiteral(" outer"),
            QString::number(second + 2) + QStringLiteral(" inner") }));
    {
        Transaction outer(workspace);
        {
            // This level ends without Commit, so the deleted row returns and the added one goes.
            // The outer Commit then has nothing new to keep.
            Transaction inner(workspace);
            db->Execute(QStringLiteral("DELETE FROM Items WHERE Name = 'inner'"));
            AddItem(*db, Variant(0), QStringLiteral("undone"));
        }
        outer.Commit();
    }
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(rows().last(), QString::number(second + 2) + QStringLiteral(" inner"));
}

} // namespace
} // namespace vx::dao::test
