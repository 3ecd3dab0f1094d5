// The seam in front of the file dialogs: while a test has set a handler, the
// dialog wrappers ask it instead of showing a dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vx::shell {

struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString title;
    QString initialDir;
    QString filter; // "Name (*.ext)|*.ext|..."
    int filterIndex = 1;
    QString fileName;
    QString defaultExt;
    bool multiSelect = false;
};

struct FileDialogResult {
    bool accepted = false;
    QStringList files; // full paths; a folder for Kind::Folder
    int filterIndex = 1;
};

using FileDialogHandler = std::function<FileDialogResult(const FileDialogRequest&)>;

// Returns the handler before; an empty one puts the real dialogs back.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// The scripted result, or nothing when the real dialog is to be shown.
std::optional<FileDialogResult> ScriptedFileDialog(const FileDialogRequest& request);

class ScopedFileDialogHandler {
public:
    explicit ScopedFileDialogHandler(FileDialogHandler handler)
        : m_previous(SetFileDialogHandler(std::move(handler)))
    {
    }
    ~ScopedFileDialogHandler() { SetFileDialogHandler(std::move(m_previous)); }
    ScopedFileDialogHandler(const ScopedFileDialogHandler&) = delete;
    ScopedFileDialogHandler& operator=(const ScopedFileDialogHandler&) = delete;

private:
    FileDialogHandler m_previous;
};

} // namespace vx::shell
