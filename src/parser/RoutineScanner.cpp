#include "parser/RoutineScanner.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace vx::parser {
namespace {

// Which closing text ends the body a declaration opens.
enum class Body { None, Sub, Function, Property, Type, Enum };

constexpr std::array<std::string_view, 6> kClosingText = {
    "",
    "End Sub",
    "End Function",
    "End Property",
    "End Type",
    "End Enum",
};

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLeadingSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Letters, digits and the underscore, and every byte above 127: names in
// other code pages arrive as those bytes. "?" stands for a character that the
// code page lacks, so a name holding one keeps its place.
bool IsNameCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80
        || u == '?';
}

std::string_view TrimLeadingSpace(std::string_view text)
{
    while (!text.empty() && IsLeadingSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

// A line continues on the next one when it ends in a blank and "_", also
// inside a comment, as the editor reads it.
bool Continues(std::string_view line)
{
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    if (line.empty() || line.back() != '_')
        return false;
    line.remove_suffix(1);
    return line.empty() || IsLeadingSpace(line.back());
}

// Calls take(statement) for each statement of a logical line: statements are
// parted by ":" outside strings ("Sub X(): End Sub"), and a comment ends the
// line. ":=" names an argument and parts nothing.
template <typename Take> void ForEachStatement(std::string_view line, Take take)
{
    size_t start = 0;
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            inString = !inString;
        } else if (inString) {
            continue;
        } else if (c == '\'') {
            line = line.substr(0, i);
            break;
        } else if (c == ':' && (i + 1 == line.size() || line[i + 1] != '=')) {
            take(line.substr(start, i - start));
            start = i + 1;
        }
    }
    take(line.substr(start));
}

// Reads the words of one statement from left to right. Words are parted by
// any run of blanks and tabs; a name ends at the first character that cannot
// be part of one, so a type sign, a bracket or "=" is not taken along.
class Words {
public:
    explicit Words(std::string_view text)
        : m_text(text)
    {
    }

    // The next run of name characters after the blanks; empty when none.
    std::string_view Next()
    {
        SkipBlanks();
        const size_t start = m_at;
        while (m_at < m_text.size() && IsNameCharacter(m_text[m_at]))
            ++m_at;
        return m_text.substr(start, m_at - start);
    }

    // Takes the next word only when it is word.
    bool Take(std::string_view word)
    {
        const size_t mark = m_at;
        if (Next() == word)
            return true;
        m_at = mark;
        return false;
    }

    // A name as declared: a word, or a bracketed name such as [_NewEnum],
    // brackets included.
    std::string_view Name()
    {
        SkipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == '[') {
            const size_t close = m_text.find(']', m_at);
            const size_t end = close == std::string_view::npos ? m_text.size() : close + 1;
            const std::string_view name = m_text.substr(m_at, end - m_at);
            m_at = end;
            return name;
        }
        return Next();
    }

    size_t Mark() const { return m_at; }
    void Reset(size_t mark) { m_at = mark; }

    // Moves past the next comma that parts the items of a list; commas in
    // brackets (array bounds, expressions) and strings part nothing. False
    // when the statement ends first.
    bool NextItem()
    {
        int depth = 0;
        bool inString = false;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (c == '"')
                inString = !inString;
            else if (inString)
                continue;
            else if (c == '(')
                ++depth;
            else if (c == ')' && depth > 0)
                --depth;
            else if (c == ',' && depth == 0) {
                ++m_at;
                return true;
            }
        }
        return false;
    }

private:
    void SkipBlanks()
    {
        while (m_at < m_text.size() && IsBlank(m_text[m_at]))
            ++m_at;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

void AppendPadded(QByteArray& out, std::string_view field, qsizetype width)
{
    const qsizetype used = std::min<qsizetype>(static_cast<qsizetype>(field.size()), width);
    out.append(field.data(), used);
    out.append(width - used, ' ');
}

class Scan {
public:
    explicit Scan(std::string_view text)
        : m_text(text)
    {
    }

    QByteArray Run()
    {
        size_t lineStart = 0;
        for (;;) {
            size_t next = 0;
            std::string_view line = CutLine(lineStart, next);
            if (next != std::string_view::npos && Continues(line)) {
                m_joined.assign(line.data(), line.size());
                while (next != std::string_view::npos && Continues(line)) {
                    // The "_" gives way to a blank, so the words on both sides stay apart.
                    while (IsBlank(m_joined.back()))
                        m_joined.pop_back();
                    m_joined.back() = ' ';
                    line = CutLine(next, next);
                    m_joined.append(line.data(), line.size());
                }
                ScanLine(m_joined, lineStart);
            } else {
                ScanLine(line, lineStart);
            }
            if (next == std::string_view::npos)
                break;
            lineStart = next;
        }
        return m_out;
    }

private:
    // The physical line from start: it ends at an LF, and a CR just before that
    // LF is not part of it. next is where the following line starts, npos for the last.
    std::string_view CutLine(size_t start, size_t& next) const
    {
        const void* lf = std::memchr(m_text.data() + start, '\n', m_text.size() - start);
        if (!lf) {
            next = std::string_view::npos;
            return m_text.substr(start);
        }
        size_t end = static_cast<size_t>(static_cast<const char*>(lf) - m_text.data());
        next = end + 1;
        if (end > start && m_text[end - 1] == '\r')
            --end;
        return m_text.substr(start, end - start);
    }

    void ScanLine(std::string_view line, size_t lineStart)
    {
        line = TrimLeadingSpace(line);
        if (line.empty())
            return;
        // Most lines lie inside bodies, and only one that holds the closing text can end one.
        if (m_bodyKind != Body::None
            && line.find(kClosingText[static_cast<size_t>(m_bodyKind)]) == std::string_view::npos)
            return;
        m_position = static_cast<qint64>(lineStart) + 1;
        ForEachStatement(line, [this](std::string_view statement) {
            statement = TrimLeadingSpace(statement);
            if (m_bodyKind != Body::None)
                CloseBody(statement);
            else if (!statement.empty())
                Declaration(statement);
        });
    }

    void CloseBody(std::string_view statement)
    {
        // A line number may stand before any statement of a body.
        size_t digits = 0;
        while (digits < statement.size() && statement[digits] >= '0' && statement[digits] <= '9')
            ++digits;
        if (digits > 0 && digits < statement.size() && IsBlank(statement[digits]))
            statement = TrimLeadingSpace(statement.substr(digits));
        if (StartsWith(statement, kClosingText[static_cast<size_t>(m_bodyKind)]))
            m_bodyKind = Body::None;
    }

    void Declaration(std::string_view statement)
    {
        Words words(statement);
        const std::string_view first = words.Next();
        // The scope word a record carries; Global is Public and Dim Private in
        // every kind of module.
        std::string_view scope;
        bool scoped = true;
        if (first == "Public" || first == "Private" || first == "Friend")
            scope = first;
        else if (first == "Global")
            scope = "Public";
        else if (first == "Dim")
            scope = "Private";
        else
            scoped = false;
        // Global and Dim declare variables and constants only.
        const bool procedureAllowed = first != "Global" && first != "Dim";

        const size_t afterScope = scoped ? words.Mark() : 0;
        if (!scoped)
            words.Reset(0);
        std::string_view keyword = words.Next();
        const bool isStatic = keyword == "Static";
        if (isStatic)
            keyword = words.Next();

        if (keyword == "Sub" || keyword == "Function") {
            if (procedureAllowed)
                Procedure(words.Name(), scope, keyword, keyword == "Sub" ? Body::Sub : Body::Function);
        } else if (keyword == "Property") {
            if (!procedureAllowed)
                return;
            const size_t mark = words.Mark();
            const std::string_view accessor = words.Next();
            if (accessor == "Get" || accessor == "Let" || accessor == "Set") {
                // Readers part the accessor from the name at the first blank.
                const std::string_view name = words.Name();
                m_name.assign(accessor);
                m_name += ' ';
                m_name.append(name);
                Procedure(name.empty() ? std::string_view() : m_name, scope, keyword, Body::Property);
            } else {
                words.Reset(mark);
                Procedure(words.Name(), scope, keyword, Body::Property);
            }
        } else if (isStatic) {
            return; // Static stands before procedures only at this level.
        } else if (keyword == "Declare") {
            words.Take("PtrSafe");
            const std::string_view kind = words.Next();
            if (procedureAllowed && (kind == "Sub" || kind == "Function"))
                Procedure(words.Name(), scope, keyword, Body::None);
        } else if (keyword == "Type" || keyword == "Enum") {
            if (procedureAllowed)
                Procedure(words.Name(), scope, keyword, keyword == "Type" ? Body::Type : Body::Enum);
        } else if (keyword == "Event") {
            if (!scoped || first == "Public")
                Append(words.Name(), "PublicEvent");
        } else if (keyword == "Const") {
            if (first == "Dim")
                return;
            m_type.assign(scope.empty() ? std::string_view("Private") : scope);
            m_type += "Const";
            do
                Append(words.Name(), m_type);
            while (words.NextItem());
        } else if (keyword == "Option") {
            if (!scoped)
                Append(words.Next(), "Option");
        } else if (scoped) {
            words.Reset(afterScope);
            m_type.assign(scope);
            do {
                words.Take("WithEvents");
                Append(words.Name(), m_type);
            } while (words.NextItem());
        }
    }

    // A declaration with a kind word: its record, and the body it opens.
    void Procedure(std::string_view name, std::string_view scope, std::string_view kind, Body opens)
    {
        m_type.assign(scope.empty() ? std::string_view("Public") : scope);
        m_type.append(kind);
        Append(name, m_type);
        // A body opens even when its name is missing, or its lines would be read as module-level ones.
        m_bodyKind = opens;
    }

    void Append(std::string_view name, std::string_view type)
    {
        if (name.empty())
            return;
        AppendPadded(m_out, name, RoutineNameWidth);
        AppendPadded(m_out, type, RoutineTypeWidth);
        AppendPadded(m_out, std::to_string(m_position), RoutinePositionWidth);
    }

    std::string_view m_text;
    QByteArray m_out;
    std::string m_joined;
    std::string m_name;
    std::string m_type;
    Body m_bodyKind = Body::None;
    qint64 m_position = 0;
};

// Readers trim blanks only, as the records are padded with blanks; a tab
// that ends a name belongs to it.
QStringView TrimBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

} // namespace

QByteArray ScanRoutines(QByteArrayView ansiText)
{
    return Scan(std::string_view(ansiText.data(), static_cast<size_t>(ansiText.size()))).Run();
}

QList<RoutineRecord> ReadRoutineRecords(QStringView textOut)
{
    QList<RoutineRecord> records;
    for (qsizetype at = 0; at + RoutineRecordLength <= textOut.size(); at += RoutineRecordLength) {
        const QStringView piece = textOut.sliced(at, RoutineRecordLength);
        bool isNumber = false;
        const qint64 position
            = TrimBlanks(piece.sliced(RoutineNameWidth + RoutineTypeWidth)).toLongLong(&isNumber);
        if (!isNumber)
            continue;
        records.append({ TrimBlanks(piece.first(RoutineNameWidth)).toString(),
            TrimBlanks(piece.sliced(RoutineNameWidth, RoutineTypeWidth)).toString(), position });
    }
    return records;
}

} // namespace vx::parser
