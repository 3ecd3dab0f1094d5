// The last-used folders of the file dialogs and the whole-file text reader.
// Each dialog purpose keeps its folder in settings section "LastPaths" under a
// key of its own. A failure goes to the error report; nothing is raised.
#pragma once

#include "services/CAppSettings.h"
#include "services/ErrorSink.h"

#include <QString>

namespace vx::services::mGlobals {

namespace LastPathKeys {
inline const QString NewDatabase = QStringLiteral("NewDatabase");
inline const QString OpenDatabase = QStringLiteral("OpenDatabase");
inline const QString SaveDatabase = QStringLiteral("SaveDatabase");
inline const QString ImportSimple = QStringLiteral("ImportSimple");
inline const QString ImportProjects = QStringLiteral("ImportProjects");
inline const QString ImportGroups = QStringLiteral("ImportGroups");
inline const QString ImportBrevistoDatabase = QStringLiteral("ImportBrevistoDatabase");
inline const QString ExportSimple = QStringLiteral("ExportSimple");
inline const QString ImportAttachment = QStringLiteral("ImportAttachment");
inline const QString ExportAttachment = QStringLiteral("ExportAttachment");
} // namespace LastPathKeys

// The folder last used for this purpose; "" without a settings store.
QString GetLastUsedPath(CAppSettings* settings, const QString& key, ErrorSink* errors = nullptr);

// Stores a folder that is not blank, first giving it a final separator (the
// one it already uses; "\" is kept for such paths) which the caller's
// variable receives as well. A blank folder stores nothing.
void SaveLastUsedPath(
    CAppSettings* settings, const QString& key, QString& selectedPath, ErrorSink* errors = nullptr);

// The whole file as text, its bytes taken as code page 1252 with no line-end
// change; found by its exact name first, then ignoring letter case. A file
// that cannot be read is reported and gives "".
QString ReadTextFileInString(const QString& path, ErrorSink* errors = nullptr);

} // namespace vx::services::mGlobals
