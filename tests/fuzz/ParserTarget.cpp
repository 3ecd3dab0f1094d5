// The routine parser reads module text from any source. Its records must be
// whole (a multiple of the record length), each position must name a line
// start inside the text, and the records must read back one for one.
#include "FuzzSupport.h"

#include "parser/RoutineScanner.h"
#include "parser/VBRoutineParser.h"
#include "platform/basic/Text.h"

#include <QFile>

namespace vx::fuzz {

bool NeedsGui()
{
    return false;
}

void WriteSeeds(const QString& folder)
{
    QFile file(folder + QStringLiteral("routines.bas"));
    if (file.open(QIODevice::WriteOnly))
        file.write(
            "Attribute VB_Name = \"M\"\r\nOption Explicit\r\nDim a As Long\r\n"
            "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
            "Public Event Changed(ByVal x As Long)\r\nFriend Property Get P() As Long\r\nEnd Property\r\n"
            "Public Sub Go(_\r\n  ByVal x As Long)\r\nEnd Sub\r\nPrivate Type T\r\n  a As Long\r\nEnd "
            "Type\r\n"
            "Public Enum E\r\n  One\r\nEnd Enum\r\nStatic Function F$()\r\nEnd Function\r\n");
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vx;
    const QByteArray bytes = fuzz::Bytes(data, size);
    const bool defaultPublic = size > 0 && (data[0] & 1);
    const QByteArray records = parser::ScanRoutines(bytes, defaultPublic);
    if (records.size() % parser::RoutineRecordLength != 0)
        fuzz::Fail("the records are not whole", QString::fromLatin1(records));

    parser::VBRoutineParser object;
    object.SetDefaultPublic(defaultPublic ? -1 : 0);
    object.SetTextIn(FromCp1252(bytes));
    const QString textOut = object.TextOut();
    // SetTextIn ends the text at its first NUL, so the object sees no more than the scan did.
    const QByteArray kept = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    if (textOut != FromCp1252(parser::ScanRoutines(kept, defaultPublic)))
        fuzz::Fail("TextOut differs from the scan of the same text", textOut);
    if (object.TextOut() != textOut)
        fuzz::Fail("TextOut read twice differs", textOut);

    const QList<parser::RoutineRecord> read = parser::ReadRoutineRecords(textOut);
    if (read.size() != textOut.size() / parser::RoutineRecordLength)
        fuzz::Fail("a record of the parser's own does not read back", textOut);
    for (const parser::RoutineRecord& record : read) {
        const qint64 at = record.position - 1;
        if (at < 0 || at >= kept.size() || (at > 0 && (at < 2 || kept.mid(at - 2, 2) != "\r\n")))
            fuzz::Fail("a position names no line start", QString::number(record.position));
    }
    // The reader must also survive a TextOut that is not the parser's own.
    (void)parser::ReadRoutineRecords(fuzz::Text(bytes));
    return 0;
}
