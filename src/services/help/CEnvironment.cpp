#include "services/help/CEnvironment.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "services/ErrorSink.h"

#include <QFile>
#include <QProcessEnvironment>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace vx::services {
namespace {

std::optional<QString> VariableValue(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    const QByteArray exact = QFile::encodeName(name);
    if (const char* value = std::getenv(exact.constData()))
        return QFile::decodeName(value);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : environment.keys()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return environment.value(key);
    }
    return std::nullopt;
}

} // namespace

CEnvironment::CEnvironment(VersionSource versionSource)
    : m_versionSource(std::move(versionSource))
{
    if (!m_versionSource)
        m_versionSource = [](int size) { return ReadOsVersion(size); };
}

void CEnvironment::Raise(ErrorCode code, const QString& description) const
{
    throw Error(ObjectError(code), description, ComponentSource(QStringLiteral("CEnvironment")));
}

QString CEnvironment::WindowsDirectory() const
{
    return WindowsFolder();
}

QString CEnvironment::SystemDirectory() const
{
    return SystemFolder();
}

QString CEnvironment::Path() const
{
    return GetEnvironmentVariable(QStringLiteral("%Path%"));
}

QString CEnvironment::UserName() const
{
    const auto name = LoggedOnUserName();
    if (!name)
        Raise(ErrComponentFailure, QStringLiteral("CEnvironment component failure"));
    const qsizetype nul = name->indexOf(QChar(0));
    return nul < 0 ? *name : name->left(nul);
}

QString CEnvironment::TempDirectory() const
{
    return TemporaryFolder();
}

QString CEnvironment::OsName()
{
    std::optional<OsVersionRecord> record = m_versionSource(OsVersionRecord::ExtendedSize);
    if (!record)
        record = m_versionSource(OsVersionRecord::BasicSize);
    if (!record)
        Raise(ErrGetOsName, QStringLiteral("Cannot get operating system name"));
    m_version = *record;
    switch (m_version.platformId) {
    case OsVersionRecord::PlatformWin32s:
        return QStringLiteral("Win32s");
    case OsVersionRecord::PlatformWindows:
        return m_version.majorVersion > 4 || (m_version.majorVersion == 4 && m_version.minorVersion > 0)
            ? QStringLiteral("Win98")
            : QStringLiteral("Win95");
    case OsVersionRecord::PlatformNt:
        return QStringLiteral("WinNT") + QString::number(m_version.majorVersion);
    default:
        Raise(ErrUnknownOs, QStringLiteral("Unknown operating system"));
    }
}

QString CEnvironment::GetEnvironmentVariable(const QString& text) const
{
    // The system's expansion reads the text up to its first NUL.
    const QString source = text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
    QString result;
    qsizetype i = 0;
    while (i < source.size()) {
        const qsizetype open = source.indexOf(u'%', i);
        if (open < 0) {
            result += source.mid(i);
            break;
        }
        result += source.mid(i, open - i);
        const qsizetype close = source.indexOf(u'%', open + 1);
        if (close < 0) {
            result += source.mid(open);
            break;
        }
        if (const auto value = VariableValue(source.mid(open + 1, close - open - 1))) {
            result += *value;
            i = close + 1;
        } else {
            // Left as written; the closing sign may open the next reference.
            result += source.mid(open, close - open);
            i = close;
        }
    }
    if (result.size() + 1 > MaxExpansion)
        Raise(ErrGetEnvironmentVariable, QStringLiteral("Cannot get environment variable"));
    return result;
}

void CEnvironment::SetEnvironmentVariable(const QString& name, const QString& value)
{
    const QByteArray key = QFile::encodeName(name);
    if (::setenv(key.constData(), QFile::encodeName(value).constData(), 1) != 0)
        Raise(ErrSetEnvironmentVariable, QStringLiteral("Cannot set environment variable"));
}

long CEnvironment::VbAppRunMode(const QString& hostFileName) const
{
    constexpr long InsideHost = 2;
    constexpr long OwnProgram = 1;
    constexpr long Unknown = 3;
    char buffer[2048];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer))
        return Unknown;
    const QString program = QFile::decodeName(QByteArray(buffer, static_cast<int>(length))).toUpper();
    const QString host = ProgramFileName(hostFileName);
    if (host.isEmpty())
        return OwnProgram;
    return program.endsWith(u'/' + host) || program.endsWith(u'\\' + host) ? InsideHost : OwnProgram;
}

} // namespace vx::services
