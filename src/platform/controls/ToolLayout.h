// Saving and restoring where a main window's toolbars and docks are, and which
// are shown, in a file of our own ("Layout.atb" beside the program). The file
// is a convenience: a missing, foreign, damaged or unwritable one is reported by
// the result and otherwise harmless.
#pragma once

#include <QString>

class QMainWindow;

namespace vx::controls {

// Writes the layout atomically; false when the file could not be written.
bool SaveToolLayout(const QMainWindow& window, const QString& path);

// Applies a saved layout; false (and the window unchanged) when the file is
// missing, not ours, damaged, or from another version of the layout.
bool RestoreToolLayout(QMainWindow& window, const QString& path);

} // namespace vx::controls
