#include "setup/Setup.h"

#include "platform/basic/Error.h"
#include "platform/com/Creation.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace vx::setup {
namespace {

using StepHalf = std::function<void(const QString& folder, Outcome& outcome)>;

struct Step {
    const char* name;
    StepHalf install;
    StepHalf uninstall;
};

QString Describe(com::HResult result)
{
    const Error error = com::ErrorFromResult(result, {});
    return QStringLiteral("%1 (%2)").arg(error.Description()).arg(error.Number());
}

// Every library of the folder that has the four entry points, registered or unregistered
// through its own DllRegisterServer or DllUnregisterServer.
void EachServer(const QString& folder, Outcome& outcome, bool registering)
{
    const QFileInfoList files
        = QDir(folder).entryInfoList({ QStringLiteral("*.so") }, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        try {
            const com::ServerLibrary library = com::ServerLibrary::Load(file.absoluteFilePath());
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

const Step kSteps[] = {
    { "servers", [](const QString& folder, Outcome& outcome) { EachServer(folder, outcome, true); },
        [](const QString& folder, Outcome& outcome) { EachServer(folder, outcome, false); } },
};

} // namespace

Outcome Run(Action action, const QString& folder)
{
    Outcome outcome;
    if (!QFileInfo(folder).isDir()) {
        outcome.failures.append(QStringLiteral("No such folder: %1").arg(folder));
        return outcome;
    }
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    for (const Step& step : kSteps) {
        const StepHalf& half = action == Action::Install ? step.install : step.uninstall;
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
