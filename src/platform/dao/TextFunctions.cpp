// The text functions every connection gets: the case-blind collation VXTEXT
// and the literal search VxContains.
#include "platform/dao/TextFunctions.h"

#include "platform/basic/Text.h"

#include <QString>
#include <algorithm>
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
    const auto lower
        = [](unsigned char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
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
            while (i + 1 < m
                && lower(static_cast<unsigned char>(text[at + i]))
                    == lower(static_cast<unsigned char>(part[i])))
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
    return text.find("\xE2\x84\xAA") != std::string_view::npos
        || text.find("\xC4\xB0") != std::string_view::npos;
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

} // namespace

void AddTextFunctions(sqlite3* db)
{
    sqlite3_create_collation(db, "VXTEXT", SQLITE_UTF8, nullptr, CompareFolded);
    // Direct only: a schema or a view in a file cannot call it.
    for (int arguments : { 2, 3 })
        sqlite3_create_function(db, "VxContains", arguments,
            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr, Contains, nullptr, nullptr);
}

} // namespace vx::dao::detail
