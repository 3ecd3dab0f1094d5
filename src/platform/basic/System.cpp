/*
 * Answers questions about folders, the user and the system version from environment variables, the
 * password database, the os-release file and the kernel. Nothing is cached, so each call looks
 * again. WindowsFolder and SystemFolder create what they name, each building on the folder above
 * it, while the other folder functions only compose a path. ReadOsVersion picks its source by the
 * record size asked for.
 */
#include "platform/basic/System.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace vx {
namespace {

// mkpath also succeeds for a folder that already exists; an empty result means failure.
QString MadeFolder(const QString& path)
{
    return QDir().mkpath(path) ? path : QString();
}

// KEY=value, KEY="value" or KEY='value', as os-release(5) writes them.
std::optional<QString> OsReleaseValue(const QByteArray& contents, const QByteArray& key)
{
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        // The "=" belongs to the prefix, so that the key "VERSION" would not match a "VERSION_ID"
        // line.
        if (!line.startsWith(key + '='))
            continue;
        QString value = QString::fromUtf8(line.mid(key.size() + 1));
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        return value;
    }
    return std::nullopt;
}

// Tries the files in order and takes the first with a VERSION_ID that starts with a whole number;
// an override is the only file tried.
std::optional<OsVersionRecord> FromOsRelease(const QString& overrideFile)
{
    const QStringList files = overrideFile.isEmpty()
        ? QStringList { QStringLiteral("/etc/os-release"), QStringLiteral("/usr/lib/os-release") }
        : QStringList { overrideFile };
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray contents = file.read(qint64 { 64 } * 1024);
        const auto versionId = OsReleaseValue(contents, "VERSION_ID");
        if (!versionId)
            continue;
        // "22.04.3" gives 22, 4 and 3. For "12" the absent parts read as empty strings and become
        // 0, so only the major number is required.
        const QStringList numbers = versionId->split(u'.');
        bool ok = false;
        OsVersionRecord record;
        record.majorVersion = numbers.value(0).toInt(&ok);
        if (!ok)
            continue;
        record.minorVersion = numbers.value(1).toInt();
        record.buildNumber = numbers.value(2).toInt();
        record.servicePack = OsReleaseValue(contents, "PRETTY_NAME").value_or(QString()).left(128);
        return record;
    }
    return std::nullopt;
}

std::optional<OsVersionRecord> FromKernel()
{
    utsname names {};
    if (::uname(&names) != 0)
        return std::nullopt;
    // "6.8.0-45-generic" gives 6, 8 and 0; the third number may be absent and is then 0.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const auto match = pattern.match(QString::fromLocal8Bit(names.release));
    if (!match.hasMatch())
        return std::nullopt;
    OsVersionRecord record;
    // The record starts out with the extended size, so the basic form must set its own.
    record.recordSize = OsVersionRecord::BasicSize;
    record.majorVersion = match.captured(1).toInt();
    record.minorVersion = match.captured(2).toInt();
    record.buildNumber = match.captured(3).toInt();
    return record;
}

} // namespace

QString QuilmarConfigFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path in the variable is ignored, as the XDG rules ask.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Quilmar");
}

QString QuilmarCacheFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/Quilmar");
}

QString WindowsFolder()
{
    return MadeFolder(QuilmarConfigFolder() + QStringLiteral("/Windows"));
}

QString SystemFolder()
{
    const QString windows = WindowsFolder();
    // Without the test for empty, a failed WindowsFolder would lead to "/System32" at the root.
    return windows.isEmpty() ? QString() : MadeFolder(windows + QStringLiteral("/System32"));
}

QString TemporaryFolder()
{
    QString folder = qEnvironmentVariable("TMPDIR");
    if (folder.isEmpty())
        folder = QStringLiteral("/tmp");
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

std::optional<QString> LoggedOnUserName()
{
    // sysconf gives -1 when the system names no limit.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r returns 0 even when the user has no entry, and only found staying null tells
    // that. The strings of the entry lie in buffer, so the name is copied into a QString before
    // buffer goes.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found
        || !found->pw_name || !*found->pw_name)
        return std::nullopt;
    return QString::fromLocal8Bit(found->pw_name);
}

// A size other than the two known ones gives nothing; osReleaseFile matters only for the extended
// form.
std::optional<OsVersionRecord> ReadOsVersion(int recordSize, const QString& osReleaseFile)
{
    if (recordSize == OsVersionRecord::ExtendedSize)
        return FromOsRelease(osReleaseFile);
    if (recordSize == OsVersionRecord::BasicSize)
        return FromKernel();
    return std::nullopt;
}

} // namespace vx
