/*
 * Keeps one process-wide handler behind a mutex; a request copies it under the lock and calls the
 * copy.
 */
#include "platform/shell/FileDialogHook.h"

#include <QMutex>

namespace vx::shell {
namespace {

QMutex dialogLock;
FileDialogHandler dialogHandler;

} // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    QMutexLocker lock(&dialogLock);
    std::swap(dialogHandler, handler);
    return handler;
}

std::optional<FileDialogResult> ScriptedFileDialog(const FileDialogRequest& request)
{
    FileDialogHandler handler;
    {
        // The lock ends before the call, so a handler may itself call SetFileDialogHandler:
        // dialogLock is not recursive.
        QMutexLocker lock(&dialogLock);
        handler = dialogHandler;
    }
    if (!handler)
        return std::nullopt;
    return handler(request);
}

} // namespace vx::shell
