#include "ConvertJetDatabase.h"

#include "platform/basic/Error.h"
#include "platform/basic/FileLike.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::dao::jet {
namespace {

const QString Source = QStringLiteral("ConvertJetDatabase");

// rename(2) rather than QFile::rename, which copies when renaming fails and
// would leave two originals behind.
bool Move(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A second name for the original: the database's own name then names a whole
// file at every moment, the original until the converted file takes its place
// in one rename. False where the file system has no hard links.
bool Link(const QString& from, const QString& to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first { };
    struct stat second { };
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

} // namespace

QString ConvertedOriginalPath(const QString& path)
{
    return path + QStringLiteral(".jet");
}

void ConvertJetDatabase(
    const QString& path, const ConversionTargetFactory& createTarget, const JetOptions& options)
{
    const QString original = ConvertedOriginalPath(path);
    // A conversion that was killed after linking leaves the original under
    // both names; that second name goes, the file stays.
    if (SameFile(path, original))
        ::unlink(QFile::encodeName(original).constData());
    if (QFileInfo::exists(original))
        throw Error(ErrorNumber::FileAlreadyExists,
            QStringLiteral("The database '%1' cannot be converted: '%2' is in the way, and it may be the "
                           "original of an earlier conversion.")
                .arg(path, original),
            Source);
    const JetFile source(path, options);

    const QString building = path + QStringLiteral(".converting");
    QFile::remove(building); // a crash in an earlier try may have left one
    try {
        std::unique_ptr<ConversionTarget> target = createTarget(building);
        for (const JetTable& table : source.Tables()) {
            target->CreateTable(table);
            source.ReadRows(table.name, [&](const JetRow& row) {
                target->AddRow(table, row);
                return true;
            });
        }
        target->Finish();
        target.reset();
        // The engine made the file with the umask's mode: the team that shares
        // the original keeps its access to the converted file.
        GiveModeOf(path, building);
    } catch (...) {
        QFile::remove(building);
        throw;
    }

    const bool linked = Link(path, original);
    if (!linked && !Move(path, original)) {
        QFile::remove(building);
        throw Error(ErrorNumber::PermissionDenied,
            QStringLiteral("The database '%1' could not be renamed to '%2'.").arg(path, original), Source);
    }
    if (!Move(building, path)) {
        if (linked)
            ::unlink(QFile::encodeName(original).constData());
        else
            Move(original, path);
        QFile::remove(building);
        throw Error(ErrorNumber::PermissionDenied,
            QStringLiteral("The converted database could not be put in place of '%1'.").arg(path), Source);
    }
}

} // namespace vx::dao::jet
