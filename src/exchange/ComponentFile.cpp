/*
 * Loads one file from disk and turns its bytes into an item. The text is decoded and split into
 * header and code, then the header is searched for the name of a companion file, which is read
 * through the same helper. Only a failure on the source itself leaves the caller without an item.
 */
#include "exchange/ComponentFile.h"

#include "exchange/ComponentText.h"
#include "exchange/ItemTypes.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"

#include <QFile>
#include <QFileInfo>
#include <source_location>

namespace vx::exchange {
namespace {

// The default argument is evaluated at the call, so the line reported is the caller's and tells a
// failed source read from a failed companion read. An empty file gives empty bytes, not nullopt.
std::optional<QByteArray> ReadBytes(const QString& path, services::ErrorSink* errors, const QString& location,
    std::source_location where = std::source_location::current())
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (errors)
            errors->ProcessError(
                QStringLiteral("The file '%1' could not be read: %2").arg(path, file.errorString()), location,
                static_cast<long>(where.line()), ErrorNumber::PathFileAccessError);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so the error state must be checked before the
    // bytes are passed on; otherwise a broken read would look like a short or empty file.
    if (file.error() != QFileDevice::NoError) {
        if (errors)
            errors->ProcessError(
                QStringLiteral("The file '%1' could not be read: %2").arg(path, file.errorString()), location,
                static_cast<long>(where.line()), ErrorNumber::PathFileAccessError);
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<ImportedItem> ReadComponentFile(
    const QString& path, int type, services::ErrorSink* errors, const QString& location)
{
    const std::optional<QByteArray> bytes = ReadBytes(path, errors, location);
    if (!bytes)
        return std::nullopt;
    ImportedItem item;
    item.sourcePath = path;
    item.name = ItemNameOf(path);
    item.type = type;
    ComponentParts parts = SplitComponentText(FromCp1252(*bytes), type);
    item.designerString = std::move(parts.designerString);
    item.code = std::move(parts.code);

    if (HasCompanion(type)) {
        const QString companion = CompanionNameIn(item.designerString, CompanionExtension(type));
        if (!companion.isEmpty()) {
            const std::optional<QString> found = FindPath(companion, FolderOf(path));
            if (found && QFileInfo(*found).isFile()) {
                // The name is set only after this read has succeeded, so an unreadable companion
                // leaves both companion fields empty.
                if (std::optional<QByteArray> companionBytes = ReadBytes(*found, errors, location)) {
                    // The name on disk: on a case-blind system it is the same file
                    // as the quoted one, and the export gives back the source's.
                    item.designerFileName = FileNameOf(*found);
                    item.designer = std::move(*companionBytes);
                }
            }
        }
    }
    return item;
}

} // namespace vx::exchange
