#include "services/FileHelpers.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"

#include <QFile>

namespace vx::services::mGlobals {
namespace {

const QString lastPaths = QStringLiteral("LastPaths");

} // namespace

QString GetLastUsedPath(CAppSettings* settings, const QString& key, ErrorSink* errors)
{
    QString path;
    if (!settings)
        return path;
    Guarded(errors, QStringLiteral("mGlobals.GetLastUsedPath"),
        [&] { path = settings->GetSetting(lastPaths, key, QString()).ToString(); });
    return path;
}

void SaveLastUsedPath(CAppSettings* settings, const QString& key, QString& selectedPath, ErrorSink* errors)
{
    if (!settings || selectedPath.trimmed().isEmpty())
        return;
    Guarded(errors, QStringLiteral("mGlobals.SaveLastUsedPath"), [&] {
        if (!selectedPath.endsWith(u'\\') && !selectedPath.endsWith(u'/')) {
            const bool windowsForm = selectedPath.contains(u'\\') && !selectedPath.contains(u'/');
            selectedPath += windowsForm ? u'\\' : u'/';
        }
        settings->SaveSetting(lastPaths, key, selectedPath);
    });
}

QString ReadTextFileInString(const QString& path, ErrorSink* errors)
{
    QString text;
    Guarded(errors, QStringLiteral("mGlobals.ReadTextFileInString"), [&] {
        QFile file(FindPath(path).value_or(NativePath(path)));
        if (!file.open(QIODevice::ReadOnly))
            throw Error(ErrorNumber::FileNotFound, QStringLiteral("File not found: ") + path);
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Path/File access error: ") + path);
        text = FromCp1252(bytes);
    });
    return text;
}

} // namespace vx::services::mGlobals
