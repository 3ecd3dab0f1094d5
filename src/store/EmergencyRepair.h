// The emergency repair of a database file that may be too damaged to open:
// a time-stamped backup beside it, then the engine's repair, every step written
// to a log. It works on any file and touches nothing open in the explorer.
// The dialog FEmergencyRepair runs it and shows the log.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace vx::store {

class StoreContext;

// Name.ddhhmmss.bak beside the file.
QString EmergencyBackupName(const QString& path, const QDateTime& when);

// Adds one entry to the log; newLine puts a line break before it.
using RepairLog = std::function<void(const QString& text, bool newLine)>;

// True when the repair seems to have succeeded.
bool RunEmergencyRepair(StoreContext& context, const QString& path, const RepairLog& addText);

} // namespace vx::store
