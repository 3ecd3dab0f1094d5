/*
 * Keeps one small text file per device and inode in the cache folder and compares it, byte for
 * byte, with a stamp taken from an open descriptor. A stamp that is not valid neither matches nor
 * gets written. A change in size, times or counter makes the text differ, so an outdated record
 * stops counting without being removed.
 */
#include "platform/dao/SoundRecord.h"

#include "platform/basic/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::dao::detail {
namespace {

constexpr qint64 kCounterOffset = 24;
constexpr qint64 kCounterSize = 4;

QString RecordPath(dev_t device, ino_t inode)
{
    return QuilmarCacheFolder() + QStringLiteral("/Checked/%1-%2").arg(quint64(device)).arg(quint64(inode));
}

QByteArray RecordText(const FileStamp& stamp)
{
    return QByteArray::number(qint64(stamp.size)) + ' ' + QByteArray::number(stamp.modified) + ' '
        + QByteArray::number(stamp.changed) + ' ' + stamp.counter.toHex() + '\n';
}

} // namespace

QByteArray ChangeCounterOf(int fd)
{
    // pread leaves the descriptor's own offset alone; a file too short to hold the four bytes
    // gives an empty result.
    char counter[kCounterSize];
    return pread(fd, counter, kCounterSize, kCounterOffset) == kCounterSize
        ? QByteArray(counter, kCounterSize)
        : QByteArray();
}

FileStamp StampOf(int fd)
{
    FileStamp stamp;
    struct stat info { };
    const QByteArray counter = ChangeCounterOf(fd);
    if (fstat(fd, &info) != 0 || counter.isEmpty())
        return stamp;
    stamp.valid = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.counter = counter;
    return stamp;
}

// Reads the bytes as big-endian and writes them back the same way: 00 00 01 FF becomes 00 00 02
// 00, and FF FF FF FF wraps to zero.
QByteArray NextCounter(const QByteArray& counter)
{
    quint32 value = 0;
    for (char byte : counter)
        value = (value << 8) | quint8(byte);
    ++value;
    QByteArray next(kCounterSize, '\0');
    for (int i = kCounterSize - 1; i >= 0; --i, value >>= 8)
        next[i] = char(value & 0xFF);
    return next;
}

bool RecordedSound(const FileStamp& now)
{
    if (!now.valid)
        return false;
    QFile record(RecordPath(now.device, now.inode));
    // Short: a record longer than any stamp's text is none.
    return record.open(QIODevice::ReadOnly) && record.read(256) == RecordText(now);
}

void RecordSound(const FileStamp& stamp)
{
    if (!stamp.valid)
        return;
    const QString path = RecordPath(stamp.device, stamp.inode);
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile replaces the old record only on commit, so a reader does not meet a half-written
    // one.
    QSaveFile record(path);
    if (record.open(QIODevice::WriteOnly) && record.write(RecordText(stamp)) > 0)
        record.commit();
}

void ForgetSound(dev_t device, ino_t inode)
{
    QFile::remove(RecordPath(device, inode));
}

} // namespace vx::dao::detail
