// The routine scan behind VBRoutineParser's TextOut: one pass over a module's
// text that writes a fixed-width record for every declaration line it knows.
// The scan is textual and case-sensitive on purpose; the explorer's Members
// rows and tree positions are built from exactly these records.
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
// same code page. Only CR LF ends a line; positions are 1-based byte offsets of
// the line's first character. A non-zero defaultPublic makes "Dim" Public.
QByteArray ScanRoutines(QByteArrayView ansiText, bool defaultPublic);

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
