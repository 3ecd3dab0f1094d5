#include "platform/colouring/SourceColouring.h"

#include "platform/basic/Text.h"
#include "platform/colouring/Keywords.h"

#include <string>

namespace vx::colouring {
namespace {

constexpr char kHex[] = "0123456789abcdef";

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsIdentifierStart(char16_t c)
{
    return IsAsciiLetter(c) || (c >= 0x80 && QChar(c).isLetter());
}

bool IsIdentifierPart(char16_t c)
{
    return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || (c >= 0x80 && QChar(c).isLetterOrNumber());
}

bool IsLineBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

bool IsWord(QStringView word, QStringView expected)
{
    return word.compare(expected, Qt::CaseInsensitive) == 0;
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

class BodyWriter {
public:
    explicit BodyWriter(qsizetype sourceSize)
    {
        // Most code is plain ASCII with a few colour switches per line.
        m_out.reserve(static_cast<size_t>(sourceSize) + static_cast<size_t>(sourceSize) / 4 + 16);
    }

    void Colour(ColourIndex colour)
    {
        if (colour == m_colour)
            return;
        m_colour = colour;
        m_out += "\\cf";
        m_out += static_cast<char>('0' + static_cast<int>(colour));
        m_out += ' ';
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
        for (QChar qc : text) {
            const char16_t c = qc.unicode();
            if (c >= 0x20 && c < 0x7F) {
                if (c == u'\\' || c == u'{' || c == u'}')
                    m_out += '\\';
                m_out += static_cast<char>(c);
            } else if (c == u'\t') {
                m_out += "\\tab ";
            } else {
                Escaped(c);
            }
        }
    }

    void LineEnd()
    {
        Begin();
        m_out += "\\par\r\n";
    }

    // Lets a line be written again in another colour.
    struct Mark {
        size_t size;
        ColourIndex colour;
    };
    Mark Here() const { return { m_out.size(), m_colour }; }
    void Rewind(Mark mark)
    {
        m_out.resize(mark.size);
        m_colour = mark.colour;
    }

    QString Result()
    {
        Begin();
        return QString::fromLatin1(m_out.data(), static_cast<qsizetype>(m_out.size()));
    }

private:
    // The header ends in a bare "\fs18", so the body must open with a control word.
    void Begin()
    {
        if (m_out.empty())
            Colour(ColourIndex::Normal);
    }

    void Escaped(char16_t c)
    {
        // Below 0x100 outside 0x80 to 0x9F the code page byte is the character itself.
        const int b = (c < 0x80 || c >= 0xA0) && c < 0x100 ? c : CodePageByte(c);
        if (b >= 0) {
            m_out += "\\'";
            m_out += kHex[b >> 4];
            m_out += kHex[b & 0xF];
            return;
        }
        // RTF's \u takes a signed 16-bit number; "?" is the fallback a reader skips.
        m_out += "\\u";
        m_out += std::to_string(static_cast<int>(static_cast<int16_t>(c)));
        m_out += '?';
    }

    static int CodePageByte(char16_t c)
    {
        const QByteArray byte = ToCp1252(QStringView(&c, 1));
        return byte[0] == '?' ? -1 : static_cast<unsigned char>(byte[0]);
    }

    std::string m_out;
    ColourIndex m_colour = static_cast<ColourIndex>(-1);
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
        qsizetype end = lineStart;
        while (end < size && !IsLineBreak(text[end]))
            ++end;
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
