#include "platform/richtext/ColouredCode.h"

#include "platform/richtext/ExactText.h"

#include <QTextCursor>
#include <QTextDocument>

namespace vx::richtext {
namespace {

class CodeSink : public RtfSink {
public:
    explicit CodeSink(ColouredCode& code)
        : m_code(code)
    {
    }

    void Text(QStringView text, const RtfCharacter& character) override
    {
        if (!m_sawText) {
            m_sawText = true;
            m_code.fontName = character.fontName;
            m_code.pointSize = character.halfPoints / 2.0;
        }
        const qsizetype start = m_code.text.size();
        m_code.text.append(text);
        if (!m_code.runs.isEmpty()) {
            ColourRun& last = m_code.runs.back();
            if (last.colour == character.colour && last.start + last.length == start) {
                last.length += text.size();
                return;
            }
        }
        m_code.runs.append({ start, text.size(), character.colour });
    }

    void ParagraphEnd(const RtfParagraph&, LineEnd end) override
    {
        switch (end) {
        case LineEnd::CrLf:
            m_code.text.append(u"\r\n");
            break;
        case LineEnd::Cr:
            m_code.text.append(u'\r');
            break;
        case LineEnd::Lf:
            m_code.text.append(u'\n');
            break;
        }
    }

    void DocumentEnd(const RtfParagraph&) override { }

    bool SawText() const { return m_sawText; }

private:
    ColouredCode& m_code;
    bool m_sawText = false;
};

} // namespace

ColouredCode ReadColouredCode(QStringView rtf)
{
    ColouredCode code;
    if (!LooksLikeRtf(rtf)) {
        code.text = rtf.toString();
        return code;
    }
    CodeSink sink(code);
    RtfParser parser(sink);
    parser.Parse(rtf);
    if (!sink.SawText())
        code.fontName = parser.Fonts().value(parser.DefaultFont());
    // \line is held as U+2028 by the parser; in code it is the vertical tab it stands for.
    code.text.replace(QChar(0x2028), QChar(0x0B));
    return code;
}

void ShowColouredCode(QTextDocument& document, const ColouredCode& code)
{
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();

    // One format per colour: the runs of a module use five or six.
    QList<std::pair<std::optional<QRgb>, QTextCharFormat>> formats;
    const auto formatOf = [&](const std::optional<QRgb>& colour) -> const QTextCharFormat& {
        for (const auto& [known, format] : formats) {
            if (known == colour)
                return format;
        }
        QTextCharFormat format;
        if (colour)
            format.setForeground(QColor(*colour));
        formats.append({ colour, format });
        return formats.back().second;
    };

    const QStringView text(code.text);
    qsizetype done = 0;
    for (const ColourRun& run : code.runs) {
        const qsizetype start = std::clamp<qsizetype>(run.start, done, text.size());
        const qsizetype stop = std::clamp<qsizetype>(run.start + run.length, start, text.size());
        if (start > done)
            InsertExactText(cursor, text.sliced(done, start - done), formatOf(std::nullopt));
        if (stop > start)
            InsertExactText(cursor, text.sliced(start, stop - start), formatOf(run.colour));
        done = stop;
    }
    if (done < text.size())
        InsertExactText(cursor, text.sliced(done), formatOf(std::nullopt));
    cursor.endEditBlock();
}

} // namespace vx::richtext
