/*
 * Answers whether a word is in one of two fixed lists, ignoring ASCII case and without allocating
 * per look-up. Each public function keeps its own WordSet, built from its list on the first call
 * and only read afterwards. A word's first letter and length pick a bucket, and only the
 * candidates in that bucket are compared.
 */
#include "platform/colouring/Keywords.h"

#include <array>
#include <string_view>
#include <vector>

namespace vx::colouring {
namespace {

// Entries must be non-empty, lower case ASCII letters and no longer than kLongest, since the
// bucket index and the folding depend on it. Their order does not matter.
constexpr std::string_view kKeywords[] = {
    "addressof",
    "alias",
    "and",
    "any",
    "append",
    "as",
    "attribute",
    "boolean",
    "byref",
    "byte",
    "byval",
    "call",
    "case",
    "close",
    "const",
    "currency",
    "date",
    "decimal",
    "declare",
    "defbool",
    "defbyte",
    "defcur",
    "defdate",
    "defdbl",
    "defdec",
    "defint",
    "deflng",
    "deflnglng",
    "deflngptr",
    "defobj",
    "defsng",
    "defstr",
    "defvar",
    "dim",
    "do",
    "double",
    "each",
    "else",
    "elseif",
    "empty",
    "end",
    "endif",
    "enum",
    "eqv",
    "erase",
    "error",
    "event",
    "exit",
    "false",
    "for",
    "friend",
    "function",
    "get",
    "global",
    "gosub",
    "goto",
    "if",
    "imp",
    "implements",
    "in",
    "input",
    "integer",
    "is",
    "let",
    "lib",
    "like",
    "load",
    "lock",
    "long",
    "longlong",
    "longptr",
    "loop",
    "lset",
    "me",
    "mod",
    "new",
    "next",
    "not",
    "nothing",
    "null",
    "object",
    "on",
    "open",
    "option",
    "optional",
    "or",
    "output",
    "paramarray",
    "preserve",
    "print",
    "private",
    "property",
    "ptrsafe",
    "public",
    "put",
    "raiseevent",
    "random",
    "redim",
    "rem",
    "resume",
    "return",
    "rset",
    "seek",
    "select",
    "set",
    "single",
    "static",
    "step",
    "stop",
    "string",
    "sub",
    "then",
    "to",
    "true",
    "type",
    "typeof",
    "unload",
    "unlock",
    "until",
    "variant",
    "wend",
    "while",
    "with",
    "withevents",
    "write",
    "xor",
};

// None of these is in kKeywords, so the caller has to know that it is inside an Option statement
// before asking about them.
constexpr std::string_view kOptionWords[] = {
    "base",
    "binary",
    "compare",
    "database",
    "explicit",
    "module",
    "text",
};

// An upper bound with room to spare, as the longest entry now has ten letters. Raise it before
// adding a word of more than twelve: that word would land in another letter's slots, and Contains
// would refuse it anyway.
constexpr size_t kLongest = 12;

// Buckets by first letter and length: each holds one or two words, so a
// look-up is a compare or two, folding as it goes.
class WordSet {
public:
    template <size_t N> explicit WordSet(const std::string_view (&words)[N])
    {
        for (std::string_view word : words)
            m_buckets[Bucket(word.front(), word.size())].push_back(word);
    }

    bool Contains(QStringView word) const
    {
        const size_t size = static_cast<size_t>(word.size());
        if (size == 0 || size > kLongest)
            return false;
        const char16_t first = word[0].unicode() | 0x20;
        if (first < u'a' || first > u'z' || word[0].unicode() >= 0x80)
            return false;
        // Each candidate is lower case letters only, and only an ASCII
        // letter of either case comes out as one of them with bit 5 set.
        for (std::string_view candidate : m_buckets[Bucket(static_cast<char>(first), size)]) {
            // The bucket already fixes the first letter and the length, so comparison starts at
            // the second letter and candidate[i] stays in range.
            size_t i = 1;
            while (i < size && word[static_cast<qsizetype>(i)].unicode() < 0x80
                && static_cast<char>(word[static_cast<qsizetype>(i)].unicode() | 0x20) == candidate[i])
                ++i;
            if (i == size)
                return true;
        }
        return false;
    }

private:
    static size_t Bucket(char first, size_t size)
    {
        // Thirteen slots per letter, for lengths 0 to 12: "dim" goes to 3 * 13 + 3 = 42.
        return static_cast<size_t>(first - 'a') * (kLongest + 1) + size;
    }

    std::array<std::vector<std::string_view>, 26 * (kLongest + 1)> m_buckets;
};

} // namespace

bool IsKeyword(QStringView word)
{
    static const WordSet keywords(kKeywords);
    return keywords.Contains(word);
}

bool IsOptionWord(QStringView word)
{
    static const WordSet words(kOptionWords);
    return words.Contains(word);
}

} // namespace vx::colouring
