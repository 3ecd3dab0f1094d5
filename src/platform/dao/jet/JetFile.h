// Read-only access to a Jet database file (the format that older code
// databases and the older product's files are in). The file is read by the
// program VxJetReader in a child process, so a damaged file can only end that
// child; whatever goes wrong reaches the caller as a vx::Error. A JetFile is
// owned by whoever opened it and holds no open handle between calls.
#pragma once

#include "platform/basic/Variant.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::dao::jet {

// DAO's numbers for what can go wrong, so that messages read as they did.
namespace JetError {
inline constexpr long CannotFindFile = 3024; // the file does not exist
inline constexpr long CannotRead = 3049; // damaged, or the reader failed
inline constexpr long ItemNotFound = 3265; // no table or column of that name
inline constexpr long UnrecognizedFormat = 3343; // not a Jet file
} // namespace JetError

enum class JetVersion { Jet3, Jet4 };

// By the file's first page alone: nothing else is read or changed.
std::optional<JetVersion> JetVersionOf(const QString& path);
bool IsJetFile(const QString& path);

// The column types as the file stores them.
enum class JetType : std::uint8_t {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    Date = 0x08,
    Binary = 0x09,
    Text = 0x0a,
    LongBinary = 0x0b,
    Memo = 0x0c,
    Guid = 0x0f,
    Decimal = 0x10,
};

struct JetColumn {
    QString name;
    JetType type = JetType::Text;
    int size = 0; // characters for Text, bytes for the others
    bool autoNumber = false;
    bool fixedLength = false;
};

struct JetTable {
    QString name;
    std::int64_t rowCount = 0;
    QList<JetColumn> columns;

    // Case-blind, as Jet compares names; -1 when there is none.
    int ColumnIndex(QStringView column) const;
};

// One row, a value per column in the table's column order. Null is kept
// apart from "": a Text or Memo field that holds nothing is an empty string.
using JetRow = QList<Variant>;

struct JetOptions {
    // Empty: the process's default reader (SetDefaultReaderProgram), else
    // VxJetReader beside the binary that holds this code.
    QString readerProgram;
    // The reader is stopped when it sends nothing for this long.
    std::chrono::milliseconds idleTimeout { std::chrono::seconds(60) };
};

// The reader every JetFile of this process uses where its options name none;
// empty restores VxJetReader. The runs over damaged files set a build of the
// reader with the address checks.
void SetDefaultReaderProgram(const QString& program);

class JetFile {
public:
    // Reads the list of user tables. Throws CannotFindFile, UnrecognizedFormat
    // for a file that is not Jet, CannotRead for a damaged one.
    explicit JetFile(QString path, JetOptions options = {});

    const QString& Path() const { return m_path; }
    JetVersion Version() const { return m_version; }
    const QList<JetTable>& Tables() const { return m_tables; }
    bool HasTable(QStringView name) const;
    const JetTable& Table(QStringView name) const; // throws ItemNotFound

    // Hands each row of the table to visit, one at a time, in the file's
    // order; visit returns false to stop early. Only one row is held at once,
    // so a table of huge memos costs the memory of its largest row. When the
    // file turns out damaged half way, the rows read so far have been handed
    // over and the call throws CannotRead.
    void ReadRows(QStringView table, const std::function<bool(const JetRow&)>& visit) const;
    QList<JetRow> ReadAllRows(QStringView table) const;

private:
    QString m_path;
    JetOptions m_options;
    JetVersion m_version = JetVersion::Jet4;
    int m_codePage = 0;
    std::int64_t m_fileSize = 0;
    QList<JetTable> m_tables;
};

} // namespace vx::dao::jet
