// Starting programs: exactly the file given, with an argument list, never
// through a shell, so that blanks, quotes and "$(...)" in a name stay a name.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>

namespace vx::shell {

struct ProcessOutcome {
    bool started = false;
    int exitCode = -1; // after waiting
    bool stopped = false; // still running at the limit, and killed
};

// With wait, returns when the program has ended (no time limit). directory
// "" keeps this process's working folder.
ProcessOutcome StartProgram(
    const QString& program, const QStringList& arguments, const QString& directory, bool wait);

// Runs a program and waits for it at most limit, turning this thread's event
// loop meanwhile (user input aside), so that the windows stay painted. The
// program runs in a session of its own: at the limit it is killed together
// with what it started, and the outcome says it was stopped.
ProcessOutcome RunProgram(const QString& program, const QStringList& arguments, const QString& directory,
    std::chrono::milliseconds limit);

// A Windows-style command-line text taken apart into arguments: blanks
// separate, double quotes group, nothing is expanded.
QStringList SplitParameters(const QString& parameters);

} // namespace vx::shell
