#include "platform/basic/Text.h"

#include "platform/basic/LineBreak.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx {
namespace {

// Code page 1252's bytes 80 to 9F. Undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

int ByteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[static_cast<size_t>(i)] == c)
            return 0x80 + i;
    }
    return -1;
}

// Both conversions leave the bulk to Qt's Latin-1 ones, which narrow and widen
// many characters a step, and then look again only at the blocks that hold a
// unit above 7F: in code most blocks hold none. A module of 20 MB converted a
// character at a time took longer than the routine scan of it.
constexpr qsizetype kBlock = 32;

// Whether a unit of the block is 80 or above; the fixed length lets the
// compiler test a block in a few vector steps.
template <typename Unit> bool AnyAboveAscii(const Unit* block)
{
    unsigned any = 0;
    for (qsizetype i = 0; i < kBlock; ++i)
        any |= block[i];
    return any >= 0x80;
}

// Where the next CR or LF stands in [at, end), or end.
const char16_t* NextBreak(const char16_t* at, const char16_t* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; end - at >= 8; at += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int found
            = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf)));
        if (found != 0)
            return at + __builtin_ctz(static_cast<unsigned>(found)) / 2;
    }
#endif
    while (at < end && *at != u'\r' && *at != u'\n')
        ++at;
    return at;
}

} // namespace

QString FromCp1252(const QByteArray& bytes)
{
    // Empty, never null: callers tell a missing value from an empty text.
    if (bytes.isEmpty())
        return QString(0, Qt::Uninitialized);
    QString text = QString::fromLatin1(bytes);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype start = 0; start < size; start += kBlock) {
        if (start + kBlock <= size && !AnyAboveAscii(in + start))
            continue;
        for (qsizetype i = start; i < std::min(size, start + kBlock); ++i) {
            if (in[i] >= 0x80 && in[i] < 0xA0)
                out[i] = kHigh[in[i] - 0x80];
        }
    }
    return text;
}

QByteArray ToCp1252(QStringView text)
{
    if (text.isEmpty())
        return QByteArray(0, Qt::Uninitialized);
    // Latin-1 gives every unit up to FF its own byte and "?" for the rest.
    QByteArray bytes = text.toLatin1();
    char* out = bytes.data();
    const char16_t* in = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype start = 0; start < size; start += kBlock) {
        if (start + kBlock <= size && !AnyAboveAscii(in + start))
            continue;
        for (qsizetype i = start; i < std::min(size, start + kBlock); ++i) {
            if (in[i] >= 0x80) {
                const int byte = ByteOf(in[i]);
                out[i] = static_cast<char>(byte < 0 ? '?' : byte);
            }
        }
    }
    return bytes;
}

bool FitsCp1252(QStringView text)
{
    for (QChar c : text) {
        if (ByteOf(c.unicode()) < 0)
            return false;
    }
    return true;
}

QChar FoldCase(QChar c)
{
    if (c.unicode() < 0x80)
        return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
    return c.toLower();
}

QString FoldCase(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    // Through the buffer: indexing the string checks for sharing at each character.
    QChar* out = folded.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = FoldCase(text[i]);
    return folded;
}

int CompareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = FoldCase(a[i]).unicode();
        const char16_t y = FoldCase(b[i]).unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualText(QStringView a, QStringView b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

QString ToCrLf(QStringView text)
{
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    // Counted first, so that the text between line ends is copied in runs.
    qsizetype added = 0;
    for (const char16_t* at = NextBreak(begin, end); at < end; at = NextBreak(at, end)) {
        const bool pair = *at == u'\r' && at + 1 < end && at[1] == u'\n';
        added += pair ? 0 : 1;
        at += pair ? 2 : 1;
    }
    QString out(text.size() + added, Qt::Uninitialized);
    auto* to = reinterpret_cast<char16_t*>(out.data());
    for (const char16_t* at = begin; at < end;) {
        const char16_t* const stop = NextBreak(at, end);
        std::memcpy(to, at, static_cast<size_t>(stop - at) * sizeof(char16_t));
        to += stop - at;
        if (stop == end)
            break;
        *to++ = u'\r';
        *to++ = u'\n';
        at = stop + (*stop == u'\r' && stop + 1 < end && stop[1] == u'\n' ? 2 : 1);
    }
    return out;
}

qsizetype NextLineBreak(QStringView text, qsizetype from)
{
    const char16_t* const begin = text.utf16();
    return NextBreak(begin + from, begin + text.size()) - begin;
}

bool HasCrLf(QStringView text)
{
    return text.contains(u"\r\n");
}

} // namespace vx
