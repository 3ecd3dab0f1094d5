// Starting programs: exactly the file given, with an argument list, never
// through a shell, so that blanks, quotes and "$(...)" in a name stay a name.
#pragma once

#include <QString>
#include <QStringList>

namespace vx::shell {

struct ProcessOutcome {
    bool started = false;
    int exitCode = -1; // after waiting
};

// With wait, returns when the program has ended (no time limit). directory
// "" keeps this process's working folder.
ProcessOutcome StartProgram(
    const QString& program, const QStringList& arguments, const QString& directory, bool wait);

// A Windows-style command-line text taken apart into arguments: blanks
// separate, double quotes group, nothing is expanded.
QStringList SplitParameters(const QString& parameters);

} // namespace vx::shell
