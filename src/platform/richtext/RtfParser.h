// The one RTF tokenizer of Vorlex. It keeps the group stack, the font and
// colour tables and the character and paragraph state, and hands plain text
// runs and paragraph ends to a sink: the document reader and the code reader
// are two sinks over the same parser.
//
// Stored notes and caches are untrusted: the parser caps group depth, clamps
// every number and stops at the end of the input whatever state it is in, so
// malformed input gives what could be read and never hangs.
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace vx::richtext {

// How a line of text ended. A paragraph mark is CR LF; a lone CR or LF in
// the text (written as \'0d or \'0a) is kept as what it was.
enum class LineEnd { CrLf, Cr, Lf };

enum class Alignment { Left, Centre, Right, Justify };

// Character formatting as the text runs carry it, resolved against the tables.
struct RtfCharacter {
    QString fontName; // "" when the font number names no font
    int halfPoints = 24; // RTF's default is 12 pt
    int colourIndex = 0; // index into the colour table
    std::optional<QRgb> colour; // nothing: automatic
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const RtfCharacter&) const = default;
};

// Paragraph formatting; lengths in twips. \pard resets it, groups do not.
struct RtfParagraph {
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int firstIndent = 0; // negative for a hanging indent
    int rightIndent = 0;
    bool bullet = false;

    bool operator==(const RtfParagraph&) const = default;
};

class RtfSink {
public:
    virtual ~RtfSink() = default;
    // Text never holds CR, LF or a paragraph separator: those arrive as
    // ParagraphEnd. \line arrives as U+2028.
    virtual void Text(QStringView text, const RtfCharacter& format) = 0;
    virtual void ParagraphEnd(const RtfParagraph& paragraph, LineEnd end) = 0;
    // The formatting of the last, unterminated paragraph.
    virtual void DocumentEnd(const RtfParagraph& paragraph) = 0;
};

// Limits that keep hostile input cheap. Deeper groups are read with the
// state of the deepest kept one.
inline constexpr int kMaxGroupDepth = 256;
inline constexpr int kMaxTableEntries = 4096;

// True when text starts (after blanks) with "{\rtf"; anything else is plain text.
bool LooksLikeRtf(QStringView text);

class RtfParser {
public:
    explicit RtfParser(RtfSink& sink);

    // Reads the whole of rtf. Never throws for malformed input.
    void Parse(QStringView rtf);

    // The tables as the input defined them; a colour entry without any
    // component (the leading ";" of most tables) is automatic.
    const QHash<int, QString>& Fonts() const { return m_fonts; }
    const QList<std::optional<QRgb>>& Colours() const { return m_colours; }
    int DefaultFont() const { return m_defaultFont; }

private:
    enum class Destination { Body, FontTable, ColourTable, ParagraphNumbering, Skip };

    struct State {
        Destination destination = Destination::Body;
        int font = -1; // -1: the default font
        int halfPoints = 24;
        int colour = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        int unicodeSkip = 1;
    };

    void OpenGroup();
    void CloseGroup();
    void ControlWord(QStringView word, std::optional<int> parameter);
    void ControlSymbol(QChar symbol);
    void Character(char16_t c, bool raw);
    void Emit(char16_t c);
    // Whether raw text now goes straight into the body's text.
    bool InPlainBody() const;
    void EndParagraph(LineEnd end);
    void EndParagraphNow(LineEnd end);
    void ResolvePendingCr();
    void Flush();
    RtfCharacter Resolved() const;
    void CommitFontEntry();
    void CommitColourEntry();

    RtfSink& m_sink;
    QList<State> m_stack;
    int m_overflowDepth = 0;
    bool m_finished = false;
    bool m_pendingCr = false;
    bool m_starred = false; // "\*": the next word names an optional destination
    bool m_formatDirty = true; // the character state may differ from m_bufferFormat
    int m_skipCount = 0; // fallback characters still to skip after \uN
    RtfParagraph m_paragraph;

    QString m_buffer;
    RtfCharacter m_bufferFormat;

    QHash<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_tableFont = 0;
    QString m_fontName;
    QList<std::optional<QRgb>> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourGiven = false;

    qsizetype m_binarySkip = 0; // raw characters of \binN still to pass over
};

} // namespace vx::richtext
