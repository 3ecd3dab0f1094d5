// The colouriser turns any module text into a cache body; the code pane reads
// the body back. The text that comes back must be the text that went in, code
// unit for code unit, and the percentages heard must rise from 0 to 100. Four
// code units have no place of their own in a document and come back as the
// rich-text layer says (docs/richtext.md); no code file can hold them.
#include "FuzzSupport.h"

#include "../platform/richtext/CodeRtfFixture.h"
#include "platform/colouring/SourceColouring.h"
#include "platform/richtext/ColouredCode.h"

#include <QFile>

namespace vx::fuzz {

bool NeedsGui()
{
    return false;
}

void WriteSeeds(const QString& folder)
{
    QFile file(folder + QStringLiteral("mixed.bas"));
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral("Attribute VB_Name = \"M\"\r\nOption Explicit\r\n"
                                  "Private Const P = \"C:\\{x}\\\" ' } and \\ \u00e9\u20ac\r\n"
                                  "Public Sub A(): s = \"open\r\nRem x _\r\n  y\r\n#If Win64 Then\rlone\n")
                       .toUtf8());
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vx;
    const QString source = fuzz::Text(fuzz::Bytes(data, size));
    int last = -1;
    bool sawEnd = false;
    const QString body = colouring::ColourBody(source, [&](int percent) {
        if (percent < last || percent < 0 || percent > 100)
            fuzz::Fail("progress went backwards or out of range", QString::number(percent));
        last = percent;
        sawEnd = percent == 100;
    });
    if (last >= 0 && !sawEnd)
        fuzz::Fail("progress did not end at 100", QString::number(last));
    QString expected = source;
    expected.replace(QChar(0x2028), QChar(0x0B));
    expected.replace(QChar(0x2029), QStringLiteral("\r\n"));
    expected.replace(QChar(0xFDD0), QChar(0xFFFD));
    expected.replace(QChar(0xFDD1), QChar(0xFFFD));
    const QString back = richtext::ReadColouredCode(test::CodeHeader() + body + u'}').text;
    if (back != expected)
        fuzz::Fail("coloured text does not come back as it went in", body);
    return 0;
}
