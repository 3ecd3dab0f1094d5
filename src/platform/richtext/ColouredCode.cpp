#include "platform/richtext/ColouredCode.h"

#include "platform/richtext/ExactText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace vx::richtext {
namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kVerticalTab = 0x0B;
// How much plain text goes into the document at once while colouring.
constexpr int kInsertStretch = 512;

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

// Each run inserted with its own format, line by line.
void InsertRuns(QTextCursor& cursor, const ColouredCode& code)
{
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
}

} // namespace

ColouredCode ReadColouredCode(QStringView rtf)
{
    ColouredCode code;
    if (!LooksLikeRtf(rtf)) {
        // The code as it stands, but for the units that a document has no place for: they
        // are taken as the pane gives them back, as the reader takes them in RTF.
        code.text = rtf.toString();
        code.text.replace(QChar(kLineSeparator), QChar(0x0B));
        code.text.replace(QChar(0x2029), QStringLiteral("\r\n"));
        code.text.replace(QChar(0xFDD0), QChar(0xFFFD));
        code.text.replace(QChar(0xFDD1), QChar(0xFFFD));
        return code;
    }
    CodeSink sink(code);
    RtfParser parser(sink);
    parser.Parse(rtf);
    if (!sink.SawText())
        code.fontName = parser.Fonts().value(parser.DefaultFont());
    // \line is held as U+2028 by the parser; in code it is the vertical tab it stands for.
    code.text.replace(QChar(kLineSeparator), QChar(0x0B));
    return code;
}

void ShowColouredCode(QTextDocument& document, const ColouredCode& code)
{
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    const QStringView text(code.text);
    // The document holds one separator per line end; its line ends other than
    // CR LF are marked on their blocks after the text is in. The frame marks
    // would end a block when inserted: such text goes the slow way.
    if (text.contains(QChar(0xFDD0)) || text.contains(QChar(0xFDD1))) {
        InsertRuns(cursor, code);
        cursor.endEditBlock();
        return;
    }
    QString plain;
    plain.reserve(text.size());
    std::vector<std::pair<int, LineEnd>> marked; // block number and its line end
    std::vector<int> documentPositionOf; // of each run's start and stop, in order
    documentPositionOf.reserve(static_cast<size_t>(code.runs.size()) * 2);
    int blockNumber = 0;
    qsizetype at = 0;
    const auto copyUpTo = [&](qsizetype stop) {
        stop = std::clamp<qsizetype>(stop, at, text.size());
        for (; at < stop; ++at) {
            // Ordinary characters go over in one piece.
            qsizetype plainEnd = at;
            while (plainEnd < stop) {
                const char16_t c = text[plainEnd].unicode();
                if (c == u'\r' || c == u'\n' || c == kVerticalTab || c == QChar::ParagraphSeparator)
                    break;
                ++plainEnd;
            }
            if (plainEnd > at) {
                plain.append(text.sliced(at, plainEnd - at));
                at = plainEnd;
                if (at == stop)
                    break;
            }
            const char16_t c = text[at].unicode();
            LineEnd end = LineEnd::CrLf;
            if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') {
                ++at;
            } else if (c == u'\r') {
                end = LineEnd::Cr;
            } else if (c == u'\n') {
                end = LineEnd::Lf;
            } else if (c != QChar::ParagraphSeparator) {
                plain += QChar(c == kVerticalTab ? kLineSeparator : c);
                continue;
            }
            if (end != LineEnd::CrLf)
                marked.emplace_back(blockNumber, end);
            plain += QChar(QChar::ParagraphSeparator);
            ++blockNumber;
        }
    };
    for (const ColourRun& run : code.runs) {
        copyUpTo(run.start);
        documentPositionOf.push_back(static_cast<int>(plain.size()));
        copyUpTo(run.start + run.length);
        documentPositionOf.push_back(static_cast<int>(plain.size()));
    }
    copyUpTo(text.size());
    // One format per colour, automatic included: the runs of a module use
    // five or six. The text goes in with the colour of the most runs, so
    // that only the runs of the others need a format of their own.
    QList<std::pair<std::optional<QRgb>, QTextCharFormat>> formats;
    QList<qsizetype> runCounts;
    const auto formatIndex = [&](const std::optional<QRgb>& colour) {
        for (qsizetype i = 0; i < formats.size(); ++i)
            if (formats[i].first == colour)
                return i;
        QTextCharFormat format;
        if (colour)
            format.setForeground(QColor(*colour));
        formats.append({ colour, format });
        runCounts.append(0);
        return formats.size() - 1;
    };
    std::vector<qsizetype> runFormat;
    runFormat.reserve(static_cast<size_t>(code.runs.size()));
    for (const ColourRun& run : code.runs) {
        runFormat.push_back(formatIndex(run.colour));
        ++runCounts[runFormat.back()];
    }
    const qsizetype base = formats.isEmpty()
        ? formatIndex(std::nullopt)
        : std::max_element(runCounts.begin(), runCounts.end()) - runCounts.begin();
    // The text goes in a stretch at a time, and each run's format is set
    // soon after its text went in: the document's pieces near its end are
    // then still at hand, where setting formats over the whole text at the
    // end would look each place up anew.
    const QStringView all(plain);
    int inserted = 0;
    const auto insertUpTo = [&](int to) {
        if (to <= inserted)
            return;
        to = std::max(to, std::min(inserted + kInsertStretch, static_cast<int>(all.size())));
        cursor.setPosition(inserted);
        cursor.insertText(all.sliced(inserted, to - inserted).toString(), formats[base].second);
        inserted = to;
    };
    // The text between runs is automatic. A gap that is only line ends is
    // left as it went in, or joins the runs on either side when they have
    // the same colour: a block of comment lines takes one format.
    const qsizetype automatic = formatIndex(std::nullopt);
    const auto onlyLineEnds = [&](int from, int to) {
        return std::all_of(
            plain.begin() + from, plain.begin() + to, [](QChar c) { return c == QChar::ParagraphSeparator; });
    };
    int pendingFrom = 0;
    int pendingTo = 0;
    qsizetype pendingFormat = base;
    const auto apply = [&] {
        if (pendingFormat != base && pendingTo > pendingFrom) {
            insertUpTo(pendingTo);
            cursor.setPosition(pendingFrom);
            cursor.setPosition(pendingTo, QTextCursor::KeepAnchor);
            cursor.setCharFormat(formats[pendingFormat].second);
        }
    };
    const auto format = [&](int from, int to, qsizetype index) {
        if (to <= from)
            return;
        if (index == automatic && onlyLineEnds(from, to))
            return;
        if (index == pendingFormat && onlyLineEnds(pendingTo, from)) {
            pendingTo = to;
            return;
        }
        apply();
        pendingFrom = from;
        pendingTo = to;
        pendingFormat = index;
    };
    int done = 0;
    for (size_t i = 0; i < runFormat.size(); ++i) {
        const int from = documentPositionOf[2 * i];
        const int to = documentPositionOf[2 * i + 1];
        format(done, from, automatic);
        format(from, to, runFormat[i]);
        done = to;
    }
    format(done, static_cast<int>(plain.size()), automatic);
    apply();
    insertUpTo(static_cast<int>(all.size()));

    QTextBlock block = document.begin();
    int number = 0;
    for (const auto& [blockNumber, end] : marked) {
        for (; number < blockNumber && block.isValid(); ++number)
            block = block.next();
        SetLineEnd(block, end);
    }
    cursor.endEditBlock();
}

} // namespace vx::richtext
