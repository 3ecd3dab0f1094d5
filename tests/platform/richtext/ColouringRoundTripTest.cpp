// The colouring library writes cache bodies and the rich-text layer reads them
// back into the code pane: the two must agree on every byte of the code.
#include "CodeRtfFixture.h"
#include "platform/colouring/SourceColouring.h"
#include "platform/richtext/ColouredCode.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Puts the library's body between the fixture's header and the closing brace. The header ends in
// \fs18 with no space after it, so the body has to start with something that cannot be read as
// more digits.
QString ReadBack(const QString& code)
{
    const QString rtf = vx::test::CodeHeader() + vx::colouring::ColourBody(code) + QChar(u'}');
    return vx::richtext::ReadColouredCode(rtf).text;
}

} // namespace

TEST(ColouringRoundTrip, RealCodeComesBackByteForByte)
{
    const QStringList cases = {
        QStringLiteral("Option Explicit\r\nPublic Sub A()\r\nEnd Sub\r\n"),
        QStringLiteral("Private Const Path = \"C:\\{x}\\\" ' brace } and \\ \r\n\tDim s As String\r\n"),
        QString::fromUtf16(
            u"' Caf\u00e9 costs 5 \u20ac\u00a0now _\r\n  and this line is still a comment\r\n"),
        QStringLiteral("s = \"unclosed\r\nRem a remark\r\n#If Win64 Then\r\n#End If"),
        QStringLiteral("lone\nline\rends\r\n\r\n"),
        QString(),
    };
    for (const QString& code : cases)
        EXPECT_EQ(ReadBack(code), code) << code.toStdString();
}

TEST(ColouringRoundTrip, RandomTextComesBackByteForByte)
{
    QRandomGenerator random(20261229);
    // Characters are drawn one at a time, so CR and LF turn up alone, in pairs and reversed, also
    // inside strings and comments.
    const QString alphabet = QString::fromUtf16(
        u"abcXYZ 0123\t\"'_:.()\\{}\r\n\u00e9\u20ac\u00a0\u0081 Sub End If Rem REM Dim As");
    // The fixed seed makes each test run draw the same 300 texts, so a reported round can be found
    // again. Lengths go from 0 to 199.
    for (int round = 0; round < 300; ++round) {
        QString code;
        const int length = random.bounded(200);
        for (int i = 0; i < length; ++i)
            code += alphabet[random.bounded(alphabet.size())];
        ASSERT_EQ(ReadBack(code), code) << "round " << round;
    }
}
