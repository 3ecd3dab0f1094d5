/*
 * Turns the mount table into lettered drives and answers questions about them by letter. Lookups
 * go through DriveTable, which hands out the test table if one is set and otherwise reads the
 * mounts afresh, so no drive list is kept between calls. Methods that take a letter check it in
 * CheckedLetter first; the size queries then pass through SpaceOf and Checked32. Failures leave as
 * numbered errors from Raise, which does not return.
 */
#include "VxDiag/CDrive.h"

#include "VxDiag/DiagError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sys/statvfs.h>

namespace vx::diag {
namespace {

const char kClass[] = "CDrive";

std::optional<std::vector<Drive>>& TestTable()
{
    static std::optional<std::vector<Drive>> table;
    return table;
}

// The mount table escapes blanks and the like as three octal digits.
QString Unescape(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs three digits after the backslash: \040 is octal 40, or 32, a blank. Any
        // other backslash is kept as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

bool IsRemovableDevice(const QString& device)
{
    // /dev/sdb1 is a partition of sdb; the flag lies with the whole disk.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    // Characters are cut from the end until a name with the flag turns up: nvme0n1p1, nvme0n1p,
    // nvme0n1. A device that does not exist resolves to an empty name, skips the loop and counts
    // as not removable.
    for (QString candidate = name; !candidate.isEmpty(); candidate.chop(1)) {
        QFile flag(QStringLiteral("/sys/class/block/%1/removable").arg(candidate));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

std::optional<long> TypeOfMount(const QString& device, const QString& type)
{
    static const QSet<QString> network { "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph",
        "glusterfs", "davfs", "fuse.sshfs", "sshfs", "9p", "fuse.rclone" };
    static const QSet<QString> memory { "tmpfs", "ramfs" };
    static const QSet<QString> optical { "iso9660", "udf" };
    // The type decides before the device name does: a share such as host:/export or a tmpfs has no
    // /dev/ path and would otherwise be dropped below.
    if (network.contains(type))
        return DriveTypes::Remote;
    if (memory.contains(type))
        return DriveTypes::RamDisk;
    if (optical.contains(type))
        return DriveTypes::CdRom;
    if (!device.startsWith(QStringLiteral("/dev/")))
        return std::nullopt; // proc, sysfs, cgroup, overlay and their kind
    return IsRemovableDevice(device) ? DriveTypes::Removable : DriveTypes::Fixed;
}

std::vector<Drive> ReadMounts()
{
    std::vector<Drive> drives { { u'C', QStringLiteral("/"), DriveTypes::Fixed } };
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return drives;
    QSet<QString> seen { QStringLiteral("/") };
    char letter = 'D';
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The piece after the last line feed is empty and fails the field count. Letters run from
        // D to Z, so at most 23 mounts join the root.
        if (fields.size() < 3 || letter > 'Z')
            continue;
        const QString device = Unescape(fields[0]);
        const QString point = Unescape(fields[1]);
        const auto type = TypeOfMount(device, QString::fromLatin1(fields[2]));
        // Files mounted over files (a container's /etc/hosts) are no drives.
        if (!type || seen.contains(point) || !QFileInfo(point).isDir())
            continue;
        // A letter is used up only here, so skipped lines leave no gaps. When one folder is
        // mounted twice, the first line wins.
        seen.insert(point);
        drives.push_back({ QChar::fromLatin1(letter++), point.endsWith(u'/') ? point : point + u'/', *type });
    }
    return drives;
}

std::optional<Drive> DriveOf(QChar letter)
{
    // Without a test table this reads the mounts again, so a letter holds only as long as they do:
    // when D is unmounted, the former E becomes D.
    for (const Drive& drive : DriveTable()) {
        if (drive.letter == letter.toUpper())
            return drive;
    }
    return std::nullopt;
}

QChar CheckedLetter(const QString& driveLetter)
{
    if (driveLetter.isEmpty())
        Raise(kClass, 15004, "CDrive component failure");
    const QChar letter = driveLetter[0].toUpper();
    if (driveLetter.size() > 1 || letter < u'A' || letter > u'Z')
        Raise(kClass, 15002, "Invalid drive letter value");
    return letter;
}

struct Space {
    unsigned long long sector;
    unsigned long long total;
    unsigned long long free;
};

Space SpaceOf(const QString& driveLetter)
{
    const auto drive = DriveOf(CheckedLetter(driveLetter));
    struct statvfs info { };
    if (!drive || ::statvfs(QFile::encodeName(drive->root).constData(), &info) != 0)
        Raise(kClass, 15004, "CDrive component failure");
    // f_blocks and f_bavail count units of f_frsize, not of f_bsize: 1000 blocks of 4096 make
    // 4096000 bytes. f_bavail leaves out the blocks reserved for the superuser.
    return { info.f_bsize, static_cast<unsigned long long>(info.f_blocks) * info.f_frsize,
        static_cast<unsigned long long>(info.f_bavail) * info.f_frsize };
}

long Checked32(unsigned long long value)
{
    // A long has 64 bits on 64-bit Linux, so the limit is tested by hand: 2147483647 passes, one
    // more raises.
    if (value > 0x7FFFFFFFULL)
        Raise(kClass, 15004, "CDrive component failure");
    return static_cast<long>(value);
}

} // namespace

std::vector<Drive> DriveTable()
{
    if (const std::optional<std::vector<Drive>>& table = TestTable())
        return *table;
    return ReadMounts();
}

void SetDriveTableForTests(std::optional<std::vector<Drive>> table)
{
    TestTable() = std::move(table);
}

std::optional<QString> NativeDrivePath(const QString& path)
{
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) {
        const auto drive = DriveOf(path[0]);
        if (!drive)
            return std::nullopt;
        QString rest = path.mid(2);
        rest.replace(u'\\', u'/');
        // The root ends in "/" already, so leading ones go: with D at /mnt/usb/, both "D:\a" and
        // "D:a" give /mnt/usb/a.
        while (rest.startsWith(u'/'))
            rest.remove(0, 1);
        return drive->root + rest;
    }
    QString native = path;
    native.replace(u'\\', u'/');
    return native;
}

QString CDrive::GetDriveTypeLetters(long driveType) const
{
    std::vector<Drive> drives = DriveTable();
    std::sort(
        drives.begin(), drives.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    QString letters;
    for (const Drive& drive : drives) {
        if (drive.type == driveType)
            letters += drive.letter;
    }
    return letters;
}

long CDrive::GetType(const QString& driveLetter) const
{
    const auto drive = DriveOf(CheckedLetter(driveLetter));
    return drive ? drive->type : DriveTypes::NoRootFolder;
}

long CDrive::GetSectorSize(const QString& driveLetter) const
{
    return Checked32(SpaceOf(driveLetter).sector);
}

long CDrive::GetSize(const QString& driveLetter) const
{
    return Checked32(SpaceOf(driveLetter).total);
}

long CDrive::GetFreeSpace(const QString& driveLetter) const
{
    return Checked32(SpaceOf(driveLetter).free);
}

bool CDrive::Map() const
{
    Raise(kClass, 15004, "CDrive component failure");
}

void CDrive::Copy(const QString& driveLetter) const
{
    // GetType checks the letter, so 15004 or 15002 comes before 15001. A letter without a drive
    // has type NoRootFolder and gets 15001 too.
    if (GetType(driveLetter) != DriveTypes::Removable)
        Raise(kClass, 15001, "Only floppy disks can be disk-copied");
    Raise(kClass, 15004, "CDrive component failure");
}

void CDrive::Format(const QString& driveLetter, bool allowHddFormat) const
{
    // GetType stands first in the test so that a bad letter raises even when allowHddFormat is
    // true.
    if (GetType(driveLetter) != DriveTypes::Removable && !allowHddFormat)
        Raise(kClass, 15003, "Formatting non-removable disk drives is not allowed");
    Raise(kClass, 15004, "CDrive component failure");
}

} // namespace vx::diag
