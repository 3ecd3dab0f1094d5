// Repair and compact of open code databases: on demand, from the dialog and
// automatically at exit. The file is closed, backed up, repaired, compacted
// into a new file that is renamed over it, stamped and opened again. No step
// that fails loses the database: the backup stays, the original stays in
// place until the compacted copy replaces it in one rename. Part of
// mDatabaseSupport.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace vx::services::mGlobals {
class ProgressBar;
}

namespace vx::store {

class StoreContext;

namespace mDatabaseSupport {

// True only when the whole file came through; a repair that lost parts of it
// reports them, keeps the backup and gives False, with the compacted file in place.
bool RepairAndCompactDatabase(StoreContext& context, int index, bool silent, int progressShare,
    services::mGlobals::ProgressBar* progressBar, bool reopen);
// The compacting at exit by Settings\Maintenance.
void CheckForRepairAndCompact(StoreContext& context);
// Writes today's date into the row "LastCompacted" of the file at path.
void UpdateCompactRepairDate(StoreContext& context, const QString& path);
// Any failure is reported and gives False.
bool CanOpenDbExclusively(StoreContext& context, const QString& fileName);

// The date of a "LastCompacted" row as any user may have written it: the
// form written now (ISO, 2026-12-21), or a short date of some locale (d/m/y,
// m/d/y, d.m.y, y-m-d, with two or four digits of year). Where day and month
// could be either, the reader's own order is taken unless that gives a date
// after today. Nothing when it cannot be read.
std::optional<QDate> ReadCompactDate(const QString& text, const QLocale& locale, const QDate& today);
// What UpdateCompactRepairDate and the check at exit write.
QString CompactDateText(const QDate& date);

// The file name without its last extension, as backup and copy are named.
QString CompactBaseOf(const QString& path);

} // namespace mDatabaseSupport
} // namespace vx::store
