/*
 * Gives the test process one temporary directory and builds the paths and files tests use under
 * it. PrepareEnvironment points the XDG variables and the program prefix into that directory, so
 * it has to run before anything reads them. NewFolder hands out numbered folders from the same
 * root. The remaining functions locate fixtures and binaries through environment variables, or
 * read and write whole files.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

// The static is created on the first call and removes its folder when it is destroyed at normal
// process exit, so every caller shares one root.
QTemporaryDir& Scratch()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vorlex-test-XXXXXX"));
    return dir;
}

} // namespace

QString ScratchRoot()
{
    return Scratch().path();
}

QString NewFolder(const QString& hint)
{
    // One counter serves all hints: "case" then "db" give case-1/ and db-2/, so a repeated hint
    // never returns the same folder.
    static std::atomic<int> counter { 0 };
    const QString path = QStringLiteral("%1/%2-%3/").arg(ScratchRoot(), hint).arg(++counter);
    QDir().mkpath(path);
    return path;
}

std::optional<QString> FixturesFolder()
{
    QString folder = qEnvironmentVariable("VORLEX_FIXTURES");
    if (folder.isEmpty())
        folder = qEnvironmentVariable("VORLEX_SOURCE_DIR") + QStringLiteral("/../shared/fixtures");
    // A folder without a jet subfolder counts as absent, even when VORLEX_FIXTURES names it.
    if (!QFileInfo(folder + QStringLiteral("/jet")).isDir())
        return std::nullopt;
    return QDir(folder).absolutePath() + u'/';
}

QString BuildBinFolder()
{
    return qEnvironmentVariable("VORLEX_BUILD_BIN") + u'/';
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion leaves only this function; the caller runs on unless it checks for the
    // failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

qint64 MemoryKb(const char* which)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For "VmRSS:" the line "VmRSS:   1234 kB" is cut to "1234 kB" and gives 1234. The colon
    // belongs in `which`; without it the number would not parse and the result would be 0.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(which))
            return line.mid(static_cast<qsizetype>(std::strlen(which)))
                .trimmed()
                .split(' ')
                .first()
                .toLongLong();
    return -1;
}

// Called by both test mains before Qt starts.
void PrepareEnvironment()
{
    const QString root = ScratchRoot();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
    qputenv("VORLEX_PREFIX", QFile::encodeName(root + QStringLiteral("/prefix")));
    QDir().mkpath(root + QStringLiteral("/config"));
    QDir().mkpath(root + QStringLiteral("/prefix"));
    if (qEnvironmentVariableIsEmpty("VORLEX_TEST_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace vx::test
