// The installed programs on a real X server: a throw-away installation made
// with the build's install step and VxSetup, an Xvfb display with a window
// manager, and xdotool to find windows and press keys. Skipped, saying why,
// where Xvfb, openbox or xdotool is missing. Waits end on what the programs do: the server names its display
// when it takes clients, the explorer run with VORLEX_SAY_STARTED says
// "started" when its start-up has run. With VORLEX_SCREENSHOTS set to a
// folder, Screenshot leaves pictures of the screen there.
#pragma once

#include "ManagedDisplay.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vx::test {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// The next line the program writes that starts with `wanted` (any line when
// it is empty), trimmed; "" when none comes in time or the program ends.
QByteArray ReadLine(QProcess& process, std::chrono::milliseconds limit, const QByteArray& wanted = {});

int RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
    QString* output = nullptr);

class EndToEnd : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Tool(const QStringList& arguments);
    void Keys(const QStringList& keys);
    // The first visible window whose name matches, "" when none comes in time
    // or the program given has ended.
    QString WaitForWindow(const QString& name, std::chrono::milliseconds limit, QProcess* program = nullptr);

    // Starts an installed program of the prefix and waits for its window,
    // then focuses it; "" when the window did not appear.
    QString StartProgram(QProcess& process, const QString& program, const QStringList& arguments,
        const QString& windowName, const QString& scale = {});
    // Starts the installed explorer and waits for its main window and the
    // end of its start-up.
    QString StartVorlex(const QStringList& arguments, const QString& scale = {});

    void Screenshot(const QString& name);

    QString xdotool;
    QString prefix;
    QString display;
    QProcessEnvironment environment;
    std::unique_ptr<ManagedDisplay> desktop;
    QProcess vorlex;
};

} // namespace vx::test
