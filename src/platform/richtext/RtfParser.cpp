/*
 * Turns RTF source into a stream of calls on a sink, in one pass and without building a tree.
 * Parse splits the source into braces, control words, symbols and characters; ControlWord changes
 * the state on top of the group stack or the paragraph state, and Character drops each character
 * or routes it to a table entry or to Emit. Emit gathers body text of one format in a buffer,
 * which is flushed to the sink before a paragraph end or a change of format. A CR is held back
 * until what follows shows whether it is half of a CR LF, so handlers settle it before they act.
 */
#include "platform/richtext/RtfParser.h"

#include "platform/basic/Text.h"

#include <QSet>
#include <algorithm>

namespace vx::richtext {
namespace {

// Numbers beyond these are clamped: RTF has no real need of them, and a
// 40-digit \fs or \li must not become a giant font or a layout that never ends.
constexpr qint64 kParameterLimit = 1'000'000'000;
// In half points, as \fs counts: 1638 points.
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxIndentTwips = 31680; // 22 inches
// Further characters of a longer name are dropped, but the entry still runs to its ";".
constexpr int kMaxFontNameLength = 256;
constexpr int kMaxWordLength = 32;

// ASCII only, unlike QChar::isLetter: an accented letter after a control word must end the word
// and stay text.
bool IsLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Gives -1 for anything that is no hex digit, which is how Parse finds the end of a cut-off \'
// escape.
int HexValue(QChar c)
{
    if (IsDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Groups whose content is never text: tables we do not use, pictures,
// objects, and the rendered bullet texts that the paragraph state replaces.
const QSet<QString>& SkippedDestinations()
{
    static const QSet<QString> names = {
        QStringLiteral("stylesheet"),
        QStringLiteral("info"),
        QStringLiteral("pict"),
        QStringLiteral("object"),
        QStringLiteral("header"),
        QStringLiteral("headerl"),
        QStringLiteral("headerr"),
        QStringLiteral("headerf"),
        QStringLiteral("footer"),
        QStringLiteral("footerl"),
        QStringLiteral("footerr"),
        QStringLiteral("footerf"),
        QStringLiteral("footnote"),
        QStringLiteral("pntext"),
        QStringLiteral("pntxtb"),
        QStringLiteral("pntxta"),
        QStringLiteral("listtext"),
        QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"),
        QStringLiteral("revtbl"),
        QStringLiteral("rsidtbl"),
        QStringLiteral("filetbl"),
        QStringLiteral("fldinst"),
        QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"),
        QStringLiteral("latentstyles"),
        QStringLiteral("datastore"),
        QStringLiteral("generator"),
        QStringLiteral("nonshppict"),
        QStringLiteral("shp"),
        QStringLiteral("shpinst"),
        QStringLiteral("userprops"),
        QStringLiteral("xmlnstbl"),
        QStringLiteral("xe"),
        QStringLiteral("tc"),
    };
    return names;
}

// Control words that stand for one character of text. They go through Character like typed text,
// so hidden or skipped groups swallow them too. A table cell ends in a tab.
const QHash<QString, char16_t>& SpecialCharacters()
{
    static const QHash<QString, char16_t> characters = {
        { QStringLiteral("tab"), u'\t' },
        { QStringLiteral("cell"), u'\t' },
        { QStringLiteral("line"), 0x2028 },
        { QStringLiteral("emdash"), 0x2014 },
        { QStringLiteral("endash"), 0x2013 },
        { QStringLiteral("bullet"), 0x2022 },
        { QStringLiteral("lquote"), 0x2018 },
        { QStringLiteral("rquote"), 0x2019 },
        { QStringLiteral("ldblquote"), 0x201C },
        { QStringLiteral("rdblquote"), 0x201D },
        { QStringLiteral("emspace"), 0x2003 },
        { QStringLiteral("enspace"), 0x2002 },
        { QStringLiteral("qmspace"), 0x2005 },
    };
    return characters;
}

// The fallback stands in for a missing parameter and is clamped as well.
int Clamp(std::optional<int> value, int fallback, int low, int high)
{
    return std::clamp(value.value_or(fallback), low, high);
}

// A bare \b switches on, \b0 switches off, and any other number switches on.
bool SwitchOn(std::optional<int> parameter)
{
    return !parameter || *parameter != 0;
}

// Characters that reach the text as they stand: no group, escape, line end,
// control character or paragraph or frame mark.
bool PlainText(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 || u == u'\t') && u != u'{' && u != u'}' && u != u'\\' && u != 0x2029 && u != 0xFDD0
        && u != 0xFDD1;
}

} // namespace

// Tests only the opening, after white space. Parse copes with that leading space, since it drops
// characters outside the first group.
bool LooksLikeRtf(QStringView text)
{
    return text.trimmed().startsWith(u"{\\rtf");
}

RtfParser::RtfParser(RtfSink& sink)
    : m_sink(sink)
{
}

// Resets all state first, so one parser can read several documents in turn. Input that breaks off
// in the middle still ends with DocumentEnd.
void RtfParser::Parse(QStringView rtf)
{
    // The bottom entry stands for the space outside the document. A stack of size 1 therefore
    // means that no group is open, and text and words met there are ignored.
    m_stack = { State {} };
    m_overflowDepth = 0;
    m_finished = false;
    m_pendingCr = false;
    m_starred = false;
    m_skipCount = 0;
    m_binarySkip = 0;
    m_paragraph = {};
    m_buffer.clear();
    m_formatDirty = true;
    m_fonts.clear();
    m_colours.clear();
    m_defaultFont = 0;

    const qsizetype n = rtf.size();
    qsizetype i = 0;
    while (i < n && !m_finished) {
        // Data after \bin is jumped by count before any character is looked at, because it may
        // hold braces and backslashes. The count is cut to what is left of the input.
        if (m_binarySkip > 0) {
            const qsizetype take = std::min<qsizetype>(m_binarySkip, n - i);
            i += take;
            m_binarySkip -= take;
            continue;
        }
        const QChar c = rtf[i];
        if (c == u'{') {
            OpenGroup();
            ++i;
        } else if (c == u'}') {
            CloseGroup();
            ++i;
        } else if (c == u'\\') {
            ++i;
            if (i >= n)
                break;
            const QChar d = rtf[i];
            if (IsLetter(d)) {
                const qsizetype start = i;
                while (i < n && IsLetter(rtf[i]))
                    ++i;
                // All letters are consumed but at most 32 are kept, so the tail of an overlong
                // word does not turn up as text.
                const QStringView word = rtf.sliced(start, std::min<qsizetype>(i - start, kMaxWordLength));
                std::optional<int> parameter;
                bool negative = false;
                // A minus belongs to the parameter only when a digit follows; otherwise it is left
                // in place as text.
                if (i + 1 < n && rtf[i] == u'-' && IsDigit(rtf[i + 1])) {
                    negative = true;
                    ++i;
                }
                if (i < n && IsDigit(rtf[i])) {
                    qint64 value = 0;
                    while (i < n && IsDigit(rtf[i])) {
                        // Clamping at every digit keeps the product far inside qint64 and the
                        // result inside int, however many digits come.
                        value = std::min(value * 10 + (rtf[i].unicode() - u'0'), kParameterLimit);
                        ++i;
                    }
                    parameter = static_cast<int>(negative ? -value : value);
                }
                // One space ends the word and is no text; a second one is. "\b  x" gives " x" in
                // bold. For \bin this also puts the data right after the space.
                if (i < n && rtf[i] == u' ')
                    ++i;
                ControlWord(word, parameter);
            } else if (d == u'\'') {
                ++i;
                int value = 0;
                int digits = 0;
                // \'e9 gives 14 * 16 + 9 = 233, which code page 1252 reads as U+00E9. The font's
                // own character set is not consulted.
                while (digits < 2 && i < n && HexValue(rtf[i]) >= 0) {
                    value = value * 16 + HexValue(rtf[i]);
                    ++digits;
                    ++i;
                }
                if (digits == 2) { // a cut-off escape is no character
                    const QByteArray byte(1, static_cast<char>(value));
                    Character(FromCp1252(byte)[0].unicode(), false);
                }
            } else {
                ++i;
                ControlSymbol(d);
            }
        } else if (PlainText(c) && InPlainBody()) {
            // A stretch of plain text is added at once, as character by
            // character would add it.
            qsizetype end = i + 1;
            while (end < n && PlainText(rtf[end]))
                ++end;
            // Character would clear this too. Emit then takes the first character, settling the
            // format and flushing an older run if it differs; the rest can be appended directly
            // because nothing between them can change the format.
            m_starred = false;
            Emit(c.unicode());
            m_buffer.append(rtf.sliced(i + 1, end - i - 1));
            i = end;
        } else {
            // Line ends in the source are layout of the file, not text.
            if (c != u'\r' && c != u'\n')
                Character(c.unicode(), true);
            ++i;
        }
    }
    // A CR at the very end has no LF to wait for. The last paragraph often has no \par, so its
    // text is flushed and its properties go out with DocumentEnd.
    ResolvePendingCr();
    Flush();
    m_sink.DocumentEnd(m_paragraph);
}

void RtfParser::OpenGroup()
{
    ResolvePendingCr();
    m_skipCount = 0;
    m_starred = false;
    // Groups beyond the limit are only counted, so that their closing braces do not pop entries of
    // outer groups. What they set lands in the deepest stored state.
    if (m_stack.size() >= kMaxGroupDepth) {
        ++m_overflowDepth;
        return;
    }
    m_stack.append(m_stack.back());
}

// Undoes OpenGroup, and saves table entries that the brace cuts short.
void RtfParser::CloseGroup()
{
    ResolvePendingCr();
    m_skipCount = 0;
    m_starred = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 1)
        return; // a stray brace before any group opened
    const State closed = m_stack.takeLast();
    const Destination outer = m_stack.back().destination;
    // An entry group may end without its ";".
    if (closed.destination == Destination::FontTable && !m_fontName.trimmed().isEmpty())
        CommitFontEntry();
    // Only the brace that closes the table itself counts, not that of a group inside it. Without
    // the check for given components, a table ending in ";}" would gain an extra automatic entry.
    if (closed.destination == Destination::ColourTable && outer != Destination::ColourTable && m_colourGiven)
        CommitColourEntry();
    // The outer group's format applies again, so the next character must resolve it anew.
    m_formatDirty = true;
    if (m_stack.size() == 1)
        m_finished = true; // the document's own group has closed
}

// True when Character and Emit would do nothing but append. A new condition in either of them that
// can drop or change a plain character must be added here too, or the quick path in Parse will
// miss it.
bool RtfParser::InPlainBody() const
{
    return m_skipCount == 0 && !m_pendingCr && m_stack.size() > 1
        && m_stack.back().destination == Destination::Body && !m_stack.back().hidden;
}

// Works in a fixed order: the pending CR, fallback skipping, \bin, ignored groups, the quick body
// words, destinations, and last the words of the body. Unknown words fall through without effect.
void RtfParser::ControlWord(QStringView word, std::optional<int> parameter)
{
    // \uN handles a pending CR itself, so that \u13\u10 stays one line end.
    if (word != u"u")
        ResolvePendingCr();
    if (m_skipCount > 0) {
        --m_skipCount;
        return;
    }
    State& state = m_stack.back();
    // Must come before the test for skipped groups: a picture's group is skipped, yet its binary
    // data still has to be jumped, or a brace in it would upset the stack.
    if (word == u"bin") {
        m_binarySkip = std::max(0, parameter.value_or(0));
        return;
    }
    if (m_stack.size() == 1 || state.destination == Destination::Skip)
        return;
    // Set for every word that gets this far, even one that changes no format. That costs one
    // comparison in Emit but splits no run.
    m_formatDirty = true;

    // Coloured code is almost only colours, tabs and paragraph ends: these
    // three are settled here, as the general way below would, without
    // making a string of the word.
    if (!m_starred && state.destination == Destination::Body) {
        // The index is not checked against the table here; Resolved leaves the colour unset when
        // there is no such entry.
        if (word == u"cf") {
            state.colour = Clamp(parameter, 0, 0, kMaxTableEntries);
            return;
        }
        if (word == u"par") {
            if (!state.hidden)
                EndParagraph(LineEnd::CrLf);
            return;
        }
        if (word == u"tab") {
            Character(u'\t', false);
            return;
        }
    }

    const QString name = word.toString();
    // \* marks a destination that a reader may ignore if it does not know it. Only \pn is used,
    // since it tells whether the paragraph has a bullet; the rest of such a group is skipped.
    if (m_starred) {
        m_starred = false;
        if (name == u"pn")
            state.destination = Destination::ParagraphNumbering;
        else
            state.destination = Destination::Skip;
        return;
    }
    // Groups inside inherit Skip by copying, so everything up to the closing brace is dropped.
    if (SkippedDestinations().contains(name)) {
        state.destination = Destination::Skip;
        return;
    }

    switch (state.destination) {
    // Words such as \fnil or \fcharset0 have no effect here; the name arrives through Character.
    case Destination::FontTable:
        if (name == u"f")
            m_tableFont = Clamp(parameter, m_tableFont, 0, kParameterLimit);
        return;
    case Destination::ColourTable: {
        const int value = Clamp(parameter, 0, 0, 255);
        const QString lower = name.toLower(); // entries come as \red and as \Red
        if (lower == u"red")
            m_red = value;
        else if (lower == u"green")
            m_green = value;
        else if (lower == u"blue")
            m_blue = value;
        else
            return;
        m_colourGiven = true;
        return;
    }
    // The bullet is kept in the paragraph state, not in the group's, so it outlasts the \pn group
    // until \pard or \ls clears it.
    case Destination::ParagraphNumbering:
        if (name == u"pnlvlblt" || name == u"pnlvlbody")
            m_paragraph.bullet = true;
        return;
    case Destination::Skip:
    case Destination::Body:
        break;
    }

    if (name == u"fonttbl") {
        state.destination = Destination::FontTable;
        m_tableFont = 0;
        m_fontName.clear();
    } else if (name == u"colortbl") {
        state.destination = Destination::ColourTable;
        m_red = m_green = m_blue = 0;
        m_colourGiven = false;
    } else if (name == u"pn") {
        state.destination = Destination::ParagraphNumbering;
    } else if (name == u"deff") {
        m_defaultFont = Clamp(parameter, 0, 0, kParameterLimit);
    } else if (name == u"uc") {
        state.unicodeSkip = Clamp(parameter, 1, 0, 16);
    } else if (name == u"u") {
        if (parameter) {
            int code = *parameter;
            if (code < 0)
                code += 65536;
            Character(code >= 0 && code <= 0xFFFF ? static_cast<char16_t>(code) : char16_t(0xFFFD), false);
        }
        // Set after the character went out, as Character would otherwise count that very character
        // as a fallback.
        m_skipCount = state.unicodeSkip;
    } else if (name == u"par" || name == u"sect" || name == u"page" || name == u"row") {
        if (!state.hidden)
            EndParagraph(LineEnd::CrLf);
    } else if (const auto special = SpecialCharacters().constFind(name);
               special != SpecialCharacters().cend()) {
        Character(*special, false);
    } else if (name == u"pard") {
        m_paragraph = {};
    } else if (name == u"ql") {
        m_paragraph.alignment = Alignment::Left;
    } else if (name == u"qc") {
        m_paragraph.alignment = Alignment::Centre;
    } else if (name == u"qr") {
        m_paragraph.alignment = Alignment::Right;
    } else if (name == u"qj") {
        m_paragraph.alignment = Alignment::Justify;
    } else if (name == u"li") {
        m_paragraph.leftIndent = Clamp(parameter, 0, -kMaxIndentTwips, kMaxIndentTwips);
    } else if (name == u"fi") {
        m_paragraph.firstIndent = Clamp(parameter, 0, -kMaxIndentTwips, kMaxIndentTwips);
    } else if (name == u"ri") {
        m_paragraph.rightIndent = Clamp(parameter, 0, -kMaxIndentTwips, kMaxIndentTwips);
    } else if (name == u"ls") {
        m_paragraph.bullet = parameter.value_or(0) > 0;
    } else if (name == u"pnlvlblt" || name == u"pnlvlbody") {
        m_paragraph.bullet = true;
    } else if (name == u"plain") {
        // \plain resets the character format only. The skip count and the destination are no
        // format and must survive it.
        const int skip = state.unicodeSkip;
        const Destination destination = state.destination;
        state = State {};
        state.unicodeSkip = skip;
        state.destination = destination;
    } else if (name == u"f") {
        state.font = Clamp(parameter, 0, 0, kParameterLimit);
    } else if (name == u"fs") {
        // A missing, zero or negative size becomes 24 half points, that is 12 points.
        const int halfPoints = Clamp(parameter, 24, 0, kMaxHalfPoints);
        state.halfPoints = halfPoints == 0 ? 24 : halfPoints;
    } else if (name == u"cf") {
        state.colour = Clamp(parameter, 0, 0, kMaxTableEntries);
    } else if (name == u"b") {
        state.bold = SwitchOn(parameter);
    } else if (name == u"i") {
        state.italic = SwitchOn(parameter);
    } else if (name == u"ulnone") {
        state.underline = false;
    } else if (name.startsWith(u"ul") && name != u"ulc") {
        state.underline = SwitchOn(parameter);
    } else if (name == u"strike" || name == u"striked") {
        state.strike = SwitchOn(parameter);
    } else if (name == u"v") {
        state.hidden = SwitchOn(parameter);
    }
}

void RtfParser::ControlSymbol(QChar symbol)
{
    if (symbol == u'*') {
        // Returns before the pending CR and the skip count are touched; the mark waits for the
        // next control word.
        m_starred = true;
        return;
    }
    ResolvePendingCr();
    if (m_skipCount > 0) {
        --m_skipCount;
        return;
    }
    switch (symbol.unicode()) {
    case u'\\':
    case u'{':
    case u'}':
        Character(symbol.unicode(), false);
        break;
    case u'~':
        Character(0x00A0, false);
        break;
    case u'_':
        Character(0x2011, false);
        break;
    case u'\r':
    case u'\n':
        // A backslash before a line end of the file is a paragraph mark.
        if (m_stack.size() > 1 && m_stack.back().destination == Destination::Body)
            EndParagraph(LineEnd::CrLf);
        break;
    default:
        break; // \- optional hyphen, \: and unknown symbols carry no text
    }
}

// raw tells a character that stands in the source as itself from one made by an escape or a
// control word. Only a raw ";" ends a table entry, and only raw control characters are dropped, so
// \'0d still makes a line end.
void RtfParser::Character(char16_t c, bool raw)
{
    m_starred = false;
    if (m_skipCount > 0) {
        --m_skipCount;
        return;
    }
    if (m_stack.size() == 1)
        return; // outside the document's group
    const State& state = m_stack.back();
    switch (state.destination) {
    case Destination::Skip:
    case Destination::ParagraphNumbering:
        return;
    case Destination::FontTable:
        // Only a literal ";" ends an entry; an escaped one belongs to the name.
        if (raw && c == u';')
            CommitFontEntry();
        else if (m_fontName.size() < kMaxFontNameLength)
            m_fontName.append(QChar(c));
        return;
    case Destination::ColourTable:
        if (raw && c == u';')
            CommitColourEntry();
        return;
    case Destination::Body:
        if (state.hidden)
            return;
        if (raw && c < 0x20 && c != u'\t')
            return; // stray control characters in the file are not text
        Emit(c);
        return;
    }
}

// Takes one character of visible body text. CR then LF gives one CR LF end; CR then "a" gives a CR
// end and then the "a"; of two CRs the first ends its line and the second waits in turn.
void RtfParser::Emit(char16_t c)
{
    if (m_pendingCr) {
        m_pendingCr = false;
        if (c == u'\n') {
            EndParagraphNow(LineEnd::CrLf);
            return;
        }
        EndParagraphNow(LineEnd::Cr);
    }
    switch (c) {
    case u'\r':
        m_pendingCr = true;
        return;
    case u'\n':
        EndParagraphNow(LineEnd::Lf);
        return;
    case 0x2029:
        EndParagraphNow(LineEnd::CrLf);
        return;
    case 0xFDD0:
    case 0xFDD1:
        c = 0xFFFD; // the document's own frame markers
        break;
    default:
        break;
    }
    // The format is looked up only after something may have changed it. Runs are split by
    // comparing results, so "\cf1 a\cf2\cf1 b" stays one run "ab".
    if (m_formatDirty) {
        const RtfCharacter format = Resolved();
        if (!m_buffer.isEmpty() && !(format == m_bufferFormat))
            Flush();
        m_bufferFormat = format;
        m_formatDirty = false;
    }
    m_buffer.append(QChar(c));
}

// For ends that come from control words and symbols: a CR waiting before \par is a line end of its
// own, so the sink gets two. Emit settles the CR itself and calls EndParagraphNow.
void RtfParser::EndParagraph(LineEnd end)
{
    ResolvePendingCr();
    EndParagraphNow(end);
}

void RtfParser::EndParagraphNow(LineEnd end)
{
    // The text must reach the sink before the end of its paragraph. The paragraph state is not
    // reset, so the next paragraph keeps it until \pard.
    Flush();
    m_sink.ParagraphEnd(m_paragraph, end);
}

void RtfParser::ResolvePendingCr()
{
    if (m_pendingCr) {
        m_pendingCr = false;
        EndParagraphNow(LineEnd::Cr);
    }
}

// Leaves m_bufferFormat as it is: text that follows without a format change is appended under it
// without resolving again.
void RtfParser::Flush()
{
    if (m_buffer.isEmpty())
        return;
    m_sink.Text(m_buffer, m_bufferFormat);
    m_buffer.clear();
}

RtfCharacter RtfParser::Resolved() const
{
    const State& state = m_stack.back();
    RtfCharacter format;
    // A negative font means none was chosen, so \deff applies. A number missing from the font
    // table gives an empty name.
    format.fontName = m_fonts.value(state.font < 0 ? m_defaultFont : state.font);
    format.halfPoints = state.halfPoints;
    format.colourIndex = state.colour;
    if (state.colour < m_colours.size())
        format.colour = m_colours[state.colour];
    format.bold = state.bold;
    format.italic = state.italic;
    format.underline = state.underline;
    format.strike = state.strike;
    return format;
}

void RtfParser::CommitFontEntry()
{
    const QString name = m_fontName.trimmed();
    // Cleared even when the entry is refused, so that its name does not run into the next one.
    m_fontName.clear();
    // A full table takes no new numbers, but a known number can still be given another name.
    if (!name.isEmpty() && (m_fonts.size() < kMaxTableEntries || m_fonts.contains(m_tableFont)))
        m_fonts.insert(m_tableFont, name);
}

// The position in the list is the number \cf uses, so an empty entry must be stored as well:
// "\colortbl;\red255;" makes 0 automatic and 1 red. Entries beyond the limit are dropped without
// moving earlier ones.
void RtfParser::CommitColourEntry()
{
    if (m_colours.size() < kMaxTableEntries) {
        if (m_colourGiven)
            m_colours.append(qRgb(m_red, m_green, m_blue));
        else
            m_colours.append(std::nullopt);
    }
    // Components left out of the next entry count as 0.
    m_red = m_green = m_blue = 0;
    m_colourGiven = false;
}

} // namespace vx::richtext
