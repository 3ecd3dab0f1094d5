// One row of the speed table per run, measured on the benchmark's library
// with the product's own code beside its floor in the same process, each a
// median of several runs. Memory rows run alone in their process, so that
// the peak is theirs.
//
//   vorlex_bench_rows ROW LIBRARY SMALL-LIBRARY RUNS
//
// ROW is startup, branch, browser, select, module, search, index, parse,
// colour, import-project, import-folder, copy, first-write, memory-window or
// memory-attach. The start-up row runs the installed explorer from
// $VORLEX_PREFIX.
#include "BenchStore.h"
#include "VbSourceWriter.h"

#include "addin/BrowserDatabases.h"
#include "components/DialogScript.h"
#include "exchange/ImportOptions.h"
#include "exchange/NewItemChoices.h"
#include "exchange/ui/ExplorerExchange.h"
#include "explorer/CopyMoveOperation.h"
#include "explorer/IndexRows.h"
#include "explorer/SearchQuery.h"
#include "explorer/TreeBuilder.h"
#include "explorer/ui/IndexList.h"
#include "explorer/ui/ItemList.h"
#include "explorer/ui/NavigatorHost.h"
#include "explorer/ui/SearchPane.h"
#include "explorer/ui/ctlNavigator.h"
#include "mainwindow/ExplorerContext.h"
#include "mainwindow/fMain.h"
#include "parser/IVBRoutineParser.h"
#include "platform/basic/Text.h"
#include "platform/colouring/IVBSourceCol.h"
#include "platform/com/Creation.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/richtext/ui/CodePane.h"
#include "services/CHistoryList.h"
#include "services/NodeKeys.h"
#include "store/BlobFields.h"
#include "store/CGetCode.h"
#include "store/CodeDatabaseFile.h"
#include "store/OpenDatabases.h"
#include "viewer/ui/ctlView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sqlite3.h>

using namespace vx;
using namespace vx::bench;
namespace keys = vx::services::mGlobals;

namespace {

// What main reads from the command line for every row. The small library is used by the select row
// alone, and main keeps runs at 1 or more, so a median has at least one value.
struct Setup {
    QString library;
    QString small;
    int runs = 5;
};

// Bare SQLite on a file, for the floors.
class Bare {
public:
    // Opens the file for reading and writing and makes it if it is missing. The collation belongs
    // to the connection, so it has to be registered here before a statement touches an index that
    // names it; SQLite would otherwise refuse the statement.
    explicit Bare(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            Fail(QStringLiteral("%1 could not be opened.").arg(path));
        // The library's text indexes name the product's collation; plain
        // byte order is the floor's.
        sqlite3_create_collation(m_db, "VXTEXT", SQLITE_UTF8, nullptr,
            [](void*, int leftLength, const void* left, int rightLength, const void* right) {
                // Compares the shared length first and lets the shorter text win a tie: "ab"
                // against "abc" gives 2 - 3 = -1. Index entries written through this class
                // therefore lie in byte order, which is why such files stay scratch files that the
                // product does not open.
                const int common = std::memcmp(left, right, std::size_t(std::min(leftLength, rightLength)));
                return common != 0 ? common : leftLength - rightLength;
            });
    }
    // sqlite3_close refuses to close while a prepared statement is still alive, so users of
    // Prepare finalize their statements before the Bare goes.
    ~Bare() { sqlite3_close(m_db); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    // For statements whose rows nobody needs. A failure ends the program with the SQL text and
    // SQLite's message, so callers check nothing.
    void Exec(const QString& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            Fail(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(message)));
    }
    // The caller owns the statement and must finalize it. The length of -1 makes SQLite read up to
    // the terminating zero.
    sqlite3_stmt* Prepare(const QString& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            Fail(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(m_db))));
        return statement;
    }

    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// The rows of some tables of a file, held in memory, and their insertion
// into another file in one transaction: the floor of the import rows.
class HeldRows {
public:
    // Query number i fills table number i, so the two lists must have the same length and order.
    // The rows are held apart from the connection, so "from" may be closed once the constructor
    // returns.
    HeldRows(Bare& from, const QStringList& queries, const QStringList& tables)
        : m_tables(tables)
    {
        for (const QString& query : queries) {
            std::vector<std::vector<sqlite3_value*>> rows;
            sqlite3_stmt* read = from.Prepare(query);
            while (sqlite3_step(read) == SQLITE_ROW) {
                std::vector<sqlite3_value*> row;
                // A column's value is valid only until the next step of the statement, so it is
                // duplicated. The duplicate keeps the SQLite type, and is of the protected kind
                // that sqlite3_bind_value asks for.
                for (int i = 0; i < sqlite3_column_count(read); ++i)
                    row.push_back(sqlite3_value_dup(sqlite3_column_value(read, i)));
                rows.push_back(std::move(row));
            }
            sqlite3_finalize(read);
            m_rows.push_back(std::move(rows));
        }
    }
    // Each duplicated value belongs to this object and is freed once here. Copying is deleted
    // because two holders would free the same values.
    ~HeldRows()
    {
        for (auto& rows : m_rows)
            for (auto& row : rows)
                for (sqlite3_value* value : row)
                    sqlite3_value_free(value);
    }
    HeldRows(const HeldRows&) = delete;
    HeldRows& operator=(const HeldRows&) = delete;

    qsizetype Count(int table) const
    {
        return static_cast<qsizetype>(m_rows[static_cast<size_t>(table)].size());
    }

    // Reading has already been done, so a caller that times this measures binding, inserting and
    // the commit. One transaction covers all tables, which keeps the cost of a commit from being
    // paid per row.
    void InsertInto(Bare& to) const
    {
        to.Exec(QStringLiteral("BEGIN"));
        for (size_t t = 0; t < m_rows.size(); ++t) {
            const auto& rows = m_rows[t];
            // A table without rows has no first row to count columns from, and nothing to insert.
            if (rows.empty())
                continue;
            QStringList marks;
            // One mark per column of the first row: three columns give "?,?,?". The INSERT names
            // no columns, so the target's table must have the same columns in the same order as
            // the query returned.
            for (size_t i = 0; i < rows.front().size(); ++i)
                marks << QStringLiteral("?");
            sqlite3_stmt* insert
                = to.Prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                 .arg(m_tables[static_cast<qsizetype>(t)], marks.join(u',')));
            for (const auto& row : rows) {
                // SQLite numbers parameters from 1, hence the + 1.
                for (size_t i = 0; i < row.size(); ++i)
                    sqlite3_bind_value(insert, int(i) + 1, row[i]);
                if (sqlite3_step(insert) != SQLITE_DONE)
                    Fail(QStringLiteral("The floor could not insert a row: ")
                        + QString::fromUtf8(sqlite3_errmsg(to.Handle())));
                // The reset lets the same prepared statement run again; the next row then
                // overwrites all its bindings.
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        to.Exec(QStringLiteral("COMMIT"));
    }

private:
    QStringList m_tables;
    std::vector<std::vector<std::vector<sqlite3_value*>>> m_rows;
};

QString Column(sqlite3_stmt* statement, int column)
{
    // The length comes from SQLite and not from a terminating zero, so text with a zero character
    // inside stays whole. A NULL column comes out as an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
        sqlite3_column_bytes(statement, column));
}

// Takes the built branch down again, so that the next build starts as a
// freshly opened database does.
void UnbuildBranch(controls::TreeModel& tree, int index)
{
    // The database's own node stays in the tree; its children are removed and its tag is put back.
    // Callers do this outside the timed part.
    const QString key = keys::DatabaseKey(index);
    for (const QString& child : tree.Children(key))
        tree.Remove(child);
    tree.SetTag(key, explorer::kNotScannedTag);
}

// Builds the branch of one open database and ends the program if nothing came out, so that a row
// cannot report the time of a build that failed. Pass empty as true for a database that has no
// folders yet, as the copy row does for its target.
void BuildBranch(BenchStore& bench, int index, bool empty = false)
{
    explorer::TreeBuilder builder(*bench.Store, {});
    builder.BuildTreeDatabase(index);
    if (!empty && bench.Tree.ChildCount(keys::DatabaseKey(index)) == 0)
        Fail(QStringLiteral("The branch came out empty: ") + bench.ErrorLog());
}

// Called before a row is printed: a single logged error or shown box ends the program, so a time
// taken from a disturbed run does not reach the table.
void CheckQuiet(const BenchStore& bench)
{
    const QString errors = bench.ErrorLog();
    if (!errors.isEmpty())
        Fail(QStringLiteral("The product reported errors:\n") + errors);
}

// The branch's floor: id, folder, name and type of every item read from a
// scratch file that holds only those columns and the covering index, in
// the branch's order, so that the index cannot also speed up the product.
class BranchFloor {
public:
    // Fills floor.db in the scratch folder from the library once, before any timing. Use one
    // BranchFloor per scratch folder: a second would find the table Items already there, and its
    // CREATE TABLE would fail.
    BranchFloor(const QString& scratch, const QString& library)
        : m_db(scratch + QStringLiteral("floor.db"))
    {
        // The path stands inside an SQL string, so a quote in it is doubled: a folder named it's
        // becomes it''s.
        m_db.Exec(QStringLiteral("ATTACH DATABASE '%1' AS lib")
                      .arg(QString(library).replace(u'\'', QStringLiteral("''"))));
        m_db.Exec(QStringLiteral(
            "CREATE TABLE Items (CodeId INTEGER PRIMARY KEY, Categ INTEGER, Name TEXT, Type INTEGER)"));
        m_db.Exec(QStringLiteral("INSERT INTO Items SELECT CodeId, Categ, Name, Type FROM lib.CodeChunks"));
        // Categ and Name come first so that the index already has the order Time asks for. CodeId
        // and Type are added so that SQLite can answer from the index without visiting the table.
        m_db.Exec(QStringLiteral("CREATE INDEX Cover ON Items (Categ, Name, CodeId, Type)"));
        m_db.Exec(QStringLiteral("DETACH DATABASE lib"));
    }

    // Reads all rows into memory, including the decoding of each name into a QString, because a
    // tree builder has to pay for that as well. Rows are kept and not just stepped over, and an
    // empty result ends the program.
    qint64 Time()
    {
        struct Row {
            qint64 id, folder;
            QString name;
            int type;
        };
        return TimeOnce([&] {
            std::vector<Row> rows;
            sqlite3_stmt* read = m_db.Prepare(
                QStringLiteral("SELECT CodeId, Categ, Name, Type FROM Items ORDER BY Categ, Name"));
            while (sqlite3_step(read) == SQLITE_ROW)
                rows.push_back({ sqlite3_column_int64(read, 0), sqlite3_column_int64(read, 1),
                    Column(read, 2), sqlite3_column_int(read, 3) });
            sqlite3_finalize(read);
            if (rows.empty())
                Fail(QStringLiteral("The floor read no rows."));
        });
    }

private:
    Bare m_db;
};

// Times the build of the library's branch against BranchFloor. Floor and product take turns within
// each run, so that a slow spell of the machine touches both lists and not just one.
void Branch(const Setup& setup)
{
    BenchStore bench;
    const int index = bench.Open(setup.library);
    BranchFloor floor(bench.Scratch(), setup.library);
    std::vector<qint64> builds, floors;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(floor.Time());
        // Clearing the last run's branch is kept out of the measured time, and it must come before
        // the build, which would otherwise meet nodes that are already there.
        UnbuildBranch(bench.Tree, index);
        builds.push_back(TimeOnce([&] { BuildBranch(bench, index); }));
    }
    CheckQuiet(bench);
    PrintTimeRow(
        QStringLiteral("build the database's branch of the tree"), Median(builds), Median(floors), 2.0);
}

// The browser control's rows: its own open databases and tree, built as the
// control builds them when a database is opened or expanded.
void Browser(const Setup& setup)
{
    // This store supplies App, the scratch folder and the error log. The databases and the tree
    // being measured are the separate ones below.
    BenchStore bench;
    controls::TreeModel tree;
    addin::BrowserDatabases browser(*bench.App, tree, bench.Scratch());
    if (!browser.CodeDatabaseOpen(setup.library, false, false))
        Fail(QStringLiteral("The browser control could not open the library: ") + bench.ErrorLog());
    // The library is the one database opened here, so the slot count after opening is its index.
    const int index = browser.SlotCount();
    const QString key = keys::DatabaseKey(index);
    BranchFloor floor(bench.Scratch(), setup.library);
    std::vector<qint64> builds, floors;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(floor.Time());
        // Empties the branch before each build, outside the measured time. The check after the
        // build then proves that this run made the children, not an earlier one.
        for (const QString& child : tree.Children(key))
            tree.Remove(child);
        builds.push_back(TimeOnce([&] { browser.BuildTreeDatabase(index); }));
        if (tree.ChildCount(key) == 0)
            Fail(QStringLiteral("The browser's branch came out empty: ") + bench.ErrorLog());
    }
    // Cleanup comes before the check so that errors reported while closing count against the row
    // too.
    browser.Cleanup();
    CheckQuiet(bench);
    PrintTimeRow(QStringLiteral("build the database's branch in the browser control"), Median(builds),
        Median(floors), 2.5);
}

// Runs a program until it says "painted" on its standard output; the time
// from its start to that line.
qint64 TimeUntilPainted(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VORLEX_QUIT_WHEN_PAINTED"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    // The offscreen platform's warnings say nothing about the row.
    process.setStandardErrorFile(QProcess::nullDevice());
    // The clock starts before the process does, so creating the process and loading its libraries
    // are part of the time.
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        Fail(QStringLiteral("%1 did not start.").arg(program));
    // The output is gathered across reads because the word may arrive in pieces: "pain" and then
    // "ted\n" would be missed if each read were looked at alone.
    QByteArray said;
    while (!said.contains("painted\n")) {
        // Gives up when nothing arrives for 120 seconds, or when the program ends without having
        // said the word.
        if (!process.waitForReadyRead(120000))
            Fail(QStringLiteral("%1 never said it had painted.").arg(program));
        said += process.readAllStandardOutput();
    }
    // Taken before waiting for the end, so the time a program needs to shut down is not counted.
    const qint64 elapsed = timer.nsecsElapsed();
    // Waiting here keeps two measured programs from overlapping, which would slow the next start.
    if (!process.waitForFinished(120000))
        Fail(QStringLiteral("%1 did not end after painting.").arg(program));
    return elapsed;
}

// The installed explorer from its start until its window has painted, with
// the library open from the last session and its root expanded.
void Startup(const Setup& setup)
{
    // An unset VORLEX_PREFIX leaves just "/", and the check below then looks for a program of that
    // name at the root.
    const QString prefix = qEnvironmentVariable("VORLEX_PREFIX") + u'/';
    const QString program = prefix + QStringLiteral("Vorlex");
    if (!QFile::exists(program))
        Fail(QStringLiteral("No installed explorer at ") + program);
    {
        // Writes the settings that the explorer reads when it starts in its own process. The block
        // ends this context before the first start, so no second user of the settings is alive
        // while the times are taken.
        services::AppContext app(registry::Registry::Default(), prefix);
        app.UseVorlexBranch();
        services::CAppSettings& settings = app.AppSettings;
        settings.SaveSetting(
            QStringLiteral("Settings"), QStringLiteral("FirstRun"), Variant(QStringLiteral("False")));
        // The whole list is deleted first, so entries left by an earlier session do not make the
        // explorer open further databases. The library then becomes entry 1.
        settings.DeleteSetting(QStringLiteral("OpenList"));
        settings.SaveSetting(QStringLiteral("OpenList"), keys::DatabaseKey(1), Variant(setup.library));
        // The expanded state is kept under the library's path, not under its place in the list.
        settings.SaveSetting(
            QStringLiteral("OpenListExpand"), setup.library, Variant(QStringLiteral("True")));
    }
    const QString folder = QCoreApplication::applicationDirPath();
    const QString plainProgram = folder + QStringLiteral("/vorlex_bench_plain_window");
    const QString emptyProgram = folder + QStringLiteral("/vorlex_bench_window");
    std::vector<qint64> times, plains, empties;
    // The first start warms the file cache and the fonts and is not counted.
    TimeUntilPainted(program, {});
    // The two floors and the explorer start in turn within each run. All three are timed by the
    // same function, so process creation weighs on each of them alike.
    for (int run = 0; run < setup.runs; ++run) {
        empties.push_back(TimeUntilPainted(emptyProgram, {}));
        plains.push_back(TimeUntilPainted(plainProgram, {}));
        times.push_back(TimeUntilPainted(program, {}));
    }
    // The budget is set against the plain window, which has comparable widgets. The empty window
    // gives just a reference figure without a verdict.
    PrintTimeRow(QStringLiteral("start the installed explorer until it has painted"), Median(times),
        Median(plains), 1.5);
    PrintReferenceRow(
        QStringLiteral("the same, against an empty window (for reference)"), Median(times), Median(empties));
}

// Checks that selecting an item does not get slower with the size of the library. The floor is the
// product's own selection of item 3 in the small library, so the ratio shows growth and not
// absolute speed.
void Select(const Setup& setup)
{
    BenchStore bench;
    const int large = bench.Open(setup.library);
    const int small = bench.Open(setup.small);
    BuildBranch(bench, large);
    BuildBranch(bench, small);
    viewer::ui::ctlView view(*bench.Store, bench.Host);
    // From here on the store's pane loads and text questions reach this viewer through the host.
    // Without it they would be dropped and nothing would be shown.
    bench.Host.view = &view;
    view.resize(900, 700);
    view.show();
    // Plays the window's part in a selection: the host is told the selected key first, then the
    // viewer shows it, and the key is recorded as viewed if the viewer accepted it. The repaint
    // belongs to the measured time.
    const auto show = [&](const QString& key) {
        bench.Host.selected = key;
        if (view.OnShowStyle(3, key, false, false))
            bench.Store->ViewedNodeKey = key;
        view.repaint();
    };
    // Item 3 after item 4 each time, so that every selection loads anew.
    std::vector<qint64> largeTimes, smallTimes;
    // One run more than asked for: with 5 runs the loop goes round 6 times and run 0 is thrown
    // away, leaving 5 values in each list.
    for (int run = 0; run < setup.runs + 1; ++run) {
        show(keys::CodeNodeKey(small, 4));
        const qint64 floor = TimeOnce([&] { show(keys::CodeNodeKey(small, 3)); });
        show(keys::CodeNodeKey(large, 4));
        const qint64 time = TimeOnce([&] { show(keys::CodeNodeKey(large, 3)); });
        if (run > 0) { // the first run warms the pictures and fonts up
            smallTimes.push_back(floor);
            largeTimes.push_back(time);
        }
    }
    // The last selection was in the large library, so an empty pane means that the measured calls
    // loaded nothing.
    if (view.CodePane().Code().isEmpty())
        Fail(QStringLiteral("The selected item's code was not shown."));
    // The viewer is a local that is destroyed before bench, so the host must not keep pointing to
    // it.
    bench.Host.view = nullptr;
    CheckQuiet(bench);
    PrintTimeRow(QStringLiteral("select an item until it is painted (scale check: against 200 items)"),
        Median(largeTimes), Median(smallTimes), 1.3);
}

// Times showing item 1 from its stored colouring, against a plain text widget that takes the same
// code without colours. Reading the row from the database is done beforehand and is not part of
// either time.
void Module(const Setup& setup)
{
    BenchStore bench;
    const int index = bench.Open(setup.library);
    auto rows = bench.Store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT Code, Cache FROM CodeChunks WHERE CodeId = 1"));
    const QString code = rows->Value(QStringLiteral("Code")).SafeString();
    const QString cache = rows->Value(QStringLiteral("Cache")).SafeString();
    // 10,000 lines have 9,999 line feeds between them, as the last line ends without one. A cache
    // of "0" means that no coloured text was stored for the item.
    if (code.count(u'\n') < 9999 || cache == QStringLiteral("0"))
        Fail(QStringLiteral("Item 1 is not the coloured module of 10,000 lines."));
    // The header has to be built before sColRTF is read. The cache holds the coloured body alone,
    // so the header goes in front and the closing brace ends the RTF group that the header opened.
    bench.Store->CodeGetter->BuildRTFHeader();
    const QString rtf = bench.Store->CodeGetter->sColRTF + cache + u'}';
    richtext::ui::CodePane pane;
    QPlainTextEdit plain;
    for (QWidget* widget : { static_cast<QWidget*>(&pane), static_cast<QWidget*>(&plain) }) {
        widget->resize(900, 700);
        widget->show();
    }
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(TimeOnce([&] {
            plain.setPlainText(code);
            plain.repaint();
        }));
        times.push_back(TimeOnce([&] {
            pane.SetRtf(rtf);
            pane.repaint();
        }));
    }
    // Proves that the pane took in the whole module and changed nothing: the text read back must
    // equal the stored code, character for character.
    if (pane.Code() != code)
        Fail(QStringLiteral("The code pane does not give the module's code back."));
    PrintTimeRow(QStringLiteral("show a 10,000-line module coloured from its cache"), Median(times),
        Median(floors), 2.0);
}

// Replaces the list's rows and paints them. The search row calls this inside its measured time, so
// a result counts as ready once it is on the list, not when the search returns.
void FillList(explorer::ui::ItemList& list, const auto& rows)
{
    list.clear();
    list.AddRows(rows);
    list.repaint();
}

// The library's code written out as one file per item, once per library
// file, for the search rows' floor; the folder's path.
QString CodeAsFiles(BenchStore& bench, int index, const QString& library)
{
    // The folder lies beside the library and not in the scratch folder, so it outlives the process
    // and later runs can use it again.
    const QString folder = library + QStringLiteral(".code/");
    const QString stamp = folder + QStringLiteral(".stamp");
    const QFileInfo file(library);
    // The stamp is the library's size and its time of change in milliseconds, such as "4096 123".
    // A library that was made anew differs in one of them, and its files are then written again.
    const QByteArray want
        = QByteArray::number(file.size()) + ' ' + QByteArray::number(file.lastModified().toMSecsSinceEpoch());
    QFile stampFile(stamp);
    if (stampFile.open(QIODevice::ReadOnly) && stampFile.readAll() == want)
        return folder;
    // Closed before the folder that holds it is removed; the same object is opened again for
    // writing at the end.
    stampFile.close();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    auto rows = bench.Store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT CodeId, Code FROM CodeChunks ORDER BY CodeId"));
    for (; !rows->IsEOF(); rows->MoveNext()) {
        // One file per item, named by its id: item 7 becomes 7.txt. The number of files ripgrep
        // lists can therefore be compared directly with the number of items the search finds.
        QFile out(folder + rows->Value(QStringLiteral("CodeId")).SafeString() + QStringLiteral(".txt"));
        if (!out.open(QIODevice::WriteOnly)
            || out.write(rows->Value(QStringLiteral("Code")).SafeString().toUtf8()) < 0)
            Fail(QStringLiteral("%1 could not be written.").arg(out.fileName()));
    }
    // Written last, so an export that broke off leaves no stamp behind and the next run starts
    // over. Its name begins with a dot, which makes ripgrep pass over it when it walks the folder.
    if (!stampFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || stampFile.write(want) < 0)
        Fail(QStringLiteral("%1 could not be written.").arg(stamp));
    return folder;
}

// ripgrep on four threads, case-blind, listing the files that hold every
// word: the first word over the folder, each further word over the files
// the word before it left, as one search of the product reads each item
// once. The files found; the time in *elapsed.
QStringList Ripgrep(const QString& folder, const QStringList& words, qint64* elapsed)
{
    // Names relative to the folder: the list of a large library's files
    // that hold the first word would not fit on a command line with whole
    // paths.
    QStringList files { QStringLiteral(".") };
    // One clock runs over all the words, so starting a ripgrep process for each word counts
    // towards the floor.
    QElapsedTimer timer;
    timer.start();
    for (const QString& word : words) {
        QProcess rg;
        rg.setWorkingDirectory(folder);
        rg.setStandardErrorFile(QProcess::nullDevice());
        // With -F the word is taken literally and with -l just the file names are printed. The
        // "--" ends the options, so a word that begins with a dash is still searched for.
        rg.start(QStringLiteral("rg"),
            QStringList { QStringLiteral("-j4"), QStringLiteral("-i"), QStringLiteral("-l"),
                QStringLiteral("-F"), QStringLiteral("--no-messages"), QStringLiteral("--"), word }
                + files);
        if (!rg.waitForFinished(120000))
            Fail(QStringLiteral("ripgrep did not finish: ") + rg.errorString());
        // The names printed for one word become the arguments for the next. With two words, the
        // second process reads just the files that hold the first.
        files = QString::fromUtf8(rg.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // This stop is needed: started without any path, ripgrep would choose its own input
        // instead of searching nothing, and could report files that lack the earlier word.
        if (files.isEmpty())
            break;
    }
    *elapsed = timer.nsecsElapsed();
    return files;
}

// Prints two rows from one opened library. The files for ripgrep are written before any timing, so
// their cost does not show in the floor.
void Search(const Setup& setup)
{
    if (QStandardPaths::findExecutable(QStringLiteral("rg")).isEmpty())
        Fail(QStringLiteral("The search rows' floor needs ripgrep (rg)."));
    BenchStore bench;
    const int index = bench.Open(setup.library);
    BuildBranch(bench, index);
    const QString files = CodeAsFiles(bench, index, setup.library);
    // The number of all items, needed for the percentage in the row's title: 300 hits among 20000
    // items print as 1.5%.
    const double items = double(bench.Store->OpenDatabases.OpenDbDatabase(index)
                                    ->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM CodeChunks"))
                                    ->Value(QStringLiteral("n"))
                                    .ToLong());
    explorer::ui::ItemList list(QStringLiteral("lstSearch"));
    list.resize(300, 700);
    list.show();
    // Measures one search and prints its row. The text in work has two places to fill, the hits
    // and their share in percent. The flag mayFindNothing accepts a search without hits.
    const auto row = [&](const QString& work, const QStringList& words, bool mayFindNothing) {
        std::vector<qint64> times, floors;
        std::size_t hits = 0;
        qsizetype floorHits = 0;
        for (int run = 0; run < setup.runs; ++run) {
            qint64 elapsed = 0;
            floorHits = Ripgrep(files, words, &elapsed).size();
            floors.push_back(elapsed);
            times.push_back(TimeOnce([&] {
                const std::vector<explorer::SearchHit> found
                    = explorer::RunSearch(*bench.Store, words, false, false);
                hits = found.size();
                FillList(list, found);
            }));
        }
        if (hits == 0 && !mayFindNothing)
            Fail(QStringLiteral("The search found nothing."));
        // The two must agree on the number of matches, or they did not do the same work and the
        // ratio would mean nothing. Just the counts are compared, not which items were found.
        if (qsizetype(hits) != floorHits)
            Fail(QStringLiteral("The search found %1 items, ripgrep %2 files.").arg(hits).arg(floorHits));
        CheckQuiet(bench);
        PrintTimeRow(
            work.arg(hits).arg(100.0 * double(hits) / items, 0, 'f', 1), Median(times), Median(floors), 1.0);
    };
    row(QStringLiteral("search all code for two words, case-blind (%1 hits, %2%)"),
        { QStringLiteral("tidied"), QStringLiteral("CLIPBOARD") }, false);
    // A small library may hold no item with the rare word.
    row(QStringLiteral("search all code for a rare word (%1 hits, %2%)"), { QStringLiteral("marshalling") },
        true);
}

// The Index row's floor: the same rows, each with its two texts, in the
// plainest table model a view can show.
struct PlainRow {
    QString Name;
    QString Location;
};

// A flat, read-only table of two text columns. It answers no more than a view needs for showing
// text, which keeps the floor low.
class PlainRows : public QAbstractTableModel {
public:
    // Takes the rows by value, so a caller that passes a named vector pays for a copy within its
    // own measured time. The strings share their data, so that copy is one of handles.
    void Take(std::vector<PlainRow> rows)
    {
        // The reset tells the attached view to forget its old indexes. The rows may change only
        // between the two calls.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // A valid parent is a cell, and cells have no children here. Without this answer a tree
        // view would find the whole table again under every row.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Font, colour, icon and the other roles get an empty value, so the view falls back to its
        // defaults.
        if (role != Qt::DisplayRole)
            return {};
        const PlainRow& row = m_rows[std::size_t(index.row())];
        return index.column() == 0 ? row.Name : row.Location;
    }

private:
    std::vector<PlainRow> m_rows;
};

// Paints the widget at once. On the offscreen platform repaint() paints
// nothing, and a view then never even lays out its rows.
void Paint(QWidget& widget)
{
    // Grabbing renders the widget into a pixmap, which forces the layout and the painting to
    // happen now. A null pixmap means that nothing was drawn.
    if (widget.grab().isNull())
        Fail(QStringLiteral("%1 could not be painted.").arg(widget.objectName()));
}

// Times building the index rows from the tree and showing them, against a plain view that receives
// finished rows. The gap between the two is thus the cost of building plus that of the product's
// own list.
void Index(const Setup& setup)
{
    BenchStore bench;
    const int index = bench.Open(setup.library);
    BuildBranch(bench, index);
    explorer::ui::IndexList list(QStringLiteral("lstCode"));
    QTreeView plain;
    PlainRows model;
    plain.setModel(&model);
    plain.setRootIsDecorated(false);
    // Lets the view measure one row and use that height for all of them, so that it need not ask
    // each row for its size.
    plain.setUniformRowHeights(true);
    for (QWidget* widget : { static_cast<QWidget*>(&list), static_cast<QWidget*>(&plain) }) {
        widget->resize(300, 700);
        widget->show();
    }
    std::vector<PlainRow> rows;
    {
        // The floor's rows are worked out once before the timing. The block ends the built index
        // here; the measured part builds its own in every run.
        const explorer::IndexRows built = explorer::BuildIndexRows(bench.Tree);
        for (const explorer::IndexRow& row : built.Rows)
            rows.push_back(PlainRow { row.Name, built.LocationOf(row) });
    }
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(TimeOnce([&] {
            model.Take(rows);
            Paint(plain);
        }));
        times.push_back(TimeOnce([&] {
            list.Clear();
            list.Take(explorer::BuildIndexRows(bench.Tree));
            list.SelectRow(0);
            Paint(list);
        }));
        // Leaves the plain view empty for the next run, outside both measured times.
        model.Take({});
    }
    // Compares the number of rows and the first name, so a list that was filled only in part, or
    // in another order at its top, ends the program.
    if (list.RowCount() != int(rows.size()) || list.NameAt(0) != rows.front().Name)
        Fail(QStringLiteral("The Index tab does not show the index's rows."));
    CheckQuiet(bench);
    PrintTimeRow(
        QStringLiteral("fill the Index tab (%1 rows)").arg(rows.size()), Median(times), Median(floors), 3.0);
}

// The code of the first items that are coloured, about 20 MB of it (all of a
// smaller library).
QStringList Source(BenchStore& bench, int index)
{
    QStringList texts;
    qint64 size = 0;
    auto rows = bench.Store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT Code, Type FROM CodeChunks ORDER BY CodeId"));
    // The size is tested before an item is added, so the last text may carry the sum past the
    // limit: at 19,999,000 one more item still goes in. Sizes are counted in UTF-16 units and not
    // in bytes.
    for (; !rows->IsEOF() && size < 20'000'000; rows->MoveNext()) {
        if (store::IsWebItem(int(rows->Value(QStringLiteral("Type")).ToLong())))
            continue;
        texts.append(rows->Value(QStringLiteral("Code")).SafeString());
        size += texts.last().size();
    }
    return texts;
}

// The parse row's floor: one pass over the text that finds each line and its
// first word's start, allocating nothing.
qint64 FindLines(const QStringList& texts)
{
    return TimeOnce([&] {
        qsizetype lines = 0;
        qsizetype words = 0;
        for (const QString& text : texts) {
            const QChar* at = text.constData();
            const QChar* const end = at + text.size();
            while (at < end) {
                while (at < end && (*at == u' ' || *at == u'\t'))
                    ++at;
                // A blank line is counted as a line but not as a word.
                if (at < end && *at != u'\r' && *at != u'\n')
                    ++words;
                while (at < end && *at != u'\n')
                    ++at;
                // Steps over the line feed. A last line without one is counted as well: " a\nb"
                // gives 2 lines and 2 words.
                ++at;
                ++lines;
            }
        }
        // Besides guarding against empty input, this uses both counts; results that nobody reads
        // would allow the whole pass to be optimised away.
        if (lines == 0 || words == 0)
            Fail(QStringLiteral("No lines."));
    });
}

// The colour row's floor: the text escaped and copied into RTF-like bytes,
// one paragraph mark a line, in one pass.
qint64 EscapeAsRtf(const QStringList& texts)
{
    return TimeOnce([&] {
        std::size_t written = 0;
        for (const QString& text : texts) {
            std::string out;
            // An eighth more than the text leaves room for escapes and paragraph marks, so that
            // ordinary code seldom makes the buffer grow.
            out.reserve(std::size_t(text.size()) + std::size_t(text.size()) / 8);
            for (const QChar c : text) {
                const char16_t u = c.unicode();
                if (u == u'\\' || u == u'{' || u == u'}') {
                    out += '\\';
                    out += char(u);
                } else if (u == u'\n') {
                    // The line feed alone makes the paragraph mark. The carriage return in the
                    // next branch is dropped, so a line ending of both characters gives one
                    // paragraph and not two.
                    out += "\\par\n";
                } else if (u == u'\r') {
                } else if (u < 0x80) {
                    out += char(u);
                } else {
                    char escape[16];
                    // RTF takes the number as a signed 16-bit value: U+20AC is written as 8364,
                    // while U+FFFD is 65533 and becomes -3. The question mark is what a reader
                    // without Unicode shows. The longest form, with -32768, has 9 characters and
                    // fits the buffer.
                    const int length = std::snprintf(escape, sizeof escape, "\\u%d?", int(std::int16_t(u)));
                    out.append(escape, std::size_t(length));
                }
            }
            written += out.size();
        }
        if (written == 0)
            Fail(QStringLiteral("Nothing written."));
    });
}

// The sum is in UTF-16 units, and the row titles divide it by a million: 20,400,000 units print as
// 20.4 MB. For plain ASCII code that equals its size in bytes.
qint64 SourceSize(const QStringList& texts)
{
    qint64 size = 0;
    for (const QString& text : texts)
        size += text.size();
    return size;
}

// Times the routine parser over all the texts, calling it through its interface as a client would.
// The floor and the parser read the same strings from memory, so the database plays no part in the
// times.
void Parse(const Setup& setup)
{
    BenchStore bench;
    const QStringList texts = Source(bench, bench.Open(setup.library));
    // Created after bench because the constructor of BenchStore registers the server. It is also
    // released before bench goes, as locals are destroyed in reverse order.
    auto parser = com::CreateObject<parser::IVBRoutineParser>(parser::kRoutineParserProgId);
    parser->PutDefaultPublic(1);
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(FindLines(texts));
        times.push_back(TimeOnce([&] {
            QString out;
            qsizetype found = 0;
            for (const QString& text : texts) {
                // One parse is a pair of calls, the text in and then the result out. Both are
                // checked for each text, so a failure cannot pass as a fast run.
                if (parser->PutTextIn(text) != com::Result::Ok || parser->GetTextOut(&out) != com::Result::Ok)
                    Fail(QStringLiteral("The parser failed."));
                // The lengths are added up so that a parser which answers Ok but returns nothing
                // for the whole library is caught below.
                found += out.size();
            }
            if (found == 0)
                Fail(QStringLiteral("The parser found no routines."));
        }));
    }
    PrintTimeRow(QStringLiteral("parse %1 MB of source").arg(SourceSize(texts) / 1e6, 0, 'f', 1),
        Median(times), Median(floors), 3.0);
}

// Times the colouring server against EscapeAsRtf on the same texts.
void Colour(const Setup& setup)
{
    BenchStore bench;
    const QStringList texts = Source(bench, bench.Open(setup.library));
    auto colouriser = com::CreateObject<colouring::IVBSourceCol>(colouring::kSourceColProgId);
    // StartUp runs once before the first text and ShutDown once after the last run, so neither is
    // part of a measured time.
    if (colouriser->StartUp() != com::Result::Ok)
        Fail(QStringLiteral("The colouriser did not start."));
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(EscapeAsRtf(texts));
        times.push_back(TimeOnce([&] {
            QString body;
            for (const QString& text : texts) {
                // The order matters: the text is set, then coloured, then fetched. The || chain
                // stops at the first call that fails, and body is used again for each text.
                if (colouriser->PutSourceText(text) != com::Result::Ok
                    || colouriser->Colorize() != com::Result::Ok
                    || colouriser->GetRtfText(&body) != com::Result::Ok)
                    Fail(QStringLiteral("The colouriser failed."));
            }
        }));
    }
    colouriser->ShutDown();
    PrintTimeRow(QStringLiteral("colour %1 MB of source").arg(SourceSize(texts) / 1e6, 0, 'f', 1),
        Median(times), Median(floors), 2.0);
}

// The explorer with its navigator pane over a store of its own, as the
// import commands use it.
class ExplorerBench {
public:
    // Builds the navigator over the App in bench, then a second store over the navigator's own
    // tree, and joins them with Attach. The store inside bench stays unused by the import rows,
    // since its tree is not the one the commands work on.
    ExplorerBench()
        : navigator(*bench.App, flags)
        , store(*bench.App, navigator.CodeTree(), bench.Host)
    {
        navigator.Attach(store, &history, &mainWindow);
        navigator.resize(320, 600);
        navigator.show();
        navigator.SelectTabItem(explorer::ui::Tabs::Contents);
        exchange::ImportOptions options;
        // The import rows script the file dialogs and no others, so the option to ask each time is
        // switched off and saved before a command runs.
        options.alwaysAsk = false;
        exchange::WriteImportOptions(bench.App->AppSettings, options);
    }

    // A database of one empty folder "Imports", the template every run copies.
    QString EmptyDatabase()
    {
        // The file is made on the first call and found again on later ones, so calling this often
        // costs little.
        const QString path = bench.Scratch() + QStringLiteral("imports.vxb");
        if (!QFile::exists(path)) {
            if (!store::mDatabaseSupport::MakeNewDatabaseVorlex(store, path))
                Fail(QStringLiteral("No empty database could be made."));
            // The workspace lives in this block alone, so it is gone before a caller copies the
            // file. In the new database the folder gets id 1, which OpenCopy and RowsOfImport
            // count on.
            dao::Workspace workspace;
            workspace.OpenDatabase(path)->Execute(
                QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES ('Imports', 0, 0)"));
        }
        return path;
    }

    // Opens a copy of the template; the key of its folder "Imports", selected.
    QString OpenCopy(const QString& path)
    {
        QFile::remove(path);
        if (!QFile::copy(EmptyDatabase(), path))
            Fail(QStringLiteral("The empty database could not be copied."));
        if (!store::mDatabaseSupport::CodeDatabaseOpen(store, path, false, true))
            Fail(QStringLiteral("The copy could not be opened: ") + bench.ErrorLog());
        // Remembered for ItemCount and Close, which therefore speak of the copy opened last.
        m_index = store.OpenDatabases.OpenDbCount();
        // The tree has to be built before the folder can be looked up and selected.
        navigator.BuildTreeDatabase(m_index);
        const QString folder = keys::FolderNodeKey(m_index, 1);
        if (!navigator.CodeTree().Exists(folder))
            Fail(QStringLiteral("The folder Imports is not in the tree."));
        navigator.tvwCode().Select(folder);
        return folder;
    }

    // The template holds no items, so this count is exactly what the import wrote.
    qint64 ItemCount()
    {
        auto rows = store.OpenDatabases.OpenDbDatabase(m_index)->OpenQuery(
            QStringLiteral("SELECT count(*) AS n FROM CodeChunks"));
        return rows->Value(QStringLiteral("n")).ToLong();
    }

    // Call this before the copy's file is read through another connection or removed.
    void Close() { store::mDatabaseSupport::CodeDatabaseClose(store, m_index); }

    // The order of these members is the order of construction: navigator needs bench and flags,
    // and store needs the navigator's tree. Moving one of them up would hand a constructor
    // something that does not exist yet.
    BenchStore bench;
    explorer::ExplorerFlags flags;
    services::CHistoryList history;
    explorer::ui::NavigatorHost mainWindow;
    explorer::ui::ctlNavigator navigator;
    store::StoreContext store;

private:
    int m_index = 0;
};

// Component files of our own code in folder, modules and classes, named by
// their number; their paths.
QStringList WriteComponents(const QString& folder, int count, bool classesToo)
{
    QDir().mkpath(folder);
    // The fixed seed makes the files the same in each run of the program, so that times can be
    // compared between runs.
    VbSourceWriter writer(7);
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        // With classesToo every third file is a class: 1 and 2 give Unit0001.bas and Unit0002.bas,
        // 3 gives Unit0003.cls. Numbers below 1000 are padded to four digits.
        const int type = classesToo && i % 3 == 0 ? 3 : 2;
        const QString path = folder
            + QStringLiteral("Unit%1.%2")
                  .arg(i, 4, 10, QChar(u'0'))
                  .arg(type == 3 ? QStringLiteral("cls") : QStringLiteral("bas"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            Fail(QStringLiteral("%1 could not be written.").arg(path));
        // Names as unique as the files': a folder of files holds no two alike.
        file.write(ToCp1252(writer.Component(type, writer.ItemName(type) + QString::number(i), 6 + i % 10)));
        files.append(path);
    }
    return files;
}

// What an import wrote, taken from its file: the floor inserts the same rows.
std::unique_ptr<HeldRows> RowsOfImport(const QString& path)
{
    Bare written(path);
    // Folder 1 is left out because the floor's target is a copy of the same template and has that
    // folder already. The queries and the table names below pair up by position.
    return std::make_unique<HeldRows>(written,
        QStringList { QStringLiteral("SELECT * FROM Categories WHERE Categ > 1"),
            QStringLiteral("SELECT * FROM CodeChunks"), QStringLiteral("SELECT * FROM Members") },
        QStringList {
            QStringLiteral("Categories"), QStringLiteral("CodeChunks"), QStringLiteral("Members") });
}

qint64 TimeFloorInsert(ExplorerBench& explorer, const HeldRows& rows, const QString& path)
{
    // The old target is removed first, as QFile::copy does not overwrite a file. Copying and
    // opening lie outside the measured time, which covers the inserts and the commit.
    QFile::remove(path);
    QFile::copy(explorer.EmptyDatabase(), path);
    Bare target(path);
    const qint64 time = TimeOnce([&] { rows.InsertInto(target); });
    return time;
}

// Imports a whole project file through the explorer's command. The floor then writes the rows of
// that import straight into another database, so the ratio shows what reading, parsing, colouring
// and the store add.
void ImportProject(const Setup& setup, int files)
{
    ExplorerBench explorer;
    const QString source = explorer.bench.Scratch() + QStringLiteral("project/");
    const QStringList components = WriteComponents(source, files, true);
    QString project = QStringLiteral("Type=Exe\r\n");
    for (const QString& path : components) {
        const QString file = QFileInfo(path).fileName();
        // Each component becomes one line, such as "Module=Unit0001; Unit0001.bas" or
        // "Class=Unit0003; Unit0003.cls". The file names are relative, so the project file has to
        // lie in the same folder as the components.
        project
            += (file.endsWith(QStringLiteral(".cls")) ? QStringLiteral("Class=") : QStringLiteral("Module="))
            + QFileInfo(path).baseName() + QStringLiteral("; ") + file + QStringLiteral("\r\n");
    }
    project += QStringLiteral("Name=\"Bench\"\r\n");
    const QString vbp = source + QStringLiteral("Bench.vbp");
    {
        // The block closes the file, which flushes it, before an import reads it.
        QFile file(vbp);
        if (!file.open(QIODevice::WriteOnly))
            Fail(QStringLiteral("The project file could not be written."));
        file.write(ToCp1252(project));
    }
    exchange::ui::ExplorerExchange commands(explorer.navigator);
    components::DialogScript script;
    // Answers every file dialog with the project file, as if a user had picked it and pressed the
    // accepting button. The script refers to vbp, which therefore has to outlive it.
    script.file = [&](const components::FileDialogRequest&) {
        components::FileDialogAnswer answer;
        answer.files = { vbp };
        answer.accepted = true;
        return answer;
    };
    // In force as long as this object lives, so it is declared before the loop and covers all
    // runs.
    components::ScopedDialogScript scripted(script);
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        const QString path = explorer.bench.Scratch() + QStringLiteral("project%1.vxb").arg(run);
        explorer.OpenCopy(path);
        times.push_back(TimeOnce([&] { commands.ImportGetVBProjects(); }));
        if (explorer.ItemCount() != files)
            Fail(QStringLiteral("The import wrote %1 items, not %2: ").arg(explorer.ItemCount()).arg(files)
                + explorer.bench.ErrorLog());
        // Closing comes before the rows are read back, and the floor comes after the import,
        // because its rows are those the import has just written.
        explorer.Close();
        const auto rows = RowsOfImport(path);
        floors.push_back(
            TimeFloorInsert(explorer, *rows, explorer.bench.Scratch() + QStringLiteral("floor.vxb")));
        QFile::remove(path);
    }
    CheckQuiet(explorer.bench);
    PrintTimeRow(
        QStringLiteral("import a project of %1 files").arg(files), Median(times), Median(floors), 2.0);
}

// Files chosen in the open dialog, all into the selected folder.
qint64 TimeFileImport(ExplorerBench& explorer, const QStringList& files, const QString& path)
{
    exchange::ui::ExplorerExchange commands(explorer.navigator);
    components::DialogScript script;
    script.file = [&](const components::FileDialogRequest&) {
        components::FileDialogAnswer answer;
        answer.files = files;
        answer.accepted = true;
        return answer;
    };
    components::ScopedDialogScript scripted(script);
    explorer.OpenCopy(path);
    // Looks up the kind of import that handles module files. The result can be empty, so it is
    // tested before it is used.
    const auto row = exchange::FileImportFor(QStringLiteral("bas"));
    if (!row)
        Fail(QStringLiteral("No import of modules."));
    const qint64 time = TimeOnce([&] { commands.ImportGetFileNames(*row); });
    // One item is expected per file. A file that was skipped or taken twice ends the program
    // instead of changing the time unnoticed.
    if (explorer.ItemCount() != files.size())
        Fail(QStringLiteral("The import wrote %1 items, not %2: ").arg(explorer.ItemCount()).arg(files.size())
            + explorer.bench.ErrorLog());
    explorer.Close();
    QFile::remove(path);
    return time;
}

// Checks how an import grows with the number of files. The floor is the product's own import of
// the first few files, so both sides do the same kind of work.
void ImportFolder(const Setup& setup, int many, int few)
{
    ExplorerBench explorer;
    const QStringList files
        = WriteComponents(explorer.bench.Scratch() + QStringLiteral("modules/"), many, false);
    const QStringList first = files.mid(0, few);
    const QString path = explorer.bench.Scratch() + QStringLiteral("folder.vxb");
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(TimeFileImport(explorer, first, path));
        times.push_back(TimeFileImport(explorer, files, path));
    }
    CheckQuiet(explorer.bench);
    // With the default counts, 4000 files against 1000, growth in step with the files gives a
    // ratio of 4, and 4.5 leaves an eighth on top. The budget does not follow the arguments, so
    // other counts need another reading.
    PrintTimeRow(QStringLiteral("import %1 files into one folder (floor: %2)").arg(many).arg(few),
        Median(times), Median(floors), 4.5);
}

// Copies folder 1 of the library into an empty database, against the same rows copied by plain
// SQL. Both sides begin each run with a new copy of one empty file.
void Copy(const Setup& setup)
{
    BenchStore bench;
    const int index = bench.Open(setup.library);
    BuildBranch(bench, index);
    const QString empty = bench.Scratch() + QStringLiteral("empty.vxb");
    if (!store::mDatabaseSupport::MakeNewDatabaseVorlex(*bench.Store, empty))
        Fail(QStringLiteral("No empty database could be made."));
    qint64 items = 0;
    {
        // Counts the items directly in folder 1; the copy is checked against this number. The
        // block releases the recordset before the runs begin.
        auto rows = bench.Store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
            QStringLiteral("SELECT count(*) AS n FROM CodeChunks WHERE Categ = 1"));
        items = rows->Value(QStringLiteral("n")).ToLong();
    }
    // A second connection to the library that the store has open as well. The floor reads from it
    // and writes to the attached target.
    Bare source(setup.library);
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        const QString floorTarget = bench.Scratch() + QStringLiteral("floor%1.vxb").arg(run);
        QFile::copy(empty, floorTarget);
        floors.push_back(TimeOnce([&] {
            // Attaching and detaching are part of the floor's time, as the product too has to
            // reach a second database.
            source.Exec(QStringLiteral("ATTACH DATABASE '%1' AS target").arg(floorTarget));
            source.Exec(QStringLiteral("BEGIN"));
            source.Exec(QStringLiteral(
                "INSERT INTO target.Categories SELECT * FROM main.Categories WHERE Categ = 1"));
            source.Exec(QStringLiteral(
                "INSERT INTO target.CodeChunks SELECT * FROM main.CodeChunks WHERE Categ = 1"));
            // Members rows carry no folder of their own, so they are chosen through the ids of the
            // folder's items.
            source.Exec(
                QStringLiteral("INSERT INTO target.Members SELECT * FROM main.Members WHERE CodeId IN "
                               "(SELECT CodeId FROM main.CodeChunks WHERE Categ = 1)"));
            source.Exec(QStringLiteral("COMMIT"));
            // SQLite refuses to detach a database inside a transaction, so this follows the
            // commit.
            source.Exec(QStringLiteral("DETACH DATABASE target"));
        }));
        QFile::remove(floorTarget);

        const QString target = bench.Scratch() + QStringLiteral("target%1.vxb").arg(run);
        QFile::copy(empty, target);
        const int targetIndex = bench.Open(target);
        // The target has no folders yet, so an empty branch is accepted here. Its database node is
        // the place the copy goes to.
        BuildBranch(bench, targetIndex, true);
        explorer::mOperations::TransferResult result;
        times.push_back(TimeOnce([&] {
            result = explorer::mOperations::DoCopy(
                *bench.Store, keys::FolderNodeKey(index, 1), keys::DatabaseKey(targetIndex));
        }));
        if (!result.Done)
            Fail(QStringLiteral("The copy failed: ") + bench.ErrorLog());
        auto copied = bench.Store->OpenDatabases.OpenDbDatabase(targetIndex)
                          ->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM CodeChunks"));
        if (copied->Value(QStringLiteral("n")).ToLong() != items)
            Fail(QStringLiteral("The copy did not copy every item."));
        // The recordset belongs to the target database, so it is released before that database is
        // closed and its file removed.
        copied.reset();
        store::mDatabaseSupport::CodeDatabaseClose(*bench.Store, targetIndex);
        QFile::remove(target);
    }
    CheckQuiet(bench);
    PrintTimeRow(QStringLiteral("copy a folder of %1 items to another database").arg(items), Median(times),
        Median(floors), 2.0);
}

// The real main window over the library, as a user has it after a while:
// every navigator tab opened, the 10,000-line module shown and a search
// run. The explorer's settings are those of the scratch registry.
void MemoryWindow(const Setup& setup)
{
    const QString prefix = qEnvironmentVariable("VORLEX_PREFIX") + u'/';
    {
        // Clears what earlier sessions left before the window's own context is made. With the list
        // of open databases deleted, the library given to that context becomes database 1, which
        // the keys below count on.
        services::AppContext app(registry::Registry::Default(), prefix);
        app.UseVorlexBranch();
        app.AppSettings.SaveSetting(
            QStringLiteral("Settings"), QStringLiteral("FirstRun"), Variant(QStringLiteral("False")));
        app.AppSettings.DeleteSetting(QStringLiteral("OpenList"));
        app.AppSettings.DeleteSetting(QStringLiteral("History"));
    }
    mainwindow::ExplorerContext context(registry::Registry::Default(), prefix, { setup.library });
    context.LoadSettings();
    mainwindow::fMain window(context);
    window.Show();
    // Runs the event loop in short turns until the condition holds. The window does part of its
    // work in later events, so the test cannot be made just once. After 60 seconds the program
    // ends with a message.
    const auto waitFor = [](const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 60000)
                Fail(QStringLiteral("The main window did not get there."));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    };
    waitFor([&] { return window.Started(); });
    explorer::ui::ctlNavigator& navigator = window.ctlNavigator1();
    // Opens the navigator's views one after another through the window's tool handler, since a
    // view may take up memory once it has been shown. Events are handled after each, so that its
    // painting happens.
    for (const char* tab : { "ID_ViewIndex", "ID_Search", "ID_Favorites", "ID_Tree" }) {
        window.atbMain_ToolClick(QString::fromLatin1(tab));
        QCoreApplication::processEvents();
    }
    // Database 1, item 1: the long module that the generator puts first in every library.
    const QString module = keys::CodeNodeKey(1, 1);
    navigator.BuildTreeDatabase(1);
    if (!navigator.CodeTree().Exists(module))
        Fail(QStringLiteral("The 10,000-line module is not in the tree."));
    navigator.SimulateNodeClickEx(module);
    // The click may finish in later events, so the loop waits until the window itself reports the
    // module as selected.
    waitFor([&] { return window.SelectedNodeKey() == module; });
    QCoreApplication::processEvents();
    window.atbMain_ToolClick(QStringLiteral("ID_Search"));
    navigator.Search().cmbSearch().setEditText(QStringLiteral("tidied CLIPBOARD"));
    navigator.Search().cmdSearch_Click();
    QCoreApplication::processEvents();
    // An empty result list would mean that the search's share of the memory is missing from the
    // peak.
    if (navigator.Search().lstSearch().topLevelItemCount() == 0)
        Fail(QStringLiteral("The search in the window found nothing."));
    // The peak is not reset here, so it covers the process from its start, and dividing by 1e6
    // gives decimal megabytes.
    PrintMemoryRow(
        QStringLiteral("peak memory of the main window: every tab, a 10,000-line module, a search"),
        PeakMemory() / 1e6, 80);
    // Closing would run the exit's compact check on the library; the row
    // has what it came for.
    std::fflush(stdout);
    // Ends the process without running destructors or exit handlers. It need not flush the
    // standard streams either, hence the flush just before it.
    std::_Exit(0);
}

// Measures how far memory rises while one large file is stored as an attachment. A budget far
// below the file's size means that the file has to pass through in pieces.
void MemoryAttach(const Setup& setup, qint64 size)
{
    BenchStore bench;
    const QString path = bench.Scratch() + QStringLiteral("attach.vxb");
    if (!store::mDatabaseSupport::MakeNewDatabaseVorlex(*bench.Store, path))
        Fail(QStringLiteral("No database could be made."));
    const int index = bench.Open(path);
    const QString file = bench.Scratch() + QStringLiteral("attachment.bin");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            Fail(QStringLiteral("No file to attach could be made."));
        std::mt19937 random(7);
        // Written in pieces of 1,048,576 bytes, so that making the file needs little memory
        // itself. The size from main is a whole number of such pieces; 200 gives 209,715,200
        // bytes.
        QByteArray piece(1 << 20, Qt::Uninitialized);
        for (qint64 written = 0; written < size; written += piece.size()) {
            for (char& byte : piece)
                byte = char(random());
            out.write(piece);
        }
    }
    (void)setup;
    // Making the database and the file has already raised the peak. It is set back first and the
    // present size is read after that, so the difference below belongs to the attachment alone.
    ResetPeakMemory();
    const qint64 before = CurrentMemory();
    {
        // The block holds the whole save, the commit included, so memory used while committing
        // counts towards the peak.
        dao::Transaction transaction(bench.Store->JetWorkspace);
        auto attachments
            = bench.Store->OpenDatabases.OpenDbDatabase(index)->OpenTable(QStringLiteral("Attachments"));
        attachments->AddNew();
        attachments->SetValue(QStringLiteral("CodeID"), Variant(1));
        attachments->SetValue(QStringLiteral("FileName"), Variant(QStringLiteral("attachment.bin")));
        // Filled by the insertion with the number of bytes stored, and then written to the row as
        // FileSize.
        qint64 stored = 0;
        if (!store::mDatabaseSupport::InsertFileInRecordset(
                *bench.Store, *attachments, QStringLiteral("File"), file, stored))
            Fail(QStringLiteral("The file was not attached: ") + bench.ErrorLog());
        attachments->SetValue(QStringLiteral("FileSize"), Variant(double(stored)));
        attachments->Update();
        transaction.Commit();
    }
    // The rise above the starting size, not the total: a peak of 70,000,000 bytes after a start at
    // 58,000,000 gives 12.0 MB.
    const qint64 added = PeakMemory() - before;
    QFile::remove(file);
    CheckQuiet(bench);
    PrintMemoryRow(
        QStringLiteral("added memory attaching and saving a %1 MB file").arg(size >> 20), added / 1e6, 16);
}

// What a user's first save after opening the library waits for: before a
// process's first write to a file, the file's trees are checked for damage,
// unless a process found them sound and let go of the file untouched since.
// Each run writes one item's row into a fresh copy of the library, warm in
// the file cache: twice in a first session (the copy is new, so it is
// checked), then once in a second session, which finds the first one's
// record. Not a row of the table: it has no budget.
void FirstWrite(const Setup& setup)
{
    BenchStore bench;
    const QString copy = bench.Scratch() + QStringLiteral("first-write.vxb");
    std::vector<qint64> firsts, laters, nexts;
    for (int run = 0; run < setup.runs; ++run) {
        // A new copy for each run, since the record of an earlier run would let the first write go
        // without the check that is to be measured.
        QFile::remove(copy);
        if (!QFile::copy(setup.library, copy))
            Fail(QStringLiteral("The library could not be copied to ") + copy);
        dao::Workspace workspace;
        // One session opens the copy, writes, and lets the database go when the lambda returns.
        // Opening is not part of the time. A null pointer for later means that a single write is
        // made.
        const auto session = [&](std::vector<qint64>* later) {
            const auto database = workspace.OpenDatabase(copy);
            const auto write = [&] {
                // Setting the name to itself makes SQLite write the row while the content stays
                // the same. Execute gives the number of rows changed, and anything but 1 means
                // that item 1 is missing.
                if (database->Execute(QStringLiteral("UPDATE CodeChunks SET Name = Name WHERE CodeId = 1"))
                    != 1)
                    Fail(QStringLiteral("Item 1 was not written."));
            };
            const qint64 first = TimeOnce(write);
            if (later)
                later->push_back(TimeOnce(write));
            return first;
        };
        // The order is fixed: the second session can find a record only after the first has closed
        // the file.
        firsts.push_back(session(&laters));
        nexts.push_back(session(nullptr));
    }
    QFile::remove(copy);
    std::printf("%-58s %9.1f ms  later writes %6.1f ms  next session's first %6.1f ms  (%lld MB)\n",
        "the first write to the library after opening it", Median(firsts) / 1e6, Median(laters) / 1e6,
        Median(nexts) / 1e6, static_cast<long long>(QFileInfo(setup.library).size() >> 20));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so the variable has to be set
    // before that. A display or a platform that is already named is left alone.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program's name and four arguments make five. Anything after them is optional and is read
    // by the import and attachment rows.
    if (arguments.size() < 5)
        Fail(QStringLiteral(
            "usage: vorlex_bench_rows ROW LIBRARY SMALL-LIBRARY RUNS [ATTACH-MB | FILES [FEW]]"));
    const QString row = arguments[1];
    // A RUNS value that is no number reads as 0 and becomes 1, as do negative ones.
    const Setup setup { arguments[2], arguments[3], std::max(1, arguments[4].toInt()) };
    // One process measures one row and then ends. Rows that leave out a count get a default: 1000
    // files for a project, 4000 against 1000 for a folder, and 200 for the attachment, shifted by
    // 20 bits into bytes.
    if (row == QStringLiteral("startup"))
        Startup(setup);
    else if (row == QStringLiteral("branch"))
        Branch(setup);
    else if (row == QStringLiteral("browser"))
        Browser(setup);
    else if (row == QStringLiteral("select"))
        Select(setup);
    else if (row == QStringLiteral("module"))
        Module(setup);
    else if (row == QStringLiteral("search"))
        Search(setup);
    else if (row == QStringLiteral("index"))
        Index(setup);
    else if (row == QStringLiteral("parse"))
        Parse(setup);
    else if (row == QStringLiteral("colour"))
        Colour(setup);
    else if (row == QStringLiteral("import-project"))
        ImportProject(setup, arguments.value(5, QStringLiteral("1000")).toInt());
    else if (row == QStringLiteral("import-folder"))
        ImportFolder(setup, arguments.value(5, QStringLiteral("4000")).toInt(),
            arguments.value(6, QStringLiteral("1000")).toInt());
    else if (row == QStringLiteral("copy"))
        Copy(setup);
    else if (row == QStringLiteral("first-write"))
        FirstWrite(setup);
    else if (row == QStringLiteral("memory-window"))
        MemoryWindow(setup);
    else if (row == QStringLiteral("memory-attach"))
        MemoryAttach(setup, qint64(arguments.value(5, QStringLiteral("200")).toInt()) << 20);
    else
        Fail(QStringLiteral("No row ") + row);
    return 0;
}
