// The descriptors this process holds on database files, one per file (device
// and inode), with the in-use lock of our own on each.
//
// Two traps set the rules. Closing any descriptor of a file drops every lock
// this process's engine holds on it, so a file that is open here is never opened
// a second time: its one descriptor is reused for probing and copying, and it is
// closed only after the last connection on it. And Linux lets a file be deleted
// or replaced while it is open, and the engine grants an exclusive lock beside an
// idle connection, so every open database holds a shared lock on one byte outside
// the engine's range; whoever deletes, replaces, compacts or repairs a file takes
// that byte exclusively. The locks are open-file-description locks: they belong
// to the descriptor, not the process, and die with it, also when a process is
// killed.
// Inside the layer only.
#pragma once

#include "platform/dao/SoundRecord.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <atomic>
#include <memory>
#include <sys/types.h>

namespace vx::dao::detail {

class FileEntry {
public:
    FileEntry(int fd, dev_t device, ino_t inode, bool exclusive);
    ~FileEntry();
    FileEntry(const FileEntry&) = delete;
    FileEntry& operator=(const FileEntry&) = delete;

    int Descriptor() const { return m_fd; }
    bool Exclusive() const { return m_exclusive; }
    dev_t Device() const { return m_device; }
    ino_t Inode() const { return m_inode; }
    qint64 Size() const;

    // Reads through this descriptor; never opens another.
    QByteArray ReadAt(qint64 offset, qint64 length) const;
    // Writes the whole file to out, in pieces; false when a piece fails.
    bool CopyTo(QIODevice& out) const;

    // Open transactions on connections of this file; copying is refused while any.
    int transactions = 0;

    // The engine found damage in this file. Writing on then would let it move
    // cells about in a tree it cannot read whole, and rows that could still be
    // read would be lost; so every connection of the file refuses writes.
    // Reads alone miss much damage (a scrambled key reads back fine), so the
    // first write also has the engine check the file's trees.
    // Atomic: a read on a thread of its own (ReadAhead) may find the damage.
    std::atomic<bool> damaged = false;
    // Whether the engine has looked over the whole file once, before its first write.
    bool checked = false;
    // The file as this process last knew it sound: after the check, and after
    // each of its own commits since, unless another process committed between.
    // When the hold ends and the file still looks so, it is recorded for the
    // next process (SoundRecord.h).
    FileStamp sound;

    // The file that took this one's name while it was held exclusively: held
    // exclusively too, for as long as this hold lasts, so that a run of steps
    // that replaces the file keeps the name to itself from start to end.
    std::shared_ptr<FileEntry> successor;

private:
    int m_fd;
    dev_t m_device;
    ino_t m_inode;
    bool m_exclusive;
};

using FileRef = std::shared_ptr<FileEntry>;

// A shared hold for an open database. Throws FileNotFound for a missing file,
// FileInUse when someone holds it exclusively.
FileRef AcquireShared(const QString& path);

// The exclusive hold, or nothing when any process (this one included) has the
// file open; an exclusive hold this process has already is handed out again.
// Throws FileNotFound for a missing file.
FileRef TryAcquireExclusive(const QString& path);

// The hold this process has on the file, if any.
FileRef FindHeld(const QString& path);

// Before `replacement` takes the name of a file held exclusively here: holds it
// exclusively too, for as long as the hold on the file it replaces lasts.
// Nothing happens when the file replaced is not held exclusively.
void HandOnExclusive(const FileRef& replaced, const QString& replacement);

// Makes the file's content and its directory entry durable.
void SyncFile(const QString& path);
void SyncFolderOf(const QString& path);

// What the first bytes say: a sound header, or the text of the reason it is not one.
QString ProblemWithHeader(const FileEntry& file, const QString& path);

} // namespace vx::dao::detail
