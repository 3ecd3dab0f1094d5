// One row of the speed table per run, measured on the benchmark's library
// with the product's own code beside its floor in the same process, each a
// median of several runs. Memory rows run alone in their process, so that
// the peak is theirs.
//
//   vorlex_bench_rows ROW LIBRARY SMALL-LIBRARY RUNS
//
// ROW is branch, select, module, search, index, parse, colour, copy,
// memory-search, memory-attach, or a row whose code is not built yet.
#include "BenchStore.h"

#include "explorer/CopyMoveOperation.h"
#include "explorer/IndexRows.h"
#include "explorer/SearchQuery.h"
#include "explorer/TreeBuilder.h"
#include "explorer/ui/ItemList.h"
#include "parser/IVBRoutineParser.h"
#include "platform/colouring/IVBSourceCol.h"
#include "platform/com/Creation.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/richtext/ui/CodePane.h"
#include "services/NodeKeys.h"
#include "store/BlobFields.h"
#include "store/CGetCode.h"
#include "store/CodeDatabaseFile.h"
#include "store/OpenDatabases.h"
#include "viewer/ui/ctlView.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstring>
#include <random>
#include <sqlite3.h>

using namespace vx;
using namespace vx::bench;
namespace keys = vx::services::mGlobals;

namespace {

struct Setup {
    QString library;
    QString small;
    int runs = 5;
};

// Bare SQLite on a file, for the floors.
class Bare {
public:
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
                const int common = std::memcmp(left, right, std::size_t(std::min(leftLength, rightLength)));
                return common != 0 ? common : leftLength - rightLength;
            });
    }
    ~Bare() { sqlite3_close(m_db); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    void Exec(const QString& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            Fail(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(message)));
    }
    sqlite3_stmt* Prepare(const QString& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            Fail(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(m_db))));
        return statement;
    }

private:
    sqlite3* m_db = nullptr;
};

QString Column(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
        sqlite3_column_bytes(statement, column));
}

// Takes the built branch down again, so that the next build starts as a
// freshly opened database does.
void UnbuildBranch(controls::TreeModel& tree, int index)
{
    const QString key = keys::DatabaseKey(index);
    for (const QString& child : tree.Children(key))
        tree.Remove(child);
    tree.SetTag(key, explorer::kNotScannedTag);
}

void BuildBranch(BenchStore& bench, int index, bool empty = false)
{
    explorer::TreeBuilder builder(*bench.Store, {});
    builder.BuildTreeDatabase(index);
    if (!empty && bench.Tree.ChildCount(keys::DatabaseKey(index)) == 0)
        Fail(QStringLiteral("The branch came out empty: ") + bench.ErrorLog());
}

void CheckQuiet(const BenchStore& bench)
{
    const QString errors = bench.ErrorLog();
    if (!errors.isEmpty())
        Fail(QStringLiteral("The product reported errors:\n") + errors);
}

void Branch(const Setup& setup)
{
    BenchStore bench;
    const int index = bench.Open(setup.library);
    // The floor's file: id, folder, name and type of every item, with the
    // covering index the floor reads in the branch's order.
    const QString floorPath = bench.Scratch() + QStringLiteral("floor.db");
    Bare floorDb(floorPath);
    floorDb.Exec(QStringLiteral("ATTACH DATABASE '%1' AS lib")
                     .arg(QString(setup.library).replace(u'\'', QStringLiteral("''"))));
    floorDb.Exec(QStringLiteral(
        "CREATE TABLE Items (CodeId INTEGER PRIMARY KEY, Categ INTEGER, Name TEXT, Type INTEGER)"));
    floorDb.Exec(QStringLiteral("INSERT INTO Items SELECT CodeId, Categ, Name, Type FROM lib.CodeChunks"));
    floorDb.Exec(QStringLiteral("CREATE INDEX Cover ON Items (Categ, Name, CodeId, Type)"));
    floorDb.Exec(QStringLiteral("DETACH DATABASE lib"));
    struct Row {
        qint64 id, folder;
        QString name;
        int type;
    };
    std::vector<qint64> builds, floors;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(TimeOnce([&] {
            std::vector<Row> rows;
            sqlite3_stmt* read = floorDb.Prepare(
                QStringLiteral("SELECT CodeId, Categ, Name, Type FROM Items ORDER BY Categ, Name"));
            while (sqlite3_step(read) == SQLITE_ROW)
                rows.push_back({ sqlite3_column_int64(read, 0), sqlite3_column_int64(read, 1),
                    Column(read, 2), sqlite3_column_int(read, 3) });
            sqlite3_finalize(read);
            if (rows.empty())
                Fail(QStringLiteral("The floor read no rows."));
        }));
        UnbuildBranch(bench.Tree, index);
        builds.push_back(TimeOnce([&] { BuildBranch(bench, index); }));
    }
    CheckQuiet(bench);
    PrintTimeRow(
        QStringLiteral("build the database's branch of the tree"), Median(builds), Median(floors), 5.0);
}

void Select(const Setup& setup)
{
    BenchStore bench;
    const int large = bench.Open(setup.library);
    const int small = bench.Open(setup.small);
    BuildBranch(bench, large);
    BuildBranch(bench, small);
    viewer::ui::ctlView view(*bench.Store, bench.Host);
    bench.Host.view = &view;
    view.resize(900, 700);
    view.show();
    const auto show = [&](const QString& key) {
        bench.Host.selected = key;
        if (view.OnShowStyle(3, key, false, false))
            bench.Store->ViewedNodeKey = key;
        view.repaint();
    };
    // Item 3 after item 4 each time, so that every selection loads anew.
    std::vector<qint64> largeTimes, smallTimes;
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
    if (view.CodePane().Code().isEmpty())
        Fail(QStringLiteral("The selected item's code was not shown."));
    bench.Host.view = nullptr;
    CheckQuiet(bench);
    PrintTimeRow(
        QStringLiteral("select an item until it is painted"), Median(largeTimes), Median(smallTimes), 1.3);
}

void Module(const Setup& setup)
{
    BenchStore bench;
    const int index = bench.Open(setup.library);
    auto rows = bench.Store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT Code, Cache FROM CodeChunks WHERE CodeId = 1"));
    const QString code = rows->Value(QStringLiteral("Code")).SafeString();
    const QString cache = rows->Value(QStringLiteral("Cache")).SafeString();
    if (code.count(u'\n') < 9999 || cache == QStringLiteral("0"))
        Fail(QStringLiteral("Item 1 is not the coloured module of 10,000 lines."));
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
    if (pane.Code() != code)
        Fail(QStringLiteral("The code pane does not give the module's code back."));
    PrintTimeRow(QStringLiteral("show a 10,000-line module coloured from its cache"), Median(times),
        Median(floors), 2.0);
}

void FillList(explorer::ui::ItemList& list, const auto& rows)
{
    list.clear();
    for (const auto& row : rows)
        list.AddRow(row.Key, row.Name, row.Location);
    list.repaint();
}

void Search(const Setup& setup)
{
    BenchStore bench;
    const int index = bench.Open(setup.library);
    BuildBranch(bench, index);
    explorer::ui::ItemList list(QStringLiteral("lstSearch"));
    list.resize(300, 700);
    list.show();
    Bare floorDb(setup.library);
    std::vector<qint64> times, floors;
    std::size_t hits = 0;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(TimeOnce([&] {
            sqlite3_stmt* read = floorDb.Prepare(
                QStringLiteral("SELECT CodeId FROM CodeChunks WHERE Code LIKE '%qzxwvjbench%'"));
            while (sqlite3_step(read) == SQLITE_ROW) { }
            sqlite3_finalize(read);
        }));
        times.push_back(TimeOnce([&] {
            const std::vector<explorer::SearchHit> found = explorer::RunSearch(
                *bench.Store, { QStringLiteral("tidied"), QStringLiteral("CLIPBOARD") }, false, false);
            hits = found.size();
            FillList(list, found);
        }));
    }
    if (hits == 0)
        Fail(QStringLiteral("The search found nothing."));
    CheckQuiet(bench);
    PrintTimeRow(QStringLiteral("search all code for two words, case-blind (%1 hits)").arg(hits),
        Median(times), Median(floors), 1.25);
}

void Index(const Setup& setup)
{
    BenchStore bench;
    const int index = bench.Open(setup.library);
    explorer::ui::ItemList list(QStringLiteral("lstCode"));
    list.resize(300, 700);
    list.show();
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        UnbuildBranch(bench.Tree, index);
        floors.push_back(TimeOnce([&] { BuildBranch(bench, index); }));
        times.push_back(TimeOnce([&] { FillList(list, explorer::BuildIndexRows(bench.Tree)); }));
    }
    if (list.topLevelItemCount() == 0)
        Fail(QStringLiteral("The Index tab came out empty."));
    CheckQuiet(bench);
    PrintTimeRow(QStringLiteral("fill the Index tab"), Median(times), Median(floors), 2.0);
}

// The code of the first items that are coloured, about 20 MB of it (all of a
// smaller library).
QStringList Source(BenchStore& bench, int index)
{
    QStringList texts;
    qint64 size = 0;
    auto rows = bench.Store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT Code, Type FROM CodeChunks ORDER BY CodeId"));
    for (; !rows->IsEOF() && size < 20'000'000; rows->MoveNext()) {
        if (store::IsWebItem(int(rows->Value(QStringLiteral("Type")).ToLong())))
            continue;
        texts.append(rows->Value(QStringLiteral("Code")).SafeString());
        size += texts.last().size();
    }
    return texts;
}

qint64 SplitAll(const QStringList& texts)
{
    return TimeOnce([&] {
        qsizetype lines = 0;
        for (const QString& text : texts)
            lines += text.split(u'\n').size();
        if (lines == 0)
            Fail(QStringLiteral("No lines."));
    });
}

qint64 SourceSize(const QStringList& texts)
{
    qint64 size = 0;
    for (const QString& text : texts)
        size += text.size();
    return size;
}

void Parse(const Setup& setup)
{
    BenchStore bench;
    const QStringList texts = Source(bench, bench.Open(setup.library));
    auto parser = com::CreateObject<parser::IVBRoutineParser>(parser::kRoutineParserProgId);
    parser->PutDefaultPublic(1);
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(SplitAll(texts));
        times.push_back(TimeOnce([&] {
            QString out;
            qsizetype found = 0;
            for (const QString& text : texts) {
                if (parser->PutTextIn(text) != com::Result::Ok || parser->GetTextOut(&out) != com::Result::Ok)
                    Fail(QStringLiteral("The parser failed."));
                found += out.size();
            }
            if (found == 0)
                Fail(QStringLiteral("The parser found no routines."));
        }));
    }
    PrintTimeRow(QStringLiteral("parse %1 MB of source").arg(SourceSize(texts) / 1e6, 0, 'f', 1),
        Median(times), Median(floors), 3.0);
}

void Colour(const Setup& setup)
{
    BenchStore bench;
    const QStringList texts = Source(bench, bench.Open(setup.library));
    auto colouriser = com::CreateObject<colouring::IVBSourceCol>(colouring::kSourceColProgId);
    if (colouriser->StartUp() != com::Result::Ok)
        Fail(QStringLiteral("The colouriser did not start."));
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(SplitAll(texts));
        times.push_back(TimeOnce([&] {
            QString body;
            for (const QString& text : texts) {
                if (colouriser->PutSourceText(text) != com::Result::Ok
                    || colouriser->Colorize() != com::Result::Ok
                    || colouriser->GetRtfText(&body) != com::Result::Ok)
                    Fail(QStringLiteral("The colouriser failed."));
            }
        }));
    }
    colouriser->ShutDown();
    PrintTimeRow(QStringLiteral("colour %1 MB of source").arg(SourceSize(texts) / 1e6, 0, 'f', 1),
        Median(times), Median(floors), 10.0);
}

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
        auto rows = bench.Store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
            QStringLiteral("SELECT count(*) AS n FROM CodeChunks WHERE Categ = 1"));
        items = rows->Value(QStringLiteral("n")).ToLong();
    }
    Bare source(setup.library);
    std::vector<qint64> times, floors;
    for (int run = 0; run < setup.runs; ++run) {
        const QString floorTarget = bench.Scratch() + QStringLiteral("floor%1.vxb").arg(run);
        QFile::copy(empty, floorTarget);
        floors.push_back(TimeOnce([&] {
            source.Exec(QStringLiteral("ATTACH DATABASE '%1' AS target").arg(floorTarget));
            source.Exec(QStringLiteral("BEGIN"));
            source.Exec(QStringLiteral(
                "INSERT INTO target.Categories SELECT * FROM main.Categories WHERE Categ = 1"));
            source.Exec(QStringLiteral(
                "INSERT INTO target.CodeChunks SELECT * FROM main.CodeChunks WHERE Categ = 1"));
            source.Exec(
                QStringLiteral("INSERT INTO target.Members SELECT * FROM main.Members WHERE CodeId IN "
                               "(SELECT CodeId FROM main.CodeChunks WHERE Categ = 1)"));
            source.Exec(QStringLiteral("COMMIT"));
            source.Exec(QStringLiteral("DETACH DATABASE target"));
        }));
        QFile::remove(floorTarget);

        const QString target = bench.Scratch() + QStringLiteral("target%1.vxb").arg(run);
        QFile::copy(empty, target);
        const int targetIndex = bench.Open(target);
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
        copied.reset();
        store::mDatabaseSupport::CodeDatabaseClose(*bench.Store, targetIndex);
        QFile::remove(target);
    }
    CheckQuiet(bench);
    PrintTimeRow(QStringLiteral("copy a folder of %1 items to another database").arg(items), Median(times),
        Median(floors), 3.0);
}

void MemorySearch(const Setup& setup)
{
    BenchStore bench;
    const int index = bench.Open(setup.library);
    BuildBranch(bench, index);
    explorer::ui::ItemList list(QStringLiteral("lstCode"));
    list.show();
    FillList(list, explorer::BuildIndexRows(bench.Tree));
    FillList(list,
        explorer::RunSearch(
            *bench.Store, { QStringLiteral("tidied"), QStringLiteral("CLIPBOARD") }, false, false));
    CheckQuiet(bench);
    PrintMemoryRow(
        QStringLiteral("peak memory after opening, indexing and searching"), PeakMemory() / 1e6, 150);
}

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
        QByteArray piece(1 << 20, Qt::Uninitialized);
        for (qint64 written = 0; written < size; written += piece.size()) {
            for (char& byte : piece)
                byte = char(random());
            out.write(piece);
        }
    }
    (void)setup;
    ResetPeakMemory();
    const qint64 before = CurrentMemory();
    {
        dao::Transaction transaction(bench.Store->JetWorkspace);
        auto attachments
            = bench.Store->OpenDatabases.OpenDbDatabase(index)->OpenTable(QStringLiteral("Attachments"));
        attachments->AddNew();
        attachments->SetValue(QStringLiteral("CodeID"), Variant(1));
        attachments->SetValue(QStringLiteral("FileName"), Variant(QStringLiteral("attachment.bin")));
        qint64 stored = 0;
        if (!store::mDatabaseSupport::InsertFileInRecordset(
                *bench.Store, *attachments, QStringLiteral("File"), file, stored))
            Fail(QStringLiteral("The file was not attached: ") + bench.ErrorLog());
        attachments->SetValue(QStringLiteral("FileSize"), Variant(double(stored)));
        attachments->Update();
        transaction.Commit();
    }
    const qint64 added = PeakMemory() - before;
    QFile::remove(file);
    CheckQuiet(bench);
    PrintMemoryRow(
        QStringLiteral("added memory attaching and saving a %1 MB file").arg(size >> 20), added / 1e6, 16);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 5)
        Fail(QStringLiteral("usage: vorlex_bench_rows ROW LIBRARY SMALL-LIBRARY RUNS [ATTACH-MB]"));
    const QString row = arguments[1];
    const Setup setup { arguments[2], arguments[3], std::max(1, arguments[4].toInt()) };
    if (row == QStringLiteral("branch"))
        Branch(setup);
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
    else if (row == QStringLiteral("copy"))
        Copy(setup);
    else if (row == QStringLiteral("memory-search"))
        MemorySearch(setup);
    else if (row == QStringLiteral("memory-attach"))
        MemoryAttach(setup, qint64(arguments.value(5, QStringLiteral("200")).toInt()) << 20);
    else
        Fail(QStringLiteral("No row ") + row);
    return 0;
}
