/*
 * Reads a Jet database by running a child program and decoding the tagged messages it sends. The
 * JetFile constructor checks the first page itself, then makes one run with "tables" to fill the
 * table list; each ReadRows makes a run of its own with "rows" and hands the decoded rows to its
 * visitor. In both runs the greeting comes first, then the Database message, then a Table message
 * followed by its columns. A stream read to its finish must close with End, and a message out of
 * place ends in a thrown error.
 */
#include "JetFile.h"

#include "JetProtocol.h"
#include "JetReaderProcess.h"
#include "JetValues.h"
#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/dao/Maintenance.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace vx::dao::jet {
namespace {

const QString Source = QStringLiteral("JetFile");

// The first page: a four-byte page type, the engine's name, then the version.
constexpr qsizetype HeaderSize = 0x15;
// The array counts its closing zero, so 16 bytes are compared at offset 4 and end at 20, which is
// VersionOffset (0x14). HeaderSize is one more, 21, to take in the version byte.
constexpr char EngineName[] = "Standard Jet DB";
constexpr qsizetype VersionOffset = 0x14;

struct Message {
    protocol::Tag tag {};
    QByteArray payload;
};

// The messages of one reader run, checked as they come.
class MessageStream {
public:
    MessageStream(JetReaderProcess& process)
        : m_process(process)
    {
        // The greeting is taken off here, so the first call of Next starts exactly at a tag.
        QByteArray magic(static_cast<qsizetype>(protocol::Magic.size()), Qt::Uninitialized);
        m_process.Read(magic.data(), magic.size());
        if (magic != QByteArray(protocol::Magic.data(), static_cast<qsizetype>(protocol::Magic.size())))
            m_process.Garbage(QStringLiteral("no greeting"));
    }

    // The next message; a Failure is thrown as the error it reports.
    const Message& Next()
    {
        // The reference returned is to m_message, which the following call overwrites. Callers
        // must take what they need from one message before they ask for the next.
        char head[5];
        m_process.Read(head, sizeof head);
        m_message.tag = static_cast<protocol::Tag>(head[0]);
        // The bytes 'T' 0A 00 00 00 announce a payload of ten bytes. The limit is checked before
        // the resize, so a garbled length cannot ask for gigabytes: 65536 passes, 65537 is
        // refused.
        const quint32 length = qFromLittleEndian<quint32>(head + 1);
        if (length > protocol::MaxMessage)
            m_process.Garbage(QStringLiteral("a message of %1 bytes").arg(length));
        m_message.payload.resize(length);
        m_process.Read(m_message.payload.data(), length);
        if (m_message.tag == protocol::Tag::Failure)
            throw Error(JetError::CannotRead,
                QStringLiteral("The file '%1' could not be read: %2.")
                    .arg(m_subject, QString::fromUtf8(m_message.payload)),
                Source);
        return m_message;
    }

    const Message& Expect(protocol::Tag tag, const char* what)
    {
        const Message& message = Next();
        if (message.tag != tag)
            Unexpected(what);
        return message;
    }

    // May be marked noreturn because Garbage ends in Stopped, which throws on every path.
    [[noreturn]] void Unexpected(const char* what)
    {
        m_process.Garbage(QStringLiteral("tag %1 where %2 was due")
                              .arg(static_cast<int>(m_message.tag))
                              .arg(QLatin1String(what)));
    }

    // Names the file in the text of a Failure, so it has to be set before the first call of Next.
    void SetSubject(const QString& subject) { m_subject = subject; }
    JetReaderProcess& Process() { return m_process; }

private:
    JetReaderProcess& m_process;
    Message m_message;
    QString m_subject;
};

// Takes a payload apart from front to back. It holds only a reference to the bytes, so it is of
// use until the stream's next message replaces them.
class PayloadReader {
public:
    PayloadReader(MessageStream& stream, const QByteArray& payload)
        : m_stream(stream)
        , m_payload(payload)
    {
    }

    template <typename T> T Number()
    {
        // Checked before the bytes are touched: in a payload of three bytes a first quint16
        // succeeds, and a second finds one byte left and throws.
        if (m_position + static_cast<qsizetype>(sizeof(T)) > m_payload.size())
            m_stream.Process().Garbage(QStringLiteral("a short message"));
        const T value = qFromLittleEndian<T>(m_payload.constData() + m_position);
        m_position += sizeof(T);
        return value;
    }

    // The name has no length of its own in the messages; it is whatever follows the numbers, so
    // those must all be read first.
    QString Rest() const { return QString::fromUtf8(m_payload.mid(m_position)); }

private:
    MessageStream& m_stream;
    const QByteArray& m_payload;
    qsizetype m_position = 0;
};

void ReadDatabase(MessageStream& stream, JetVersion& version, int& codePage)
{
    const Message& message = stream.Expect(protocol::Tag::Database, "the database");
    PayloadReader reader(stream, message.payload);
    version = reader.Number<quint8>() == 3 ? JetVersion::Jet3 : JetVersion::Jet4;
    codePage = reader.Number<quint16>();
}

JetTable ReadTable(MessageStream& stream, const Message& head, JetVersion version)
{
    JetTable table;
    PayloadReader reader(stream, head.payload);
    // These three reads must come before the loop: head is the stream's own message, and the first
    // Expect below overwrites it.
    table.rowCount = reader.Number<quint32>();
    const int columns = reader.Number<quint16>();
    table.name = reader.Rest();
    // Exactly the announced number of columns is consumed, which leaves the stream at the next
    // Table, Row or End.
    for (int i = 0; i < columns; ++i) {
        const Message& message = stream.Expect(protocol::Tag::Column, "a column");
        PayloadReader columnReader(stream, message.payload);
        JetColumn column;
        column.type = static_cast<JetType>(columnReader.Number<quint8>());
        column.size = columnReader.Number<quint16>();
        const auto flags = columnReader.Number<quint8>();
        columnReader.Number<quint8>(); // precision and scale: the reader turns decimals into text
        columnReader.Number<quint8>();
        column.autoNumber = (flags & protocol::AutoNumber) != 0;
        column.fixedLength = (flags & protocol::FixedLength) != 0;
        column.name = columnReader.Rest();
        // A Jet4 text column sent as 100 bytes becomes 50 characters; a Jet3 size stays as it is.
        if (column.type == JetType::Text && version == JetVersion::Jet4)
            column.size /= 2; // the file counts the bytes of UTF-16
        table.columns.append(column);
    }
    return table;
}

// Where VxJetReader is: beside the binary that holds this code, which is the
// program folder once installed and the build's bin folder in tests.
QString& DefaultReaderOverride()
{
    static QString program;
    return program;
}

QString DefaultReaderProgram()
{
    if (!DefaultReaderOverride().isEmpty())
        return DefaultReaderOverride();
    // Only the address of this static matters: it lies in the binary whose folder is wanted.
    static const int anchor = 0;
    const QString name = QStringLiteral("VxJetReader");
    QString beside = BinaryFolderOf(&anchor) + name;
    if (QFileInfo::exists(beside))
        return beside;
    // Not tested for existence here; a missing reader is reported when JetReaderProcess is
    // constructed.
    return ProgramFolder() + name;
}

} // namespace

void SetDefaultReaderProgram(const QString& program)
{
    // Reaches only JetFiles constructed afterwards, since each one stores its reader's path when
    // it is made.
    DefaultReaderOverride() = program;
}

std::optional<JetVersion> JetVersionOf(const QString& path)
{
    // A file this process has open in the database layer is read through the
    // layer's descriptor: closing one of our own would drop its locks.
    QByteArray head;
    if (!NotAFileReason(path).isEmpty())
        return std::nullopt;
    if (const std::optional<QByteArray> held = ReadHeldFileHead(path, HeaderSize)) {
        head = *held;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        head = file.read(HeaderSize);
    }
    // The length is tested first because a shorter head has no byte at VersionOffset to look at.
    if (head.size() < HeaderSize
        || head.mid(4, sizeof EngineName) != QByteArray(EngineName, sizeof EngineName))
        return std::nullopt;
    switch (head[VersionOffset]) {
    case 0:
        return JetVersion::Jet3;
    case 1:
        return JetVersion::Jet4;
    default:
        return std::nullopt;
    }
}

bool IsJetFile(const QString& path)
{
    return JetVersionOf(path).has_value();
}

int JetTable::ColumnIndex(QStringView column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (EqualText(columns[i].name, column))
            return i;
    return -1;
}

JetFile::JetFile(QString path, JetOptions options)
    : m_path(std::move(path))
    , m_options(std::move(options))
{
    // The checks run in this order so that a missing file, one that cannot be opened and one of
    // another format each get their own error number.
    const QFileInfo info(m_path);
    if (!info.isFile())
        throw Error(
            JetError::CannotFindFile, QStringLiteral("Could not find file '%1'.").arg(m_path), Source);
    // Asking for zero bytes only tells whether the database layer holds the file. If it does, the
    // && keeps our own open from running, for the reason given in JetVersionOf.
    if (QFile file(m_path); !ReadHeldFileHead(m_path, 0) && !file.open(QIODevice::ReadOnly))
        throw Error(ErrorNumber::PermissionDenied,
            QStringLiteral("The file '%1' could not be opened: %2.").arg(m_path, file.errorString()), Source);
    if (!IsJetFile(m_path))
        throw Error(JetError::UnrecognizedFormat,
            QStringLiteral("The file '%1' is not a Jet database: its format is not recognised.").arg(m_path),
            Source);
    // Kept as the upper bound for long values in ReadRows.
    m_fileSize = info.size();
    if (m_options.readerProgram.isEmpty())
        m_options.readerProgram = DefaultReaderProgram();

    JetReaderProcess process(
        m_options.readerProgram, { QStringLiteral("tables"), m_path }, m_options.idleTimeout, m_path);
    MessageStream stream(process);
    stream.SetSubject(m_path);
    ReadDatabase(stream, m_version, m_codePage);
    for (;;) {
        // ReadTable consumes the Column messages of its table, so only Table or End can rightly
        // turn up here.
        const Message& message = stream.Next();
        if (message.tag == protocol::Tag::End)
            break;
        if (message.tag != protocol::Tag::Table)
            stream.Unexpected("a table");
        m_tables.append(ReadTable(stream, message, m_version));
    }
    // The list counts only if the child sent nothing after End and exited with code 0; otherwise
    // the constructor throws although the tables were read.
    process.Finish();
}

bool JetFile::HasTable(QStringView name) const
{
    for (const JetTable& table : m_tables)
        if (EqualText(table.name, name))
            return true;
    return false;
}

const JetTable& JetFile::Table(QStringView name) const
{
    for (const JetTable& table : m_tables)
        if (EqualText(table.name, name))
            return table;
    throw Error(JetError::ItemNotFound,
        QStringLiteral("The table '%1' does not exist in '%2'.").arg(name.toString(), m_path), Source);
}

void JetFile::ReadRows(QStringView tableName, const std::function<bool(const JetRow&)>& visit) const
{
    // An unknown table throws here, before a child is started. From here on the name is used in
    // the file's spelling, not the caller's.
    const JetTable& table = Table(tableName);
    JetReaderProcess process(m_options.readerProgram, { QStringLiteral("rows"), m_path, table.name },
        m_options.idleTimeout, m_path);
    MessageStream stream(process);
    stream.SetSubject(m_path);
    JetVersion version {};
    int codePage = 0;
    ReadDatabase(stream, version, codePage);
    // Rows are decoded by the columns, version and code page that this run sends. Callers know the
    // columns from Tables(), so a row must have as many values as that list has columns.
    const JetTable sent = ReadTable(stream, stream.Expect(protocol::Tag::Table, "the table"), version);
    if (sent.columns.size() != table.columns.size())
        process.Garbage(QStringLiteral("another table than asked for"));

    // A value the reader sent whole can still be no value of its column's
    // type; say where it lies, as the reader does for what it finds itself.
    std::int64_t rowNumber = 0;
    // Refers to rowNumber by reference, so the message names the current row, counted from 1.
    const auto decode = [&](const JetColumn& column, const QByteArray& bytes) {
        try {
            return DecodeJetValue(column.type, bytes, version, codePage);
        } catch (const Error& error) {
            throw Error(error.Number(),
                QStringLiteral("The file '%1' could not be read: the field '%2' of row %3 of table '%4' "
                               "is damaged. %5")
                    .arg(m_path, column.name)
                    .arg(rowNumber)
                    .arg(sent.name, error.Description()),
                Source);
        }
    };
    JetRow row;
    QByteArray longValue;
    for (;;) {
        const Message& message = stream.Next();
        if (message.tag == protocol::Tag::End)
            break;
        if (message.tag != protocol::Tag::Row)
            stream.Unexpected("a row");
        row.clear();
        ++rowNumber;
        // Each column takes one field, Null included, so a finished row has as many values as
        // there are columns and position i belongs to column i.
        for (const JetColumn& column : sent.columns) {
            const Message& field = stream.Next();
            switch (field.tag) {
            case protocol::Tag::Null:
                row.append(Variant::Null());
                break;
            case protocol::Tag::Value:
                row.append(decode(column, field.payload));
                break;
            case protocol::Tag::LongBegin: {
                // Room for the whole value at once: growing it piece by piece
                // would hold it twice while it moves.
                const quint32 declared = PayloadReader(stream, field.payload).Number<quint32>();
                longValue.clear();
                // The declared length is only a hint and is capped: 4 GB declared in a file of 2
                // MB reserves 2 MB. It was read out first because the loop's Next overwrites
                // field.
                longValue.reserve(std::min<qint64>(declared, m_fileSize));
                for (;;) {
                    const Message& part = stream.Next();
                    if (part.tag == protocol::Tag::LongEnd)
                        break;
                    if (part.tag != protocol::Tag::LongPart)
                        stream.Unexpected("a piece of a long value");
                    // No value in a file can be longer than the file.
                    if (longValue.size() + part.payload.size() > m_fileSize)
                        process.Garbage(QStringLiteral("a value longer than the file"));
                    longValue.append(part.payload);
                }
                row.append(decode(column, longValue));
                longValue.clear();
                longValue.squeeze();
                break;
            }
            default:
                stream.Unexpected("a field");
            }
        }
        // Stopping early skips Finish, which would take the rows still to come for garbage; the
        // destructor of process kills the child instead.
        if (!visit(row))
            return;
    }
    // Can still throw after the last row was visited, so a visitor's results are complete only
    // once ReadRows has returned normally.
    process.Finish();
}

QList<JetRow> JetFile::ReadAllRows(QStringView table) const
{
    // Holds the whole table in memory, unlike ReadRows, and if reading fails half way the
    // exception discards the rows gathered so far.
    QList<JetRow> rows;
    ReadRows(table, [&](const JetRow& row) {
        rows.append(row);
        return true;
    });
    return rows;
}

} // namespace vx::dao::jet
