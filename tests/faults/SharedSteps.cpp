/*
 * Makes random changes to a shared database and then works out from the report lines what the file
 * may hold. SharedWorker::Step picks one operation, runs it through the Bench and returns a line
 * such as "ok move 12 5". JudgeShared replays those lines into Expected entries, reads both tables
 * and compares. The two halves share the line format and SharedCode, so a change to either must
 * suit both. Each worker's lines must stay in the order they were made, since a later success
 * settles an earlier doubt.
 */
#include "SharedSteps.h"

#include "FaultBench.h"
#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/NodeKeys.h"

#include <QDir>
#include <QMap>
#include <QSet>

namespace vx::test {

namespace keys = services::mGlobals;

// The judge builds this text again to compare it with the stored code, so the result may depend on
// nothing but the arguments. Worker 2, item 17, version 3 begins with "Public Sub W2Item17V3()".
QString SharedCode(int worker, qint32 codeId, int version)
{
    QString code = QStringLiteral("Public Sub W%1Item%2V%3()\r\n").arg(worker).arg(codeId).arg(version);
    for (int i = 0; i < 40; ++i)
        code += QStringLiteral("    Debug.Print \"worker %1 line %2\"\r\n").arg(worker).arg(i);
    return code + QStringLiteral("End Sub\r\n");
}

SharedWorker::SharedWorker(Bench& bench, int worker, quint32 seed)
    : m_bench(bench)
    , m_worker(worker)
    , m_random(seed)
{
    const QString main = bench.MainKey();
    for (const QString& name :
        { QStringLiteral("Work"), QStringLiteral("Branch"), QStringLiteral("Imports") })
        m_shared.append(bench.Child(main, name));
    // Index 1 is Branch, so the order of the names above matters.
    const QString sub = bench.Child(m_shared[1], QStringLiteral("Sub"));
    m_shared.append(sub);
    m_shared.append(bench.Child(sub, QStringLiteral("Deep")));
    m_shared.append(main);
    const QString scene = QFileInfo(bench.Store().OpenDatabases.OpenDbDatabase(1)->Name()).absolutePath();
    const QDir files(scene + QStringLiteral("/ImportFiles"));
    // Add draws a random entry from this list, so the folder must hold at least one .bas file.
    for (const QString& name : files.entryList({ QStringLiteral("*.bas") }, QDir::Files))
        m_sources.append(files.filePath(name));
}

QString SharedWorker::AnyFolder(bool sharedOnly)
{
    // One draw covers both lists: with 6 shared and 2 own folders n runs from 0 to 7, and 6 means
    // m_folders[0].
    const qsizetype own = sharedOnly ? 0 : m_folders.size();
    const qsizetype n = m_random.bounded(static_cast<int>(m_shared.size() + own));
    return n < m_shared.size() ? m_shared[n] : m_folders[n - m_shared.size()];
}

void SharedWorker::ForgetGone()
{
    // Deleting a folder takes its contents along, so keys that the tree no longer has are dropped
    // before a later step can draw them.
    const controls::TreeModel& nodes = m_bench.Store().CodeTree;
    m_folders.removeIf([&](const QString& key) { return !nodes.Exists(key); });
    m_items.removeIf([&](const Item& item) { return !nodes.Exists(item.key); });
}

QString SharedWorker::Step()
{
    m_bench.Boxes().shown.clear();
    const int roll = static_cast<int>(m_random.bounded(100));
    QString report;
    // Without items Add runs whatever the roll, because Edit, Move and Delete need at least one
    // entry in m_items. The bounds are cumulative: a roll of 60 is past 52 and below 72, so it
    // moves an item.
    if (roll < 28 || m_items.isEmpty())
        report = Add();
    else if (roll < 52)
        report = Edit();
    else if (roll < 72)
        report = Move();
    else if (roll < 84)
        report = Delete();
    else if (roll < 92)
        report = NewFolder();
    else if (roll < 96)
        report = MoveFolder();
    else
        report = DeleteFolder();
    // The errors the user was shown, after the words the judge reads.
    for (const services::MessageRequest& box : m_bench.Boxes().shown)
        if (box.imageType == services::ImageTypes::Critical || box.imageType == services::ImageTypes::Warning)
            report += QStringLiteral(" | ") + box.title + u' ' + box.text.left(400).replace(u'\n', u' ');
    return report;
}

namespace {
// JudgeShared splits the line at spaces into result, step, id and then the folder or version, so
// what must keep that order.
QString Report(bool ok, const QString& what)
{
    return (ok ? QStringLiteral("ok ") : QStringLiteral("failed ")) + what;
}
// A key that is no folder node gives 0, the value that stands for the top level in Categ and
// Parent.
qint32 CategOf(const QString& key)
{
    return keys::IsFolderNode(key) ? keys::GetRecordId(key) : 0;
}
} // namespace

QString SharedWorker::Add()
{
    const QString folder = AnyFolder(false);
    if (!keys::IsFolderNode(folder))
        return NewFolder();
    const QString key
        = m_bench.AddItem(folder, m_sources[m_random.bounded(static_cast<int>(m_sources.size()))]);
    // Without a key there is no id to report, so 0 takes its place and the judge only counts the
    // failure.
    if (key.isEmpty())
        return Report(false, QStringLiteral("add 0 %1").arg(CategOf(folder)));
    m_items.append({ key, 0 });
    return Report(true, QStringLiteral("add %1 %2").arg(keys::GetRecordId(key)).arg(CategOf(folder)));
}

QString SharedWorker::Edit()
{
    Item& item = m_items[m_random.bounded(static_cast<int>(m_items.size()))];
    const qint32 id = keys::GetRecordId(item.key);
    // Kept in the item only on success, so a failed version 2 is tried again as version 2.
    const int version = item.version + 1;
    const bool ok = m_bench.SaveCode(item.key, SharedCode(m_worker, id, version));
    if (ok)
        item.version = version;
    else
        m_bench.Store().PendingEdits.Clear();
    return Report(ok, QStringLiteral("edit %1 %2").arg(id).arg(version));
}

QString SharedWorker::Move()
{
    const Item& item = m_items[m_random.bounded(static_cast<int>(m_items.size()))];
    const QString target = AnyFolder(false);
    // Read before ForgetGone, which may remove the entry that item refers to.
    const qint32 id = keys::GetRecordId(item.key);
    const bool ok = m_bench.MoveNode(item.key, target);
    ForgetGone();
    return Report(ok, QStringLiteral("move %1 %2").arg(id).arg(CategOf(target)));
}

QString SharedWorker::Delete()
{
    const qsizetype n = m_random.bounded(static_cast<int>(m_items.size()));
    // A copy, since ForgetGone may remove the entry before the report is built.
    const QString key = m_items[n].key;
    const bool ok = m_bench.DeleteNode(key);
    ForgetGone();
    return Report(ok, QStringLiteral("delete %1").arg(keys::GetRecordId(key)));
}

QString SharedWorker::NewFolder()
{
    const QString parent = AnyFolder(false);
    // The counter goes up even when the call fails, and the name carries the worker's number, so
    // no two of these folders are given the same name.
    const QString key
        = m_bench.AddFolder(parent, QStringLiteral("w%1 folder %2").arg(m_worker).arg(++m_counter));
    if (key.isEmpty())
        return Report(false, QStringLiteral("folder 0 %1").arg(CategOf(parent)));
    m_folders.append(key);
    return Report(true, QStringLiteral("folder %1 %2").arg(keys::GetRecordId(key)).arg(CategOf(parent)));
}

QString SharedWorker::MoveFolder()
{
    if (m_folders.isEmpty())
        return NewFolder();
    const QString key = m_folders[m_random.bounded(static_cast<int>(m_folders.size()))];
    // Into a scene folder only, so that no folder goes below itself.
    const QString target = AnyFolder(true);
    const bool ok = m_bench.MoveNode(key, target);
    ForgetGone();
    return Report(ok, QStringLiteral("movefolder %1 %2").arg(keys::GetRecordId(key)).arg(CategOf(target)));
}

QString SharedWorker::DeleteFolder()
{
    if (m_folders.isEmpty())
        return NewFolder();
    const QString key = m_folders[m_random.bounded(static_cast<int>(m_folders.size()))];
    const bool ok = m_bench.DeleteNode(key);
    ForgetGone();
    return Report(ok, QStringLiteral("delfolder %1").arg(keys::GetRecordId(key)));
}

namespace {

// What one worker's reports say the file must hold. A step reported failed
// may or may not have taken effect; it widens what is allowed.
struct Expected {
    QSet<qint32> parents; // allowed folders (items) or parents (folders)
    // A 0 in the set stands for the imported code, whose text is not checked.
    QSet<int> versions; // allowed edits; empty while never edited
    int worker = 0;
    bool gone = false;
    bool mayBeGone = false;
};

} // namespace

// The reports are replayed one worker after another, not in order of time. That works because a
// node is changed only by the worker that made it.
SharedFigures JudgeShared(
    const QString& path, const QList<QStringList>& reports, qint32 sceneItems, qint32 sceneFolders)
{
    SharedFigures figures;
    QMap<qint32, Expected> items;
    QMap<qint32, Expected> folders;
    int unknownItems = 0;
    int unknownFolders = 0;
    // The folder's own items and folders, below it at any depth, for deletes.
    const auto within = [&](qint32 folder, qint32 categ) {
        // Climbs from categ through the parents known from the reports. Scene folders are not in
        // folders, so reaching one ends the climb, as does a folder with more than one possible
        // parent. The limit of 64 stops a climb that would run in a circle.
        for (int depth = 0; depth < 64 && categ != 0; ++depth) {
            if (categ == folder)
                return true;
            if (!folders.contains(categ) || folders[categ].parents.size() != 1)
                return false;
            categ = *folders[categ].parents.begin();
        }
        return false;
    };
    // A delete report names only the top folder, so this marks what lay below it; the caller marks
    // the folder itself.
    const auto dropBranch = [&](qint32 folder, bool surely) {
        for (auto* table : { &items, &folders })
            for (auto it = table->begin(); it != table->end(); ++it)
                for (const qint32 parent : it.value().parents)
                    if (within(folder, parent)) {
                        (surely ? it.value().gone : it.value().mayBeGone) = true;
                        break;
                    }
    };
    for (int worker = 0; worker < reports.size(); ++worker) {
        for (const QString& line : reports[worker]) {
            const QStringList words = line.split(u' ');
            if (words.size() < 2
                || (words[0] != QStringLiteral("ok") && words[0] != QStringLiteral("failed")))
                continue;
            const bool ok = words[0] == QStringLiteral("ok");
            ok ? ++figures.done : ++figures.failed;
            const QString& step = words[1];
            const qint32 id = words.value(2).toInt();
            // A delete has no fourth word; value() then gives an empty string and toInt() gives 0.
            const qint32 value = words.value(3).toInt();
            if (step == QStringLiteral("add") || step == QStringLiteral("folder")) {
                auto& table = step == QStringLiteral("add") ? items : folders;
                // A failed add may still have left a row, but its id is unknown, so it is only
                // counted, for the check of unreported rows at the end.
                if (ok)
                    table.insert(id, Expected { { value }, {}, worker });
                else
                    ++(step == QStringLiteral("add") ? unknownItems : unknownFolders);
            } else if (step == QStringLiteral("edit") && items.contains(id)) {
                Expected& item = items[id];
                // A saved version 1 gives {1}, a failed 2 then gives {1, 2}, and a 2 that succeeds
                // after that gives {2}.
                if (ok)
                    item.versions = { value };
                else
                    item.versions.insert(value);
                // A single entry after a failure means that the set was empty before, as a failed
                // version always differs from the last saved one.
                if (!ok && item.versions.size() == 1)
                    item.versions.insert(0); // never edited before: any imported code
            } else if ((step == QStringLiteral("move") && items.contains(id))
                || (step == QStringLiteral("movefolder") && folders.contains(id))) {
                Expected& node = step == QStringLiteral("move") ? items[id] : folders[id];
                if (ok)
                    node.parents = { value };
                else
                    node.parents.insert(value);
            } else if (step == QStringLiteral("delete") && items.contains(id)) {
                (ok ? items[id].gone : items[id].mayBeGone) = true;
            } else if (step == QStringLiteral("delfolder") && folders.contains(id)) {
                (ok ? folders[id].gone : folders[id].mayBeGone) = true;
                dropBranch(id, ok);
            }
        }
    }

    dao::Workspace workspace;
    auto database = workspace.OpenDatabase(path);
    QMap<qint32, std::pair<qint32, QString>> rows;
    for (auto found = database->OpenQuery(QStringLiteral("SELECT CodeId, Categ, Code FROM CodeChunks"));
         !found->IsEOF(); found->MoveNext())
        rows.insert(static_cast<qint32>(found->Value(QStringLiteral("CodeId")).ToLong()),
            { static_cast<qint32>(found->Value(QStringLiteral("Categ")).ToLong()),
                found->Value(QStringLiteral("Code")).SafeString() });
    QMap<qint32, qint32> folderRows;
    for (auto found = database->OpenQuery(QStringLiteral("SELECT Categ, Parent FROM Categories"));
         !found->IsEOF(); found->MoveNext())
        folderRows.insert(static_cast<qint32>(found->Value(QStringLiteral("Categ")).ToLong()),
            static_cast<qint32>(found->Value(QStringLiteral("Parent")).ToLong()));
    const auto judge = [&](const char* kind, const QMap<qint32, Expected>& expected, const auto& present,
                           const auto& parentOf, const auto& codeOf) {
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const Expected& e = it.value();
            const bool exists = present.contains(it.key());
            if (exists && e.gone)
                figures.faults.append(
                    QStringLiteral("%1 %2 was reported deleted but is there").arg(kind).arg(it.key()));
            // mayBeGone excuses only a missing row; a row that is there is still held to its
            // folder and code.
            if (!exists && !e.gone && !e.mayBeGone)
                figures.faults.append(QStringLiteral("%1 %2 was reported made and never deleted but is gone")
                                          .arg(kind)
                                          .arg(it.key()));
            // The lookups below use operator[], which would add an empty row for a missing id and
            // so distort the later checks. A row that should be gone has been reported already.
            if (!exists || e.gone)
                continue;
            if (!e.parents.contains(parentOf(it.key())))
                figures.faults.append(QStringLiteral("%1 %2 is in folder %3, not where it was reported moved")
                                          .arg(kind)
                                          .arg(it.key())
                                          .arg(parentOf(it.key())));
            // Passed over for items never edited, for those that may still hold their imported
            // code, and for folders, which get no versions.
            if (!e.versions.isEmpty() && !e.versions.contains(0)) {
                bool matches = false;
                for (const int version : e.versions)
                    matches = matches || codeOf(it.key()) == SharedCode(e.worker, it.key(), version);
                if (!matches)
                    figures.faults.append(
                        QStringLiteral("item %1 does not hold its last saved code").arg(it.key()));
            }
        }
    };
    judge(
        "item", items, rows, [&](qint32 id) { return rows[id].first; },
        [&](qint32 id) { return rows[id].second; });
    judge(
        "folder", folders, folderRows, [&](qint32 id) { return folderRows[id]; },
        [](qint32) { return QString(); });
    // Rows nobody reported: only a failed add or new folder may leave one.
    const auto unreported = [&](const char* kind, const auto& present, const QMap<qint32, Expected>& expected,
                                qint32 scene, int allowed) {
        int extra = 0;
        for (qint32 id = 1; id <= scene; ++id)
            if (!present.contains(id))
                figures.faults.append(QStringLiteral("the scene's %1 %2 is gone").arg(kind).arg(id));
        // Ids known from a report were dealt with by judge, even those marked gone, so they are
        // not counted again.
        for (auto it = present.cbegin(); it != present.cend(); ++it)
            if (it.key() > scene && !expected.contains(it.key()))
                ++extra;
        // With 2 failed adds, up to 2 unexplained rows pass and a third is a fault.
        if (extra > allowed)
            figures.faults.append(
                QStringLiteral("%1 %2 rows that no worker reported (%3 failed steps may explain them)")
                    .arg(extra)
                    .arg(kind)
                    .arg(allowed));
    };
    unreported("item", rows, items, sceneItems, unknownItems);
    unreported("folder", folderRows, folders, sceneFolders, unknownFolders);
    return figures;
}

} // namespace vx::test
