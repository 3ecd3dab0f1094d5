// Drive letters over the mounts of this system: C is the root, the other local
// disks, removable media, CD-ROMs, RAM disks and network mounts follow in the
// order of the mount table. Only the root and local disks are fixed drives
// (type 3); kernel pseudo file systems are no drives at all. Tests put a table
// of their own in place, since a walk of the real root takes seconds.
#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

namespace vx::diag {

namespace DriveTypes {
inline constexpr long Unknown = 0;
inline constexpr long NoRootFolder = 1;
inline constexpr long Removable = 2;
inline constexpr long Fixed = 3;
inline constexpr long Remote = 4;
inline constexpr long CdRom = 5;
inline constexpr long RamDisk = 6;
} // namespace DriveTypes

struct Drive {
    QChar letter;
    QString root; // the mount point, with a trailing "/"
    long type = DriveTypes::Fixed;
};

// The table now in force; read from /proc/self/mounts unless a test set one.
std::vector<Drive> DriveTable();
void SetDriveTableForTests(std::optional<std::vector<Drive>> table);

// "C:\Windows\x" becomes the root of drive C followed by "Windows/x"; a path
// without a drive letter only has its "\" turned into "/". Nothing for a letter
// that names no drive.
std::optional<QString> NativeDrivePath(const QString& path);

class CDrive {
public:
    QString GetDriveTypeLetters(long driveType) const;
    long GetType(const QString& driveLetter) const; // 15002 for a bad letter, 15004 for ""
    long GetSectorSize(const QString& driveLetter) const;
    long GetSize(const QString& driveLetter) const; // 15004 beyond 32 bits
    long GetFreeSpace(const QString& driveLetter) const;
    // The desktop has no dialogs for these: they test their arguments as the
    // originals did, then fail with 15004.
    bool Map() const;
    void Copy(const QString& driveLetter) const; // 15001 for any but a removable drive
    void Format(
        const QString& driveLetter, bool allowHddFormat) const; // 15003 for a fixed one unless allowed
};

} // namespace vx::diag
