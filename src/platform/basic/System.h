// What the system says about itself where Windows had its own answers: the Windows and
// system folders (folders of ours beside the registry), the temporary folder, the user's
// name and the operating system's version record.
#pragma once

#include <QString>
#include <optional>

namespace vx {

// $XDG_CONFIG_HOME/Quilmar (or ~/.config/Quilmar), where the registry lies too.
QString QuilmarConfigFolder();

// $XDG_CACHE_HOME/Quilmar (or ~/.cache/Quilmar): files that can be made again
// from what the programs hold, kept to save the work. Not made here.
QString QuilmarCacheFolder();

// The "Windows folder": Quilmar/Windows, made when missing. Programs keep files such as
// VBAddin.ini there. Empty when it cannot be made. No trailing separator.
QString WindowsFolder();

// The "system folder": Windows/System32 below it, made when missing; empty likewise.
QString SystemFolder();

// $TMPDIR, else /tmp, with a trailing "/". Like the system it stands for, this does not
// check that the folder exists.
QString TemporaryFolder();

// The name of the user the process runs as; nothing when the system has none.
std::optional<QString> LoggedOnUserName();

// The version record of Windows, filled from what this system says of itself. The layer
// reports the NT family (platform 2): its programs meet an NT-style interface.
struct OsVersionRecord {
    static constexpr int BasicSize = 148;
    static constexpr int ExtendedSize = 156;
    static constexpr int PlatformWin32s = 0;
    static constexpr int PlatformWindows = 1;
    static constexpr int PlatformNt = 2;

    int recordSize = ExtendedSize;
    int majorVersion = 0;
    int minorVersion = 0;
    int buildNumber = 0;
    int platformId = PlatformNt;
    QString servicePack; // at most 128 characters
    int servicePackMajor = 0;
    int servicePackMinor = 0;
    int suiteMask = 0;
    int productType = 1; // a workstation
};

// The extended form comes from the os-release file (VERSION_ID gives major and minor,
// PRETTY_NAME the service-pack text); the basic form from the kernel's release numbers.
// Nothing when the source cannot be read. osReleaseFile replaces the system's file in tests.
std::optional<OsVersionRecord> ReadOsVersion(int recordSize, const QString& osReleaseFile = {});

} // namespace vx
