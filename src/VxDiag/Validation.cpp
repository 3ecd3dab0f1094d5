// Validation of one file against its least version, and the repairs from the
// newest copy on the fixed drives: a copy over the file, or a registration.
#include "VxDiag/CDrive.h"
#include "VxDiag/CFile.h"
#include "VxDiag/CFileFinder.h"
#include "VxDiag/CFileVersion.h"
#include "VxDiag/CRegisterServer.h"
#include "VxDiag/DiagnosisSteps.h"
#include "VxDiag/SystemPackages.h"
#include "platform/basic/Path.h"
#include "services/CFile.h"

#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::diag {
namespace {

const QString kNotFixed = QStringLiteral("NOT FIXED");
const QString kFixed = QStringLiteral("FIXED");

// Copies that another user could have planted are never offered.
bool OwnedByRootOrUser(const QString& path)
{
    // stat follows a symbolic link, so type and owner are those of the file it leads to. A folder,
    // or a path that stat cannot read, is refused.
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode)
        && (info.st_uid == 0 || info.st_uid == ::getuid());
}

// Compare gives 1 when the base is the higher version; every other result passes as new enough.
bool TooOld(const CFileVersion& version, const QString& base)
{
    return version.Compare(base, 0) == 1;
}

// The callers take answer 0 as consent, which is the first button, so Yes must stay button1.
services::MessageRequest Question(const QString& title, const QString& text)
{
    services::MessageRequest request;
    request.caption = QStringLiteral("Confirmation request");
    request.title = title;
    request.text = text;
    request.imageType = services::ImageTypes::Question;
    request.button1 = QStringLiteral("&Yes");
    request.button2 = QStringLiteral("&No");
    return request;
}

} // namespace

// Sorts a file into unreadable, too old or good enough. The outcomes differ in what is already
// recorded: for an unreadable file the problem is added here and the caller just returns false,
// while for one that is too old m_problemDescription is set and the repair that follows adds the
// problem with its outcome.
Diagnosis::VersionCheck Diagnosis::CheckVersion(
    const QString& path, const QString& fileName, const QString& baseVersion, QString& found)
{
    CFileVersion version;
    if (!version.ExtractInfo(path)) {
        AddLine(
            QStringLiteral("        PROBLEM: Could not extract version information for '") + path + u'\'');
        AddProblem(kNotFixed, QStringLiteral("Posibly invalid '") + path + QStringLiteral("' component."),
            QStringLiteral("Could not extract version information for '") + path + QStringLiteral("'."));
        return VersionCheck::Unreadable;
    }
    // Set before the comparison, because the too-old text below and the caller's OK line both show
    // it. It stays untouched when the version is unreadable.
    found = version.FileVersion();
    if (TooOld(version, baseVersion)) {
        const QString text = QStringLiteral("Too old version of '") + fileName + QStringLiteral("' (") + found
            + QStringLiteral("). Vorlex 2000 requires at least ") + baseVersion;
        AddLine(QStringLiteral("        ") + text);
        m_problemDescription = text;
        return VersionCheck::TooOld;
    }
    return VersionCheck::Ok;
}

// Returns true when the library is new enough or was replaced by a newer copy, false in all other
// cases. A missing file and one that is too old both lead to the search for a copy; an unreadable
// one does not.
bool Diagnosis::ValidateSystemLibrary(const QString& fileName, const QString& baseVersion, Place place)
{
    AddLine(QStringLiteral("    Checking '") + fileName + QStringLiteral("' for proper version"));
    const Located located = Locate(fileName, place);
    // A reference into located, which must therefore live as long as path is used.
    const QString& path = located.path;
    Pump();
    if (!QFileInfo::exists(path)) {
        AddLine(QStringLiteral("        The file '") + path + QStringLiteral("' does not exist"));
        // The repair reports this text as the problem, so it must be set before the search starts;
        // otherwise the report would show the description of an earlier check.
        m_problemDescription = QStringLiteral("The file '") + path + QStringLiteral("' does not exist");
        return SearchAndCopyProperVersion(fileName, baseVersion, located.folder);
    }
    QString found;
    switch (CheckVersion(path, fileName, baseVersion, found)) {
    case VersionCheck::Unreadable:
        return false;
    case VersionCheck::TooOld:
        return SearchAndCopyProperVersion(fileName, baseVersion, located.folder);
    case VersionCheck::Ok:
        break;
    }
    AddLine(QStringLiteral("        The component '") + fileName
        + QStringLiteral("' seems to be OK (version ") + found + u')');
    return true;
}

// Like ValidateSystemLibrary, but the file to check is the one the registry names. fileName serves
// the messages and the search for a replacement, and is not compared with the registered name. A
// missing entry, a missing file and an old version all lead to a new registration rather than a
// copy.
bool Diagnosis::ValidateComComponent(
    const QString& registryKey, const QString& fileName, const QString& baseVersion)
{
    AddLine(QStringLiteral("    Checking '") + fileName
        + QStringLiteral("' for proper version and COM registration"));
    m_registry->SetRootKey(kLocalMachine);
    // The empty value name asks for the key's default value, which holds the path of the library.
    const QString server = m_registry->GetValue(registryKey, QString(), QString()).ToString();
    Pump();
    if (server.isEmpty()) {
        AddLine(QStringLiteral("        The system registry does not contain server information"));
        m_problemDescription = QStringLiteral("The system registry does not contain server information for '")
            + fileName + u'\'';
        return SearchAndRegProperVersion(fileName, baseVersion, registryKey);
    }
    AddLine(QStringLiteral("        The system registry references: '") + server + u'\'');
    if (!QFileInfo::exists(server)) {
        AddLine(QStringLiteral("        The file '") + server + QStringLiteral("' does not exist"));
        m_problemDescription = QStringLiteral("The file '") + server
            + QStringLiteral("' referenced by the system registry does not exist");
        return SearchAndRegProperVersion(fileName, baseVersion, registryKey);
    }
    QString found;
    switch (CheckVersion(server, fileName, baseVersion, found)) {
    case VersionCheck::Unreadable:
        return false;
    case VersionCheck::TooOld:
        return SearchAndRegProperVersion(fileName, baseVersion, registryKey);
    case VersionCheck::Ok:
        break;
    }
    AddLine(QStringLiteral("        The COM server '") + fileName
        + QStringLiteral("' seems to be OK (version ") + found + u')');
    return true;
}

QString Diagnosis::SearchForNewestComponent(const QString& fileName)
{
    // The starting point that the first readable copy has to beat.
    QString bestVersion = QStringLiteral("0.0.0.0");
    QString bestPath;
    AddLine(QStringLiteral("        Searching for the newest instance of '") + fileName
        + QStringLiteral("' on all the local drives"));
    const QString letters = CDrive().GetDriveTypeLetters(DriveTypes::Fixed);
    Pump();
    for (const QChar letter : letters) {
        CFileFinder finder;
        finder.Init(fileName, QString(letter) + QStringLiteral(":\\"), true, 1);
        // The search can take long, so the host is pumped while it runs; m_cancelled is looked at
        // once FindFiles has returned.
        finder.Yield = [this] { m_host.Pump(); };
        // Points to a local object, so it is cleared as soon as FindFiles returns, before this
        // pass ends and the finder is gone.
        m_search = &finder;
        finder.FindFiles();
        m_search = nullptr;
        if (m_cancelled)
            throw RunCancelled {};
        // The finder counts its files from 1, so Count itself is a valid index.
        for (long i = 1; i <= finder.Count(); ++i) {
            const QString path = finder.Files(i);
            CFileVersion version;
            // The owner is tested first, so a copy that is refused is not opened for its version.
            // Compare must give 0 here for the candidate to become the new best, while TooOld
            // looks for 1; the two codes are not interchangeable.
            if (OwnedByRootOrUser(path) && version.ExtractInfo(path)
                && version.Compare(bestVersion, 0) == 0) {
                bestVersion = version.FileVersion();
                bestPath = path;
            }
            Pump();
        }
    }
    return bestPath;
}

// Reads the version again because the search hands back just a path. On failure the problem is
// already recorded, so the callers return without adding another.
bool Diagnosis::ReadNewestVersion(const QString& newest, CFileVersion& version)
{
    AddLine(QStringLiteral("        The newest component: '") + newest + u'\'');
    if (version.ExtractInfo(newest))
        return true;
    AddLine(QStringLiteral("        PROBLEM: Could not extract version information for '") + newest + u'\'');
    AddProblem(kNotFixed, m_problemDescription,
        QStringLiteral("Could not extract version information for '") + newest + QStringLiteral("'."));
    return false;
}

// Replaces or creates the file in targetFolder from the newest copy, after asking the user. The
// caller must have set m_problemDescription, which each outcome here records. The steps run from
// cheap to lasting: package owner, search, version, question, copy; each failure ends the repair
// before the target is touched.
bool Diagnosis::SearchAndCopyProperVersion(
    const QString& fileName, const QString& baseVersion, const QString& targetFolder)
{
    // The two are joined as they are, so targetFolder must end with a slash.
    const QString target = targetFolder + fileName;
    // The package manager put it there and will put it back: a copy from
    // elsewhere would be overwritten at the next upgrade, or break it.
    if (const std::optional<QString> package = SystemPackages(m_setup.packageLists).OwnerOf(target)) {
        const QString owned = QStringLiteral("The file '") + target
            + QStringLiteral("' belongs to the system package '") + *package + u'\'';
        AddLine(QStringLiteral("        PROBLEM: ") + owned + QStringLiteral("; reinstall that package"));
        AddProblem(kNotFixed, m_problemDescription,
            owned + QStringLiteral(". Reinstall that package (apt-get install --reinstall ") + *package
                + QStringLiteral(") instead of copying another file over it."));
        return false;
    }
    const QString newest = SearchForNewestComponent(fileName);
    if (newest.isEmpty()) {
        AddLine(QStringLiteral("        PROBLEM: Could not find a physical component"));
        AddProblem(kNotFixed, m_problemDescription, QStringLiteral("Could not find a physical component."));
        return false;
    }
    CFileVersion version;
    if (!ReadNewestVersion(newest, version))
        return false;
    // The newest copy can still be below the minimum; then the user is not asked at all.
    if (TooOld(version, baseVersion)) {
        AddLine(QStringLiteral("        PROBLEM: The newest physical component is too old"));
        AddProblem(
            kNotFixed, m_problemDescription, QStringLiteral("The newest physical component is too old."));
        return false;
    }
    // The returns above all come before this call, and both answers below run on to
    // ResumeBlinking. A return added in between would have to resume the blinking itself.
    m_host.StopBlinking();
    const int choice = m_host.Ask(Question(
        QStringLiteral("Try to replace the ") + fileName + QStringLiteral(" file?"),
        QStringLiteral("The component '") + fileName + QStringLiteral("' currently found on your system is ")
            + QStringLiteral("too old. A newer component was found at the following location:")
            + QStringLiteral("\r\n") + QStringLiteral("    ") + newest + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Overwrite the old version with the new one?")));
    bool result = false;
    if (choice != 0) {
        // Begins inside a quotation that the message opens: with "/a/libz.so" and "/b/libz.so" the
        // line reads "the component '/a/libz.so' to '/b/libz.so'".
        const QString to = newest + QStringLiteral("' to '") + target + u'\'';
        AddLine(QStringLiteral("        PROBLEM: The user did not permit to copy the component '") + to);
        AddProblem(kNotFixed, m_problemDescription,
            QStringLiteral("The user did not permit to copy the component '") + to + u'.');
    } else {
        bool copied = false;
        try {
            // The copy is written beside the target and renamed over it, so a
            // library in use keeps its old file. A missing target is created:
            // CFile.Copy itself only replaces.
            if (QFileInfo::exists(target)) {
                CFile file;
                file.SetPathFileName(newest);
                file.Copy(target);
                // Reached when Copy has not thrown, since it returns no result that is used here;
                // services::CopyFile below reports by its return value instead.
                copied = true;
            } else {
                copied = services::CopyFile(newest, target);
            }
        } catch (const Error&) {
            // An Error from either way of copying ends in the same report as a plain false.
            copied = false;
        }
        const QString to = newest + QStringLiteral("' to '") + target + u'\'';
        if (!copied) {
            AddLine(QStringLiteral("        PROBLEM: Could not copy the component '") + to);
            AddProblem(kNotFixed, m_problemDescription,
                QStringLiteral("Could not copy the component '") + to + u'.');
        } else {
            AddLine(QStringLiteral("        SOLVED: Succesfully copied the component '") + to);
            // A mended file is still entered as a problem, marked FIXED, so the report shows what
            // was changed.
            AddProblem(kFixed, m_problemDescription,
                QStringLiteral("Succesfully copied the component '") + to + u'.');
            result = true;
        }
    }
    m_host.ResumeBlinking();
    return result;
}

// Registers the newest copy at the place where it was found; no file is copied or replaced. As
// with copying, m_problemDescription must be set by the caller, and the user is asked once the
// copy is known to be new enough.
bool Diagnosis::SearchAndRegProperVersion(
    const QString& fileName, const QString& baseVersion, const QString& registryKey)
{
    const QString newest = SearchForNewestComponent(fileName);
    if (newest.isEmpty()) {
        AddLine(QStringLiteral("        PROBLEM: Could not find a physical COM server"));
        AddProblem(kNotFixed, m_problemDescription,
            QStringLiteral("Could not find a physical COM server for '") + fileName + QStringLiteral("'."));
        return false;
    }
    CFileVersion version;
    if (!ReadNewestVersion(newest, version))
        return false;
    if (TooOld(version, baseVersion)) {
        const QString found
            = version.FileVersion() + QStringLiteral("). Vorlex 2000 requires at least ") + baseVersion;
        AddLine(QStringLiteral("        PROBLEM: The newest physical COM server is too old (") + found);
        AddProblem(kNotFixed, m_problemDescription,
            QStringLiteral("The newest physical COM server is too old (") + found);
        return false;
    }
    m_host.StopBlinking();
    const int choice
        = m_host.Ask(Question(QStringLiteral("Try to register the new version of ") + fileName + u'?',
            QStringLiteral("The component '") + fileName
                + QStringLiteral("' currently registered on your system is ")
                + QStringLiteral("too old. A newer component was found at the following location:")
                + QStringLiteral("\r\n") + QStringLiteral("    ") + newest + QStringLiteral("\r\n\r\n")
                + QStringLiteral("Register the new version of the component?")));
    bool result = false;
    if (choice != 0) {
        AddLine(QStringLiteral("        PROBLEM: The user did not permit to register the COM server at '")
            + newest + u'\'');
        AddProblem(kNotFixed, m_problemDescription,
            QStringLiteral("The user did not permit to register the COM server at '") + newest
                + QStringLiteral("'."));
    } else {
        CRegisterServer server(m_setup.registrationHelper, m_setup.registrationTimeoutMs);
        // The file and the library folder are both set before Register, which does the work and
        // gives the outcome.
        server.Init(newest);
        server.SetLibraryFolder(m_setup.programFolder);
        const long outcome = server.Register();
        // The entry point's return is not enough: it must have put this file in the key.
        m_registry->SetRootKey(kLocalMachine);
        const QString registered = m_registry->GetValue(registryKey, QString(), QString()).ToString();
        // An empty value fails even when the outcome is Registered. The registered path may be
        // spelt differently from the one found, so when the texts differ SameFile decides.
        if (outcome == RegisterResults::Registered && !registered.isEmpty()
            && (registered == newest || SameFile(registered, newest))) {
            AddLine(QStringLiteral("        SOLVED: Succesfully registered the COM server at '") + newest
                + u'\'');
            AddProblem(kFixed, m_problemDescription,
                QStringLiteral("Succesfully registered the COM server at '") + newest + QStringLiteral("'."));
            result = true;
        } else {
            AddLine(
                QStringLiteral("        PROBLEM: Could not register the COM server at '") + newest + u'\'');
            AddProblem(kNotFixed, m_problemDescription,
                QStringLiteral("Could not register the COM server at '") + newest + QStringLiteral("'."));
        }
    }
    m_host.ResumeBlinking();
    return result;
}

} // namespace vx::diag
