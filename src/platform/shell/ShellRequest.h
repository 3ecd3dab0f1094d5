// The desktop's shell as Vorlex asks it for things: open a document, a folder
// or an address with the program the desktop chooses, start a program, show a
// file's properties. Every request goes through one function that answers with
// the Windows shell's result numbers (above 32 is success), so the classes
// above map results to their errors in one place; tests replace it.
//
// Documents and addresses go to xdg-open; programs start by path with an
// argument list, never through a shell.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vx::shell {

struct ShellRequest {
    QString verb; // "open", "explore", "properties", or a document's verb
    QString file; // a path, an address ("https:", "mailto:") or "rundll32.exe"
    QString parameters; // for a program: its command-line text
    QString directory; // working folder; "" for none
    // Only a request to launch a program may run the file: a document that
    // merely carries an execute bit (any file on some mounts) is opened.
    bool startProgram = false;
    // The window that owns what the request shows (the properties window);
    // 0 for the desktop.
    quintptr owner = 0;
};

namespace ShellResults {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int OutOfMemory = 8;
inline constexpr int BadFormat = 11;
inline constexpr int SharingViolation = 26;
inline constexpr int AssociationIncomplete = 27;
inline constexpr int DdeTimeout = 28;
inline constexpr int DdeFail = 29;
inline constexpr int DdeBusy = 30;
inline constexpr int NoAssociation = 31;
inline constexpr int DllNotFound = 32;
inline constexpr int Success = 42;
} // namespace ShellResults

using ShellHandler = std::function<int(const ShellRequest&)>;

// Asks the current handler: the desktop's, unless a test replaced it.
int ShellExecute(const ShellRequest& request);

// Replaces the handler and returns the one before; an empty one puts the
// desktop's back.
ShellHandler SetShellHandler(ShellHandler handler);

// The desktop's own handling, which the default handler is.
int DesktopShellExecute(const ShellRequest& request);

// The small properties window of a file, over the owner window (0: the
// desktop); the windows library sets it. Without one the verb "properties" has
// no association.
using PropertiesHandler = std::function<bool(const QString& file, quintptr owner)>;
void SetPropertiesHandler(PropertiesHandler handler);

// Told when the desktop's opener ended without opening what it was given:
// no program for it (no browser, no viewer), or the program failed. The
// opener reports this only after the request has answered success, so the
// windows library shows its own message; without a handler nothing is told.
// It runs on the thread of the application's event loop.
using OpenFailedHandler = std::function<void(const QString& target)>;
OpenFailedHandler SetOpenFailedHandler(OpenFailedHandler handler);

// Whether text is an address with a scheme rather than a path ("C:" is a drive).
bool IsAddress(const QString& text);

// The desktop's settings program and the arguments for the page asked for
// ("" the whole panel, "network" the internet options); nothing when the
// desktop has none.
std::optional<QStringList> SettingsProgram(const QString& page);

class ScopedShellHandler {
public:
    explicit ScopedShellHandler(ShellHandler handler)
        : m_previous(SetShellHandler(std::move(handler)))
    {
    }
    ~ScopedShellHandler() { SetShellHandler(std::move(m_previous)); }
    ScopedShellHandler(const ScopedShellHandler&) = delete;
    ScopedShellHandler& operator=(const ScopedShellHandler&) = delete;

private:
    ShellHandler m_previous;
};

} // namespace vx::shell
