// How long the tree control takes to hold a library's branch, against its floor:
// bare SQLite reading id, folder, name and type of every item from a covering
// index. The branch is built as the explorer builds it: folders one by one in
// Level order, each folder's items in one insertion, one sort per folder with
// the explorer's order, then the root expanded and painted.
//
//   tree_build_bench [items] [folders] [runs]     (default 20000 500 7)
#include "platform/basic/Text.h"
#include "platform/controls/TreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <vector>

using namespace vx::controls;

namespace {

struct Row {
    qint64 id;
    qint64 folder;
    QString name;
    int type;
};

void Exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, message);
        std::exit(1);
    }
}

// The caller owns the statement and must finalize it; sqlite3_close refuses a connection that
// still has one open.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    return statement;
}

// A seeded library: folders up to four deep, items spread over them.
void Generate(sqlite3* db, int items, int folders)
{
    Exec(db, "CREATE TABLE Categories (Categ INTEGER PRIMARY KEY, Parent INTEGER, Level INTEGER, Name TEXT)");
    Exec(db,
        "CREATE TABLE CodeChunks (CodeId INTEGER PRIMARY KEY, Categ INTEGER, Name TEXT, Type INTEGER, "
        "Code TEXT)");
    // Both indexes cover the query they serve: this one gives Build its folders in Level, Categ
    // order with Parent and Name at hand, the next gives ReadItems its four columns already
    // sorted. Neither read has to visit the table rows, which for items carry 2000 bytes of Code.
    Exec(db, "CREATE INDEX LevelCateg ON Categories (Level, Categ, Parent, Name)");
    Exec(db, "CREATE INDEX CategName ON CodeChunks (Categ, Name, CodeId, Type)");
    Exec(db, "BEGIN");
    std::mt19937 random(20000);
    sqlite3_stmt* folder = Prepare(db, "INSERT INTO Categories VALUES (?, ?, ?, ?)");
    std::vector<int> level(folders + 1, 0);
    for (int categ = 1; categ <= folders; ++categ) {
        // The parent is drawn from 1 to categ - 1, so its level is already known when it is looked
        // up. The first four folders, and about a third of the others, get 0 and hang from the
        // root.
        const int parent = categ > 4 && random() % 3 ? int(random() % (categ - 1)) + 1 : 0;
        // A parent at level 2 gives a child at level 3. A parent at level 3 takes no children: the
        // folder goes back to level 0 and is stored with Parent 0 below.
        level[categ] = parent && level[parent] < 3 ? level[parent] + 1 : 0;
        sqlite3_bind_int(folder, 1, categ);
        sqlite3_bind_int(folder, 2, level[categ] ? parent : 0);
        sqlite3_bind_int(folder, 3, level[categ]);
        const QByteArray name = QStringLiteral("Folder %1").arg(random() % 100000).toUtf8();
        sqlite3_bind_text(folder, 4, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(folder);
        sqlite3_reset(folder);
    }
    sqlite3_finalize(folder);
    static const int kTypes[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 71 };
    sqlite3_stmt* item = Prepare(db, "INSERT INTO CodeChunks VALUES (?, ?, ?, ?, ?)");
    const QByteArray code(2000, 'x');
    for (int id = 1; id <= items; ++id) {
        sqlite3_bind_int(item, 1, id);
        sqlite3_bind_int(item, 2, int(random() % folders) + 1);
        const QByteArray name
            = QStringLiteral("%1Item%2").arg(QChar(char16_t(u'A' + random() % 26))).arg(random()).toUtf8();
        sqlite3_bind_text(item, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(item, 4, kTypes[random() % std::size(kTypes)]);
        // SQLITE_STATIC spares a copy per row and holds because code outlives the finalized
        // statement; name is rebuilt in each pass, so it is bound with SQLITE_TRANSIENT.
        sqlite3_bind_text(item, 5, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_step(item);
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    Exec(db, "COMMIT");
}

// Ordering by Categ puts a folder's items side by side, which Build needs to hand them over in one
// batch. Floor and Build both read through here, so the floor's work is part of the build's time
// too.
std::vector<Row> ReadItems(sqlite3* db)
{
    std::vector<Row> rows;
    sqlite3_stmt* read = Prepare(db, "SELECT CodeId, Categ, Name, Type FROM CodeChunks ORDER BY Categ, Name");
    while (sqlite3_step(read) == SQLITE_ROW) {
        rows.push_back({ sqlite3_column_int64(read, 0), sqlite3_column_int64(read, 1),
            QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(read, 2)), sqlite3_column_bytes(read, 2)),
            sqlite3_column_int(read, 3) });
    }
    sqlite3_finalize(read);
    return rows;
}

// The rank is the position in kOrder: type 6 gives 0, type 0 gives 11, type 71 gives 12. A type
// not listed gets 100 and sorts behind them.
int TypeRank(int type)
{
    static const int kOrder[] = { 6, 3, 1, 2, 7, 5, 4, 8, 9, 10, 11, 0, 71 };
    const auto at = std::find(std::begin(kOrder), std::end(kOrder), type);
    return at == std::end(kOrder) ? 100 : int(at - std::begin(kOrder));
}

// Folders (Tag "0000000000") first, then items by type rank, then name
// ignoring case; worked out once per node.
SortKey ExplorerOrder(const NodeData& node)
{
    // The sixth character of the key tells the kinds apart: DB001A12 is a folder, DB001B12 an
    // item. The size test keeps at(5) in range for a key as short as DB001.
    const bool folder = node.Key.size() > 5 && node.Key.at(5) == u'A';
    // Characters 1 to 3 of an item's tag are its type, padded with zeros: 071 reads as 71 and
    // ranks 12. Folders get -1, below the lowest rank.
    return { folder ? -1 : TypeRank(QStringView(node.Tag).mid(1, 3).toInt()), vx::FoldCase(node.Text) };
}

qint64 Build(sqlite3* db, TreeView& tree)
{
    TreeModel& nodes = tree.Nodes();
    // Clearing comes before the timer starts, so taking down the previous run's branch is not
    // counted.
    nodes.Clear();
    QElapsedTimer timer;
    timer.start();
    nodes.Add({}, Relation::Last, "DB001", "Library");
    sqlite3_stmt* folders
        = Prepare(db, "SELECT Categ, Parent, Level, Name FROM Categories ORDER BY Level, Categ");
    QStringList folderKeys;
    while (sqlite3_step(folders) == SQLITE_ROW) {
        const QString key = QStringLiteral("DB001A%1").arg(sqlite3_column_int64(folders, 0));
        const QString parent = sqlite3_column_int(folders, 2) == 0
            ? QStringLiteral("DB001")
            : QStringLiteral("DB001A%1").arg(sqlite3_column_int64(folders, 1));
        // Level order puts a parent in before its children. A folder whose parent is not there is
        // left out, and out of folderKeys as well.
        if (!nodes.Exists(parent))
            continue;
        nodes.Add(parent, Relation::Child, key,
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(folders, 3))),
            "ImgCollapsed256");
        nodes.SetTag(key, QStringLiteral("0000000000"));
        folderKeys.append(key);
    }
    sqlite3_finalize(folders);
    std::vector<NewNode> batch;
    qint64 current = -1;
    // Adds the collected items under the folder in current, then empties the batch. At the first
    // row the batch is still empty, so the starting -1 adds nothing.
    const auto flush = [&] {
        const QString key = QStringLiteral("DB001A%1").arg(current);
        if (!batch.empty() && nodes.Exists(key))
            nodes.AddChildren(key, batch);
        batch.clear();
    };
    for (const Row& row : ReadItems(db)) {
        if (row.folder != current) {
            flush();
            current = row.folder;
        }
        batch.push_back({ QStringLiteral("DB001B%1").arg(row.id), row.name, QStringLiteral("bas"),
            QStringLiteral("0%1000000").arg(row.type, 3, 10, QChar(u'0')) });
    }
    // No row follows the last folder to set off its flush, so it is done here.
    flush();
    nodes.SortChildren("DB001", ExplorerOrder);
    for (const QString& key : std::as_const(folderKeys))
        nodes.SortChildren(key, ExplorerOrder);
    tree.SetExpanded("DB001", true);
    // repaint paints at once; update would leave the painting to the event loop, after the timer
    // has been read.
    tree.repaint();
    return timer.nsecsElapsed();
}

qint64 Floor(sqlite3* db)
{
    QElapsedTimer timer;
    timer.start();
    const std::vector<Row> rows = ReadItems(db);
    if (rows.empty())
        std::exit(1);
    return timer.nsecsElapsed();
}

// Sorts its own copy and needs at least one value. With an even count it takes the upper middle:
// of four values, the third smallest.
qint64 Median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // atoi gives 0 for text that is no number and max lifts that to 1, so Generate never takes a
    // remainder by zero folders and Median has a run to work on.
    const int items = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int folderCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;

    QTemporaryDir scratch;
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(scratch.filePath("bench.vxb")).constData(), &db) != SQLITE_OK)
        return 1;
    Generate(db, items, folderCount);

    TreeView tree;
    tree.resize(320, 700);
    tree.show();
    std::vector<qint64> floors;
    std::vector<qint64> builds;
    for (int run = 0; run < runs; ++run) {
        floors.push_back(Floor(db));
        builds.push_back(Build(db, tree));
        QCoreApplication::processEvents();
    }
    sqlite3_close(db);

    constexpr double kBudget = 5.0;
    const double floor = Median(floors) / 1e6;
    const double build = Median(builds) / 1e6;
    const double ratio = build / floor;
    std::printf("%-44s %9s %9s %7s %7s\n", "work", "floor ms", "ms", "ratio", "budget");
    std::printf("%-44s %9.1f %9.1f %6.1fx %6.1fx %s\n",
        qPrintable(QStringLiteral("build a branch of %1 items, %2 folders").arg(items).arg(folderCount)),
        floor, build, ratio, kBudget, ratio <= kBudget ? "ok" : "over");
    return 0;
}
