/*
 * Installs or uninstalls the program in one folder by running a fixed table of steps, each with an
 * install half and an uninstall half. Run checks the folder, makes its path absolute and hands it
 * to the chosen half of each step in table order. The halves share one Outcome, to which they add
 * what was done and what failed. A step that throws an Error is recorded as a failure and the next
 * one still runs, so one run can report successes and failures together.
 */
#include "setup/Setup.h"

#include "platform/basic/Error.h"
#include "platform/basic/Profile.h"
#include "platform/basic/SaveFile.h"
#include "platform/com/Creation.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>

namespace vx::setup {
namespace {

using StepHalf = std::function<void(const QString& folder, Outcome& outcome)>;

// Both halves take the absolute folder, even those that ignore it, so that Run can call them
// alike. The name appears only in the message for a half that threw.
struct Step {
    const char* name;
    StepHalf install;
    StepHalf uninstall;
};

// Gives the error's text with its number in brackets, for results that come back as codes and not
// as exceptions.
QString Describe(com::HResult result)
{
    const Error error = com::ErrorFromResult(result, {});
    return QStringLiteral("%1 (%2)").arg(error.Description()).arg(error.Number());
}

// Every library of the folder that has the four entry points, registered or unregistered
// through its own DllRegisterServer or DllUnregisterServer.
void EachServer(const QString& folder, Outcome& outcome, bool registering)
{
    // Looks at the folder itself, not at subfolders, in name order. The pattern must match the
    // whole name, so "libx.so.1" is not picked up.
    const QFileInfoList files
        = QDir(folder).entryInfoList({ QStringLiteral("*.so") }, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        // The try block lies inside the loop, so a library that cannot be loaded is noted under
        // its name and the others still get their turn.
        try {
            const com::ServerLibrary library = com::ServerLibrary::Load(file.absoluteFilePath());
            // An ordinary library is passed over and appears in neither list.
            if (!library.IsServer())
                continue;
            const com::HResult result = registering ? library.RegisterServer() : library.UnregisterServer();
            if (com::Failed(result))
                outcome.failures.append(QStringLiteral("%1: %2").arg(name, Describe(result)));
            else
                outcome.done.append(
                    (registering ? QStringLiteral("Registered ") : QStringLiteral("Unregistered ")) + name);
        } catch (const Error& error) {
            outcome.failures.append(QStringLiteral("%1: %2").arg(name, error.Description()));
        }
    }
}

using registry::Root;

const QString kSettingsKey = QStringLiteral("SOFTWARE\\Quilmar\\Vorlex 2000\\Settings");
const QString kUninstallKey
    = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quilmar Vorlex 2000");
const QString kScript = QStringLiteral("uninstall");
// The script text in WriteUninstallEntry spells out both this name and "uninstall" literally;
// renaming either constant means changing the script too.
const QString kManifest = QStringLiteral("uninstall.files");

ProfileFile AddinList()
{
    return ProfileFile(WindowsFolder() + QStringLiteral("/VBAddin.ini"));
}

void WriteAddinEntry(const QString&, Outcome& outcome)
{
    if (!AddinList().WriteString(
            QStringLiteral("Add-Ins32"), QStringLiteral("VxVbLink.Connect"), QStringLiteral("3")))
        outcome.failures.append(QStringLiteral("Could not write %1").arg(AddinList().Path()));
    else
        outcome.done.append(QStringLiteral("Listed the add-in in ") + AddinList().Path());
}

void RemoveAddinEntry(const QString&, Outcome& outcome)
{
    // Without the file there is nothing to take out, and that is no failure.
    if (AddinList().Exists()
        && !AddinList().DeleteKey(QStringLiteral("Add-Ins32"), QStringLiteral("VxVbLink.Connect")))
        outcome.failures.append(QStringLiteral("Could not write %1").arg(AddinList().Path()));
}

void WriteAppPath(const QString& folder, Outcome& outcome)
{
    // The path is stored as Run cleaned it, in native separators. An Error thrown here would end
    // this step only and be recorded by Run under "settings".
    registry::Registry::Default().SetValue(Root::LocalMachine, kSettingsKey, QStringLiteral("AppPath"),
        registry::Value::String(QDir::toNativeSeparators(folder)));
    outcome.done.append(QStringLiteral("Wrote the program path"));
}

void RemoveAppPath(const QString&, Outcome&)
{
    registry::Registry::Default().DeleteValue(Root::LocalMachine, kSettingsKey, QStringLiteral("AppPath"));
}

// Tells programs and libraries from other files by their first four bytes, whatever their names; a
// file that is shorter or cannot be opened gives false. The literal is split because a hex escape
// takes every hex digit that follows: written in one piece, the E would become part of the number.
bool IsElf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        && file.read(4)
        == QByteArray("\x7f"
                      "ELF");
}

bool WriteText(const QString& path, const QByteArray& text, bool executable)
{
    QSaveFile file(path);
    // A failed open, a short write or a failed commit all give false. QSaveFile puts the text
    // under its final name only at the commit.
    if (!OpenSaveFile(file) || file.write(text) != text.size() || !file.commit())
        return false;
    // Adds the execute bits to those the file already has, so 0644 becomes 0755. It comes after
    // the commit, when the file exists under its final name.
    if (executable)
        QFile::setPermissions(
            path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return true;
}

// The uninstall script unregisters through VxSetup, then removes the programs
// and libraries that were installed (listed at install time), never a database,
// a help file or a log.
void WriteUninstallEntry(const QString& folder, Outcome& outcome)
{
    QByteArray manifest;
    // Lists the names of the folder's own ELF files, one per line, as file-system bytes. The
    // manifest and the script are text and so never list themselves; the script deletes those two
    // by name.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (IsElf(file.absoluteFilePath()))
            manifest += QFile::encodeName(file.fileName()) + '\n';
    }
    // VxSetup has to run first, while it and the libraries it unregisters are still there, since
    // the loop deletes them. If it fails, the script still removes the files but exits with 1.
    // Both IFS= and read -r keep blanks and backslashes in a name as they are.
    const QByteArray script = "#!/bin/sh\n"
                              "# Removes Vorlex from this folder: its registrations, then its programs and\n"
                              "# libraries. Databases, help files and logs stay.\n"
                              "folder=$(cd \"$(dirname \"$0\")\" && pwd) || exit 1\n"
                              "status=0\n"
                              "\"$folder/VxSetup\" uninstall \"$folder\" || status=1\n"
                              "while IFS= read -r name; do\n"
                              "    [ -n \"$name\" ] && rm -f \"$folder/$name\"\n"
                              "done < \"$folder/uninstall.files\"\n"
                              "rm -f \"$folder/uninstall.files\" \"$folder/uninstall\"\n"
                              "exit $status\n";
    const QString scriptPath = folder + u'/' + kScript;
    // The manifest is written first, and a failure of either file returns before the registry is
    // touched, so no uninstall entry points to a script that could not be written.
    if (!WriteText(folder + u'/' + kManifest, manifest, false) || !WriteText(scriptPath, script, true)) {
        outcome.failures.append(QStringLiteral("Could not write the uninstall script in %1").arg(folder));
        return;
    }
    registry::Registry::Default().Batch([&](registry::Editor& editor) {
        editor.SetValue(Root::LocalMachine, kUninstallKey, QStringLiteral("DisplayName"),
            registry::Value::String(QStringLiteral("Quilmar Vorlex 2000")));
        // The quotes keep a path with blanks together as one command.
        editor.SetValue(Root::LocalMachine, kUninstallKey, QStringLiteral("UninstallString"),
            registry::Value::String(u'"' + scriptPath + u'"'));
    });
    outcome.done.append(QStringLiteral("Wrote the uninstall entry"));
}

// Leaves the script and the manifest in place: when the script itself started this run, it still
// has to read the manifest afterwards and then deletes both.
void RemoveUninstallEntry(const QString&, Outcome&)
{
    registry::Registry::Default().DeleteKey(Root::LocalMachine, kUninstallKey);
}

// The desktop's own folders for programs and file types: $XDG_DATA_HOME, or
// ~/.local/share.
QString DataHome()
{
    // An unset, empty or relative value falls back to the home folder's path; "data" on its own,
    // for instance, is not used.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    return QDir::isAbsolutePath(data) ? data : QDir::homePath() + QStringLiteral("/.local/share");
}

const QString kDesktopEntry = QStringLiteral("/applications/quilmar-vorlex.desktop");
const QString kMimePackage = QStringLiteral("/mime/packages/quilmar-vorlex.xml");
// Goes into both the desktop entry and the type definition; the two must agree for .vxb files to
// be tied to the program.
const QByteArray kMimeType = "application/x-vorlex-database";

// A desktop entry that opens .vxb files with the explorer, and the file type
// that names them; the desktop's caches are refreshed where the tools exist.
void WriteDesktopEntry(const QString& folder, Outcome& outcome)
{
    const QString home = DataHome();
    // The results are not needed here: if a folder cannot be made, the write into it fails below
    // and is reported.
    QDir().mkpath(home + QStringLiteral("/applications"));
    QDir().mkpath(home + QStringLiteral("/mime/packages"));
    // The Exec key quotes the path, so a program folder with blanks works.
    QByteArray program = QFile::encodeName(folder + QStringLiteral("/Vorlex"));
    // Backslashes are doubled before quotes are escaped. The other way round, the backslash added
    // before each quote would itself be doubled.
    program.replace('\\', "\\\\").replace('"', "\\\"");
    const QByteArray entry = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Vorlex\n"
                             "Comment=Library manager for reusable Visual Basic code\n"
                             "Exec=\""
        + program
        + "\" %F\n"
          "Icon="
        + QFile::encodeName(folder)
        + "/Vorlex.svg\n"
          "MimeType="
        + kMimeType
        + ";\n"
          "Categories=Development;\n";
    // Ties the *.vxb pattern to the type that the entry above names in its MimeType key.
    const QByteArray mime = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                            "  <mime-type type=\""
        + kMimeType
        + "\">\n"
          "    <comment>Vorlex code database</comment>\n"
          "    <glob pattern=\"*.vxb\"/>\n"
          "  </mime-type>\n"
          "</mime-info>\n";
    // If the entry cannot be written, the type definition is not tried.
    if (!WriteText(home + kDesktopEntry, entry, false) || !WriteText(home + kMimePackage, mime, false)) {
        outcome.failures.append(QStringLiteral("Could not write the desktop entry in %1").arg(home));
        return;
    }
    outcome.done.append(QStringLiteral("Wrote the desktop entry for .vxb files"));
}

void RemoveDesktopEntry(const QString&, Outcome&)
{
    const QString home = DataHome();
    // A file already gone makes remove return false, which is ignored, so a second uninstall
    // reports nothing here. The folders stay, as other programs may use them.
    QFile::remove(home + kDesktopEntry);
    QFile::remove(home + kMimePackage);
}

// Both actions go through the table from top to bottom; uninstalling does not reverse it. A new
// step needs both halves, since Run calls whichever one the action selects.
const Step kSteps[] = {
    { "servers", [](const QString& folder, Outcome& outcome) { EachServer(folder, outcome, true); },
        [](const QString& folder, Outcome& outcome) { EachServer(folder, outcome, false); } },
    { "add-in list", WriteAddinEntry, RemoveAddinEntry },
    { "settings", WriteAppPath, RemoveAppPath },
    { "uninstall entry", WriteUninstallEntry, RemoveUninstallEntry },
    { "desktop entry", WriteDesktopEntry, RemoveDesktopEntry },
};

} // namespace

Outcome Run(Action action, const QString& folder)
{
    Outcome outcome;
    // With a missing folder, or a path that names a file, the run ends here with one failure and
    // nothing changed.
    if (!QFileInfo(folder).isDir()) {
        outcome.failures.append(QStringLiteral("No such folder: %1").arg(folder));
        return outcome;
    }
    // The steps store this path in the registry and the desktop entry, where a relative one would
    // depend on the current directory. Started in /opt, "vorlex/." becomes "/opt/vorlex".
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // A registry that was set aside as damaged lost every registration before
    // this run: say so, even though the steps below write them again.
    if (const auto damage = registry::Registry::Default().TakeDamageReport())
        outcome.failures.append(*damage);
    for (const Step& step : kSteps) {
        const StepHalf& half = action == Action::Install ? step.install : step.uninstall;
        // Whatever a half added to the outcome before it threw stays there, next to the failure.
        try {
            half(absolute, outcome);
        } catch (const Error& error) {
            outcome.failures.append(
                QStringLiteral("%1: %2").arg(QLatin1String(step.name), error.Description()));
        }
    }
    return outcome;
}

} // namespace vx::setup
