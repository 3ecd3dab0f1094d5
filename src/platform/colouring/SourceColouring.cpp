#include "platform/colouring/SourceColouring.h"

#include "platform/basic/LineBreak.h"
#include "platform/basic/Text.h"
#include "platform/colouring/Keywords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx::colouring {
namespace {

constexpr char kHex[] = "0123456789abcdef";

constexpr bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

constexpr bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

constexpr bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsIdentifierStart(char16_t c)
{
    return IsAsciiLetter(c) || (c >= 0x80 && QChar(c).isLetter());
}

// Which ASCII characters go on a name: one look-up for the commonest test.
constexpr std::array<bool, 0x80> kAsciiIdentifierPart = [] {
    std::array<bool, 0x80> part {};
    for (char16_t c = 0; c < 0x80; ++c)
        part[c] = IsAsciiLetter(c) || IsDigit(c) || c == u'_';
    return part;
}();

bool IsIdentifierPart(char16_t c)
{
    if (c < 0x80)
        return kAsciiIdentifierPart[c];
    return QChar(c).isLetterOrNumber();
}

bool IsWord(QStringView word, QStringView expected)
{
    // A case-blind comparison matches code unit by code unit, so only words of one length can.
    return word.size() == expected.size() && word.compare(expected, Qt::CaseInsensitive) == 0;
}

// Printable ASCII that stands in the body as itself.
bool IsPlainCharacter(char16_t c)
{
    return c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}';
}

// " _" as the last thing on a line carries the statement, or the comment, on
// to the next line.
bool EndsInContinuation(QStringView line)
{
    while (!line.isEmpty() && IsBlank(line.back().unicode()))
        line.chop(1);
    return line.size() >= 2 && line.back() == u'_' && IsBlank(line[line.size() - 2].unicode());
}

bool IsDirective(QStringView word)
{
    return IsWord(word, u"If") || IsWord(word, u"Else") || IsWord(word, u"ElseIf") || IsWord(word, u"End")
        || IsWord(word, u"Const");
}

// Text is handed over in pieces in the order the source holds them; a piece
// that follows the one before it in the source is only counted on, and the
// pieces are escaped and copied in one go when the colour changes or a line
// ends, so that a token costs no more than its characters.
class BodyWriter {
public:
    explicit BodyWriter(qsizetype sourceSize)
    {
        // Most code is plain ASCII with a few colour switches per line.
        Reserve(sourceSize + sourceSize / 4 + 16);
    }

    void Colour(ColourIndex colour)
    {
        if (colour == m_colour)
            return;
        Flush();
        m_colour = colour;
        char16_t* at = Room(5);
        Put(at, u"\\cf");
        at[3] = static_cast<char16_t>(u'0' + static_cast<int>(colour));
        at[4] = u' ';
        m_size += 5;
    }

    void Text(ColourIndex colour, QStringView text)
    {
        Colour(colour);
        Plain(text);
    }

    // Text that looks the same in any colour, so it needs no switch.
    void Plain(QStringView text)
    {
        Begin();
        const char16_t* const from = text.utf16();
        if (from != m_pendingEnd) {
            Flush();
            m_pending = from;
        }
        m_pendingEnd = from + text.size();
    }

    void LineEnd()
    {
        Begin();
        Flush();
        Put(Room(6), u"\\par\r\n");
        m_size += 6;
    }

    // Lets a line be written again in another colour.
    struct Mark {
        qsizetype size;
        ColourIndex colour;
    };
    Mark Here()
    {
        Flush();
        return { m_size, m_colour };
    }
    void Rewind(Mark mark)
    {
        m_pending = m_pendingEnd = nullptr;
        m_size = mark.size;
        m_colour = mark.colour;
    }

    QString Result()
    {
        Begin();
        Flush();
        // The body is written as the characters it is made of, so it is handed over as it
        // stands, without the room kept for escapes.
        m_buffer.truncate(m_size);
        m_buffer.squeeze();
        m_data = nullptr;
        return std::exchange(m_buffer, QString());
    }

private:
    // The header ends in a bare "\fs18", so the body must open with a control word.
    void Begin()
    {
        if (m_size == 0)
            Colour(ColourIndex::Normal);
    }

    void Reserve(qsizetype capacity)
    {
        m_buffer.resize(capacity);
        m_data = reinterpret_cast<char16_t*>(m_buffer.data());
    }

    // Where n more characters can be written; m_size counts them once written.
    char16_t* Room(qsizetype n)
    {
        if (m_size + n > m_buffer.size())
            Reserve(std::max(m_buffer.size() * 2, m_size + n));
        return m_data + m_size;
    }

    // The widest a character can come out is "\u-32768?".
    static constexpr qsizetype kWidest = 9;

    void Flush()
    {
        const char16_t* at = m_pending;
        const char16_t* const end = m_pendingEnd;
        if (at == end)
            return;
        m_pending = m_pendingEnd = nullptr;
        char16_t* const first = Room((end - at) * kWidest);
        char16_t* to = first;
        while (at < end) {
#if defined(__SSE2__)
            // Eight characters that all stand as themselves at a time.
            const __m128i space = _mm_set1_epi16(0x20);
            const __m128i last = _mm_set1_epi16(0x7E);
            const __m128i backslash = _mm_set1_epi16(u'\\');
            const __m128i open = _mm_set1_epi16(u'{');
            const __m128i close = _mm_set1_epi16(u'}');
            while (end - at >= 8) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                // Signed: characters from 0x8000 up count as below the blank.
                const __m128i special
                    = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(chunk, space), _mm_cmpgt_epi16(chunk, last)),
                        _mm_or_si128(_mm_cmpeq_epi16(chunk, backslash),
                            _mm_or_si128(_mm_cmpeq_epi16(chunk, open), _mm_cmpeq_epi16(chunk, close))));
                if (_mm_movemask_epi8(special) != 0)
                    break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), chunk);
                at += 8;
                to += 8;
            }
            if (at == end)
                break;
#endif
            const char16_t c = *at++;
            if (IsPlainCharacter(c)) {
                *to++ = c;
            } else if (c == u'\\' || c == u'{' || c == u'}') {
                *to++ = u'\\';
                *to++ = c;
            } else if (c == u'\t') {
                to = Put(to, u"\\tab ");
            } else {
                to = Escaped(c, to);
            }
        }
        m_size += to - first;
    }

    // Writes text, a literal, at to; where it ends.
    template <size_t N> static char16_t* Put(char16_t* to, const char16_t (&text)[N])
    {
        std::memcpy(to, text, (N - 1) * sizeof(char16_t));
        return to + N - 1;
    }

    static char16_t* Escaped(char16_t c, char16_t* to)
    {
        // Below 0x100 outside 0x80 to 0x9F the code page byte is the character itself.
        const int b = (c < 0x80 || c >= 0xA0) && c < 0x100 ? c : CodePageByte(c);
        if (b >= 0) {
            *to++ = u'\\';
            *to++ = u'\'';
            *to++ = static_cast<char16_t>(kHex[b >> 4]);
            *to++ = static_cast<char16_t>(kHex[b & 0xF]);
            return to;
        }
        // RTF's \u takes a signed 16-bit number; "?" is the fallback a reader skips.
        const std::string number = std::to_string(static_cast<int>(static_cast<int16_t>(c)));
        *to++ = u'\\';
        *to++ = u'u';
        for (const char digit : number)
            *to++ = static_cast<char16_t>(digit);
        *to++ = u'?';
        return to;
    }

    static int CodePageByte(char16_t c)
    {
        const QByteArray byte = ToCp1252(QStringView(&c, 1));
        return byte[0] == '?' ? -1 : static_cast<unsigned char>(byte[0]);
    }

    // m_buffer's size is its capacity; m_size counts the characters written.
    QString m_buffer;
    char16_t* m_data = nullptr;
    qsizetype m_size = 0;
    ColourIndex m_colour = static_cast<ColourIndex>(-1);
    // The source text written but not yet escaped into the buffer.
    const char16_t* m_pending = nullptr;
    const char16_t* m_pendingEnd = nullptr;
};

class Colourer {
public:
    explicit Colourer(qsizetype sourceSize)
        : m_writer(sourceSize)
    {
    }

    void Line(QStringView line)
    {
        if (m_commentGoesOn) {
            Comment(line);
            return;
        }
        const BodyWriter::Mark start = m_writer.Here();
        bool statementStart = !m_statementGoesOn;
        bool optionStatement = false;
        const qsizetype size = line.size();
        qsizetype k = 0;
        while (k < size) {
            const char16_t c = line[k].unicode();
            qsizetype j = k + 1;
            if (IsBlank(c)) {
                while (j < size && IsBlank(line[j].unicode()))
                    ++j;
                m_writer.Plain(line.sliced(k, j - k));
            } else if (c == u'\'') {
                Comment(line.sliced(k), line);
                return;
            } else if (c == u'"') {
                bool closed = false;
                while (j < size) {
                    if (line[j] == u'"') {
                        if (j + 1 < size && line[j + 1] == u'"') {
                            j += 2;
                            continue;
                        }
                        ++j;
                        closed = true;
                        break;
                    }
                    ++j;
                }
                if (!closed) {
                    m_writer.Rewind(start);
                    m_writer.Text(ColourIndex::Error, line);
                    m_statementGoesOn = false;
                    return;
                }
                m_writer.Text(ColourIndex::String, line.sliced(k, j - k));
                statementStart = false;
            } else if (IsIdentifierStart(c)) {
                while (j < size && IsIdentifierPart(line[j].unicode()))
                    ++j;
                const QStringView word = line.sliced(k, j - k);
                if (statementStart && IsWord(word, u"Rem") && (j == size || IsBlank(line[j].unicode()))) {
                    Comment(line.sliced(k), line);
                    return;
                }
                // After "." or "!" a word names a member, even one spelt like a keyword.
                const bool member = k > 0 && (line[k - 1] == u'.' || line[k - 1] == u'!');
                const bool keyword = !member && (IsKeyword(word) || (optionStatement && IsOptionWord(word)));
                if (statementStart && IsWord(word, u"Option"))
                    optionStatement = true;
                m_writer.Text(keyword ? ColourIndex::Keyword : ColourIndex::Normal, word);
                statementStart = false;
            } else if (c == u'#' && statementStart) {
                while (j < size && IsAsciiLetter(line[j].unicode()))
                    ++j;
                const bool directive = IsDirective(line.sliced(k + 1, j - k - 1));
                if (!directive)
                    j = k + 1; // a date literal such as #1/2/2003#
                m_writer.Text(directive ? ColourIndex::Keyword : ColourIndex::Normal, line.sliced(k, j - k));
                statementStart = false;
            } else if (c == u'[') {
                // An escaped name such as [Type] is never a keyword.
                const qsizetype close = line.indexOf(u']', k);
                j = close < 0 ? size : close + 1;
                m_writer.Text(ColourIndex::Normal, line.sliced(k, j - k));
                statementStart = false;
            } else if (IsDigit(c)) {
                // A line number leaves the statement still to come.
                while (j < size && (IsIdentifierPart(line[j].unicode()) || line[j] == u'.'))
                    ++j;
                m_writer.Text(ColourIndex::Normal, line.sliced(k, j - k));
            } else {
                const bool separator = c == u':' && !(j < size && line[j] == u'=');
                m_writer.Text(ColourIndex::Normal, line.sliced(k, 1));
                statementStart = separator;
                if (separator)
                    optionStatement = false;
            }
            k = j;
        }
        m_statementGoesOn = EndsInContinuation(line);
    }

    void LineEnd() { m_writer.LineEnd(); }
    void LoneBreak(QStringView c) { m_writer.Plain(c); }
    QString Result() { return m_writer.Result(); }

private:
    void Comment(QStringView comment, QStringView line)
    {
        m_writer.Text(ColourIndex::Comment, comment);
        m_commentGoesOn = EndsInContinuation(line);
        m_statementGoesOn = false;
    }
    void Comment(QStringView line) { Comment(line, line); }

    BodyWriter m_writer;
    bool m_commentGoesOn = false;
    bool m_statementGoesOn = false;
};

} // namespace

QString ColourBody(QStringView source, const ProgressHandler& progress)
{
    const qsizetype size = source.size();
    Colourer colourer(size);
    int percent = 0;
    qsizetype nextReport = size / 100 + 1;
    if (progress)
        progress(0);

    const char16_t* text = source.utf16();
    qsizetype lineStart = 0;
    for (;;) {
        const qsizetype end = NextLineBreak(source, lineStart);
        colourer.Line(source.sliced(lineStart, end - lineStart));
        if (end == size)
            break;
        if (text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') {
            colourer.LineEnd();
            lineStart = end + 2;
        } else {
            colourer.LoneBreak(source.sliced(end, 1));
            lineStart = end + 1;
        }
        if (progress && lineStart >= nextReport) {
            percent = static_cast<int>(static_cast<long long>(lineStart) * 100 / size);
            progress(percent);
            nextReport = static_cast<qsizetype>((static_cast<long long>(percent) + 1) * size / 100) + 1;
        }
    }
    if (progress && percent < 100)
        progress(100);
    return colourer.Result();
}

} // namespace vx::colouring
