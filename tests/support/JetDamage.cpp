/*
 * Finds places in the raw bytes of a Jet 4 file and overwrites a field offset there, so that the
 * field ends before it starts. A table is found by its column types, which gives its definition
 * page; data pages name that page as their owner, and RowsOf picks out the rows whose offsets can
 * be changed. ReaderReports is the other half: while it lives, child processes inherit options
 * that send address reports to a folder, from which TakeReaderFaults keeps those that blame the
 * reader.
 */
#include "JetDamage.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>

namespace vx::test::jetdamage {
namespace {

// A Jet 4 page starts with its type: 1 for rows, 2 for a table definition.
constexpr char kDataPage = 1;
constexpr char kDefinitionPage = 2;
constexpr int kCatalogueDefinition = 2; // MSysObjects, which lists the tables
constexpr qsizetype kRowCountAt = 12;
constexpr qsizetype kRowOffsetsAt = 14;
constexpr quint16 kRowFlags = 0xC000; // deleted or moved
constexpr quint16 kRowOffsetMask = 0x1FFF;
// In a definition: column and real index counts, then 12 bytes per real index and 25 per
// column, the type first and the length last.
constexpr qsizetype kColumnCountAt = 45;
constexpr qsizetype kRealIndexCountAt = 51;
constexpr qsizetype kIndexesAt = 63;
constexpr qsizetype kIndexSize = 12;
constexpr qsizetype kColumnSize = 25;
constexpr qsizetype kColumnLengthAt = 23;

quint16 U16(const QByteArray& file, qsizetype at)
{
    return qFromLittleEndian<quint16>(file.constData() + at);
}

quint32 U32(const QByteArray& file, qsizetype at)
{
    return qFromLittleEndian<quint32>(file.constData() + at);
}

void Put16(QByteArray& file, qsizetype at, quint16 value)
{
    qToLittleEndian(value, file.data() + at);
}

int PageCount(const QByteArray& file)
{
    return static_cast<int>(file.size() / kPageSize);
}

bool IsPage(const QByteArray& file, int page, char type)
{
    const qsizetype at = qsizetype(page) * kPageSize;
    // Page 0 never counts, and the byte after the type must be 1 as well.
    return page > 0 && page < PageCount(file) && file[at] == type && file[at + 1] == 1;
}

// A live row of a data page: where its first two variable-length offsets lie, which
// a Jet 4 row keeps at its end, before its null mask and its count of such fields.
struct VariableOffsets {
    qsizetype first = -1;
    qsizetype second = -1;
};

// Rows fill a page from its end towards its start, so each row ends where the one before it in the
// offset table begins.
QList<VariableOffsets> RowsOf(const QByteArray& file, int page)
{
    const qsizetype base = qsizetype(page) * kPageSize;
    const int rows = U16(file, base + kRowCountAt);
    QList<VariableOffsets> found;
    qsizetype end = kPageSize;
    for (int row = 0; row < rows && kRowOffsetsAt + 2 * row + 2 <= kPageSize; ++row) {
        const quint16 entry = U16(file, base + kRowOffsetsAt + 2 * row);
        const qsizetype start = entry & kRowOffsetMask;
        const qsizetype last = end - 1;
        // Set before the row may be skipped, because a deleted or moved row still marks where the
        // next one ends.
        end = start;
        if ((entry & kRowFlags) != 0 || start >= last)
            continue;
        const int columns = U16(file, base + start);
        const qsizetype nullMask = (columns + 7) / 8;
        // For a row from 4000 to the page's end with 5 columns, last is 4095 and the null mask
        // takes one byte, so the count lies at 4093. The offsets run backwards from there: the
        // first at 4091, the second at 4089.
        const qsizetype countAt = last - nullMask - 1;
        if (countAt - 4 <= start)
            continue;
        const int variable = U16(file, base + countAt);
        // There is one offset more than there are fields, the extra one being the end of the last
        // field. A single field is therefore enough to have a second offset.
        if (variable < 1 || countAt - 2 * (variable + 1) <= start)
            continue;
        found.append({ base + countAt - 2, base + countAt - 4 });
    }
    return found;
}

bool MakeNegative(QByteArray& file, const VariableOffsets& row, int by)
{
    const quint16 first = U16(file, row.first);
    const quint16 second = U16(file, row.second);
    // An empty field is passed over, and so is a start smaller than `by`, where the unsigned
    // subtraction would wrap round to a large offset.
    if (second <= first || first < by)
        return false;
    // With offsets 20 and 30 and `by` 4, the second becomes 16 and the field's length -4.
    Put16(file, row.second, static_cast<quint16>(first - by));
    return true;
}

} // namespace

int TableDefinitionPage(const QByteArray& file, const QList<std::uint8_t>& columnTypes)
{
    for (int page = 1; page < PageCount(file); ++page) {
        if (page == kCatalogueDefinition || !IsPage(file, page, kDefinitionPage))
            continue;
        const qsizetype base = qsizetype(page) * kPageSize;
        if (U16(file, base + kColumnCountAt) != columnTypes.size())
            continue;
        // A count of 64 or more is taken as no match before ColumnTypeAt multiplies it into a
        // position.
        bool same = U32(file, base + kRealIndexCountAt) < 64;
        for (int column = 0; same && column < columnTypes.size(); ++column)
            same = static_cast<std::uint8_t>(file[ColumnTypeAt(file, page, column)]) == columnTypes[column];
        if (same)
            return page;
    }
    return -1;
}

qsizetype ColumnTypeAt(const QByteArray& file, int definitionPage, int column)
{
    const qsizetype base = qsizetype(definitionPage) * kPageSize;
    // The column entries follow the index entries: with 2 real indexes, column 1 has its type at
    // 63 + 24 + 25 = 112 within the page.
    return base + kIndexesAt + kIndexSize * U32(file, base + kRealIndexCountAt) + kColumnSize * column;
}

qsizetype ColumnLengthAt(const QByteArray& file, int definitionPage, int column)
{
    return ColumnTypeAt(file, definitionPage, column) + kColumnLengthAt;
}

bool NegativeFieldLength(QByteArray& file, int definitionPage, int by)
{
    for (int page = 1; page < PageCount(file); ++page) {
        // Bytes 4 to 7 of a data page hold the number of its table's definition page.
        if (!IsPage(file, page, kDataPage)
            || U32(file, qsizetype(page) * kPageSize + 4) != quint32(definitionPage))
            continue;
        for (const VariableOffsets& row : RowsOf(file, page)) {
            // A row that cannot be changed is passed over, so the damage falls on the first one
            // that can.
            if (MakeNegative(file, row, by))
                return true;
        }
    }
    return false;
}

bool NegativeFieldLengthAtRandom(QByteArray& file, QRandomGenerator& random)
{
    QList<VariableOffsets> rows;
    for (int page = 1; page < PageCount(file); ++page) {
        // Rows of the catalogue are left out, so the list of tables stays as it was.
        if (IsPage(file, page, kDataPage)
            && U32(file, qsizetype(page) * kPageSize + 4) != kCatalogueDefinition)
            rows.append(RowsOf(file, page));
    }
    for (int tries = 0; tries < 8 && !rows.isEmpty(); ++tries) {
        // The upper bound is exclusive, so the field ends 1 to 8 bytes before its start. A draw
        // that fails changes nothing, and the same row may be drawn again.
        if (MakeNegative(file, rows[random.bounded(static_cast<int>(rows.size()))], random.bounded(1, 9)))
            return true;
    }
    return false;
}

namespace {

// Who read: the first frame of the report that is the reader's own code or libmdb's,
// past those of the checks and the C library.
bool ShowsReaderFault(const QString& report)
{
    static const QRegularExpression frame(QStringLiteral("#\\d+ 0x[0-9a-f]+ ([^\\n]*)"));
    // The first frame that names either one decides: memcpy, then libmdb, then VxJetReader is no
    // reader fault, although the reader made the call. A report that names neither is none either.
    for (auto match = frame.globalMatch(report); match.hasNext();) {
        const QString where = match.next().captured(1);
        if (where.contains(QLatin1String("VxJetReader")))
            return true;
        if (where.contains(QLatin1String("libmdb")))
            return false;
    }
    return false;
}

} // namespace

ReaderReports::ReaderReports()
    : m_oldOptions(qgetenv("ASAN_OPTIONS"))
{
    if (CheckedReader().isEmpty())
        return;
    m_folder = NewFolder(QStringLiteral("reader-reports"));
    // Only processes started after this inherit the options. The sanitizer adds the process id to
    // the log path, which keeps the children's reports apart.
    qputenv("ASAN_OPTIONS", "detect_leaks=0:log_path=" + QFile::encodeName(m_folder) + "report");
}

ReaderReports::~ReaderReports()
{
    // An empty folder means that the constructor left the environment alone.
    if (m_folder.isEmpty())
        return;
    if (m_oldOptions.isEmpty())
        qunsetenv("ASAN_OPTIONS");
    else
        qputenv("ASAN_OPTIONS", m_oldOptions);
}

QStringList ReaderReports::TakeReaderFaults()
{
    QStringList faults;
    if (m_folder.isEmpty())
        return faults;
    QDir folder(m_folder);
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QString report = QString::fromLocal8Bit(ReadFile(m_folder + name));
        if (ShowsReaderFault(report))
            faults << report;
        // Removed whether it was a fault or not, so the next call sees only newer reports.
        folder.remove(name);
    }
    return faults;
}

QString CheckedReader()
{
    const QString path = BuildBinFolder() + QStringLiteral("VxJetReaderChecked");
    return QFileInfo(path).isExecutable() ? path : QString();
}

} // namespace vx::test::jetdamage
