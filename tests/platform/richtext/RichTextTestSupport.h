// Shared by the rich-text tests: a readable description of a document's
// text and formatting, so that two documents can be compared as a whole.
#pragma once

#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <ostream>

// Readable failures: gtest prints QString through this.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vx::test {

// Writes one line for each block, with its alignment, indents and list, then an indented line for
// each fragment, a stretch of text in one character format. An empty block has only its block
// line. Two documents give equal strings only if these properties agree and the format changes
// fall at the same places.
inline QString Describe(const QTextDocument& document)
{
    QString out;
    // List pointers are only compared, never written, so equal documents still give equal text.
    // "continued" marks a block in the same list as the block just before it, which tells one list
    // of two points from two lists of one point. A block outside any list resets this to null.
    const QTextList* previousList = nullptr;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const QTextList* list = block.textList();
        out += QStringLiteral("block align=%1 left=%2 first=%3 right=%4 list=%5\n")
                   .arg(int(format.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(format.leftMargin())
                   .arg(format.textIndent())
                   .arg(format.rightMargin())
                   .arg(!list ? QStringLiteral("none")
                              : QStringLiteral("%1%2")
                                    .arg(int(list->format().style()))
                                    .arg(list == previousList ? QStringLiteral(" continued") : QString()));
        previousList = list;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            // Without the property, foreground() returns a default brush whose colour is black, so
            // text with no colour would look the same as text set to black. "auto" keeps them
            // apart.
            const bool coloured = c.hasProperty(QTextFormat::ForegroundBrush);
            out += QStringLiteral("  [%1] %2 %3pt %4 w%5%6%7%8\n")
                       .arg(it.fragment().text(), c.fontFamilies().toStringList().join(u','))
                       .arg(c.fontPointSize())
                       .arg(coloured ? c.foreground().color().name() : QStringLiteral("auto"))
                       .arg(c.fontWeight())
                       .arg(c.fontItalic() ? QStringLiteral(" italic") : QString())
                       .arg(c.fontUnderline() ? QStringLiteral(" underline") : QString())
                       .arg(c.fontStrikeOut() ? QStringLiteral(" strike") : QString());
        }
    }
    return out;
}

} // namespace vx::test
