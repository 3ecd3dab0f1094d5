/*
 * Answers each question from the system at the moment it is asked, through static methods that
 * keep no state. The lookups of the library folder, the user and the system's name give an empty
 * text when they fail.
 */
#include "VxDiag/CEnvironment.h"

#include "platform/basic/Path.h"
#include "platform/basic/Profile.h"
#include "services/cRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace vx::diag {

QString CEnvironment::WindowsDirectory()
{
    return WindowsFolder();
}

QString CEnvironment::SystemDirectory()
{
    Dl_info info {};
    // dladdr names the loaded library that holds getpid; the canonical path then sees through
    // links such as /lib to /usr/lib.
    if (::dladdr(reinterpret_cast<void*>(&::getpid), &info) == 0 || !info.dli_fname)
        return {};
    const QString library = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
    return library.isEmpty() ? QString() : QFileInfo(library).absolutePath();
}

QString CEnvironment::TempDirectory()
{
    return QDir::tempPath() + u'/';
}

QString CEnvironment::Path()
{
    return qEnvironmentVariable("PATH");
}

QString CEnvironment::UserName()
{
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_name ? QString::fromLocal8Bit(user->pw_name) : QString();
}

QString CEnvironment::OsName()
{
    QFile release(QStringLiteral("/etc/os-release"));
    if (release.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : release.readAll().split('\n')) {
            if (line.startsWith("PRETTY_NAME=")) {
                // The name starts after the 12 characters of PRETTY_NAME= and loses its quotes. An
                // empty one is passed over and leads on to uname below.
                QString name = QString::fromUtf8(line.mid(12)).trimmed();
                if (name.size() >= 2 && (name.startsWith(u'"') || name.startsWith(u'\'')))
                    name = name.mid(1, name.size() - 2);
                if (!name.isEmpty())
                    return name;
            }
        }
    }
    utsname system {};
    if (::uname(&system) != 0)
        return {};
    return QString::fromLocal8Bit(system.sysname) + u' ' + QString::fromLocal8Bit(system.release);
}

QString CEnvironment::GetEnvironmentVariable(const QString& variableName)
{
    return services::cRegistry::ExpandEnvStr(variableName);
}

} // namespace vx::diag
