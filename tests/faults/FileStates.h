// What the fault runs compare: the state of each file of a scene, as its rows
// (each table's rows, sorted, binaries by their hash) for a code database and
// as its bytes for anything else, and the checks that every run makes on a
// file after a fault: it opens, passes the integrity check and holds no row
// without its folder or item.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace vx::test {

// One file's content; "missing" when there is no such file.
struct FileState {
    QString digest;
    QMap<QString, int> rowsPerTable;
    QStringList rows; // "table: field=value ..." of each row, for the report of a difference
    bool operator==(const FileState& other) const { return digest == other.digest; }
    bool operator!=(const FileState& other) const { return !(*this == other); }
};

// The state of each named file in folder.
using SceneState = QMap<QString, FileState>;

// A code database's rows, or the bytes of a file that is no database.
FileState StateOf(const QString& path);
SceneState StateOf(const QString& folder, const QStringList& files);

// The faults found in a code database: "" when it opens, its integrity check
// finds nothing and every row has its folder or item.
QString CheckDatabase(const QString& path);

// Rows whose owner is gone: routines and attachments without their item,
// items without their folder, folders without their parent.
qint64 Orphans(const QString& path);

// The files of one operation's scene that must hold their old or new state.
QStringList FilesOf(const QString& operation);

// What a run left, judged against the states before and after the same
// operation run without a fault: "" when every file holds one of them and no
// move lost its rows (a move may leave the rows in both databases). done: the
// program reported the operation done, so only the new state will do.
QString JudgeScene(const QString& operation, const SceneState& before, const SceneState& after,
    const SceneState& found, bool done);

} // namespace vx::test
