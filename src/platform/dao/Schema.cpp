// How the layer keeps Jet's field and index facts in SQLite's schema, and
// reads them back: declared column types, defaults, index names.
#include "platform/dao/Connection.h"

#include "platform/basic/Text.h"
#include "platform/dao/DaoError.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace vx::dao::detail {

// Milliseconds are written only when there are some, so 12:00:00 and 12:00:00.500 differ by a
// suffix. The shorter text is a prefix of the longer and sorts before it, so plain text comparison
// keeps the order in time.
QString DateText(const QDateTime& date)
{
    return date.time().msec() != 0 ? date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                                   : date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Day 0 is 1899-12-30 and the fraction is the time of day: 2.25 gives 1900-01-01 06:00. Rounding
// to the nearest millisecond keeps a fraction that a double cannot hold exactly from losing one to
// truncation.
QDateTime DateFromDays(double days)
{
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero.addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
}

// The result indexes def.Fields(). Because Table() numbers fields in the order it adds them, the
// same number is the field's ordinalPosition and its slot in smallOf. It is -1 when neither the
// exact nor the folded pass matches.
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

// Matches the name without the table prefix and flags that SQLite's own index name carries. The
// pointer leads into this object's list, so it is good only while the TableInfo lives; null means
// no such index.
const IndexInfo* TableInfo::FindIndex(QStringView name) const
{
    for (const IndexInfo& info : indexes)
        if (EqualText(info.index.name, name))
            return &info;
    return nullptr;
}

std::shared_ptr<const TableInfo> Connection::Table(const QString& name)
{
    // The folded key lets every spelling of a name share one cache entry. A hit returns without
    // looking at the schema, so an entry left in place after the table changes would keep
    // describing the old one.
    const QString key = FoldCase(name);
    if (auto found = m_tables.value(key))
        return found;
    QString actual;
    {
        // SQLite's internal tables are kept out, so they are reported as not found. The underscore
        // is a LIKE wildcard, hence the escape; without it a table named "sqliteXdata" would be
        // hidden too.
        Query find(*this,
            QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1 "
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
        Query columns(*this,
            QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk, hidden "
                           "FROM pragma_table_xinfo(?1)"));
        columns.Bind(1, actual);
        while (columns.Step()) {
            // A nonzero "hidden" marks generated columns and the hidden ones of virtual tables;
            // they do not become fields.
            if (columns.Integer(6) != 0)
                continue;
            const QString columnName = columns.Column(1, FieldType::Text).ToString();
            const QString declared = columns.Column(2, FieldType::Text).SafeString();
            Field field = FieldFromDeclaration(columnName, declared);
            field.required = columns.Integer(3) != 0;
            // The whole declaration must be the bare word INTEGER, which is what DeclaredType()
            // writes for an AutoNumber. An ordinary Long is declared as, say, "LONGINT P3" and
            // does not match.
            if (columns.Integer(5) == 1
                && declared.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0) {
                field.type = FieldType::Long;
                field.autoIncrement = true;
                // SQLite supplies this value itself, so a caller is not obliged to give one.
                field.required = false;
                info->rowidField = columnName;
            }
            if (!columns.IsNull(4)) {
                QString literal = columns.Column(4, FieldType::Text).ToString();
                // Undoes the quoting of DefaultLiteral(): 'it''s' becomes it's. The size test
                // keeps a lone quote from counting as both the opening and the closing one.
                if (literal.startsWith(u'\'') && literal.endsWith(u'\'') && literal.size() >= 2)
                    field.defaultValue = literal.mid(1, literal.size() - 2)
                                             .replace(QStringLiteral("''"), QStringLiteral("'"));
                else if (literal.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) != 0) {
                    bool isInteger = false;
                    const qlonglong number = literal.toLongLong(&isInteger);
                    // A whole number starts as a double and is narrowed to an int below if it fits
                    // in 32 bits: 5 ends as an int, 2147483648 stays a double.
                    field.defaultValue
                        = isInteger ? Variant(static_cast<double>(number)) : Variant(literal.toDouble());
                    if (isInteger && number >= INT32_MIN && number <= INT32_MAX)
                        field.defaultValue = Variant(static_cast<int>(number));
                }
            }
            const int cid = static_cast<int>(columns.Integer(0));
            // Columns without a P word go after those that have one, in column order: cid 2 gets
            // 1002. The AutoNumber stays at -1 so that the next loop can place it.
            if (field.ordinalPosition < 0 && !field.autoIncrement)
                field.ordinalPosition = 1000 + cid;
            fields.append({ cid, field });
        }
    }
    // The AutoNumber carries no position of its own: it takes the first free one.
    for (auto& [cid, field] : fields) {
        if (field.ordinalPosition >= 0)
            continue;
        // With the other fields at 0 and 2, the AutoNumber gets 1; with them at 1 and 2, it gets
        // 0. This must run before the sort, which needs a real position for every field.
        int free = 0;
        while (std::any_of(fields.begin(), fields.end(),
            [&](const auto& other) { return other.second.ordinalPosition == free; }))
            ++free;
        field.ordinalPosition = free;
    }
    // Being stable, the sort leaves fields with equal positions in the order they were read.
    std::stable_sort(fields.begin(), fields.end(),
        [](const auto& a, const auto& b) { return a.second.ordinalPosition < b.second.ordinalPosition; });
    int position = 0;
    for (auto& [cid, field] : fields) {
        // Closes gaps, so positions run from 0 without holes whatever numbers the declarations
        // held.
        field.ordinalPosition = position++;
        info->def.AddField(field);
        // Maps a field's position to its place among the short fields, or -1 for a long one: Text,
        // Memo, Long gives 0, -1, 1. It has to come before the append below, while the size is
        // still the index the field is about to get.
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
        sqliteIndexes.append({ list.Column(0, FieldType::Text).ToString(), list.Integer(1) != 0 });
    // Our names are "table!index!flags and key count"; others are taken as they are.
    static const QRegularExpression ours(QStringLiteral("^(.*)!(.*)!([A-Z]*)([0-9]+)$"));
    for (const auto& [sqliteName, unique] : sqliteIndexes) {
        // SQLite makes these itself to back UNIQUE and PRIMARY KEY constraints.
        if (sqliteName.startsWith(QStringLiteral("sqlite_autoindex_")))
            continue;
        IndexInfo indexInfo;
        Query columns(*this, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        columns.Bind(1, sqliteName);
        while (columns.Step()) {
            if (columns.IsNull(0))
                break; // an expression: cursors cannot walk such an index
            indexInfo.order.append(columns.Column(0, FieldType::Text).ToString());
        }
        // The order may be longer than the key, since IndexStatement() lets a plain index carry
        // further fields. The count in the name tells where the key ends: a one-field index stored
        // with four columns keeps all four in order but only the first in index.fields. An index
        // with a foreign name counts all its columns as key.
        int keyCount = static_cast<int>(indexInfo.order.size());
        const auto match = ours.match(sqliteName);
        // "Orders!PrimaryKey!PR1" gives the name PrimaryKey, primary and required, with one key
        // field. The first group is greedy, so exclamation marks in the table name stay in it.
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
        // Uniqueness comes from SQLite and not from the name, so it holds for foreign indexes as
        // well.
        indexInfo.index.unique = unique;
        indexInfo.index.fields = indexInfo.order.mid(0, keyCount);
        info->def.AddIndex(indexInfo.index);
        info->indexes.append(indexInfo);
    }
    // Stored only once complete: a failure on the way leaves no half-filled entry behind.
    m_tables.insert(key, info);
    return info;
}

// Produces the text that FieldFromDeclaration() takes apart again, so the two must change
// together. A Text field of 50 characters at position 2 that allows empty strings becomes "VARCHAR
// P2 ZEROLENGTH(50)".
QString DeclaredType(const Field& field)
{
    // SQLite makes a column the rowid only if its type is exactly INTEGER, so no position word may
    // be added here. Table() works the position out instead.
    if (field.autoIncrement)
        return QStringLiteral("INTEGER");
    // SQLite takes a column's affinity from parts of these words: INT in LONGINT, SMALLINT and
    // TINYINT, CHAR in VARCHAR, TEXT in LONGTEXT. Another word may therefore change how values are
    // stored, not just how the field is read back.
    QString word;
    switch (field.type) {
    case FieldType::Boolean:
        word = QStringLiteral("BOOLEAN");
        break;
    case FieldType::Byte:
        word = QStringLiteral("TINYINT");
        break;
    case FieldType::Integer:
        word = QStringLiteral("SMALLINT");
        break;
    case FieldType::Long:
        word = QStringLiteral("LONGINT");
        break;
    case FieldType::Double:
        word = QStringLiteral("DOUBLE");
        break;
    case FieldType::Date:
        word = QStringLiteral("DATETIME");
        break;
    case FieldType::Text:
        word = QStringLiteral("VARCHAR");
        break;
    case FieldType::Memo:
        word = QStringLiteral("LONGTEXT");
        break;
    case FieldType::LongBinary:
        word = QStringLiteral("LONGBLOB");
        break;
    }
    // The position has to be recorded because TableStatement() may store the columns in another
    // order.
    word += QStringLiteral(" P%1").arg(field.ordinalPosition);
    if (field.IsText() && field.allowZeroLength)
        word += QStringLiteral(" ZEROLENGTH");
    // The size comes last because the reader stops collecting words at the opening parenthesis.
    if (field.type == FieldType::Text)
        word += QStringLiteral("(%1)").arg(field.size > 0 ? field.size : 255);
    return word;
}

namespace {

// The words our own files declare a column with, in the order they are tried.
struct DeclaredWord {
    const char* word;
    FieldType type;
};
// Each word DeclaredType() can write needs an entry here. They are compared as whole words, so a
// foreign BIGINT matches none and falls to AffinityType().
constexpr DeclaredWord DeclaredWords[] = {
    { "VARCHAR", FieldType::Text },
    { "LONGTEXT", FieldType::Memo },
    { "LONGBLOB", FieldType::LongBinary },
    { "LONGINT", FieldType::Long },
    { "INTEGER", FieldType::Long },
    { "SMALLINT", FieldType::Integer },
    { "TINYINT", FieldType::Byte },
    { "BOOLEAN", FieldType::Boolean },
    { "DOUBLE", FieldType::Double },
    { "DATETIME", FieldType::Date },
};

// A foreign file's column: go by the engine's affinity rules.
FieldType AffinityType(const QString& upper)
{
    // INT is tested first, as SQLite does, so a type holding both INT and CHAR counts as a number.
    if (upper.contains(QLatin1String("INT")))
        return FieldType::Long;
    if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB"))
        || upper.contains(QLatin1String("TEXT")))
        return FieldType::Memo;
    if (upper.isEmpty() || upper.contains(QLatin1String("BLOB")))
        return FieldType::LongBinary;
    // Whatever is left ends here, such as REAL, NUMERIC or DECIMAL(10,2).
    return FieldType::Double;
}

} // namespace

Field FieldFromDeclaration(const QString& name, const QString& declared)
{
    Field field;
    field.name = name;
    // Stays -1 if no P word follows, which Table() takes as "no position recorded".
    field.ordinalPosition = -1;
    const QString upper = declared.toUpper();
    const int open = upper.indexOf(u'(');
    const QStringList words = upper.left(open < 0 ? upper.size() : open).split(u' ', Qt::SkipEmptyParts);
    // Takes the first number in the parentheses, so "(10,2)" gives 10. Missing or unreadable sizes
    // give 0, which a Text field turns into 255.
    const int size
        = open < 0 ? 0 : upper.mid(open + 1).section(u')', 0, 0).section(u',', 0, 0).trimmed().toInt();
    const auto has = [&](const char* word) { return words.contains(QLatin1String(word)); };
    const auto declaredWord = std::find_if(std::begin(DeclaredWords), std::end(DeclaredWords),
        [&](const DeclaredWord& known) { return has(known.word); });
    field.type = declaredWord != std::end(DeclaredWords) ? declaredWord->type : AffinityType(upper);
    if (field.type == FieldType::Text)
        field.size = size > 0 ? size : 255;
    // Our own text words refuse empty strings unless ZEROLENGTH is present. A text column declared
    // with any other word, such as TEXT, accepts them.
    field.allowZeroLength = has("ZEROLENGTH") || (field.IsText() && !has("VARCHAR") && !has("LONGTEXT"));
    // The digit test keeps words that merely begin with P from being read as a position.
    for (const QString& word : words)
        if (word.size() > 1 && word[0] == u'P' && word[1].isDigit())
            field.ordinalPosition = word.mid(1).toInt();
    return field;
}

// Converts a value to the type its field stores and enforces the field's limits. DefaultLiteral()
// sends defaults through it too, so a default that would not fit the field fails while the table
// statement is being built.
Variant StoredValue(const Field& field, const Variant& value)
{
    // Comes before any conversion, so Null and Empty pass for every type. Whether the field is
    // required is not checked here.
    if (value.IsNull() || value.IsEmpty())
        return Variant::Null();
    switch (field.type) {
    case FieldType::Boolean:
        return Variant(value.ToBool());
    case FieldType::Byte: {
        const std::int16_t number = value.ToInteger();
        // Read as a signed 16-bit number first, so -1 and 256 arrive intact and are refused
        // instead of wrapping into a byte.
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
        // Numbers are taken as days: 1.5 becomes 1899-12-31 12:00. Only what is neither a date nor
        // numeric is left to ToDate().
        if (value.IsNumeric())
            return Variant(DateFromDays(value.ToDouble()));
        return Variant(value.ToDate());
    case FieldType::Text:
    case FieldType::Memo: {
        const QString text
            = value.GetType() == Variant::Type::Bytes ? FromCp1252(value.ToBytes()) : value.ToString();
        // The length counts UTF-16 units, after any bytes have been decoded. Memo has no such
        // limit, but the zero-length rule below holds for both.
        if (field.type == FieldType::Text && text.size() > (field.size > 0 ? field.size : 255))
            Fail(DaoError::FieldTooSmall,
                QStringLiteral("The field '%1' is too small for the %2 characters given; it holds %3.")
                    .arg(field.name)
                    .arg(text.size())
                    .arg(field.size),
                QStringLiteral("DAO.Field"));
        if (text.isEmpty() && !field.allowZeroLength)
            Fail(DaoError::ZeroLengthString,
                QStringLiteral("Field '%1' cannot be a zero-length string.").arg(field.name),
                QStringLiteral("DAO.Field"));
        return Variant(text);
    }
    case FieldType::LongBinary: {
        const QByteArray bytes
            = value.GetType() == Variant::Type::String ? ToCp1252(value.ToString()) : value.ToBytes();
        if (bytes.size() > MaxFieldBytes)
            Fail(
                DaoError::FieldTooSmall, QStringLiteral("A binary field holds at most 1,000,000,000 bytes."));
        return Variant(bytes);
    }
    }
    return value;
}

// Returns an SQL literal, or an empty string when there is no default. A default that is itself a
// zero-length string gives two quotes, so the caller can tell the two apart.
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
        // Seventeen significant digits are enough to read the same double back. A whole value
        // loses its point: 5.0 is written as 5, and Table() reads it as an int.
        return QString::number(value.ToDouble(), 'g', 17);
    case Variant::Type::Bytes:
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.ToBytes().toHex()));
    case Variant::Type::Date:
    case Variant::Type::String: {
        QString text = value.GetType() == Variant::Type::Date ? DateText(value.ToDate()) : value.ToString();
        // Doubling the quotes keeps one inside the text from ending the literal.
        text.replace(u'\'', QStringLiteral("''"));
        return u'\'' + text + u'\'';
    }
    }
    return {};
}

QString TableStatement(const TableDef& table)
{
    // The AutoNumber is the rowid; short fields come before Memo and binary
    // ones, so that reading them never walks through pages of code.
    QList<Field> physical = table.Fields();
    // Sorting by rank changes only the stored order. With Id as AutoNumber, Notes as Memo at 1 and
    // Name as Text at 2, the columns become Id, Name, Notes; the P words let Table() restore Id,
    // Notes, Name. Fields of equal rank keep their order.
    std::stable_sort(physical.begin(), physical.end(), [](const Field& a, const Field& b) {
        const auto rank = [](const Field& f) { return f.autoIncrement ? 0 : (f.IsLong() ? 2 : 1); };
        return rank(a) < rank(b);
    });
    QStringList columns;
    for (const Field& field : physical) {
        QString column = Quoted(field.name) + u' ' + DeclaredType(field);
        if (field.autoIncrement) {
            column += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        } else {
            if (field.required)
                column += QStringLiteral(" NOT NULL");
            const QString literal = DefaultLiteral(field);
            if (!literal.isEmpty())
                column += QStringLiteral(" DEFAULT ") + literal;
        }
        // Indexes made by IndexStatement() name no collation, so they take over this one from the
        // column.
        if (field.IsText())
            column += QStringLiteral(" COLLATE VXTEXT");
        columns << column;
    }
    return QStringLiteral("CREATE TABLE ") + Quoted(table.Name()) + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + u')';
}

// Builds the statement and packs into the index name what SQLite has no place for: the primary,
// required and ignore-nulls flags and the number of key fields. Table() unpacks them, so the
// name's form and its pattern must agree.
QString IndexStatement(const TableDef& table, const Index& index)
{
    if (index.name.isEmpty() || index.fields.isEmpty())
        Fail(DaoError::InvalidArgument, QStringLiteral("An index needs a name and at least one field."));
    QStringList order;
    for (const QString& name : index.fields) {
        // The pointer is used right after the check, so this relies on Fail() not returning.
        const Field* field = table.FindField(name);
        if (!field)
            Fail(DaoError::ItemNotFound,
                QStringLiteral("The index '%1' names no field '%2'.").arg(index.name, name));
        if (field->IsLong())
            Fail(DaoError::NotSupported,
                QStringLiteral("The Memo or binary field '%1' cannot be indexed.").arg(name));
        // Takes the table's spelling, not the index's. The contains() test below compares exactly,
        // and a differently cased name would let the same column in twice.
        order << field->name;
    }
    // Extra columns would weaken a unique index: unique over A and B still allows the same A
    // twice. The AutoNumber is not carried either, as SQLite keeps the rowid in every entry of an
    // ordinary table's index.
    const bool unique = index.unique || index.primary;
    // A plain index also carries the table's other short fields, in the order
    // the table stores them: a walk along it reads everything it needs from
    // the index alone.
    if (!unique)
        for (const Field& field : table.Fields())
            if (!field.IsLong() && !field.autoIncrement && !order.contains(field.name))
                order << field.name;
    QString flags;
    if (index.primary)
        flags += u'P';
    // A primary index is marked required even if the caller did not ask for it, so it reads back
    // as "PR".
    if (index.required || index.primary)
        flags += u'R';
    if (index.ignoreNulls)
        flags += u'N';
    // Counts the fields asked for, not those in the extended order; otherwise the carried ones
    // would read back as part of the key.
    const QString sqliteName
        = table.Name() + u'!' + index.name + u'!' + flags + QString::number(index.fields.size());
    QStringList quoted;
    for (const QString& name : order)
        quoted << Quoted(name);
    return QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString())
        + QStringLiteral("INDEX ") + Quoted(sqliteName) + QStringLiteral(" ON ") + Quoted(table.Name())
        + QStringLiteral(" (") + quoted.join(QStringLiteral(", ")) + u')';
}

} // namespace vx::dao::detail
