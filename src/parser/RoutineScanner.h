// The routine scan behind VBRoutineParser's TextOut: one pass over a module's
// text that writes a fixed-width record for every name that a module-level
// declaration declares, and skips the bodies of procedures, types and enums.
// Keywords are matched case-sensitively, as the editor writes them; the
// explorer's Members rows and tree positions are built from these records.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace vx::parser {

// A record is name, type text and position, padded with blanks, no separator.
inline constexpr qsizetype RoutineNameWidth = 255;
inline constexpr qsizetype RoutineTypeWidth = 20;
inline constexpr qsizetype RoutinePositionWidth = 10;
inline constexpr qsizetype RoutineRecordLength = RoutineNameWidth + RoutineTypeWidth + RoutinePositionWidth;

// Scans module text held in code page 1252 and returns the records, in the
// same code page. A line ends at LF or CR LF, and one that ends in " _" goes on
// in the next; a record's position is the 1-based byte offset of the first
// character of its line. Each name of a declaration list has a record of its
// own, all at the same position.
QByteArray ScanRoutines(QByteArrayView ansiText);

// One record as its readers take it apart: name and type trimmed.
struct RoutineRecord {
    QString name;
    QString type;
    qint64 position = 0;
};

// Cuts a TextOut string into records, 285 characters at a time. A piece that
// is shorter, or whose position field is not a number, is skipped, and the
// pieces after it are still read.
QList<RoutineRecord> ReadRoutineRecords(QStringView textOut);

} // namespace vx::parser
