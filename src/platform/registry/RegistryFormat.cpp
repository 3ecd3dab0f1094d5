/*
 * Turns a KeyTree into the registry's text and back. Writing walks each root that is not empty,
 * puts out a key line followed by its value lines, and closes with a trailer computed over all
 * that precedes it. Reading checks the trailer and header first and only then passes the lines, in
 * order, to Reader, which hangs each value on the key named last. Fields are parted by tabs, and
 * escaping keeps tabs and line ends out of the data, so both directions can split the text without
 * looking inside a field.
 */
#include "platform/registry/RegistryFormat.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <optional>

namespace vx::registry::detail {
namespace {

// Compared as a whole when reading, so any change here makes files with the former header
// unreadable.
const QByteArray kHeader = QByteArrayLiteral("Quilmar Registry\t1");
const QByteArray kKeyTag = QByteArrayLiteral("key");
const QByteArray kValueTag = QByteArrayLiteral("value");
const QByteArray kEndTag = QByteArrayLiteral("end");
constexpr char kSeparator = '\t';
constexpr QChar kEscape = u'%';

// Type words for the types we know; any other type is written as its number.
struct TypeWord {
    ValueType type;
    const char* word;
};
// Used in both directions, so each type and each word may occur only once. A word that is changed
// here is no longer understood in files that already hold it.
constexpr TypeWord kTypeWords[] = {
    { ValueType::String, "sz" },
    { ValueType::ExpandString, "expand-sz" },
    { ValueType::Binary, "binary" },
    { ValueType::DWord, "dword" },
    { ValueType::DWordBigEndian, "dword-be" },
    { ValueType::MultiString, "multi-sz" },
};

enum class DataKind { Text, Number, Strings, Bytes };

// Decides which member of Value is written and read, and so how many data fields a line has. A
// type number without an enumerator, such as 11, matches no case and ends up as Bytes.
DataKind KindOf(ValueType type)
{
    switch (type) {
    case ValueType::String:
    case ValueType::ExpandString:
        return DataKind::Text;
    case ValueType::DWord:
    case ValueType::DWordBigEndian:
        return DataKind::Number;
    case ValueType::MultiString:
        return DataKind::Strings;
    case ValueType::Binary:
        break;
    }
    return DataKind::Bytes;
}

QByteArray TypeToWord(ValueType type)
{
    for (const TypeWord& entry : kTypeWords) {
        if (entry.type == type)
            return entry.word;
    }
    return QByteArray::number(static_cast<std::uint32_t>(type));
}

ValueType TypeFromWord(QByteArrayView word, int line)
{
    for (const TypeWord& entry : kTypeWords) {
        if (word == entry.word)
            return entry.type;
    }
    bool ok = false;
    // Type 11 was written as "11" and comes back as 11. A known type given by its number is
    // accepted too: "4" reads the same as "dword".
    const uint number = QByteArray(word.data(), word.size()).toUInt(&ok, 10);
    if (!ok)
        throw FormatError(QStringLiteral("line %1 has the unknown value type \"%2\"")
                              .arg(line)
                              .arg(QString::fromUtf8(word)));
    return static_cast<ValueType>(number);
}

// Units below 0x20 include the tab and the line feed that give the file its structure. The escape
// sign must be escaped itself, or a name such as "a%41" would come back as "aA"; it is stored as
// "a%2541".
bool NeedsEscape(char16_t unit, bool keyName)
{
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == kEscape || unit == 0x2028
        || unit == 0x2029 || (keyName && unit == u'\\');
}

// "%0B" for a unit below 100 hex, "%u2028" for any other.
QString EscapeUnit(char16_t unit)
{
    // The "u" marks the four-digit form and cannot be mistaken for a hexadecimal digit. A lone
    // surrogate D800 becomes "%uD800".
    const bool wide = unit >= 0x100;
    const QString digits = QString::number(unit, 16).toUpper().rightJustified(wide ? 4 : 2, u'0');
    return (wide ? QStringLiteral("%u") : QStringLiteral("%")) + digits;
}

// Exactly the given number of hexadecimal digits: no sign, blank or prefix.
std::optional<char16_t> HexUnit(QStringView digits)
{
    // "2F" gives 2, then 2 * 16 + 15 = 47. Callers pass two or four digits; more than four would
    // not fit the result. Lower case is accepted as well.
    uint unit = 0;
    for (const QChar c : digits) {
        const int digit = QStringView(u"0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            return std::nullopt;
        unit = unit * 16 + uint(digit);
    }
    return char16_t(unit);
}

// A field of a line: what could break the line, hide in an editor or not
// survive UTF-8 becomes "%" and hexadecimal digits. In key names "\\" does too,
// though no key can hold one, as it parts the names of a path.
QString EscapeField(QStringView text, bool keyName)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A proper pair is copied whole and i moves past its second half, which would otherwise be
        // taken for a lone surrogate on the next turn.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text[i];
            out += text[++i];
        } else if (QChar::isSurrogate(unit) || NeedsEscape(unit, keyName)) {
            // A lone surrogate has no UTF-8 form; the escape keeps it exact.
            out += EscapeUnit(unit);
        } else {
            out += text[i];
        }
    }
    return out;
}

// Throws FormatError.
QString UnescapeField(QStringView field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != kEscape) {
            // Only units below 0x20 are refused when they stand unescaped. Others that the writer
            // escapes, such as U+2028, are taken as they are.
            if (c.unicode() < 0x20)
                throw FormatError(QStringLiteral("holds a control character"));
            out += c;
            continue;
        }
        const bool wide = i + 1 < field.size() && field[i + 1] == u'u';
        const qsizetype digits = wide ? 4 : 2;
        const qsizetype start = i + 1 + (wide ? 1 : 0);
        // The length is tested first because sliced must not reach past the end. An escape cut
        // short, such as "%4" at the end of a field, thus counts as broken.
        const auto unit
            = start + digits <= field.size() ? HexUnit(field.sliced(start, digits)) : std::nullopt;
        if (!unit)
            throw FormatError(QStringLiteral("has a broken escape"));
        out += QChar(*unit);
        // Leaves i on the last digit, and the loop steps past it. For "%u2028" at 0, start is 2
        // and i becomes 5, so reading goes on at 6.
        i = start + digits - 1;
    }
    return out;
}

void AppendField(QByteArray& line, QStringView text, bool keyName = false)
{
    // The separator goes before the text, so an empty text still makes a field.
    line += kSeparator;
    line += EscapeField(text, keyName).toUtf8();
}

// The path arrives with its names already escaped. Escaping it again here would turn each "%" into
// "%25".
void AppendKeyLine(QByteArray& out, const QString& path)
{
    out += kKeyTag;
    out += kSeparator;
    out += path.toUtf8();
    out += '\n';
}

// A DWord named "Size" with the number 10 becomes the fields value, Size, dword and 10. The name
// keeps its backslashes, as only key paths are split at them.
void AppendValueLine(QByteArray& out, const QString& name, const Value& value)
{
    out += kValueTag;
    AppendField(out, name);
    out += kSeparator;
    out += TypeToWord(value.type);
    switch (KindOf(value.type)) {
    case DataKind::Text:
        AppendField(out, value.text);
        break;
    case DataKind::Number:
        out += kSeparator;
        out += QByteArray::number(value.number);
        break;
    case DataKind::Strings:
        // No field at all is the empty list; one empty field is a list of "".
        for (const QString& string : value.strings)
            AppendField(out, string);
        break;
    case DataKind::Bytes:
        // Empty data still gets its separator, because the reader insists on exactly one data
        // field here.
        out += kSeparator;
        out += value.bytes.toHex();
        break;
    }
    out += '\n';
}

// Keys in pre-order: each key's line comes before its sub-keys', so reading
// the lines in order creates siblings in their creation order.
void AppendKey(QByteArray& out, const KeyNode& key, const QString& path)
{
    // Written even for a key without values, so that empty keys are kept. The values must follow
    // before any sub-key, since the reader adds them to the key line it saw last.
    AppendKeyLine(out, path);
    for (const auto& [name, value] : key.Values())
        AppendValueLine(out, name, value);
    for (const auto& child : key.Children())
        AppendKey(out, *child, path + u'\\' + EscapeField(child->Name(), true));
}

QByteArray Digest(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Builds the tree from one line at a time and remembers the current key between calls, so lines
// must come in file order. A line that fails throws and leaves in the tree what earlier lines
// added.
class Reader {
public:
    explicit Reader(KeyTree& tree)
        : m_tree(tree)
    {
    }

    void Line(QByteArrayView line, int number)
    {
        m_number = number;
        const QString text = Decode(line);
        // The fields are views into text, which therefore has to live until the line is dealt
        // with. Even an empty line gives one field, so fields[0] exists.
        const QList<QStringView> fields = QStringView(text).split(QChar(kSeparator));
        if (fields[0] == QLatin1String(kKeyTag))
            Key(fields);
        else if (fields[0] == QLatin1String(kValueTag))
            ValueLine(fields);
        else
            Fail(QStringLiteral("is not a key or a value"));
    }

private:
    [[noreturn]] void Fail(const QString& what) const
    {
        throw FormatError(QStringLiteral("line %1 %2").arg(m_number).arg(what));
    }

    QString Decode(QByteArrayView line) const
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion runs when the result is assigned to the QString, so hasError has an
        // answer only after this line. Being stateless, the decoder also reports a sequence that
        // is cut off at the end of the line.
        QString text = decoder(line);
        if (decoder.hasError())
            Fail(QStringLiteral("is not valid UTF-8"));
        return text;
    }

    // UnescapeField knows nothing of lines, so its reason is thrown anew with the line number in
    // front.
    QString Unescape(QStringView field) const
    {
        try {
            return UnescapeField(field);
        } catch (const FormatError& error) {
            Fail(error.Reason());
        }
    }

    void Key(const QList<QStringView>& fields)
    {
        if (fields.size() != 2)
            Fail(QStringLiteral("is not a key line"));
        // Split before unescaping, so that a "%5C" inside a name does not part the path.
        const QList<QStringView> parts = fields[1].split(u'\\');
        KeyNode* node = nullptr;
        for (int i = 0; i < kStoredRootCount; ++i) {
            if (parts[0] == StoredRootName(static_cast<StoredRoot>(i)))
                node = &m_tree.RootNode(static_cast<StoredRoot>(i));
        }
        if (!node)
            Fail(QStringLiteral("names no root key"));
        // Every key line repeats the path from its root, so for a sub-key the names of its parents
        // go through AddChild again.
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString name = Unescape(parts[i]);
            // Catches a doubled or trailing "\" in the path. Value names have no such test, as ""
            // names the default value.
            if (name.isEmpty())
                Fail(QStringLiteral("has a key with no name"));
            node = &node->AddChild(name);
        }
        m_key = node;
    }

    void ValueLine(const QList<QStringView>& fields)
    {
        if (!m_key)
            Fail(QStringLiteral("holds a value before any key"));
        if (fields.size() < 3)
            Fail(QStringLiteral("is not a value line"));
        Value value;
        value.type = TypeFromWord(fields[2].toLatin1(), m_number);
        const DataKind kind = KindOf(value.type);
        // Tag, name, type and data make four fields. Only a string list may differ: three fields
        // are the empty list, five are two strings.
        if (kind != DataKind::Strings && fields.size() != 4)
            Fail(QStringLiteral("does not have one data field"));
        switch (kind) {
        case DataKind::Text:
            value.text = Unescape(fields[3]);
            break;
        case DataKind::Number: {
            bool ok = false;
            value.number = fields[3].toUInt(&ok, 10);
            // Numbers above 4294967295 fail here as well, rather than being cut to 32 bits.
            if (!ok)
                Fail(QStringLiteral("has a number that is not one"));
            break;
        }
        case DataKind::Strings:
            for (qsizetype i = 3; i < fields.size(); ++i)
                value.strings.append(Unescape(fields[i]));
            break;
        case DataKind::Bytes: {
            const QByteArray hex = fields[3].toLatin1();
            const auto result = QByteArray::fromHex(hex);
            // fromHex skips characters that are not hexadecimal, so its result alone proves
            // nothing: "zz12" gives one byte, and 1 * 2 is not 4. Digits in upper case pass.
            if (hex.size() % 2 != 0 || result.size() * 2 != hex.size() || result.toHex() != hex.toLower())
                Fail(QStringLiteral("has bytes that are not hexadecimal"));
            value.bytes = result;
            break;
        }
        }
        // Comes last, so a line with broken data or a broken name adds no value.
        m_key->SetValue(Unescape(fields[1]), value);
    }

    KeyTree& m_tree;
    // Null until the first key line; points into m_tree, which owns the node.
    KeyNode* m_key = nullptr;
    int m_number = 0;
};

} // namespace

FormatError::FormatError(QString reason)
    : std::runtime_error("registry format")
    , m_reason(std::move(reason))
{
}

QByteArray WriteRegistryText(const KeyTree& tree)
{
    QByteArray out = kHeader + '\n';
    for (int i = 0; i < kStoredRootCount; ++i) {
        const KeyNode& root = tree.RootNode(static_cast<StoredRoot>(i));
        if (!root.IsEmpty())
            AppendKey(out, root, root.Name());
    }
    // Counted before the trailer is added, so the trailer does not count itself. With every root
    // empty only the header is left, and the number is 1.
    const qsizetype lines = out.count('\n');
    // The right side is complete before out grows, so the digest covers exactly the bytes that the
    // reader later takes as body.
    out += kEndTag + kSeparator + QByteArray::number(lines) + kSeparator + Digest(out) + '\n';
    return out;
}

void ReadRegistryText(const QByteArray& text, KeyTree& tree)
{
    if (text.isEmpty())
        throw FormatError(QStringLiteral("it is empty"));
    if (!text.endsWith('\n'))
        throw FormatError(QStringLiteral("it ends in the middle of a line"));
    // The search starts before the final line feed. In a text of 10 bytes with line feeds at 5 and
    // 9 it finds 5, so the trailer starts at 6 and has 10 - 6 - 1 = 3 characters. Without an
    // earlier line feed the whole text is the trailer and body is empty.
    const qsizetype trailerStart = text.lastIndexOf('\n', text.size() - 2) + 1;
    const QByteArrayView body(text.constData(), trailerStart);
    const QList<QByteArray> trailer
        = text.mid(trailerStart, text.size() - trailerStart - 1).split(kSeparator);
    if (trailer.size() != 3 || trailer[0] != kEndTag)
        throw FormatError(QStringLiteral("its last line is missing"));
    bool ok = false;
    const qsizetype lines = trailer[1].toLongLong(&ok);
    if (!ok || lines != body.count('\n'))
        throw FormatError(QStringLiteral("it does not have the number of lines that it says"));
    if (trailer[2] != Digest(body))
        throw FormatError(QStringLiteral("its checksum does not match"));
    if (!body.startsWith(kHeader + '\n'))
        throw FormatError(QStringLiteral("it does not begin as a registry file"));

    // Up to here tree is untouched. A FormatError from a later line can leave it partly filled, so
    // the caller must not use it then.
    Reader reader(tree);
    qsizetype start = kHeader.size() + 1;
    int number = 2;
    while (start < body.size()) {
        // Always found, as body ends with a line feed.
        const qsizetype end = body.indexOf('\n', start);
        reader.Line(body.sliced(start, end - start), number++);
        start = end + 1;
    }
}

} // namespace vx::registry::detail
