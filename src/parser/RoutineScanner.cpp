#include "parser/RoutineScanner.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace vx::parser {
namespace {

enum class Attempts { Four, One };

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

constexpr char kEndOfLine = '\0';

// The scope a line gets when it starts with the keyword itself.
enum class BareScope { Public, Private, DefaultPublic };

// The declaration rows in the order they are tried. For the rule Four the
// type word is written after a scope word; for One, typeText is the whole type.
struct DeclarationPattern {
    std::string_view keyword;
    char delimiter;
    Attempts attempts;
    std::string_view typeText;
    Body opens;
    BareScope bare = BareScope::Public;
};

constexpr std::array<DeclarationPattern, 16> kDeclarationPatterns = { {
    { "Sub", '(', Attempts::Four, "Sub", Body::Sub },
    { "Function", '(', Attempts::Four, "Function", Body::Function },
    { "Declare Sub", ' ', Attempts::Four, "Declare", Body::None },
    { "Declare Function", ' ', Attempts::Four, "Declare", Body::None },
    { "Property", '(', Attempts::Four, "Property", Body::Property },
    { "Type", kEndOfLine, Attempts::Four, "Type", Body::Type },
    { "Enum", kEndOfLine, Attempts::Four, "Enum", Body::Enum },
    { "Public Event", '(', Attempts::One, "PublicEvent", Body::None },
    { "Const", ' ', Attempts::Four, "Const", Body::None, BareScope::Private },
    { "Private", ' ', Attempts::One, "Private", Body::None },
    { "Public", ' ', Attempts::One, "Public", Body::None },
    { "Friend", ' ', Attempts::One, "Friend", Body::None },
    { "Global", ' ', Attempts::One, "Public", Body::None },
    { "Dim", ' ', Attempts::One, "", Body::None, BareScope::DefaultPublic },
    { "Option", ' ', Attempts::One, "Option", Body::None },
    { "Event", '(', Attempts::One, "PublicEvent", Body::None },
} };

struct ScopeAttempt {
    std::string prefix;
    std::string type;
};

struct CompiledPattern {
    std::array<ScopeAttempt, 4> attempts;
    int count = 0;
    char delimiter = kEndOfLine;
    Body opens = Body::None;
};

std::array<CompiledPattern, kDeclarationPatterns.size()> BuildPatterns(bool defaultPublic)
{
    std::array<CompiledPattern, kDeclarationPatterns.size()> patterns;
    for (size_t i = 0; i < kDeclarationPatterns.size(); ++i) {
        const DeclarationPattern& row = kDeclarationPatterns[i];
        CompiledPattern& pattern = patterns[i];
        pattern.delimiter = row.delimiter;
        pattern.opens = row.opens;
        const std::string keyword(row.keyword);
        const std::string word(row.typeText);
        if (row.attempts == Attempts::One) {
            std::string type = word;
            if (row.bare == BareScope::DefaultPublic)
                type = defaultPublic ? "Public" : "Private";
            pattern.attempts[0] = { keyword + ' ', type };
            pattern.count = 1;
            continue;
        }
        pattern.attempts[0]
            = { keyword + ' ', (row.bare == BareScope::Private ? "Private" : "Public") + word };
        pattern.attempts[1] = { "Private " + keyword + ' ', "Private" + word };
        pattern.attempts[2] = { "Friend " + keyword + ' ', "Friend" + word };
        pattern.attempts[3] = { "Public " + keyword + ' ', "Public" + word };
        pattern.count = 4;
    }
    return patterns;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool IsLeadingSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void AppendPadded(QByteArray& out, std::string_view field, qsizetype width)
{
    const qsizetype used = std::min<qsizetype>(static_cast<qsizetype>(field.size()), width);
    out.append(field.data(), used);
    out.append(width - used, ' ');
}

void AppendRecord(QByteArray& out, std::string_view name, std::string_view type, qint64 position)
{
    AppendPadded(out, name, RoutineNameWidth);
    AppendPadded(out, type, RoutineTypeWidth);
    const std::string digits = std::to_string(position);
    AppendPadded(out, digits, RoutinePositionWidth);
}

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

QByteArray ScanRoutines(QByteArrayView ansiText, bool defaultPublic)
{
    static const auto publicPatterns = BuildPatterns(true);
    static const auto privatePatterns = BuildPatterns(false);
    const auto& patterns = defaultPublic ? publicPatterns : privatePatterns;

    const std::string_view text(ansiText.data(), static_cast<size_t>(ansiText.size()));
    QByteArray out;
    bool inBody = false;
    Body bodyKind = Body::None;
    size_t lineStart = 0;

    for (;;) {
        // Only a CR followed by LF ends a line; a lone CR or LF is part of it.
        size_t lineEnd = text.size();
        bool last = true;
        for (size_t from = lineStart; from < text.size();) {
            const void* cr = std::memchr(text.data() + from, '\r', text.size() - from);
            if (!cr)
                break;
            const size_t at = static_cast<size_t>(static_cast<const char*>(cr) - text.data());
            if (at + 1 < text.size() && text[at + 1] == '\n') {
                lineEnd = at;
                last = false;
                break;
            }
            from = at + 1;
        }

        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        while (!line.empty() && IsLeadingSpace(line.front()))
            line.remove_prefix(1);

        if (inBody) {
            if (StartsWith(line, kClosingText[static_cast<size_t>(bodyKind)]))
                inBody = false;
        } else if (!line.empty()) {
            for (const CompiledPattern& pattern : patterns) {
                const ScopeAttempt* matched = nullptr;
                for (int i = 0; i < pattern.count && !matched; ++i) {
                    if (StartsWith(line, pattern.attempts[static_cast<size_t>(i)].prefix))
                        matched = &pattern.attempts[static_cast<size_t>(i)];
                }
                if (!matched)
                    continue;
                std::string_view name = line.substr(matched->prefix.size());
                if (pattern.delimiter != kEndOfLine)
                    name = name.substr(0, name.find(pattern.delimiter));
                AppendRecord(out, name, matched->type, static_cast<qint64>(lineStart) + 1);
                if (pattern.opens != Body::None) {
                    inBody = true;
                    bodyKind = pattern.opens;
                }
                break;
            }
        }

        if (last)
            break;
        lineStart = lineEnd + 2;
    }
    return out;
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
