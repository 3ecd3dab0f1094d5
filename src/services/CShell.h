// Hands work to the desktop: opens folders, addresses, new mail messages and
// documents with the program the desktop chooses, starts programs (waiting
// for them if asked) and shows a file's properties. Stateless: callers make
// one where they need it. Failures raise Error ObjectError(15001...15015)
// with Source "<program>.CShell".
#pragma once

#include "platform/registry/Registry.h"

#include <QString>

namespace vx::services {

namespace CShellErrors {
inline constexpr long FileNotFound = 15001;
inline constexpr long PathNotFound = 15002;
inline constexpr long OutOfMemory = 15004;
inline constexpr long DllNotFound = 15005;
inline constexpr long SharingViolation = 15006;
inline constexpr long AssociationIncomplete = 15007;
inline constexpr long DdeTimeout = 15008;
inline constexpr long DdeFail = 15009;
inline constexpr long DdeBusy = 15010;
inline constexpr long NoAssociation = 15011;
inline constexpr long BadFormat = 15012;
inline constexpr long CannotCreateProcess = 15013;
inline constexpr long CannotShowProperties = 15014;
inline constexpr long ComponentFailure = 15015;
} // namespace CShellErrors

class CShell {
public:
    // The registry where file types name their verbs.
    explicit CShell(registry::Registry& registry = registry::Registry::Default());

    void OpenFolder(const QString& folderName);
    void ExploreFolder(const QString& folderName);
    // No browser at all is no error; only results 8 and 26 to 30 raise.
    void OpenUrl(const QString& url);
    void CreateNewMailMessage(
        const QString& address, const QString& copyAddress, const QString& subject, const QString& body);
    // With the verb its file type registers, in the file's folder.
    void OpenDocument(const QString& pathFileName);
    // With wait, runs exactly that file with the parameters as its argument
    // list and returns when it has ended; without, asks the shell to open it.
    void LaunchProgram(const QString& pathFileName, const QString& parameters = {}, bool waitToFinish = false,
        const QString& currentDirectory = {});
    // Owned by the window of that handle (its winId), or by the desktop for 0.
    void ShowProperties(const QString& pathFileName, quintptr ownerWindow = 0);

    // The verb for a document: its class's default verb under
    // SOFTWARE\Classes, else "open" among the class's verbs, else the first.
    QString DocumentVerb(const QString& pathFileName);

    // "mailto:" and the address, then "subject=", "cc=" and "body=" parts,
    // each value percent-encoded so that "&" or "?" stays inside it.
    static QString MailAddress(
        const QString& address, const QString& copyAddress, const QString& subject, const QString& body);

    // The folder part with its separator, or "" when the path has none.
    static QString WorkingDirectoryOf(const QString& path);

private:
    QString ClassDefault(const QString& key);
    QString ExistingFile(const QString& pathFileName);

    registry::Registry& m_registry;
};

} // namespace vx::services
