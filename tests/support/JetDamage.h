// Damage of a chosen kind to the rows and table definitions of a Jet 4 file, for the
// tests of the Jet reader and the runs over damaged files. Works on the bytes of a copy.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

class QRandomGenerator;

namespace vx::test::jetdamage {

inline constexpr qsizetype kPageSize = 4096;

// The page that defines the user table whose columns have these types, in order; -1 when
// there is none.
int TableDefinitionPage(const QByteArray& file, const QList<std::uint8_t>& columnTypes);

// Where a column's type byte and its two-byte length lie in a table definition page.
qsizetype ColumnTypeAt(const QByteArray& file, int definitionPage, int column);
qsizetype ColumnLengthAt(const QByteArray& file, int definitionPage, int column);

// Makes the first variable-length field of a row on a data page of the table end before
// it starts, by `by` bytes: the row is the first of the table's first data page, or, with
// random, any row of any user table. False when the file has no such row.
bool NegativeFieldLength(QByteArray& file, int definitionPage, int by = 4);
bool NegativeFieldLengthAtRandom(QByteArray& file, QRandomGenerator& random);

// The reports of the address checks that the checked reader writes while this lives,
// each in a file of its own. Only those on the reader's own code are faults: libmdb is
// not checked itself, and a fault inside it only ends the child, as the reader is built
// to allow. Nothing is collected where there is no checked reader.
class ReaderReports {
public:
    ReaderReports();
    ~ReaderReports();
    ReaderReports(const ReaderReports&) = delete;
    ReaderReports& operator=(const ReaderReports&) = delete;

    // The reports written since the last call that show a fault of the reader itself;
    // every report is removed.
    QStringList TakeReaderFaults();

private:
    QString m_folder;
    QByteArray m_oldOptions;
};

// The Jet reader built with the address checks, or "" where the build has none of its own
// (the sanitizer build checks the ordinary reader).
QString CheckedReader();

} // namespace vx::test::jetdamage
