// What tells a later process that a file's trees were checked and found sound
// and nothing has touched the file since, so that its first write need not
// check the whole file again: the file's identity, size, change times and the
// engine's change counter, as this process last knew the file sound. One small
// file for each database file in the user's cache folder, written when the
// process lets go of the file; a record that does not match the file as it is
// counts as none.
// Inside the layer only.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <sys/types.h>

namespace vx::dao::detail {

struct FileStamp {
    bool valid = false;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0; // nanoseconds; no program sets it but the system
    QByteArray counter; // the engine's four bytes, counted up by each commit
    bool operator==(const FileStamp& other) const = default;
};

// The file behind the descriptor as it is now; not valid when it cannot be read.
FileStamp StampOf(int fd);
// The engine's change counter alone: the same four bytes as long as nobody
// commits (the layer writes only in rollback-journal mode, in which every
// commit counts); empty when it cannot be read.
QByteArray ChangeCounterOf(int fd);

// The counter as a commit leaves it after the given one.
QByteArray NextCounter(const QByteArray& counter);

// Whether a process recorded the file as sound when it looked exactly as now.
bool RecordedSound(const FileStamp& now);
// Keeps the record; failing to keep it costs a later process the check, nothing more.
void RecordSound(const FileStamp& stamp);
void ForgetSound(dev_t device, ino_t inode);

} // namespace vx::dao::detail
