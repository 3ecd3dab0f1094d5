/*
 * Reduces files to digests that can be compared after a fault, and turns what differs into
 * readable fault text. StateOf picks the form: sorted rows for a file with the SQLite head, raw
 * bytes otherwise. JudgeScene matches each found state against the old and new ones by digest
 * alone; the row counts and row texts kept beside it only explain a mismatch. CheckDatabase takes
 * a single file and depends on its order of steps: open, integrity check, then the search for
 * orphans.
 */
#include "FileStates.h"

#include "FaultBench.h"
#include "platform/dao/Database.h"
#include "platform/dao/Maintenance.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vx::test {

namespace {

const QByteArray kSqliteHead("SQLite format 3", 15);

bool IsCodeDatabaseFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(15) == kSqliteHead;
}

QString Text(const Variant& value)
{
    // Null gets its own mark so that it differs from an empty string, and a binary becomes its
    // SHA-1, which keeps the row text short however large the value is.
    switch (value.GetType()) {
    case Variant::Type::Null:
        return QStringLiteral("<null>");
    case Variant::Type::Bytes:
        return QStringLiteral("<bytes ")
            + QString::fromLatin1(QCryptographicHash::hash(value.ToBytes(), QCryptographicHash::Sha1).toHex())
            + u'>';
    default:
        return value.SafeString();
    }
}

} // namespace

// Each digest starts with a word for its kind, so a database that turned into plain bytes, or is
// gone, cannot equal its earlier state.
FileState StateOf(const QString& path)
{
    FileState state;
    if (!QFileInfo::exists(path)) {
        state.digest = QStringLiteral("missing");
        return state;
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!IsCodeDatabaseFile(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.digest = QStringLiteral("unreadable");
            return state;
        }
        hash.addData(file.readAll());
        state.digest = QStringLiteral("bytes ") + QString::fromLatin1(hash.result().toHex());
        return state;
    }
    dao::Workspace workspace;
    auto database = workspace.OpenDatabase(path);
    QStringList tables = database->TableNames();
    // The hash depends on the order in which data is fed to it, so the tables go in by name.
    tables.sort();
    for (const QString& table : tables) {
        auto rows = database->OpenQuery(QStringLiteral("SELECT * FROM [%1]").arg(table));
        QStringList lines;
        for (; !rows->IsEOF(); rows->MoveNext()) {
            QString line;
            for (const auto& field : rows->Fields())
                line += field.name + u'=' + Text(rows->Value(field.name)) + u'\t';
            lines.append(line);
        }
        // The query has no ORDER BY, so the row order may change when the file is rewritten;
        // sorting makes equal contents give equal digests.
        std::sort(lines.begin(), lines.end());
        // The name goes in even when the table has no rows, so that a dropped table and an empty
        // one give different digests.
        hash.addData(table.toUtf8() + '\n');
        for (const QString& line : lines) {
            hash.addData(line.toUtf8() + '\n');
            state.rows.append(table + QStringLiteral(": ") + line);
        }
        state.rowsPerTable.insert(table, static_cast<int>(lines.size()));
    }
    state.digest = QStringLiteral("rows ") + QString::fromLatin1(hash.result().toHex());
    return state;
}

SceneState StateOf(const QString& folder, const QStringList& files)
{
    SceneState scene;
    // The names are joined as they are, so folder must end with a slash.
    for (const QString& file : files)
        scene.insert(file, StateOf(folder + file));
    return scene;
}

qint64 Orphans(const QString& path)
{
    dao::Workspace workspace;
    auto database = workspace.OpenDatabase(path);
    // Adds up four counts in a single row: two attachments of a deleted item plus one item in a
    // missing folder give 3. Categ and Parent are 0 at the top level, which needs no row in
    // Categories, hence the two exceptions.
    auto rows = database->OpenQuery(QStringLiteral(
        "SELECT (SELECT count(*) FROM Members WHERE CodeId NOT IN (SELECT CodeId FROM CodeChunks))"
        " + (SELECT count(*) FROM Attachments WHERE CodeID NOT IN (SELECT CodeId FROM CodeChunks))"
        " + (SELECT count(*) FROM CodeChunks WHERE Categ <> 0 AND Categ NOT IN (SELECT Categ FROM "
        "Categories))"
        " + (SELECT count(*) FROM Categories WHERE Parent <> 0 AND Parent NOT IN (SELECT Categ FROM "
        "Categories)) AS n"));
    return rows->Value(QStringLiteral("n")).ToLong();
}

QString CheckDatabase(const QString& path)
{
    // Has to come before the head test, which also fails for a missing file and would then end in
    // "no fault".
    if (!QFileInfo::exists(path))
        return QStringLiteral("%1 is gone").arg(QFileInfo(path).fileName());
    if (!IsCodeDatabaseFile(path))
        return {};
    try {
        // Opening first puts back what a journal left, as the program's own
        // open would; the check then sees the file the program sees.
        StateOf(path);
        const dao::RepairResult check = dao::RepairDatabase(path);
        if (!check.wasSound)
            return QStringLiteral("%1 fails the integrity check").arg(QFileInfo(path).fileName());
        const qint64 orphans = Orphans(path);
        if (orphans > 0)
            return QStringLiteral("%1 has %2 rows without their folder or item")
                .arg(QFileInfo(path).fileName())
                .arg(orphans);
    } catch (const Error& error) {
        return QStringLiteral("%1 does not open: %2").arg(QFileInfo(path).fileName(), error.Description());
    }
    return {};
}

QStringList FilesOf(const QString& operation)
{
    if (operation == QStringLiteral("move"))
        return { kMain, kOther };
    if (operation == QStringLiteral("convert"))
        return { kTeam, kTeam + QStringLiteral(".jet") };
    if (operation == QStringLiteral("update"))
        return { kLibrary, kPackage };
    return { kMain };
}

QString JudgeScene(const QString& operation, const SceneState& before, const SceneState& after,
    const SceneState& found, bool done)
{
    QStringList faults;
    QMap<QString, int> which; // 0 old, 1 new
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        const QString& file = it.key();
        // value() gives an empty digest for a file that before or after does not list; StateOf
        // never returns one, so such a file matches neither.
        const bool isOld = it.value() == before.value(file);
        const bool isNew = it.value() == after.value(file);
        if (!isOld && !isNew) {
            QString tables;
            // Old, new and found row counts: Members:5/6/4 means that rows were lost. A table that
            // a state does not know counts as 0 there.
            for (auto t = it.value().rowsPerTable.cbegin(); t != it.value().rowsPerTable.cend(); ++t)
                tables += QStringLiteral(" %1:%2/%3/%4")
                              .arg(t.key())
                              .arg(before.value(file).rowsPerTable.value(t.key()))
                              .arg(after.value(file).rowsPerTable.value(t.key()))
                              .arg(t.value());
            // The rows that are in neither, shortened.
            QStringList strange;
            for (const QString& row : it.value().rows)
                if (!before.value(file).rows.contains(row) && !after.value(file).rows.contains(row)
                    && strange.size() < 3)
                    strange.append(row.left(160));
            faults.append(QStringLiteral("%1 holds neither the old state nor the new (rows old/new/found:%2; "
                                         "rows in neither: %3)")
                              .arg(file, tables, strange.join(QStringLiteral(" | "))));
            continue;
        }
        // A file that the operation leaves unchanged equals both states and counts as new, so it
        // raises no fault when done is set.
        which.insert(file, isNew ? 1 : 0);
        if (done && !isNew)
            faults.append(QStringLiteral("%1 was reported done but holds the old state").arg(file));
    }
    // A new kMain means that the rows have left, an old kOther that they have not arrived. The
    // defaults 0 and 1 keep a file already reported above from raising this fault as well.
    if (IsMove(operation) && which.value(kMain, 0) == 1 && which.value(kOther, 1) == 0)
        faults.append(QStringLiteral("the moved rows are in neither database"));
    if (operation == QStringLiteral("convert") && which.value(kTeam, 0) == 1
        && which.value(kTeam + QStringLiteral(".jet"), 1) == 0)
        faults.append(QStringLiteral("the converted database lost its original"));
    return faults.join(QStringLiteral("; "));
}

} // namespace vx::test
