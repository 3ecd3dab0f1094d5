// Stored code and notes that another program wrote may hold the line and paragraph
// separators and the document's own frame marks, which a document has no place for. What
// the reader gives for them is what the pane shows and what RTF written from it reads as.
#include "platform/richtext/ColouredCode.h"
#include "platform/richtext/ExactText.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QTextDocument>
#include <gtest/gtest.h>

using namespace vx::richtext;

TEST(SeparatorsInCode, ReadAsThePaneShowsThemAndComeBackThroughRtf)
{
    const struct {
        QString stored;
        QString code;
    } cases[] = {
        { QStringLiteral("a\u2028b"), QStringLiteral("a\vb") },
        { QStringLiteral("a\u2029b\u2029"), QStringLiteral("a\r\nb\r\n") },
        { QStringLiteral("a\uFDD0b\uFDD1"), QStringLiteral("a\uFFFDb\uFFFD") },
        { QStringLiteral("{\\rtf1 a\\u8232?b\\u8233?c}"), QStringLiteral("a\vb\r\nc") },
        { QStringLiteral("{\\rtf1 a\u2028b\u2029c}"), QStringLiteral("a\vb\r\nc") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const ColouredCode code = ReadColouredCode(c.stored);
        EXPECT_EQ(code.text, c.code);
        QTextDocument pane;
        ShowColouredCode(pane, code);
        EXPECT_EQ(ExactText(pane), code.text);

        QTextDocument note;
        ReadRtf(note, c.stored);
        QTextDocument again;
        ReadRtf(again, WriteRtf(note));
        EXPECT_EQ(ExactText(again), ExactText(note));
        EXPECT_EQ(ExactText(note), c.code);
    }
}
