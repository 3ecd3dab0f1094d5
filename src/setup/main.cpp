// VxSetup install|uninstall FOLDER: what installing and uninstalling do to the registry for the
// program folder FOLDER.
#include "setup/Setup.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The line is printed through "%s" and not as the format itself, so a percent sign in a folder
    // name comes out as it stands.
    const auto say
        = [](FILE* stream, const QString& line) { std::fprintf(stream, "%s\n", qPrintable(line)); };
    // The program's own name counts as the first argument, hence three; the size is tested first
    // because the indexes need it.
    if (arguments.size() != 3
        || (arguments[1] != QLatin1String("install") && arguments[1] != QLatin1String("uninstall"))) {
        say(stderr, QStringLiteral("Usage: VxSetup install|uninstall FOLDER"));
        return 2;
    }
    const auto action = arguments[1] == QLatin1String("install") ? vx::setup::Action::Install
                                                                 : vx::setup::Action::Uninstall;
    const vx::setup::Outcome outcome = vx::setup::Run(action, arguments[2]);
    for (const QString& line : outcome.done)
        say(stdout, line);
    for (const QString& line : outcome.failures)
        say(stderr, QStringLiteral("VxSetup: ") + line);
    // Failures do not hide what was done: both lists are printed before the exit code.
    return outcome.failures.isEmpty() ? 0 : 1;
}
