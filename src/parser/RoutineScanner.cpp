#include "parser/RoutineScanner.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace vx::parser {
namespace {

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

// A line number may stand before any statement of a body.
std::string_view SkipLineNumber(std::string_view statement)
{
    size_t digits = 0;
    while (digits < statement.size() && statement[digits] >= '0' && statement[digits] <= '9')
        ++digits;
    if (digits > 0 && digits < statement.size() && IsBlank(statement[digits]))
        return TrimLeadingSpace(statement.substr(digits));
    return statement;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsAsciiCaseBlind(std::string_view a, std::string_view lower)
{
    if (a.size() != lower.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != lower[i])
            return false;
    }
    return true;
}

// Whether a statement is a Rem comment, which runs to the end of the line,
// colons and all. Rem is a reserved word, so no name can be taken for it in
// any letter case; the keywords of declarations are still matched as the
// editor writes them.
bool IsRemark(std::string_view statement)
{
    statement = SkipLineNumber(TrimLeadingSpace(statement));
    return statement.size() >= 3 && EqualsAsciiCaseBlind(statement.substr(0, 3), "rem")
        && (statement.size() == 3 || !IsNameCharacter(statement[3]));
}

// What a date or time literal holds between its two "#": "#1/1/2000#", "#12:00:00 AM#".
bool IsDateCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsBlank(c)
        || c == '/' || c == '-' || c == ':' || c == '.' || c == ',';
}

// The words after which a value stands, so that a "#" there opens a date
// literal; reserved words too, so matched in any letter case.
constexpr std::string_view kWordsBeforeValue[]
    = { "case", "to", "is", "and", "or", "xor", "not", "eqv", "imp", "mod", "like", "step" };

// Where the date literal that opens at statement[at], a "#", closes; npos
// when that "#" opens none. A literal stands only where a value does: after
// an operator, a bracket, a comma or a word such as Case. Elsewhere "#" begins
// a directive (#If, #Const), names a file (Print #1, x) or is the type sign
// of a Double (1#, x#).
size_t DateLiteralEnd(std::string_view statement, size_t at)
{
    size_t before = at;
    while (before > 0 && IsBlank(statement[before - 1]))
        --before;
    if (before == 0)
        return std::string_view::npos;
    const char previous = statement[before - 1];
    if (IsNameCharacter(previous)) {
        size_t wordStart = before - 1;
        while (wordStart > 0 && IsNameCharacter(statement[wordStart - 1]))
            --wordStart;
        const std::string_view word = statement.substr(wordStart, before - wordStart);
        bool isValueWord = false;
        for (const std::string_view valueWord : kWordsBeforeValue)
            isValueWord = isValueWord || EqualsAsciiCaseBlind(word, valueWord);
        if (!isValueWord)
            return std::string_view::npos;
    } else if (std::string_view("=<>+-*/\\&^(,;").find(previous) == std::string_view::npos) {
        return std::string_view::npos;
    }
    for (size_t i = at + 1; i < statement.size(); ++i) {
        if (statement[i] == '#')
            return i > at + 1 ? i : std::string_view::npos;
        if (!IsDateCharacter(statement[i]))
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

// Calls take(statement) for each statement of a logical line: statements are
// parted by ":" outside strings and date literals ("Sub X(): End Sub"), and a
// comment ends the line, after "'" or as a Rem statement. ":=" names an
// argument and parts nothing.
template <typename Take> void ForEachStatement(std::string_view line, Take take)
{
    size_t start = 0;
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i == start && IsRemark(line.substr(start))) {
            line = line.substr(0, start);
            break;
        }
        const char c = line[i];
        if (c == '"') {
            inString = !inString;
        } else if (inString) {
            continue;
        } else if (c == '\'') {
            line = line.substr(0, i);
            break;
        } else if (c == '#') {
            if (const size_t end = DateLiteralEnd(line.substr(start), i - start);
                end != std::string_view::npos)
                i = start + end;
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

// Where the name of a declaration ends, as its row of the table writes it.
// Under every rule a name also ends at the first character that cannot be
// part of one, so a type sign, a bracket, "=" or a comment is never taken
// along; the rule says what may stand after the name.
enum class NameEnd : std::uint8_t {
    Parenthesis, // "(": the parameter list. A property's name keeps its Get, Let or Set.
    Blank, // " ": the rest of one declaration, such as a Declare's Lib
    List, // " ": the rest of the item, then after each comma the next name of the list
    LineEnd, // the end of the line, or the comment that ends it
    Word, // " ": one plain word, never a bracketed name, as an Option statement names its option
};

// One way a line may begin with a declaration's keyword: the word before it
// (none for the keyword alone) and the scope word the type text starts with.
struct ScopeAttempt {
    std::string_view prefix;
    std::string_view scope;
};

// The four attempts of a procedure, declaration, type or enum: without a
// scope word it is Public.
constexpr ScopeAttempt kFourAttempts[] = {
    { "", "Public" },
    { "Private", "Private" },
    { "Friend", "Friend" },
    { "Public", "Public" },
};
// A constant without a scope word is Private, and Global is Public before a
// constant too.
constexpr ScopeAttempt kConstAttempts[] = {
    { "", "Private" },
    { "Private", "Private" },
    { "Friend", "Friend" },
    { "Public", "Public" },
    { "Global", "Public" },
};
// Single attempts: the keyword alone, and the whole type text it gives.
constexpr ScopeAttempt kPrivateAttempt[] = { { "", "Private" } };
constexpr ScopeAttempt kPublicAttempt[] = { { "", "Public" } };
constexpr ScopeAttempt kFriendAttempt[] = { { "", "Friend" } };
constexpr ScopeAttempt kOptionAttempt[] = { { "", "Option" } };
constexpr ScopeAttempt kEventAttempt[] = { { "", "PublicEvent" } };

// A declaration's keyword, one word or two parted by a blank ("Declare Sub"),
// with its words apart so that a line's words are compared with them directly.
struct Keyword {
    // Implicit, so that the table writes a keyword as its text.
    constexpr Keyword(const char* keyword)
        : text(keyword)
        , first(text.substr(0, text.find(' ')))
        , second(first.size() < text.size() ? text.substr(first.size() + 1) : std::string_view())
    {
    }

    std::string_view text;
    std::string_view first;
    std::string_view second;
};

// A kind of declaration line: its keyword, where its name ends, the attempts
// tried in order, the kind word of the type text (none for a single attempt,
// whose type text is whole), and the closing text of the body it opens (none
// for a line that opens none).
struct DeclarationPattern {
    Keyword keyword;
    NameEnd nameEnd;
    std::span<const ScopeAttempt> attempts;
    std::string_view typeWord;
    std::string_view closedBy;
};

// Tried in this order; the first attempt that matches a statement decides it.
constexpr DeclarationPattern kDeclarationPatterns[] = {
    { "Sub", NameEnd::Parenthesis, kFourAttempts, "Sub", "End Sub" },
    { "Function", NameEnd::Parenthesis, kFourAttempts, "Function", "End Function" },
    { "Declare Sub", NameEnd::Blank, kFourAttempts, "Declare", "" },
    { "Declare Function", NameEnd::Blank, kFourAttempts, "Declare", "" },
    { "Property", NameEnd::Parenthesis, kFourAttempts, "Property", "End Property" },
    { "Type", NameEnd::LineEnd, kFourAttempts, "Type", "End Type" },
    { "Enum", NameEnd::LineEnd, kFourAttempts, "Enum", "End Enum" },
    { "Public Event", NameEnd::Parenthesis, kEventAttempt, "", "" },
    { "Const", NameEnd::List, kConstAttempts, "Const", "" },
    { "Private", NameEnd::List, kPrivateAttempt, "", "" },
    { "Public", NameEnd::List, kPublicAttempt, "", "" },
    { "Friend", NameEnd::List, kFriendAttempt, "", "" },
    { "Global", NameEnd::List, kPublicAttempt, "", "" },
    // A module-level Dim is Private in every kind of module.
    { "Dim", NameEnd::List, kPrivateAttempt, "", "" },
    { "Option", NameEnd::Word, kOptionAttempt, "", "" },
    { "Event", NameEnd::Parenthesis, kEventAttempt, "", "" },
};

// Static stands before the keyword of a procedure only: a row whose name
// comes before parameters and that opens a body.
constexpr bool IsProcedure(const DeclarationPattern& row)
{
    return row.nameEnd == NameEnd::Parenthesis && !row.closedBy.empty();
}

// A row that declares variables: a list whose single attempt gives the type text.
constexpr bool IsVariableRow(const DeclarationPattern& row)
{
    return row.nameEnd == NameEnd::List && row.typeWord.empty();
}

// The words that begin or go on with a declaration of another kind than a
// variable's, so that a list of variables cannot take one for a name:
// "Private Event", "Dim Const", "Global Sub" and "Private Static" declare
// nothing here. A scope word is no such word ("Public Event").
constexpr auto kOtherKindWords = [] {
    constexpr size_t most = 2 * std::size(kDeclarationPatterns) + 1;
    std::array<std::string_view, most> words {};
    size_t count = 0;
    const auto add = [&](std::string_view word) {
        for (const DeclarationPattern& row : kDeclarationPatterns) {
            if (IsVariableRow(row) && row.keyword.text == word)
                return;
        }
        for (size_t i = 0; i < count; ++i) {
            if (words[i] == word)
                return;
        }
        words[count++] = word;
    };
    add("Static");
    for (const DeclarationPattern& row : kDeclarationPatterns) {
        if (IsVariableRow(row))
            continue;
        add(row.keyword.first);
        if (!row.keyword.second.empty())
            add(row.keyword.second);
    }
    return std::pair { words, count };
}();

bool IsKeywordOfAnotherKind(std::string_view word)
{
    const auto& [words, count] = kOtherKindWords;
    for (size_t i = 0; i < count; ++i) {
        if (words[i] == word)
            return true;
    }
    return false;
}

// The first words of a statement, read as the attempts ask for them, and
// where each ends. No attempt takes more than four (a scope word, Declare,
// PtrSafe and Sub), and a list looks at the word after them.
class LeadWords {
public:
    static constexpr size_t Count = 5;

    explicit LeadWords(Words& words)
        : m_words(words)
    {
    }

    std::string_view operator[](size_t index)
    {
        if (index < m_read)
            return m_word[index];
        return ReadUpTo(index);
    }

    // Where the word at index ends; it has been read.
    size_t End(size_t index) const { return m_end[index]; }

private:
    std::string_view ReadUpTo(size_t index)
    {
        for (; m_read <= index && m_read < Count; ++m_read) {
            m_word[m_read] = m_words.Next();
            m_end[m_read] = m_words.Mark();
        }
        return index < Count ? m_word[index] : std::string_view();
    }

    Words& m_words;
    std::array<std::string_view, Count> m_word {};
    std::array<size_t, Count> m_end {};
    size_t m_read = 0;
};

// How many of the lead words the attempt takes; 0 when the statement does not
// begin with its prefix and the row's keyword. The index below hands it only
// attempts that begin with the statement's first word.
size_t MatchedWords(const DeclarationPattern& row, const ScopeAttempt& attempt, LeadWords& lead)
{
    size_t at = attempt.prefix.empty() ? 0 : 1;
    if (IsProcedure(row) && lead[at] == "Static")
        ++at;
    if (at > 0 && lead[at] != row.keyword.first)
        return 0;
    ++at;
    if (row.keyword.second.empty())
        return at;
    // 64-bit VBA writes PtrSafe between Declare and the kind of routine.
    if (row.keyword.first == "Declare" && lead[at] == "PtrSafe")
        ++at;
    return lead[at] == row.keyword.second ? at + 1 : 0;
}

// The attempts of the table by the word that a line they match begins with,
// each list in the table's order, so that a line meets only the attempts that
// can match it: "Private x As Long" meets the nine that begin with Private.
struct AttemptOfRow {
    const DeclarationPattern* row;
    const ScopeAttempt* attempt;
};

struct AttemptsByFirstWord {
    static constexpr size_t Most = 16;
    std::string_view word;
    std::array<AttemptOfRow, Most> attempts {};
    size_t count = 0;
};

constexpr auto kAttemptsByFirstWord = [] {
    std::array<AttemptsByFirstWord, 16> index {};
    size_t words = 0;
    const auto add = [&](std::string_view word, AttemptOfRow attempt) {
        size_t at = 0;
        while (at < words && index[at].word != word)
            ++at;
        if (at == words) {
            if (words == index.size())
                throw "the table begins lines with more words than the index holds";
            index[words++].word = word;
        }
        if (index[at].count == AttemptsByFirstWord::Most)
            throw "one word begins more attempts than the index holds";
        index[at].attempts[index[at].count++] = attempt;
    };
    for (const DeclarationPattern& row : kDeclarationPatterns) {
        for (const ScopeAttempt& attempt : row.attempts) {
            add(attempt.prefix.empty() ? row.keyword.first : attempt.prefix, { &row, &attempt });
            if (attempt.prefix.empty() && IsProcedure(row))
                add("Static", { &row, &attempt });
        }
    }
    return std::pair { index, words };
}();

// The attempts that a line beginning with word can match; none for a word
// that begins no declaration.
std::span<const AttemptOfRow> AttemptsFor(std::string_view word)
{
    const auto& [index, words] = kAttemptsByFirstWord;
    for (size_t i = 0; i < words; ++i) {
        if (index[i].word == word)
            return std::span(index[i].attempts.data(), index[i].count);
    }
    return {};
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
        if (m_inBody && line.find(m_bodyKind) == std::string_view::npos)
            return;
        m_position = static_cast<qint64>(lineStart) + 1;
        ForEachStatement(line, [this](std::string_view statement) {
            statement = TrimLeadingSpace(statement);
            if (m_inBody)
                CloseBody(statement);
            else if (!statement.empty())
                Declaration(statement);
        });
    }

    void CloseBody(std::string_view statement)
    {
        if (StartsWith(SkipLineNumber(statement), m_bodyKind))
            m_inBody = false;
    }

    void Declaration(std::string_view statement)
    {
        Words words(statement);
        LeadWords lead(words);
        for (const auto& [row, attempt] : AttemptsFor(lead[0])) {
            const size_t taken = MatchedWords(*row, *attempt, lead);
            if (!taken)
                continue;
            const std::string_view next = lead[taken];
            words.Reset(lead.End(taken - 1));
            m_type.assign(attempt->scope);
            m_type.append(row->typeWord);
            Names(*row, words, next);
            if (!row->closedBy.empty()) {
                // A body opens even when its name is missing, or its lines
                // would be read as module-level ones.
                m_inBody = true;
                m_bodyKind = row->closedBy;
            }
            return;
        }
    }

    // The records of the names that follow a matched prefix; next is the word
    // after the prefix.
    void Names(const DeclarationPattern& row, Words& words, std::string_view next)
    {
        switch (row.nameEnd) {
        case NameEnd::Parenthesis:
            if (row.typeWord == "Property") {
                PropertyName(words);
                return;
            }
            break;
        case NameEnd::List:
            // Only variables are declared WithEvents, and only their list can
            // meet another kind's keyword where the first name would stand.
            if (IsVariableRow(row) && IsKeywordOfAnotherKind(next))
                return;
            do {
                if (IsVariableRow(row))
                    words.Take("WithEvents");
                Append(words.Name());
            } while (words.NextItem());
            return;
        case NameEnd::Word:
            Append(words.Next());
            return;
        case NameEnd::Blank:
        case NameEnd::LineEnd:
            break;
        }
        Append(words.Name());
    }

    // Readers part the accessor from the name at the first blank.
    void PropertyName(Words& words)
    {
        const size_t mark = words.Mark();
        const std::string_view accessor = words.Next();
        if (accessor != "Get" && accessor != "Let" && accessor != "Set") {
            words.Reset(mark);
            Append(words.Name());
            return;
        }
        const std::string_view name = words.Name();
        if (name.empty())
            return;
        m_name.assign(accessor);
        m_name += ' ';
        m_name.append(name);
        Append(m_name);
    }

    void Append(std::string_view name)
    {
        if (name.empty())
            return;
        AppendPadded(m_out, name, RoutineNameWidth);
        AppendPadded(m_out, m_type, RoutineTypeWidth);
        AppendPadded(m_out, std::to_string(m_position), RoutinePositionWidth);
    }

    std::string_view m_text;
    QByteArray m_out;
    std::string m_joined;
    std::string m_name;
    std::string m_type;
    // The body being skipped, and the closing text that ends it, which is read
    // only while m_inBody holds.
    bool m_inBody = false;
    std::string_view m_bodyKind;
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
