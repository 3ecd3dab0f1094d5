/*
 * Turns requests to open, explore, mail, launch or show properties into shell calls, and their
 * numeric results into raised errors. Methods that take a file first resolve it with ExistingFile
 * and pass on the path found, so a missing file raises before the shell is asked. Most requests
 * then go through Request and RaiseForResult; a waited launch and the properties request check
 * their outcome themselves. The object's only state is the registry reference, which DocumentVerb
 * reads to choose a verb.
 */
#include "services/CShell.h"

#include "platform/basic/Path.h"
#include "platform/shell/Process.h"
#include "platform/shell/ShellRequest.h"
#include "services/ErrorSink.h"

#include <QUrl>

namespace vx::services {
namespace {

using shell::ShellResults::AccessDenied;

const QString kClass = QStringLiteral("CShell");
const QString kFailure = QStringLiteral("CShell component failure");

[[noreturn]] void Raise(long number, const QString& description)
{
    throw Error(ObjectError(number), description, ComponentSource(QStringLiteral("CShell")));
}

// What a shell result raises; success and the numbers that are no error give
// nothing.
void RaiseForResult(int result, bool addressRequest)
{
    struct Mapping {
        int result;
        long number;
        const char* description;
    };
    static constexpr Mapping mappings[] = {
        { shell::ShellResults::FileNotFound, CShellErrors::FileNotFound, "File not found" },
        { AccessDenied, CShellErrors::FileNotFound, "File not found" },
        { shell::ShellResults::PathNotFound, CShellErrors::PathNotFound, "Path not found" },
        { shell::ShellResults::OutOfMemory, CShellErrors::OutOfMemory, "Out of memory" },
        { shell::ShellResults::BadFormat, CShellErrors::BadFormat, "Invalid EXE file or error in EXE image" },
        { shell::ShellResults::SharingViolation, CShellErrors::SharingViolation,
            "A sharing violation occurred" },
        { shell::ShellResults::AssociationIncomplete, CShellErrors::AssociationIncomplete,
            "Incomplete or invalid file association" },
        { shell::ShellResults::DdeTimeout, CShellErrors::DdeTimeout, "DDE timeout" },
        { shell::ShellResults::DdeFail, CShellErrors::DdeFail, "DDE transaction failed" },
        { shell::ShellResults::DdeBusy, CShellErrors::DdeBusy, "DDE busy" },
        { shell::ShellResults::NoAssociation, CShellErrors::NoAssociation,
            "No association for file extension" },
        { shell::ShellResults::DllNotFound, CShellErrors::DllNotFound, "DLL not found" },
    };
    for (const Mapping& mapping : mappings) {
        if (mapping.result != result)
            continue;
        // Folder, document and program requests raise for every result in the table. Address
        // requests raise only for out of memory and for the range from SharingViolation to DdeBusy
        // without 27; a missing association, for one, passes without an error.
        const bool raises = !addressRequest || result == shell::ShellResults::OutOfMemory
            || (result >= shell::ShellResults::SharingViolation && result != 27
                && result <= shell::ShellResults::DdeBusy);
        if (raises)
            Raise(mapping.number, QString::fromLatin1(mapping.description));
    }
}

int Request(const QString& verb, const QString& file, const QString& parameters, const QString& directory,
    bool startProgram = false)
{
    return shell::ShellExecute({ verb, file, parameters, directory, startProgram });
}

} // namespace

CShell::CShell(registry::Registry& registry)
    : m_registry(registry)
{
}

QString CShell::WorkingDirectoryOf(const QString& path)
{
    return FolderOf(path);
}

namespace {

// The folder of the file as found, when the caller named one at all.
QString FolderOfFound(const QString& asGiven, const QString& found)
{
    return CShell::WorkingDirectoryOf(asGiven).isEmpty() ? QString() : FolderOf(found);
}

} // namespace

QString CShell::ExistingFile(const QString& pathFileName)
{
    // An empty name is not looked up at all and counts as not found.
    const auto found = pathFileName.isEmpty() ? std::nullopt : FindPath(pathFileName);
    if (!found)
        Raise(CShellErrors::FileNotFound, QStringLiteral("File not found"));
    return *found;
}

void CShell::OpenFolder(const QString& folderName)
{
    ComponentMember(kClass, CShellErrors::ComponentFailure, kFailure,
        [&] { RaiseForResult(Request(QStringLiteral("open"), folderName, {}, {}), false); });
}

void CShell::ExploreFolder(const QString& folderName)
{
    ComponentMember(kClass, CShellErrors::ComponentFailure, kFailure,
        [&] { RaiseForResult(Request(QStringLiteral("explore"), folderName, {}, {}), false); });
}

void CShell::OpenUrl(const QString& url)
{
    // The true marks an address request, which lets more shell results pass without an error than
    // a folder request does.
    ComponentMember(kClass, CShellErrors::ComponentFailure, kFailure,
        [&] { RaiseForResult(Request(QStringLiteral("open"), url, {}, {}), true); });
}

QString CShell::MailAddress(
    const QString& address, const QString& copyAddress, const QString& subject, const QString& body)
{
    QString result = QStringLiteral("mailto:") + address;
    bool first = true;
    const std::pair<const char*, const QString*> parts[]
        = { { "subject=", &subject }, { "cc=", &copyAddress }, { "body=", &body } };
    // Empty parts are skipped, and the first one written takes "?" while later ones take "&". With
    // no subject, the address is followed by "?cc=...&body=...". The order is subject, copy, body,
    // whatever the order of the parameters.
    for (const auto& [name, value] : parts) {
        if (value->isEmpty())
            continue;
        result += (first ? u'?' : u'&') + QString::fromLatin1(name)
            + QString::fromLatin1(QUrl::toPercentEncoding(*value));
        first = false;
    }
    return result;
}

void CShell::CreateNewMailMessage(
    const QString& address, const QString& copyAddress, const QString& subject, const QString& body)
{
    ComponentMember(kClass, CShellErrors::ComponentFailure, kFailure, [&] {
        RaiseForResult(
            Request(QStringLiteral("open"), MailAddress(address, copyAddress, subject, body), {}, {}), true);
    });
}

// Reads the unnamed value of a key under the machine-wide classes. A missing value and one that is
// not a string both give "", which DocumentVerb takes as "not registered".
QString CShell::ClassDefault(const QString& key)
{
    const auto value
        = m_registry.GetValue(registry::Root::LocalMachine, QStringLiteral("SOFTWARE\\Classes\\") + key, {});
    if (!value
        || (value->type != registry::ValueType::String && value->type != registry::ValueType::ExpandString))
        return {};
    // Registry text can carry its terminating NUL or more after it; left in, it would become part
    // of the key names and verbs built from this result.
    const qsizetype nul = value->text.indexOf(QChar(0));
    return nul < 0 ? value->text : value->text.left(nul);
}

QString CShell::DocumentVerb(const QString& pathFileName)
{
    const QString name = FileNameOf(pathFileName);
    // The search covers the file name only, so a dot in a folder name is not taken for an
    // extension. The dot stays in the key: "report.txt" looks up ".txt", and the class named there
    // leads to its "\Shell" key.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return QStringLiteral("open");
    const QString className = ClassDefault(name.mid(dot));
    if (className.isEmpty())
        return QStringLiteral("open");
    const QString shellKey = className + QStringLiteral("\\Shell");
    QString verb = ClassDefault(shellKey);
    if (!verb.isEmpty())
        return verb;
    const QStringList verbs
        = m_registry.SubKeys(registry::Root::LocalMachine, QStringLiteral("SOFTWARE\\Classes\\") + shellKey);
    for (const QString& candidate : verbs) {
        // A key written "&open" counts as well, but the plain verb is returned, without the menu
        // mark.
        const QString lower = candidate.toLower();
        if (lower == QStringLiteral("open") || lower == QStringLiteral("&open"))
            return QStringLiteral("open");
    }
    // A class that lists no verbs gives "", unlike a file with no extension or no class, which
    // gives "open".
    return verbs.isEmpty() ? QString() : verbs.first();
}

void CShell::OpenDocument(const QString& pathFileName)
{
    const QString file = ExistingFile(pathFileName);
    ComponentMember(kClass, CShellErrors::ComponentFailure, kFailure, [&] {
        RaiseForResult(Request(DocumentVerb(file), file, {}, FolderOfFound(pathFileName, file)), false);
    });
}

void CShell::LaunchProgram(const QString& pathFileName, const QString& parameters, bool waitToFinish,
    const QString& currentDirectory)
{
    const QString file = ExistingFile(pathFileName);
    ComponentMember(kClass, CShellErrors::ComponentFailure, kFailure, [&] {
        // Only the waiting branch uses currentDirectory; the other passes the folder of the file
        // found, or none for a bare name. The return below leaves just the lambda.
        if (!waitToFinish) {
            RaiseForResult(
                Request(QStringLiteral("open"), file, parameters, FolderOfFound(pathFileName, file), true),
                false);
            return;
        }
        // Exactly the verified file, its parameters as arguments: a blank in
        // the path can no longer start another program.
        if (!shell::StartProgram(file, shell::SplitParameters(parameters), currentDirectory, true).started)
            Raise(CShellErrors::CannotCreateProcess, QStringLiteral("Cannot create process"));
    });
}

void CShell::ShowProperties(const QString& pathFileName, quintptr ownerWindow)
{
    const QString file = ExistingFile(pathFileName);
    ComponentMember(kClass, CShellErrors::ComponentFailure, kFailure, [&] {
        shell::ShellRequest request { QStringLiteral("properties"), file, {}, {} };
        request.owner = ownerWindow;
        // The shell reports success with a number above 32. Every failure here raises the same
        // error, without going through the result table.
        if (shell::ShellExecute(request) <= 32)
            Raise(CShellErrors::CannotShowProperties, QStringLiteral("Cannot show properties"));
    });
}

} // namespace vx::services
