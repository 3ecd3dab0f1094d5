// Makes the benchmark's library through the store: a new code database,
// folders up to four deep, and items of varied Visual Basic code, each with
// its Cache from the colouring server and its Members rows from the routine
// parser. Item N has the same type, name and code in every library of the
// same seed, so a small library holds the same items as the first ones of a
// large one. Folder 1 holds a tenth of the items (the copy row's folder);
// item 1 is a module of 10,000 lines.
//
//   vorlex_bench_library [--items N] [--folders N] [--seed N] FILE
#include "BenchStore.h"
#include "VbSourceWriter.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "store/CGetCode.h"
#include "store/CodeDatabaseFile.h"
#include "store/OpenDatabases.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <random>

using namespace vx;
using namespace vx::bench;

namespace {

struct Options {
    int items = 20000;
    int folders = 500;
    std::uint32_t seed = 1;
    QString path;
};

Options ReadOptions(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        const auto number = [&] {
            bool ok = false;
            const int value = i + 1 < arguments.size() ? arguments[++i].toInt(&ok) : 0;
            if (!ok || value < 1)
                Fail(QStringLiteral("%1 wants a whole number above 0.").arg(word));
            return value;
        };
        if (word == QStringLiteral("--items"))
            options.items = number();
        else if (word == QStringLiteral("--folders"))
            options.folders = number();
        else if (word == QStringLiteral("--seed"))
            options.seed = std::uint32_t(number());
        else if (!word.startsWith(u'-') && options.path.isEmpty())
            options.path = word;
        else
            Fail(QStringLiteral("usage: vorlex_bench_library [--items N] [--folders N] [--seed N] FILE"));
    }
    if (options.path.isEmpty())
        Fail(QStringLiteral("usage: vorlex_bench_library [--items N] [--folders N] [--seed N] FILE"));
    options.items = std::max(options.items, 4);
    return options;
}

qint32 LastId(dao::Database& database, const QString& sql)
{
    auto rows = database.OpenQuery(sql);
    return static_cast<qint32>(rows->Value(rows->Fields().first().name).ToLong());
}

// The kinds of item and how often each comes.
int ItemType(std::mt19937& random)
{
    const int roll = int(random() % 100);
    if (roll < 55)
        return store::CodeType::Module;
    if (roll < 80)
        return store::CodeType::ClassModule;
    if (roll < 92)
        return store::CodeType::Form;
    if (roll < 95)
        return store::CodeType::UserControl;
    if (roll < 98)
        return store::CodeType::Generic;
    return store::CodeType::VBScript;
}

// Routines per item: mostly a handful, now and then hundreds, about 10 KB of
// code on average.
int RoutineCount(std::mt19937& random)
{
    if (random() % 100 == 0)
        return 40 + int(random() % 120);
    std::exponential_distribution<double> spread(1.0 / 1.9);
    return 1 + std::min(40, int(spread(random)));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const Options options = ReadOptions(application.arguments());
    QElapsedTimer clock;
    clock.start();

    BenchStore bench;
    store::StoreContext& context = *bench.Store;
    QFile::remove(options.path);
    if (!store::mDatabaseSupport::MakeNewDatabaseVorlex(context, options.path))
        Fail(QStringLiteral("%1 could not be made: %2").arg(options.path, bench.ErrorLog()));
    const int index = bench.Open(options.path);
    dao::Database& database = *context.OpenDatabases.OpenDbDatabase(index);

    // Folders: the first at the top, then each under an earlier one that is
    // less than four deep, or at the top.
    std::mt19937 layout(options.seed);
    std::vector<int> levels(options.folders + 1, 0);
    std::vector<qint32> ids(options.folders + 1, 0);
    {
        dao::Transaction transaction(context.JetWorkspace);
        VbSourceWriter names(options.seed);
        for (int folder = 1; folder <= options.folders; ++folder) {
            int parent = 0;
            // Folder 1 stays without subfolders: the copy row copies exactly its items.
            if (folder > 2 && layout() % 3 != 0) {
                parent = 2 + int(layout() % std::uint32_t(folder - 2));
                if (levels[parent] >= 3)
                    parent = 0;
            }
            levels[folder] = parent ? levels[parent] + 1 : 0;
            database.Execute(QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES (?, ?, ?)"),
                { Variant(folder == 1 ? QStringLiteral("Shared code") : names.ItemName(0).mid(4)),
                    Variant(parent ? ids[parent] : 0), Variant(levels[folder]) });
            ids[folder] = LastId(database, QStringLiteral("SELECT max(Categ) AS Id FROM Categories"));
        }
        transaction.Commit();
    }

    const int copyFolderItems = std::max(1, options.items / 10);
    qint64 codeBytes = 0;
    qint64 routines = 0;
    const QDateTime stamp(QDate(2004, 5, 17), QTime(9, 30));
    for (int first = 1; first <= options.items; first += 250) {
        dao::Transaction transaction(context.JetWorkspace);
        for (int item = first; item < first + 250 && item <= options.items; ++item) {
            std::mt19937 traits(options.seed * 1000003u + std::uint32_t(item));
            VbSourceWriter writer(options.seed * 7919u + std::uint32_t(item));
            int type = ItemType(traits);
            int count = RoutineCount(traits);
            if (item == 1) {
                type = store::CodeType::Module;
                count = 1;
            }
            const QString name = writer.ItemName(type == store::CodeType::VBScript ? 0 : type);
            QString code = writer.Component(type, name, count);
            if (item == 1) {
                // Exactly 10,000 lines: routines until the count is passed, then cut.
                while (code.count(u'\n') < 10000)
                    code += QStringLiteral("\r\n")
                        + writer.Component(store::CodeType::Module, name, 20).section(u'\n', 3);
                code = code.section(u'\n', 0, 9999);
            }
            const qint32 categ = item >= 2 && item <= copyFolderItems + 1
                ? ids[1]
                : ids[options.folders > 1 ? 2 + int(layout() % std::uint32_t(options.folders - 1)) : 1];
            QString cache = QStringLiteral("0");
            if (!store::IsWebItem(type)) {
                const std::optional<QString> body = context.CodeGetter->TryMakeRTFFromTxt(code, true);
                if (!body)
                    Fail(QStringLiteral("The colouring server failed on item %1: %2")
                             .arg(item)
                             .arg(bench.ErrorLog()));
                cache = *body;
            }
            database.Execute(
                QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Code, Type, LastModified, Cache) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                { Variant(categ), Variant(name), Variant(code), Variant(type),
                    Variant(stamp.addSecs(item * 97)), Variant(cache) });
            if (!store::IsWebItem(type)) {
                const qint32 codeId
                    = LastId(database, QStringLiteral("SELECT max(CodeId) AS Id FROM CodeChunks"));
                context.CodeGetter->WriteRoutinesToTable(code, codeId, database, true);
            }
            codeBytes += code.toUtf8().size();
        }
        transaction.Commit();
    }
    routines = LastId(database, QStringLiteral("SELECT count(*) AS n FROM Members"));
    const QString errors = bench.ErrorLog();
    if (!errors.isEmpty())
        Fail(QStringLiteral("The store reported errors:\n") + errors);
    std::printf("%s: %d items, %d folders, %.1f MB of code, %lld routines, %.1f s\n",
        qPrintable(options.path), options.items, options.folders, codeBytes / 1e6,
        static_cast<long long>(routines), clock.elapsed() / 1e3);
    return 0;
}
