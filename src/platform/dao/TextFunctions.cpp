// The text functions every connection gets: the case-blind collation VXTEXT
// and the literal search VxContains.
#include "platform/dao/TextFunctions.h"

#include "platform/basic/Text.h"

#include <QString>
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sqlite3.h>
#include <string>
#include <string_view>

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
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6)
                | (s[i + 3] & 0x3Fu);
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

unsigned char LowerAscii(unsigned char c)
{
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

bool IsAsciiLetter(unsigned char c)
{
    return LowerAscii(c) >= 'a' && LowerAscii(c) <= 'z';
}

// Whether part (lower case already) stands at text case-blind.
bool FoldedEqual(const char* text, const unsigned char* part, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (LowerAscii(static_cast<unsigned char>(text[i])) != part[i])
            return false;
    return true;
}

// Case-blind search for a part that is plain ASCII, on the bytes. A search
// runs over every item's code, so sixteen places are tried at once: those
// whose first and last bytes match the part's are compared in full. A letter
// is matched in either case by setting the bit that tells the cases apart,
// which also pairs some other bytes ("@" and "`"); the full comparison sorts
// those out. Only two characters outside ASCII fold into it (the Kelvin sign
// and the dotted capital I); a text holding either takes the general way.
bool AsciiFoldedContains(std::string_view text, std::string_view part)
{
    const size_t m = part.size();
    if (m == 0)
        return true;
    if (text.size() < m)
        return false;
    std::string lower(part);
    for (char& c : lower)
        c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    const auto* wanted = reinterpret_cast<const unsigned char*>(lower.data());
    const size_t last = text.size() - m; // the last place the part can start
    size_t at = 0;
#if defined(__SSE2__)
    const unsigned char firstByte = wanted[0];
    const unsigned char lastByte = wanted[m - 1];
    const __m128i firstCase = _mm_set1_epi8(static_cast<char>(IsAsciiLetter(firstByte) ? 0x20 : 0));
    const __m128i lastCase = _mm_set1_epi8(static_cast<char>(IsAsciiLetter(lastByte) ? 0x20 : 0));
    const __m128i first = _mm_set1_epi8(static_cast<char>(firstByte));
    const __m128i end = _mm_set1_epi8(static_cast<char>(lastByte));
    for (; at + 16 <= last + 1; at += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + m - 1));
        const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(starts, firstCase), first),
            _mm_cmpeq_epi8(_mm_or_si128(ends, lastCase), end));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        while (mask != 0) {
            const auto offset = static_cast<size_t>(__builtin_ctz(mask));
            if (FoldedEqual(text.data() + at + offset, wanted, m))
                return true;
            mask &= mask - 1;
        }
    }
#endif
    for (; at <= last; ++at)
        if (FoldedEqual(text.data() + at, wanted, m))
            return true;
    return false;
}

bool FoldsIntoAscii(std::string_view text)
{
    return text.find("\xE2\x84\xAA") != std::string_view::npos
        || text.find("\xC4\xB0") != std::string_view::npos;
}

bool ContainsPart(std::string_view haystack, std::string_view needle, bool matchCase)
{
    if (matchCase)
        return haystack.find(needle) != std::string_view::npos;
    const bool asciiPart = std::all_of(needle.begin(), needle.end(), [](char c) { return (c & 0x80) == 0; });
    if (asciiPart) {
        // A match on the bytes is a match after folding too; only a miss
        // needs the look for the two characters that fold into ASCII.
        if (AsciiFoldedContains(haystack, needle))
            return true;
        if (!FoldsIntoAscii(haystack))
            return false;
    }
    thread_local std::u16string foldedText;
    thread_local std::u16string foldedPart;
    FoldUtf8(
        reinterpret_cast<const unsigned char*>(needle.data()), static_cast<int>(needle.size()), foldedPart);
    FoldUtf8(reinterpret_cast<const unsigned char*>(haystack.data()), static_cast<int>(haystack.size()),
        foldedText);
    return foldedText.find(foldedPart) != std::u16string::npos;
}

std::string_view TextOf(sqlite3_value* value)
{
    const auto* text = sqlite3_value_text(value);
    const int length = sqlite3_value_bytes(value);
    return { reinterpret_cast<const char*>(text), static_cast<size_t>(length) };
}

// VxContains(text, part [, matchCase]): whether part stands in text, taken
// literally: % _ * ? # and [ are characters like any other.
void Contains(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const bool matchCase = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    sqlite3_result_int(context, ContainsPart(TextOf(argv[0]), TextOf(argv[1]), matchCase));
}

// VxContainsAll(text, matchCase, part...): whether every part stands in
// text. The text is read once for all the parts, where each VxContains of
// its own would read a long text from the file again.
void ContainsAll(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc < 3) {
        sqlite3_result_error(context, "VxContainsAll takes a text, matchCase and at least one part", -1);
        return;
    }
    for (int i = 0; i < argc; ++i) {
        if (i != 1 && sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    const bool matchCase = sqlite3_value_int(argv[1]) != 0;
    const std::string_view haystack = TextOf(argv[0]);
    for (int i = 2; i < argc; ++i) {
        if (!ContainsPart(haystack, TextOf(argv[i]), matchCase)) {
            sqlite3_result_int(context, 0);
            return;
        }
    }
    sqlite3_result_int(context, 1);
}

} // namespace

void AddTextFunctions(sqlite3* db)
{
    sqlite3_create_collation(db, "VXTEXT", SQLITE_UTF8, nullptr, CompareFolded);
    // Direct only: a schema or a view in a file cannot call it.
    for (int arguments : { 2, 3 })
        sqlite3_create_function(db, "VxContains", arguments,
            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr, Contains, nullptr, nullptr);
    sqlite3_create_function(db, "VxContainsAll", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
        nullptr, ContainsAll, nullptr, nullptr);
}

} // namespace vx::dao::detail
