// The shared list of open code databases: section "OpenList", written by the
// explorer and the add-ins, and "OpenVBList", the paths the add-in hides. The
// browser control reads which paths to open and writes back what it has
// open; the selection dialog lists and rewrites the hidden ones.
#pragma once
#include "services/CAppSettings.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vx::addin {

inline const QString kOpenList = QStringLiteral("OpenList");
inline const QString kOpenListExpand = QStringLiteral("OpenListExpand");
inline const QString kOpenVBList = QStringLiteral("OpenVBList");

// The three databases of a first run, by their full paths: in the add-in's
// folder, else in its "Data" folder (where the explorer keeps them); the
// library left out when hidden.
QStringList FirstRunPaths(const QString& addinFolder, bool hideLibrary);

// The values of a section in value order, blanks dropped.
QStringList SectionPaths(services::CAppSettings& settings, const QString& section);
bool IsFirstRun(services::CAppSettings& settings);

// The key under which the explorer will know a browser node: the browser's
// own database number ("DB002...") replaced by the name the shared list gives
// the same file, so that the explorer's start-up finds it. A file the list
// does not hold yet is added under the next free name, which makes the
// explorer open it too. "" stays "".
QString SharedListKey(services::CAppSettings& settings, const QString& browserKey, const QString& path);

// The paths the control opens: the shared list less the hidden ones, each
// once (case-blind). Empty list and a first run: the first-run paths.
QStringList PathsToOpen(
    services::CAppSettings& settings, const QString& addinFolder, bool hideLibrary, bool& firstRun);

struct OpenSlot {
    QString key; // DB001
    QString path;
    bool expanded = false;
};

// Rewrites "OpenList": the open slots under their keys, then the paths kept
// although not open (the library a wizard leaves closed), then the hidden
// ones, numbered after the slots.
void SaveOpenList(services::CAppSettings& settings, const QList<OpenSlot>& open, int slotCount,
    const QStringList& keptClosed);

// After the first run's databases were opened: the list is saved with every
// first-run path (the library too, when it was left closed) and FirstRun
// turns "False", so that the next dialog and the explorer find them.
void CompleteFirstRun(services::CAppSettings& settings, const QList<OpenSlot>& open, int slotCount,
    const QStringList& firstRunPaths);

// The selection dialog's entries.
struct DbEntry {
    QString path;
    bool checked = true;
};
// isLibrary opens a path and tells whether it is the library (false when it
// cannot be read; the caller reports that).
QList<DbEntry> DbListEntries(services::CAppSettings& settings, const QString& addinFolder, bool hideLibrary,
    const std::function<bool(const QString&)>& isLibrary);
// OK: the unchecked entries become "OpenVBList" DB000, DB001...; gives the
// paths to open and to close. False (nothing written) when none is checked.
bool ApplyDbSelection(services::CAppSettings& settings, const QList<DbEntry>& entries, QStringList& toOpen,
    QStringList& toClose);

} // namespace vx::addin
