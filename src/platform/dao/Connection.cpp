#include "platform/dao/Connection.h"

#include "platform/basic/Text.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/FaultInjection.h"
#include "platform/dao/WorkspaceState.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace vx::dao::detail {
namespace {

// Case-blind as the whole program compares text; the engine's own NOCASE
// folds only ASCII. Plain ASCII, by far the most common, is compared in place.
int CompareFolded(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        unsigned char x = a[i];
        unsigned char y = b[i];
        if ((x | y) & 0x80) {
            return CompareText(QString::fromUtf8(reinterpret_cast<const char*>(a), n1),
                               QString::fromUtf8(reinterpret_cast<const char*>(b), n2));
        }
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    for (int i = n; i < n1; ++i)
        if (a[i] & 0x80)
            return CompareText(QString::fromUtf8(reinterpret_cast<const char*>(a), n1),
                               QString::fromUtf8(reinterpret_cast<const char*>(b), n2));
    for (int i = n; i < n2; ++i)
        if (b[i] & 0x80)
            return CompareText(QString::fromUtf8(reinterpret_cast<const char*>(a), n1),
                               QString::fromUtf8(reinterpret_cast<const char*>(b), n2));
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// UTF-8 to folded UTF-16, into a buffer that is kept between calls.
void FoldUtf8(const unsigned char* s, int n, std::u16string& out)
{
    out.clear();
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c));
            ++i;
            continue;
        }
        char32_t cp = 0xFFFD;
        int length = 1;
        if ((c & 0xE0) == 0xC0 && i + 1 < n) {
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            length = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < n) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            length = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < n) {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            length = 4;
        }
        i += length;
        if (cp < 0x10000) {
            out.push_back(FoldCase(QChar(static_cast<char16_t>(cp))).unicode());
        } else {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
}

// Case-blind search for a part that is plain ASCII, on the bytes: Horspool's
// skip table over both cases. Only two characters outside ASCII fold into it
// (the Kelvin sign and the dotted capital I); a text holding either takes the
// general way.
bool AsciiFoldedContains(std::string_view text, std::string_view part)
{
    const size_t m = part.size();
    if (m == 0)
        return true;
    if (text.size() < m)
        return false;
    const auto lower = [](unsigned char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    size_t skip[256];
    for (size_t& s : skip)
        s = m;
    for (size_t i = 0; i + 1 < m; ++i) {
        const unsigned char c = lower(static_cast<unsigned char>(part[i]));
        skip[c] = m - 1 - i;
        if (c >= 'a' && c <= 'z')
            skip[c - 32] = m - 1 - i;
    }
    const unsigned char last = lower(static_cast<unsigned char>(part[m - 1]));
    for (size_t at = 0; at + m <= text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at + m - 1]);
        if (lower(c) == last) {
            size_t i = 0;
            while (i + 1 < m && lower(static_cast<unsigned char>(text[at + i])) == lower(static_cast<unsigned char>(part[i])))
                ++i;
            if (i + 1 >= m)
                return true;
        }
        at += skip[c];
    }
    return false;
}

bool FoldsIntoAscii(std::string_view text)
{
    return text.find("\xE2\x84\xAA") != std::string_view::npos || text.find("\xC4\xB0") != std::string_view::npos;
}

// VxContains(text, part [, matchCase]): whether part stands in text, taken
// literally: % _ * ? # and [ are characters like any other.
void Contains(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    const int textLength = sqlite3_value_bytes(argv[0]);
    const auto* part = sqlite3_value_text(argv[1]);
    const int partLength = sqlite3_value_bytes(argv[1]);
    const bool matchCase = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    const std::string_view haystack(reinterpret_cast<const char*>(text), static_cast<size_t>(textLength));
    const std::string_view needle(reinterpret_cast<const char*>(part), static_cast<size_t>(partLength));
    if (matchCase) {
        sqlite3_result_int(context, haystack.find(needle) != std::string_view::npos);
        return;
    }
    const bool asciiPart = std::all_of(needle.begin(), needle.end(), [](char c) { return (c & 0x80) == 0; });
    if (asciiPart && !FoldsIntoAscii(haystack)) {
        sqlite3_result_int(context, AsciiFoldedContains(haystack, needle));
        return;
    }
    thread_local std::u16string foldedText;
    thread_local std::u16string foldedPart;
    FoldUtf8(part, partLength, foldedPart);
    FoldUtf8(text, textLength, foldedText);
    sqlite3_result_int(context, foldedText.find(foldedPart) != std::u16string::npos);
}

QString DateText(const QDateTime& date)
{
    return date.time().msec() != 0 ? date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                                   : date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime DateFromDays(double days)
{
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero.addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
}

QString SqliteText(sqlite3_stmt* statement, int i)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, i));
}

} // namespace

int TableInfo::FindField(QStringView name) const
{
    // Callers name fields as they were made: try that before folding.
    const QList<Field>& fields = def.Fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return i;
    for (int i = 0; i < fields.size(); ++i)
        if (EqualText(fields[i].name, name))
            return i;
    return -1;
}

const IndexInfo* TableInfo::FindIndex(QStringView name) const
{
    for (const IndexInfo& info : indexes)
        if (EqualText(info.index.name, name))
            return &info;
    return nullptr;
}

Connection::Connection(const QString& path, FileRef file, bool readOnly, Trust trust, int busyMilliseconds)
    : m_path(path), m_file(std::move(file))
{
    // A connection is used by one thread at a time: no engine mutex on each call.
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, FaultVfsName());
    if (rc != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        Fail(DaoError::CannotOpen, QStringLiteral("Couldn't open '%1' (%2).").arg(path, message));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyMilliseconds);
    int ignored = 0;
    if (trust == Trust::Untrusted) {
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, &ignored);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &ignored);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &ignored);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &ignored);
    }
    // Statements reach only this file: no ATTACH of another.
    sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, &ignored);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, &ignored);
    sqlite3_create_collation(m_db, "VXTEXT", SQLITE_UTF8, nullptr, CompareFolded);
    sqlite3_create_function(m_db, "VxContains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                            nullptr, Contains, nullptr, nullptr);
    sqlite3_create_function(m_db, "VxContains", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                            nullptr, Contains, nullptr, nullptr);
    try {
        if (trust == Trust::Salvage)
            Run(QStringLiteral("PRAGMA writable_schema=ON"));
        // Files are copied whole and shared over networks: a rollback journal,
        // never WAL, and every commit on the disk before it returns.
        if (!readOnly)
            Run(QStringLiteral("PRAGMA journal_mode=DELETE"));
        Run(QStringLiteral("PRAGMA synchronous=FULL"));
        Run(QStringLiteral("PRAGMA cell_size_check=ON"));
        Run(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // The engine takes a file that is not a database until its first read.
        Query schema(*this, QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        schema.Step();
    } catch (...) {
        Close();
        throw;
    }
}

Connection::~Connection()
{
    Close();
}

void Connection::Close()
{
    if (!m_db)
        return;
    if (workspace)
        workspace->Forget(*this);
    workspace = nullptr;
    for (sqlite3_stmt* statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    if (levels > 0 && m_file)
        --m_file->transactions;
    levels = 0;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // Only now: closing our descriptor earlier would drop the engine's locks.
    m_file.reset();
}

sqlite3* Connection::Handle() const
{
    if (!m_db)
        Fail(DaoError::ObjectClosed, QStringLiteral("The database '%1' is closed.").arg(m_path));
    return m_db;
}

sqlite3_stmt* Connection::Prepare(const QString& sql)
{
    sqlite3* db = Handle();
    if (sqlite3_stmt* cached = m_statements.value(sql)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement, &tail);
    if (rc != SQLITE_OK)
        Throw(rc, sql);
    if (!statement)
        Fail(DaoError::EngineError, QStringLiteral("The statement is empty."));
    if (tail && *tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(statement);
        Fail(DaoError::EngineError, QStringLiteral("Only one statement at a time: %1").arg(sql));
    }
    m_statements.insert(sql, statement);
    return statement;
}

void Connection::Run(const QString& sql)
{
    Query query(*this, sql);
    query.Run();
}

void Connection::Throw(int rc, const QString& what) const
{
    const QString engine = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        Fail(DaoError::LockedByOtherUser, LockedText());
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            Fail(DaoError::RequiredIsNull, QStringLiteral("A field that is required cannot hold Null (%1).").arg(engine));
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            Fail(DaoError::DuplicateKey,
                 QStringLiteral("The change would create a duplicate value in a unique index (%1).").arg(engine));
        break;
    case SQLITE_READONLY:
        Fail(DaoError::ReadOnly, QStringLiteral("Couldn't update; the database '%1' is read-only.").arg(m_path));
    case SQLITE_FULL:
        Fail(DaoError::DiskFull, QStringLiteral("Not enough space on disk for '%1'.").arg(m_path));
    case SQLITE_IOERR:
        Fail(DaoError::DiskError, QStringLiteral("Disk or network error on '%1' (%2).").arg(m_path, engine));
    case SQLITE_CORRUPT:
        Fail(DaoError::Corrupt, QStringLiteral("The database '%1' is damaged (%2).").arg(m_path, engine));
    case SQLITE_NOTADB:
        Fail(DaoError::UnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(m_path));
    case SQLITE_TOOBIG:
        Fail(DaoError::FieldTooSmall, QStringLiteral("The value is larger than a field can hold."));
    default:
        break;
    }
    Fail(DaoError::EngineError, QStringLiteral("The database engine failed: %1 (in: %2)").arg(engine, what));
}

quint64 Connection::Generation()
{
    Query query(*this, QStringLiteral("PRAGMA data_version"));
    query.Step();
    const long long version = query.Integer(0);
    if (version != m_dataVersion) {
        m_dataVersion = version;
        ++m_generation;
    }
    return m_generation;
}

std::shared_ptr<const TableInfo> Connection::Table(const QString& name)
{
    const QString key = FoldCase(name);
    if (auto found = m_tables.value(key))
        return found;
    QString actual;
    {
        Query find(*this, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1 "
                                         "COLLATE VXTEXT AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        find.Bind(1, name);
        if (!find.Step())
            Fail(DaoError::TableNotFound, QStringLiteral("Couldn't find table '%1'.").arg(name));
        actual = find.Column(0, FieldType::Text).ToString();
    }
    auto info = std::make_shared<TableInfo>();
    info->def = TableDef(actual);
    QList<std::pair<int, Field>> fields;
    {
        Query columns(*this, QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk, hidden "
                                            "FROM pragma_table_xinfo(?1)"));
        columns.Bind(1, actual);
        while (columns.Step()) {
            if (columns.Integer(6) != 0)
                continue;
            const QString columnName = columns.Column(1, FieldType::Text).ToString();
            const QString declared = columns.Column(2, FieldType::Text).SafeString();
            Field field = FieldFromDeclaration(columnName, declared);
            field.required = columns.Integer(3) != 0;
            if (columns.Integer(5) == 1 && declared.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0) {
                field.type = FieldType::Long;
                field.autoIncrement = true;
                field.required = false;
                info->rowidField = columnName;
            }
            if (!columns.IsNull(4)) {
                QString literal = columns.Column(4, FieldType::Text).ToString();
                if (literal.startsWith(u'\'') && literal.endsWith(u'\'') && literal.size() >= 2)
                    field.defaultValue = literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
                else if (literal.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) != 0) {
                    bool isInteger = false;
                    const qlonglong number = literal.toLongLong(&isInteger);
                    field.defaultValue = isInteger ? Variant(static_cast<double>(number)) : Variant(literal.toDouble());
                    if (isInteger && number >= INT32_MIN && number <= INT32_MAX)
                        field.defaultValue = Variant(static_cast<int>(number));
                }
            }
            const int cid = static_cast<int>(columns.Integer(0));
            if (field.ordinalPosition < 0 && !field.autoIncrement)
                field.ordinalPosition = 1000 + cid;
            fields.append({cid, field});
        }
    }
    // The AutoNumber carries no position of its own: it takes the first free one.
    for (auto& [cid, field] : fields) {
        if (field.ordinalPosition >= 0)
            continue;
        int free = 0;
        while (std::any_of(fields.begin(), fields.end(), [&](const auto& other) { return other.second.ordinalPosition == free; }))
            ++free;
        field.ordinalPosition = free;
    }
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        return a.second.ordinalPosition < b.second.ordinalPosition;
    });
    int position = 0;
    for (auto& [cid, field] : fields) {
        field.ordinalPosition = position++;
        info->def.AddField(field);
        info->smallOf.push_back(field.IsLong() ? -1 : static_cast<int>(info->smallFields.size()));
        if (!field.IsLong()) {
            info->smallFields.append(field.name);
            info->smallTypes.push_back(field.type);
        }
    }
    Query list(*this, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1) ORDER BY seq DESC"));
    list.Bind(1, actual);
    QList<std::pair<QString, bool>> sqliteIndexes;
    while (list.Step())
        sqliteIndexes.append({list.Column(0, FieldType::Text).ToString(), list.Integer(1) != 0});
    // Our names are "table!index!flags and key count"; others are taken as they are.
    static const QRegularExpression ours(QStringLiteral("^(.*)!(.*)!([A-Z]*)([0-9]+)$"));
    for (const auto& [sqliteName, unique] : sqliteIndexes) {
        if (sqliteName.startsWith(QStringLiteral("sqlite_autoindex_")))
            continue;
        IndexInfo indexInfo;
        Query columns(*this, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        columns.Bind(1, sqliteName);
        while (columns.Step()) {
            if (columns.IsNull(0))
                break;  // an expression: cursors cannot walk such an index
            indexInfo.order.append(columns.Column(0, FieldType::Text).ToString());
        }
        int keyCount = static_cast<int>(indexInfo.order.size());
        const auto match = ours.match(sqliteName);
        if (match.hasMatch()) {
            indexInfo.index.name = match.captured(2);
            const QString flags = match.captured(3);
            indexInfo.index.primary = flags.contains(u'P');
            indexInfo.index.required = flags.contains(u'R');
            indexInfo.index.ignoreNulls = flags.contains(u'N');
            keyCount = std::min(keyCount, match.captured(4).toInt());
        } else {
            indexInfo.index.name = sqliteName;
        }
        indexInfo.index.unique = unique;
        indexInfo.index.fields = indexInfo.order.mid(0, keyCount);
        info->def.AddIndex(indexInfo.index);
        info->indexes.append(indexInfo);
    }
    m_tables.insert(key, info);
    return info;
}

Query::Query(Connection& connection, const QString& sql)
    : m_connection(connection), m_statement(connection.Prepare(sql))
{
}

Query::~Query()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void Query::Bind(int position, const Variant& value)
{
    int rc = SQLITE_OK;
    switch (value.GetType()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        rc = sqlite3_bind_null(m_statement, position);
        break;
    case Variant::Type::Boolean:
        rc = sqlite3_bind_int(m_statement, position, value.ToBool() ? 1 : 0);
        break;
    case Variant::Type::Integer:
    case Variant::Type::Long:
        rc = sqlite3_bind_int64(m_statement, position, value.ToLong());
        break;
    case Variant::Type::Double:
        rc = sqlite3_bind_double(m_statement, position, value.ToDouble());
        break;
    case Variant::Type::Date: {
        const QByteArray text = DateText(value.ToDate()).toUtf8();
        rc = sqlite3_bind_text64(m_statement, position, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case Variant::Type::String: {
        const QByteArray text = value.ToString().toUtf8();
        rc = sqlite3_bind_text64(m_statement, position, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case Variant::Type::Bytes: {
        const QByteArray bytes = value.ToBytes();
        rc = sqlite3_bind_blob64(m_statement, position, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        m_connection.Throw(rc, QStringLiteral("binding a value"));
}

void Query::BindAll(const QList<Variant>& values)
{
    const int expected = sqlite3_bind_parameter_count(m_statement);
    if (expected != values.size())
        Fail(DaoError::EngineError, QStringLiteral("The statement takes %1 parameters, not %2.")
                                        .arg(expected)
                                        .arg(values.size()));
    for (int i = 0; i < values.size(); ++i)
        Bind(i + 1, values[i]);
}

bool Query::Step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_connection.Throw(rc, QString::fromUtf8(sqlite3_sql(m_statement)));
}

void Query::Run()
{
    while (Step()) {
    }
}

int Query::ColumnCount() const { return sqlite3_column_count(m_statement); }

QString Query::ColumnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_statement, i)); }

qint64 Query::Integer(int i) const { return sqlite3_column_int64(m_statement, i); }

bool Query::IsNull(int i) const { return sqlite3_column_type(m_statement, i) == SQLITE_NULL; }

bool Query::ReadOnly() const { return sqlite3_stmt_readonly(m_statement) != 0; }

Variant Query::Column(int i, FieldType type) const
{
    const int stored = sqlite3_column_type(m_statement, i);
    if (stored == SQLITE_NULL)
        return Variant::Null();
    switch (type) {
    case FieldType::Boolean:
        return Variant(sqlite3_column_int64(m_statement, i) != 0);
    case FieldType::Byte:
    case FieldType::Integer:
        return Variant(static_cast<std::int16_t>(sqlite3_column_int(m_statement, i)));
    case FieldType::Long:
        return Variant(static_cast<int>(sqlite3_column_int64(m_statement, i)));
    case FieldType::Double:
        return Variant(sqlite3_column_double(m_statement, i));
    case FieldType::Date:
        if (stored == SQLITE_TEXT) {
            const QDateTime date = QDateTime::fromString(SqliteText(m_statement, i), Qt::ISODateWithMs);
            if (date.isValid())
                return Variant(date);
        }
        return Variant(DateFromDays(sqlite3_column_double(m_statement, i)));
    case FieldType::Text:
    case FieldType::Memo:
        return Variant(SqliteText(m_statement, i));
    case FieldType::LongBinary: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, i));
        return Variant(QByteArray(data, sqlite3_column_bytes(m_statement, i)));
    }
    }
    return Variant::Null();
}

Variant Query::Column(int i) const
{
    if (const char* declared = sqlite3_column_decltype(m_statement, i))
        return Column(i, FieldFromDeclaration({}, QString::fromUtf8(declared)).type);
    switch (sqlite3_column_type(m_statement, i)) {
    case SQLITE_INTEGER: {
        const qint64 value = sqlite3_column_int64(m_statement, i);
        if (value >= INT32_MIN && value <= INT32_MAX)
            return Variant(static_cast<int>(value));
        return Variant(static_cast<double>(value));
    }
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(m_statement, i));
    case SQLITE_TEXT:
        return Variant(SqliteText(m_statement, i));
    case SQLITE_BLOB:
        return Column(i, FieldType::LongBinary);
    default:
        return Variant::Null();
    }
}

WriteScope::WriteScope(Connection& connection) : m_connection(connection)
{
    if (connection.workspace && connection.workspace->depth > 0)
        connection.workspace->EnsureTransaction(connection);
    m_own = connection.levels == 0;
    // Immediate: a lock held elsewhere shows here, before anything is changed.
    connection.Run(m_own ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT vx_write"));
}

void WriteScope::Done()
{
    if (m_own) {
        const int rc = sqlite3_exec(m_connection.Handle(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // A reader elsewhere kept the commit waiting too long: undo it all.
            m_finished = true;
            sqlite3_exec(m_connection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            m_connection.Touch();
            m_connection.Throw(rc, QStringLiteral("COMMIT"));
        }
    } else {
        m_connection.Run(QStringLiteral("RELEASE vx_write"));
    }
    m_finished = true;
    m_connection.Touch();
}

WriteScope::~WriteScope()
{
    if (m_finished || !m_connection.IsOpen())
        return;
    sqlite3* db = m_connection.Handle();
    if (m_own) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(db, "ROLLBACK TO vx_write", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE vx_write", nullptr, nullptr, nullptr);
    }
    m_connection.Touch();
}

QString Quoted(QStringView identifier)
{
    QString text = identifier.toString();
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QString DeclaredType(const Field& field)
{
    if (field.autoIncrement)
        return QStringLiteral("INTEGER");
    QString word;
    switch (field.type) {
    case FieldType::Boolean: word = QStringLiteral("BOOLEAN"); break;
    case FieldType::Byte: word = QStringLiteral("TINYINT"); break;
    case FieldType::Integer: word = QStringLiteral("SMALLINT"); break;
    case FieldType::Long: word = QStringLiteral("LONGINT"); break;
    case FieldType::Double: word = QStringLiteral("DOUBLE"); break;
    case FieldType::Date: word = QStringLiteral("DATETIME"); break;
    case FieldType::Text: word = QStringLiteral("VARCHAR"); break;
    case FieldType::Memo: word = QStringLiteral("LONGTEXT"); break;
    case FieldType::LongBinary: word = QStringLiteral("LONGBLOB"); break;
    }
    word += QStringLiteral(" P%1").arg(field.ordinalPosition);
    if (field.IsText() && field.allowZeroLength)
        word += QStringLiteral(" ZEROLENGTH");
    if (field.type == FieldType::Text)
        word += QStringLiteral("(%1)").arg(field.size > 0 ? field.size : 255);
    return word;
}

Field FieldFromDeclaration(const QString& name, const QString& declared)
{
    Field field;
    field.name = name;
    field.ordinalPosition = -1;
    const QString upper = declared.toUpper();
    const int open = upper.indexOf(u'(');
    const QStringList words = upper.left(open < 0 ? upper.size() : open).split(u' ', Qt::SkipEmptyParts);
    const int size = open < 0 ? 0 : upper.mid(open + 1).section(u')', 0, 0).section(u',', 0, 0).trimmed().toInt();
    const auto has = [&](const char* word) { return words.contains(QLatin1String(word)); };
    if (has("VARCHAR"))
        field.type = FieldType::Text;
    else if (has("LONGTEXT"))
        field.type = FieldType::Memo;
    else if (has("LONGBLOB"))
        field.type = FieldType::LongBinary;
    else if (has("LONGINT") || has("INTEGER"))
        field.type = FieldType::Long;
    else if (has("SMALLINT"))
        field.type = FieldType::Integer;
    else if (has("TINYINT"))
        field.type = FieldType::Byte;
    else if (has("BOOLEAN"))
        field.type = FieldType::Boolean;
    else if (has("DOUBLE"))
        field.type = FieldType::Double;
    else if (has("DATETIME"))
        field.type = FieldType::Date;
    else if (upper.contains(QLatin1String("INT")))  // a foreign file: go by the engine's affinity
        field.type = FieldType::Long;
    else if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB")) ||
             upper.contains(QLatin1String("TEXT")))
        field.type = FieldType::Memo;
    else if (upper.isEmpty() || upper.contains(QLatin1String("BLOB")))
        field.type = FieldType::LongBinary;
    else
        field.type = FieldType::Double;
    if (field.type == FieldType::Text)
        field.size = size > 0 ? size : 255;
    field.allowZeroLength = has("ZEROLENGTH") || (field.IsText() && !has("VARCHAR") && !has("LONGTEXT"));
    for (const QString& word : words)
        if (word.size() > 1 && word[0] == u'P' && word[1].isDigit())
            field.ordinalPosition = word.mid(1).toInt();
    return field;
}

Variant StoredValue(const Field& field, const Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return Variant::Null();
    switch (field.type) {
    case FieldType::Boolean:
        return Variant(value.ToBool());
    case FieldType::Byte: {
        const std::int16_t number = value.ToInteger();
        if (number < 0 || number > 255)
            throw Error(ErrorNumber::Overflow, QStringLiteral("Overflow"), QStringLiteral("DAO.Field"));
        return Variant(number);
    }
    case FieldType::Integer:
        return Variant(value.ToInteger());
    case FieldType::Long:
        return Variant(static_cast<int>(value.ToLong()));
    case FieldType::Double:
        return Variant(value.ToDouble());
    case FieldType::Date:
        if (value.GetType() == Variant::Type::Date)
            return value;
        if (value.IsNumeric())
            return Variant(DateFromDays(value.ToDouble()));
        return Variant(value.ToDate());
    case FieldType::Text:
    case FieldType::Memo: {
        const QString text = value.GetType() == Variant::Type::Bytes ? FromCp1252(value.ToBytes()) : value.ToString();
        if (field.type == FieldType::Text && text.size() > (field.size > 0 ? field.size : 255))
            Fail(DaoError::FieldTooSmall,
                 QStringLiteral("The field '%1' is too small for the %2 characters given; it holds %3.")
                     .arg(field.name)
                     .arg(text.size())
                     .arg(field.size),
                 QStringLiteral("DAO.Field"));
        if (text.isEmpty() && !field.allowZeroLength)
            Fail(DaoError::ZeroLengthString, QStringLiteral("Field '%1' cannot be a zero-length string.").arg(field.name),
                 QStringLiteral("DAO.Field"));
        return Variant(text);
    }
    case FieldType::LongBinary: {
        const QByteArray bytes = value.GetType() == Variant::Type::String ? ToCp1252(value.ToString()) : value.ToBytes();
        if (bytes.size() > MaxFieldBytes)
            Fail(DaoError::FieldTooSmall, QStringLiteral("A binary field holds at most 1,000,000,000 bytes."));
        return Variant(bytes);
    }
    }
    return value;
}

QString DefaultLiteral(const Field& field)
{
    const Variant value = StoredValue(field, field.defaultValue);
    switch (value.GetType()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return {};
    case Variant::Type::Boolean:
        return value.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Variant::Type::Integer:
    case Variant::Type::Long:
        return QString::number(value.ToLong());
    case Variant::Type::Double:
        return QString::number(value.ToDouble(), 'g', 17);
    case Variant::Type::Bytes:
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.ToBytes().toHex()));
    case Variant::Type::Date:
    case Variant::Type::String: {
        QString text = value.GetType() == Variant::Type::Date ? DateText(value.ToDate()) : value.ToString();
        text.replace(u'\'', QStringLiteral("''"));
        return u'\'' + text + u'\'';
    }
    }
    return {};
}

} // namespace vx::dao::detail
