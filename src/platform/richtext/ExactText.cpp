#include "platform/richtext/ExactText.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace vx::richtext {
namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kVerticalTab = 0x0B;

// Only blocks after a line end that is not CR LF carry this; the rest stay bare.
class LineEndData : public QTextBlockUserData {
public:
    explicit LineEndData(LineEnd end)
        : end(end)
    {
    }
    LineEnd end;
};

qsizetype LengthOf(LineEnd end)
{
    return end == LineEnd::CrLf ? 2 : 1;
}

void AppendLineEnd(QString& text, LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        text.append(u"\r\n");
        break;
    case LineEnd::Cr:
        text.append(u'\r');
        break;
    case LineEnd::Lf:
        text.append(u'\n');
        break;
    }
}

} // namespace

// A line end is kept on the block after it, not on the block it ends: when
// the user splits a line, the new block is the second half and the line end
// typed between the halves is CR LF, while the old line end stays where it
// was; when two lines are joined, the first block's record survives and
// still describes the line end before it.
LineEnd LineEndOf(const QTextBlock& block)
{
    if (const auto* data = dynamic_cast<const LineEndData*>(block.next().userData()))
        return data->end;
    return LineEnd::CrLf;
}

void SetLineEnd(const QTextBlock& block, LineEnd end)
{
    QTextBlock next = block.next();
    if (!next.isValid())
        return;
    if (end == LineEnd::CrLf) {
        if (dynamic_cast<LineEndData*>(next.userData()))
            next.setUserData(nullptr);
        return;
    }
    next.setUserData(new LineEndData(end));
}

void InsertExactText(QTextCursor& cursor, QStringView text, const QTextCharFormat& format)
{
    QString line;
    const auto flushLine = [&] {
        if (!line.isEmpty()) {
            cursor.insertText(line, format);
            line.clear();
        }
    };
    const auto endLine = [&](LineEnd end) {
        flushLine();
        QTextBlock ended = cursor.block();
        cursor.insertBlock();
        SetLineEnd(ended, end);
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            if (i + 1 < n && text[i + 1] == u'\n') {
                ++i;
                endLine(LineEnd::CrLf);
            } else {
                endLine(LineEnd::Cr);
            }
        } else if (c == u'\n') {
            endLine(LineEnd::Lf);
        } else if (c == 0x2029) {
            endLine(LineEnd::CrLf);
        } else if (c == 0xFDD0 || c == 0xFDD1) {
            line.append(QChar(0xFFFD)); // the document's own frame marks would end the line
        } else {
            line.append(QChar(c == kVerticalTab ? kLineSeparator : c));
        }
    }
    flushLine();
}

void SetExactText(QTextDocument& document, QStringView text)
{
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Qt's own insertion is quicker and does the same when every line ends in CR LF.
    bool onlyCrLf = true;
    for (qsizetype i = 0; i < text.size() && onlyCrLf; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        else if (c == u'\r' || c == u'\n' || c == kVerticalTab || c == 0xFDD0 || c == 0xFDD1)
            onlyCrLf = false;
    }
    if (onlyCrLf)
        cursor.insertText(text.toString());
    else
        InsertExactText(cursor, text);
    cursor.endEditBlock();
}

QString ExactText(const QTextDocument& document, int from, int to)
{
    const int end = document.characterCount() - 1; // the last block's separator is not text
    if (to < 0 || to > end)
        to = end;
    from = std::clamp(from, 0, end);
    QString text;
    if (from >= to)
        return text;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int start = block.position();
        const QString content = block.text();
        const int first = std::max(from - start, 0);
        const int last = std::min<int>(to - start, content.size());
        if (last > first) {
            const qsizetype at = text.size();
            text.append(QStringView(content).sliced(first, last - first));
            std::replace(text.begin() + at, text.end(), QChar(kLineSeparator), QChar(kVerticalTab));
        }
        const int separator = start + static_cast<int>(content.size());
        if (separator >= from && separator < to)
            AppendLineEnd(text, LineEndOf(block));
    }
    return text;
}

qsizetype TextPositionOf(const QTextDocument& document, int documentPosition)
{
    qsizetype text = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        if (documentPosition <= block.position() + length || !block.next().isValid())
            return text + std::clamp(documentPosition - block.position(), 0, length);
        text += length + LengthOf(LineEndOf(block));
    }
    return text;
}

int DocumentPositionOf(const QTextDocument& document, qsizetype textPosition)
{
    qsizetype text = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        if (textPosition <= text + length || !block.next().isValid())
            return block.position() + static_cast<int>(std::clamp<qsizetype>(textPosition - text, 0, length));
        const qsizetype lineEnd = LengthOf(LineEndOf(block));
        if (textPosition < text + length + lineEnd)
            return block.position() + length;
        text += length + lineEnd;
    }
    return 0;
}

qsizetype TextPositionOf(QStringView text, int documentPosition)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (int document = 0; document < documentPosition && i < n; ++document)
        i += (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
    return i;
}

int DocumentPositionOf(QStringView text, qsizetype textPosition)
{
    const qsizetype n = text.size();
    const qsizetype target = std::min(textPosition, n);
    int document = 0;
    for (qsizetype i = 0; i < target; ++document) {
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            if (i + 1 == target)
                return document;
            i += 2;
        } else {
            ++i;
        }
    }
    return document;
}

} // namespace vx::richtext
