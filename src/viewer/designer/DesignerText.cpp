/*
 * Turns the text of a designer file into a DesignerDocument: the header lines, then one tree of
 * controls and property blocks. ParseDesignerText cuts the text into lines and hands them to
 * Reader::Line, which looks first for a block being skipped, then for the header while the stack
 * is empty, and otherwise works on the innermost open block. Property values go through ReadValue,
 * which tries the known forms in turn and falls back to the raw text. Lines that do not fit add a
 * problem with their line number and reading goes on, until the End of the top block stops it.
 */
#include "viewer/designer/DesignerText.h"

#include "platform/basic/Variant.h"

#include <QStringView>
#include <cmath>
#include <limits>

namespace vx::viewer::designer {
namespace {

QStringView TrimmedView(QStringView text)
{
    return text.trimmed();
}

// The first blank-separated word of a trimmed line.
QStringView FirstWord(QStringView trimmed)
{
    qsizetype end = 0;
    // Stopping at "=" as well as at a blank makes Caption="x" give the word Caption, so that
    // RoleOf finds the "=" at the start of the rest.
    while (end < trimmed.size() && !trimmed[end].isSpace() && trimmed[end] != u'=')
        ++end;
    return trimmed.left(end);
}

bool IsWord(QStringView word, QLatin1StringView expected)
{
    return word.compare(expected, Qt::CaseInsensitive) == 0;
}

// A line that opens or closes a block: the keyword stands alone as its first
// word and is not the name of a property ("Begin = 1" would be one).
enum class LineRole { Blank, Begin, BeginProperty, End, EndProperty, Property };

LineRole RoleOf(QStringView trimmed)
{
    if (trimmed.isEmpty())
        return LineRole::Blank;
    const QStringView word = FirstWord(trimmed);
    const QStringView rest = trimmed.mid(word.size()).trimmed();
    if (rest.startsWith(u'='))
        return LineRole::Property;
    if (IsWord(word, QLatin1StringView("Begin")))
        return LineRole::Begin;
    if (IsWord(word, QLatin1StringView("BeginProperty")))
        return LineRole::BeginProperty;
    // An end keyword counts only when it stands alone or before a comment; "End Sub" falls through
    // and is handled as a property line.
    if (rest.isEmpty() || rest.startsWith(u'\'')) {
        if (IsWord(word, QLatin1StringView("End")))
            return LineRole::End;
        if (IsWord(word, QLatin1StringView("EndProperty")))
            return LineRole::EndProperty;
    }
    return LineRole::Property;
}

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// What follows a value: nothing, or a comment. Anything else means the value
// was not what it looked like.
bool TakeComment(QStringView rest, DesignerValue& value)
{
    rest = rest.trimmed();
    if (rest.isEmpty())
        return true;
    if (!rest.startsWith(u'\''))
        return false;
    value.comment = rest.mid(1).trimmed().toString();
    return true;
}

// A quoted string from position 0 (the opening quote); the position after the
// closing quote, or -1 when the string never closes.
qsizetype ReadQuoted(QStringView text, QString& contents)
{
    contents.clear();
    qsizetype i = 1;
    while (i < text.size()) {
        if (text[i] == u'"') {
            // A doubled quote stands for one quote in the string: "a""b" gives a"b and returns 6,
            // the position after the last quote.
            if (i + 1 < text.size() && text[i + 1] == u'"') {
                contents += u'"';
                i += 2;
                continue;
            }
            return i + 1;
        }
        contents += text[i];
        ++i;
    }
    return -1;
}

bool ReadStringOrCompanion(QStringView text, bool listed, DesignerValue& value)
{
    QString contents;
    const qsizetype after = ReadQuoted(text, contents);
    if (after < 0) {
        // Unterminated: keep what there is, so the caller can still show it.
        value.kind = DesignerValue::Kind::String;
        value.text = contents;
        return false;
    }
    QStringView rest = text.mid(after).trimmed();
    // A colon after the string marks a reference into a companion file. "Form1.frx":0442 gives the
    // file Form1.frx and the offset 0442, which stays text; with no hexadecimal digit right after
    // the colon the value counts as not read whole.
    if (rest.startsWith(u':')) {
        rest = rest.mid(1);
        qsizetype end = 0;
        while (end < rest.size() && IsHexDigit(rest[end]))
            ++end;
        value.kind = DesignerValue::Kind::Companion;
        value.companionFile = contents;
        value.companionOffset = rest.left(end).toString();
        value.companionListed = listed;
        value.text = text.toString();
        return end > 0 && TakeComment(rest.mid(end), value);
    }
    // A string that came after "$" but has no offset is no known form, so it is kept as raw text,
    // without the "$" that ReadValue took off, and reported as not read whole.
    value.kind = listed ? DesignerValue::Kind::Other : DesignerValue::Kind::String;
    value.text = listed ? text.toString() : contents;
    return !listed && TakeComment(rest, value);
}

bool ReadHexadecimal(QStringView text, DesignerValue& value)
{
    qsizetype end = 2;
    while (end < text.size() && IsHexDigit(text[end]))
        ++end;
    const qsizetype digits = end - 2;
    // Eight digits are what 32 bits can hold; a longer number is refused here and ends as Other in
    // ReadValue.
    if (digits == 0 || digits > 8)
        return false;
    bool ok = false;
    const quint32 bits = text.mid(2, digits).toUInt(&ok, 16);
    if (!ok)
        return false;
    if (end < text.size() && text[end] == u'&')
        ++end;
    // Built aside and copied only on success, because ReadValue goes on to the next reader with
    // the same value when this one fails.
    DesignerValue number;
    number.kind = DesignerValue::Kind::Number;
    number.hexadecimal = true;
    // The bits are read as a signed 32-bit number: &H80000005& becomes -2147483643 and &HFFFFFFFF&
    // becomes -1.
    number.number = static_cast<double>(static_cast<qint32>(bits));
    number.text = text.left(end).toString();
    if (!TakeComment(text.mid(end), number))
        return false;
    value = number;
    return true;
}

// A decimal number, with "." or "," before the fraction (some projects were
// saved where "," is the decimal sign), and an optional exponent.
bool ReadDecimal(QStringView text, DesignerValue& value)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype digitsStart = i;
    // isDigit also accepts the digits of other scripts; the test against 128 keeps to 0 to 9.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    qsizetype integerDigits = i - digitsStart;
    QString normal = text.left(i).toString();
    if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
        qsizetype j = i + 1;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        if (j > i + 1 || integerDigits > 0) {
            normal += u'.';
            normal += text.mid(i + 1, j - i - 1);
            integerDigits += j - i - 1;
            i = j;
        }
    }
    if (integerDigits == 0)
        return false;
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
            ++j;
        const qsizetype exponentStart = j;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        // An "E" without digits is not taken as an exponent; it stays in the rest, where
        // TakeComment refuses it.
        if (j > exponentStart) {
            normal += text.mid(i, j - i);
            i = j;
        }
    }
    bool ok = false;
    const double number = normal.toDouble(&ok);
    // A number too large for a double, such as 1E999, is refused and kept as raw text.
    if (!ok || !std::isfinite(number))
        return false;
    DesignerValue result;
    result.kind = DesignerValue::Kind::Number;
    result.number = number;
    result.text = text.left(i).toString();
    // Anything but a comment after the number means it was no number: "1,2,3" is read as far as
    // "1,2", the rest ",3" fails, and ReadValue keeps the whole as Other.
    if (!TakeComment(text.mid(i), result))
        return false;
    value = result;
    return true;
}

// The value and whether it was read whole.
bool ReadValue(QStringView raw, DesignerValue& value)
{
    value = {};
    const QStringView text = TrimmedView(raw);
    // Nothing after the "=" is a complete value, not an error; value keeps its defaults.
    if (text.isEmpty())
        return true;
    if (text.startsWith(u'"'))
        return ReadStringOrCompanion(text, false, value);
    if (text.startsWith(QLatin1StringView("$\"")))
        return ReadStringOrCompanion(text.mid(1), true, value);
    // A failed hexadecimal or decimal reading left value untouched, so the next form starts clean.
    // Strings return at once instead, since a broken string must be reported.
    if (text.startsWith(QLatin1StringView("&H"), Qt::CaseInsensitive) && ReadHexadecimal(text, value))
        return true;
    if (ReadDecimal(text, value))
        return true;
    value.kind = DesignerValue::Kind::Other;
    value.text = text.toString();
    return true;
}

// "Object = "{GUID}#2.0#0"; "FILE.OCX"" (also with *\G before the GUID).
std::optional<ObjectLibrary> ReadObjectLine(QStringView trimmed, int line)
{
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    QStringView rest = trimmed.mid(equals + 1).trimmed();
    QString reference;
    if (!rest.startsWith(u'"'))
        return std::nullopt;
    const qsizetype after = ReadQuoted(rest, reference);
    if (after < 0)
        return std::nullopt;
    ObjectLibrary library;
    library.line = line;
    // Searching for the brace skips a prefix such as *\G. The id keeps its braces, as
    // ControlLibraries compares it with the registry's text in that form.
    const qsizetype open = reference.indexOf(u'{');
    const qsizetype close = open < 0 ? -1 : reference.indexOf(u'}', open + 1);
    if (open < 0 || close < 0) {
        // A user control of another project in the group: "*\AGauge.vbp".
        if (!reference.startsWith(QLatin1StringView("*\\A"), Qt::CaseInsensitive))
            return std::nullopt;
        // Only the file name is known for such a control; id, version and locale stay empty.
        library.fileName = reference.mid(3);
        return library;
    }
    library.libraryId = reference.mid(open, close - open + 1);
    const QStringList parts = reference.mid(close + 1).split(u'#');
    // "#2.0#0" splits into "", "2.0", "0".
    if (parts.size() >= 2)
        library.version = parts[1];
    if (parts.size() >= 3)
        library.locale = parts[2];
    QStringView tail = rest.mid(after).trimmed();
    if (tail.startsWith(u';'))
        tail = tail.mid(1).trimmed();
    if (tail.startsWith(u'"')) {
        QString file;
        // The file name is optional: if its string never closes, the library is still returned
        // without it.
        if (ReadQuoted(tail, file) > 0)
            library.fileName = file;
    }
    return library;
}

// One open block. The pointers lead into the document's own containers, which may move their
// elements when they grow; this is sound because a container gets a new element only while none of
// its elements is on the stack.
struct Frame {
    DesignerObject* object = nullptr; // exactly one of the two is set
    PropertyBlock* block = nullptr;
};

// Builds the document line by line. m_stack holds the open blocks from the top object to the
// innermost one; its bottom frame is always an object, so while it is not empty there is an object
// to attach to.
class Reader {
public:
    explicit Reader(DesignerDocument& document)
        : m_document(document)
    {
    }

    // False once the top block has ended: the rest is not designer text.
    bool Line(QStringView line, int number)
    {
        const QStringView trimmed = line.trimmed();
        if (m_skipDepth > 0)
            return Skip(trimmed);
        // Must come before the switch, because the methods called there use m_stack.back(), which
        // needs an open block.
        if (m_stack.empty())
            return Header(trimmed, number);
        switch (RoleOf(trimmed)) {
        case LineRole::Blank:
            return true;
        case LineRole::Begin:
            OpenObject(trimmed, number);
            return true;
        case LineRole::BeginProperty:
            OpenBlock(trimmed, number);
            return true;
        case LineRole::End:
            return CloseObject(number);
        case LineRole::EndProperty:
            CloseBlock(number);
            return true;
        case LineRole::Property:
            Property(trimmed, number);
            return true;
        }
        return true;
    }

    // Needed only when the text ran out before the top block closed. Open blocks are reported from
    // the innermost outwards, all at the last line.
    void Finish(int lastLine)
    {
        if (m_skipDepth > 0)
            Problem(lastLine, QStringLiteral("The text ends inside a block that was skipped."));
        if (!m_document.top && !m_topSeen)
            Problem(lastLine, QStringLiteral("The text has no Begin block."));
        for (auto frame = m_stack.rbegin(); frame != m_stack.rend(); ++frame) {
            if (frame->object)
                Problem(lastLine,
                    QStringLiteral("The text ends inside the block \"%1\" begun on line %2.")
                        .arg(frame->object->name, QString::number(frame->object->line)));
            else
                Problem(lastLine,
                    QStringLiteral("The text ends inside the property \"%1\" begun on line %2.")
                        .arg(frame->block->name, QString::number(frame->block->line)));
        }
    }

private:
    void Problem(int line, QString message) { m_document.problems.append({ line, std::move(message) }); }

    bool Header(QStringView trimmed, int number)
    {
        const LineRole role = RoleOf(trimmed);
        if (role == LineRole::Begin) {
            if (m_topSeen)
                return false;
            m_topSeen = true;
            // The version line can only come before this, so its absence is known as soon as the
            // top block begins.
            if (m_document.versionLine.isEmpty())
                Problem(number, QStringLiteral("The text has no VERSION line."));
            m_document.top.emplace();
            ReadBeginLine(trimmed, number, *m_document.top);
            m_stack.push_back({ &*m_document.top, nullptr });
            return true;
        }
        if (role == LineRole::Blank)
            return true;
        // The first line that is neither blank nor a Begin is kept as the version line even if it
        // is something else; the problem records the doubt.
        if (m_firstLine) {
            m_firstLine = false;
            m_document.versionLine = trimmed.toString();
            if (!trimmed.startsWith(QLatin1StringView("VERSION ")))
                Problem(number, QStringLiteral("The first line is not a VERSION line."));
            return true;
        }
        if (FirstWord(trimmed).compare(QLatin1StringView("Object"), Qt::CaseInsensitive) == 0) {
            // An unreadable line adds no entry, so positions in libraries count the readable
            // Object lines only.
            if (auto library = ReadObjectLine(trimmed, number))
                m_document.libraries.append(*library);
            else
                Problem(number, QStringLiteral("The Object line cannot be read."));
            return true;
        }
        Problem(number, QStringLiteral("The header line is not understood."));
        return true;
    }

    void ReadBeginLine(QStringView trimmed, int number, DesignerObject& object)
    {
        // "Begin VB.Form Form1" gives the type VB.Form and the name Form1.
        QStringView rest = trimmed.mid(FirstWord(trimmed).size()).trimmed();
        const QStringView type = FirstWord(rest);
        object.type = type.toString();
        object.name = rest.mid(type.size()).trimmed().toString();
        object.line = number;
    }

    DesignerObject* NearestObject()
    {
        for (auto frame = m_stack.rbegin(); frame != m_stack.rend(); ++frame) {
            if (frame->object)
                return frame->object;
        }
        return nullptr;
    }

    bool TooDeep(int number)
    {
        if (static_cast<int>(m_stack.size()) < MaximumDesignerDepth)
            return false;
        Problem(number, QStringLiteral("Blocks nest too deep; this block is skipped."));
        // The refused block itself is the first level, so its own end line brings the count back
        // to 0 and normal reading resumes after it.
        m_skipDepth = 1;
        return true;
    }

    void OpenObject(QStringView trimmed, int number)
    {
        if (TooDeep(number))
            return;
        if (m_stack.back().block)
            Problem(number, QStringLiteral("A control begins inside a property; EndProperty is missing."));
        // A control inside an unfinished property goes to the object around that property. The
        // property stays open beneath it on the stack and takes the following lines again once the
        // control has ended.
        DesignerObject* parent = NearestObject();
        parent->children.emplace_back();
        DesignerObject& child = parent->children.back();
        ReadBeginLine(trimmed, number, child);
        m_stack.push_back({ &child, nullptr });
    }

    void OpenBlock(QStringView trimmed, int number)
    {
        if (TooDeep(number))
            return;
        PropertyBlock block;
        QStringView rest = trimmed.mid(FirstWord(trimmed).size()).trimmed();
        const QStringView name = FirstWord(rest);
        block.name = name.toString();
        block.classId = rest.mid(name.size()).trimmed().toString();
        block.line = number;
        // A block belongs to the innermost frame, be it a property or an object. Its address is
        // taken only after push_back, which may move the elements.
        std::vector<PropertyBlock>& blocks
            = m_stack.back().block ? m_stack.back().block->blocks : m_stack.back().object->blocks;
        blocks.push_back(std::move(block));
        m_stack.push_back({ nullptr, &blocks.back() });
    }

    bool CloseObject(int number)
    {
        if (m_stack.back().block) {
            Problem(number, QStringLiteral("End comes before EndProperty."));
            // End closes an object, so the properties left open in it are closed first. The loop
            // stops at that object, which the next pop removes.
            while (!m_stack.empty() && m_stack.back().block)
                m_stack.pop_back();
        }
        m_stack.pop_back();
        // An empty stack means that the top block itself was closed; the false travels through
        // Line and ends the parse.
        return !m_stack.empty();
    }

    void CloseBlock(int number)
    {
        if (!m_stack.back().block) {
            Problem(number, QStringLiteral("EndProperty without BeginProperty is ignored."));
            return;
        }
        m_stack.pop_back();
    }

    void Property(QStringView trimmed, int number)
    {
        // The first "=" divides name and value, so a value may contain further ones.
        const qsizetype equals = trimmed.indexOf(u'=');
        const QStringView name = equals < 0 ? QStringView() : trimmed.left(equals).trimmed();
        if (name.isEmpty()) {
            Problem(number, QStringLiteral("The line is no property and is ignored."));
            return;
        }
        DesignerProperty property;
        property.name = name.toString();
        property.line = number;
        // The property is added even when its value is broken, with as much of it as ReadValue
        // kept.
        if (!ReadValue(trimmed.mid(equals + 1), property.value))
            Problem(number, QStringLiteral("The value of %1 cannot be read whole.").arg(property.name));
        if (m_stack.back().block)
            m_stack.back().block->properties.append(std::move(property));
        else
            m_stack.back().object->properties.append(std::move(property));
    }

    // Only counts nesting: after a refused Begin at depth 1, an inner Begin gives 2, and the two
    // ends give 1 and 0. Either kind of end closes either kind of block here, and nothing inside
    // is stored or reported.
    bool Skip(QStringView trimmed)
    {
        switch (RoleOf(trimmed)) {
        case LineRole::Begin:
        case LineRole::BeginProperty:
            ++m_skipDepth;
            break;
        case LineRole::End:
        case LineRole::EndProperty:
            --m_skipDepth;
            break;
        default:
            break;
        }
        return true;
    }

    DesignerDocument& m_document;
    std::vector<Frame> m_stack;
    int m_skipDepth = 0;
    bool m_topSeen = false;
    bool m_firstLine = true;
};

} // namespace

qint32 DesignerValue::ToInt() const
{
    if (kind != Kind::Number)
        return 0;
    const double rounded = RoundHalfEven(number);
    // The limits are tested before the cast, because casting a double outside the range of qint32
    // is undefined. 3000000000 therefore gives 2147483647.
    if (rounded >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(rounded);
}

bool DesignerValue::IsSystemColour() const
{
    // The top bit marks a system colour: &H80000005& is stored as a negative number, and the cast
    // to unsigned brings its bits back. Any other number with a negative ToInt passes too.
    return kind == Kind::Number && (static_cast<quint32>(ToInt()) & 0x80000000u) != 0;
}

namespace {
// Names are compared without case and the first of several equal names wins. The result points
// into the list, so it lasts only as long as the list is unchanged.
template <class Properties> const DesignerProperty* FindIn(const Properties& properties, const QString& name)
{
    for (const DesignerProperty& property : properties) {
        if (property.name.compare(name, Qt::CaseInsensitive) == 0)
            return &property;
    }
    return nullptr;
}
} // namespace

const DesignerProperty* PropertyBlock::Find(const QString& propertyName) const
{
    return FindIn(properties, propertyName);
}

QString DesignerObject::Library() const
{
    // The type is split at its first dot: "MSComctlLib.TreeView" gives MSComctlLib here and
    // TreeView in ClassName. Without a dot the whole type is the library and the class name is
    // empty.
    const qsizetype dot = type.indexOf(u'.');
    return dot < 0 ? type : type.left(dot);
}

QString DesignerObject::ClassName() const
{
    const qsizetype dot = type.indexOf(u'.');
    return dot < 0 ? QString() : type.mid(dot + 1);
}

const DesignerProperty* DesignerObject::Find(const QString& propertyName) const
{
    return FindIn(properties, propertyName);
}

const PropertyBlock* DesignerObject::FindBlock(const QString& blockName) const
{
    for (const PropertyBlock& block : blocks) {
        if (block.name.compare(blockName, Qt::CaseInsensitive) == 0)
            return &block;
    }
    return nullptr;
}

bool DesignerDocument::HasFormVersion() const
{
    // An exact comparison with the trimmed first line: other spacing, case or trailing text makes
    // it false.
    return versionLine == QLatin1StringView("VERSION 5.00")
        || versionLine == QLatin1StringView("VERSION 4.00");
}

DesignerValue ParseDesignerValue(const QString& raw)
{
    DesignerValue value;
    // Whether the value was read whole is dropped here; an unclosed string, for example, comes
    // back as a String with the text found so far.
    ReadValue(raw, value);
    return value;
}

DesignerDocument ParseDesignerText(const QString& text)
{
    DesignerDocument document;
    Reader reader(document);
    const QStringView all(text);
    qsizetype start = 0;
    int number = 0;
    while (start <= all.size()) {
        if (start == all.size() && start > 0)
            break; // the final line end leaves no further line
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        ++number;
        // Once the top block has closed, nothing is open or being skipped, so Finish would have
        // nothing to report.
        if (!reader.Line(all.mid(start, end - start), number))
            return document;
        // CR LF ends one line, as a lone CR or LF does; without this step each pair would count
        // twice and the line numbers in the problems would be wrong.
        if (end < all.size() && all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    reader.Finish(number);
    return document;
}

} // namespace vx::viewer::designer
