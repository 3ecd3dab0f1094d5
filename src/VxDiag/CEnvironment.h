// What the diagnosis tool asks of the system: its folders, the user, the
// system's name and environment strings.
#pragma once

#include <QString>

namespace vx::diag {

class CEnvironment {
public:
    // The platform's Windows folder (VBAddin.ini), without a final "/".
    static QString WindowsDirectory();
    // The folder the system's C library was loaded from, where the loader's
    // default libraries lie.
    static QString SystemDirectory();
    static QString TempDirectory(); // with its final "/"
    static QString Path();
    static QString UserName(); // "" when the system does not know the user
    // The running system's own name ("Debian GNU/Linux 12 (bookworm)"), else
    // the kernel's name and release.
    static QString OsName();
    // "%NAME%" replaced by the variable; an unknown name stays as written.
    static QString GetEnvironmentVariable(const QString& variableName);
};

} // namespace vx::diag
