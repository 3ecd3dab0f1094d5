/*
 * Answers shell requests with result numbers, through a replaceable handler or through
 * DesktopShellExecute. The latter sorts a request by its file: rundll32.exe leads to the settings
 * program, an address to xdg-open, and anything else must be found on disk before it is shown,
 * started or opened. The handlers share hookLock, which is held only to copy or swap them, so they
 * run unlocked and may set handlers themselves.
 */
#include "platform/shell/ShellRequest.h"

#include "platform/basic/Path.h"
#include "platform/shell/Process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace vx::shell {
namespace {

QMutex hookLock;
ShellHandler shellHandler;
PropertiesHandler propertiesHandler;
OpenFailedHandler openFailedHandler;

ShellHandler CurrentHandler()
{
    QMutexLocker lock(&hookLock);
    return shellHandler;
}

void TellOpenFailed(const QString& target)
{
    OpenFailedHandler handler;
    {
        QMutexLocker lock(&hookLock);
        handler = openFailedHandler;
    }
    if (handler)
        handler(target);
}

// The opener finds the program only once it runs, and may then wait for it
// (a browser) for as long as that lives; so it is heard from on the event
// loop. An opener that gives up (exit status 3: no program for it) would
// otherwise leave the click without any answer.
int OpenWithDesktop(const QString& target)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return ShellResults::NoAssociation;
    QCoreApplication* application = QCoreApplication::instance();
    bool listened = false;
    {
        QMutexLocker lock(&hookLock);
        listened = bool(openFailedHandler);
    }
    // Hearing the opener's end takes a QProcess that outlives this call and an event loop to send
    // finished. Without a handler, without an application or on another thread the opener is
    // therefore started detached, and a later failure is not reported.
    if (!listened || !application || QThread::currentThread() != application->thread())
        return StartProgram(opener, { target }, {}, false).started ? ShellResults::Success
                                                                   : ShellResults::NoAssociation;
    // The application is the parent, so the object survives this call; the lambda below disposes
    // of it when the opener ends.
    auto* process = new QProcess(application);
    process->setProgram(opener);
    process->setArguments({ target });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(
        process, &QProcess::finished, process, [process, target](int exitCode, QProcess::ExitStatus status) {
            // Not a plain delete: the process is still sending finished while this runs.
            process->deleteLater();
            // A crash and a nonzero exit code both count: with exit code 3 the handler gets
            // target, although the request has already answered Success.
            if (status != QProcess::NormalExit || exitCode != 0)
                TellOpenFailed(target);
        });
    process->start();
    if (!process->waitForStarted()) {
        // A process that failed to start sends no finished, so the lambda would not delete it.
        delete process;
        return ShellResults::NoAssociation;
    }
    return ShellResults::Success;
}

// rundll32.exe shell32.dll,Control_RunDLL [applet]: the panel and the internet
// options have a counterpart in the desktop's settings; other applets none.
int ControlPanel(const QString& parameters)
{
    static const QString entry = QStringLiteral("shell32.dll,Control_RunDLL");
    if (!parameters.startsWith(entry, Qt::CaseInsensitive))
        return ShellResults::FileNotFound;
    // "shell32.dll,Control_RunDLL INETCPL.CPL" leaves "INETCPL.CPL"; the bare entry leaves "",
    // which asks for the whole panel.
    const QString applet = parameters.mid(entry.size()).trimmed();
    std::optional<QStringList> program;
    if (applet.isEmpty())
        program = SettingsProgram(QString());
    else if (applet.compare(QStringLiteral("INETCPL.CPL"), Qt::CaseInsensitive) == 0)
        program = SettingsProgram(QStringLiteral("network"));
    if (!program)
        return ShellResults::FileNotFound;
    // Splits the command: its first element is the program's full path, the rest are the
    // arguments.
    const QString path = program->takeFirst();
    return StartProgram(path, *program, {}, false).started ? ShellResults::Success
                                                           : ShellResults::FileNotFound;
}

} // namespace

bool IsAddress(const QString& text)
{
    // At least two characters must precede the colon: "mailto:a" matches, "C:/notes" does not,
    // having only the drive letter.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

std::optional<QStringList> SettingsProgram(const QString& page)
{
    struct Candidate {
        const char* program;
        const char* networkPage;
    };
    static constexpr Candidate candidates[] = {
        { "gnome-control-center", "network" },
        { "systemsettings", "kcm_proxy" },
        { "cinnamon-settings", "network" },
        { "mate-control-center", nullptr },
        { "xfce4-settings-manager", nullptr },
        { "lxqt-config", nullptr },
    };
    // The first program found wins, in table order. A page is only tested for being empty; where
    // networkPage is null the program starts without arguments and shows its whole panel.
    for (const Candidate& candidate : candidates) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate.program));
        if (path.isEmpty())
            continue;
        QStringList command { path };
        if (!page.isEmpty() && candidate.networkPage)
            command << QString::fromLatin1(candidate.networkPage);
        return command;
    }
    return std::nullopt;
}

int DesktopShellExecute(const ShellRequest& request)
{
    const QString verb = request.verb.isEmpty() ? QStringLiteral("open") : request.verb.toLower();
    // Decided before any lookup on disk, so rundll32.exe need not exist; a folder in front of the
    // name does not matter.
    if (QFileInfo(request.file).fileName().compare(QStringLiteral("rundll32.exe"), Qt::CaseInsensitive) == 0)
        return ControlPanel(request.parameters);
    if (IsAddress(request.file) && request.file.size() > 2 && request.file[1] != u':')
        return OpenWithDesktop(request.file);

    const auto found = FindPath(request.file, request.directory);
    if (!found) {
        // Looks for the folder alone to tell the two errors apart: PathNotFound when a folder was
        // named and is missing, otherwise FileNotFound.
        const auto folder = FindPath(FolderOf(request.file), request.directory);
        return folder || FolderOf(request.file).isEmpty() ? ShellResults::FileNotFound
                                                          : ShellResults::PathNotFound;
    }
    const QFileInfo info(*found);
    if (verb == QStringLiteral("properties")) {
        PropertiesHandler handler;
        {
            QMutexLocker lock(&hookLock);
            handler = propertiesHandler;
        }
        if (!handler)
            return ShellResults::NoAssociation;
        return handler(*found, request.owner) ? ShellResults::Success : ShellResults::AccessDenied;
    }
    // A folder, another verb or a request without startProgram goes on to the opener below.
    // BadFormat stands for a missing execute permission as well as for a failed start.
    if (request.startProgram && info.isFile() && verb == QStringLiteral("open")) {
        if (!info.isExecutable())
            return ShellResults::BadFormat;
        const ProcessOutcome outcome
            = StartProgram(*found, SplitParameters(request.parameters), request.directory, false);
        return outcome.started ? ShellResults::Success : ShellResults::BadFormat;
    }
    // Answered at once; a failure of the opener itself would be heard, if at all, only after
    // Success.
    if (!info.isReadable())
        return ShellResults::AccessDenied;
    // The desktop's opener knows no verbs: "explore", "print" and the rest
    // open the folder or the document with the program it chooses.
    return OpenWithDesktop(*found);
}

int ShellExecute(const ShellRequest& request)
{
    // A copy, so the handler stays alive until it returns even if it is replaced during the call.
    const ShellHandler handler = CurrentHandler();
    return handler ? handler(request) : DesktopShellExecute(request);
}

ShellHandler SetShellHandler(ShellHandler handler)
{
    QMutexLocker lock(&hookLock);
    // After the swap the parameter holds the handler from before, which ScopedShellHandler needs
    // to put it back.
    std::swap(shellHandler, handler);
    return handler;
}

OpenFailedHandler SetOpenFailedHandler(OpenFailedHandler handler)
{
    QMutexLocker lock(&hookLock);
    std::swap(openFailedHandler, handler);
    return handler;
}

void SetPropertiesHandler(PropertiesHandler handler)
{
    QMutexLocker lock(&hookLock);
    propertiesHandler = std::move(handler);
}

} // namespace vx::shell
