// What VxSetup does to a program folder at install and uninstall time, as a table of steps so
// that more of them fit in: each step has an install and an uninstall half, and a failing step
// does not stop the others. Owned by VxSetup's main; the tests run it as that program.
#pragma once

#include <QString>
#include <QStringList>

namespace vx::setup {

enum class Action { Install, Uninstall };

struct Outcome {
    QStringList done; // one line per thing done, for the installer's output
    QStringList failures; // one line per failure; any makes the program fail
};

Outcome Run(Action action, const QString& folder);

} // namespace vx::setup
