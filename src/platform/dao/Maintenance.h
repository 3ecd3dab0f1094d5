// Work on whole database files: the exclusive test, compacting, repairing,
// copying, replacing and deleting. Each takes the file's in-use lock
// exclusively for its length (copying takes it shared), so no process has the
// file open meanwhile; none of them opens a second descriptor of a file this
// process has open.
#pragma once

#include "platform/basic/Error.h"
#include "platform/dao/DaoExport.h"
#include "platform/dao/TableDef.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vx::dao {

namespace detail {
class FileEntry;
}

// Keeps a file to this process alone across several steps, such as close,
// back up, repair, compact and rename: meanwhile no process opens it, this one
// included, while the functions below go on working on it.
class VX_DAO_EXPORT ExclusiveLock {
public:
    // Nothing when any process has the file open; error 3024 for a missing file.
    static std::unique_ptr<ExclusiveLock> TryTake(const QString& path);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    explicit ExclusiveLock(std::shared_ptr<detail::FileEntry> hold);
    std::shared_ptr<detail::FileEntry> m_hold;
};

// While one lives, the long work of this layer on whole files (copies, the
// repair's check and salvage, the compact) calls `pulse` every few dozen
// milliseconds, on the thread doing the work, so that a program keeps its
// windows painted meanwhile. The pulse must not use the file being worked on.
class VX_DAO_EXPORT LongWorkPulse {
public:
    explicit LongWorkPulse(std::function<void()> pulse);
    ~LongWorkPulse();
    LongWorkPulse(const LongWorkPulse&) = delete;
    LongWorkPulse& operator=(const LongWorkPulse&) = delete;

private:
    std::function<void()> m_previous;
};

// Whether nobody, this process included, has the file open now. A missing
// file gives error 3024.
VX_DAO_EXPORT bool CanOpenDbExclusively(const QString& path);

// Writes a compacted copy of source to target, which must not exist, and makes
// it durable. The caller decides the names and renames with ReplaceDatabaseFile.
VX_DAO_EXPORT void CompactDatabase(const QString& source, const QString& target);

// The bytes that this user may still write in the folder of `path` (which
// need not exist yet); -1 when the folder cannot be asked.
VX_DAO_EXPORT qint64 FreeSpaceBeside(const QString& path);

// Error 3026 (disk full), naming the folder and both sizes, when fewer than
// `bytes` can be written beside `path`. Whoever writes a whole copy asks this
// first, so that a copy never fills the disk that the file and its journal
// need.
VX_DAO_EXPORT void RequireSpaceBeside(const QString& path, qint64 bytes);

// Puts source in place of target in one rename, once nobody has target open.
VX_DAO_EXPORT void ReplaceDatabaseFile(const QString& source, const QString& target);

// Deletes the file once nobody has it open.
VX_DAO_EXPORT void DeleteDatabaseFile(const QString& path);

// Copies the file byte for byte (also a damaged one), through the descriptor
// this process already holds on it if any; refused while a transaction is open
// on it. The copy is complete and durable before it takes target's name.
VX_DAO_EXPORT void CopyDatabaseFile(const QString& source, const QString& target);

// The first bytes of a file that this process holds open, read through the
// descriptor it holds; nothing when it holds none. Whoever sniffs a file that
// may be open here reads through this, since closing a descriptor of its own
// would drop this process's engine locks on the file.
VX_DAO_EXPORT std::optional<QByteArray> ReadHeldFileHead(const QString& path, qint64 length);

struct VX_DAO_EXPORT RepairResult {
    bool wasSound = false; // nothing to mend was found: the file is unchanged
    qint64 rowsKept = 0;
    QList<Error> lost; // what could not be carried over, one entry each
};

// Checks the file and, when it is damaged, rebuilds it from what can be read:
// a fresh file with the same tables gets every readable row (read past a
// destroyed page by seeking beyond it), then the indexes, and replaces the
// file. Throws, changing nothing, when the file is in use, is not a database or
// has no readable schema.
// The file's own schema is as damaged as the rest of it: a table or index it
// no longer names would be gone without a word. Every table and index of
// `expected` that the file lacks, by name, is therefore made again (a lacking
// table empty, and listed as lost); one that cannot be made is listed as lost.
// A sound file that lacks one of them is rebuilt the same way.
VX_DAO_EXPORT RepairResult RepairDatabase(const QString& path, const QList<TableDef>& expected = {});

} // namespace vx::dao
