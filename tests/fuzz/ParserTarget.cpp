// The routine parser reads module text from any source. Its records must be
// whole (a multiple of the record length), each must have a name, each
// position must name a line start inside the text, in the order of the lines,
// and the records must read back one for one.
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
            "Public Enum E\r\n  One\r\nEnd Enum\r\nStatic Function F$()\r\nEnd Function\r\n"
            "#If VBA7 Then\r\nPrivate Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As "
            "LongPtr)\r\n#Else\r\n"
            "Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n#End If\r\n"
            "Private Const A = 0, B = \"a, b: c\", C = 2 ' three\r\nGlobal Const G = 1, _\r\n  H = 2\r\n"
            "Private WithEvents Button As CommandButton, Grid(1 To 9, 1 To 9) As Long\r\n"
            "Public Sub Render(ByVal Device As Object): End Sub\r\nPublic Property Get [_NewEnum]() As "
            "IUnknown\r\n"
            "Attribute [_NewEnum].VB_UserMemId = -4\r\n10  Set [_NewEnum] = m_Items.[_NewEnum]\r\nEnd "
            "Property\n"
            "Public Type Point ' a place\n  X As Long\nEnd Type\n");
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vx;
    const QByteArray bytes = fuzz::Bytes(data, size);
    const bool defaultPublic = size > 0 && (data[0] & 1);
    const QByteArray records = parser::ScanRoutines(bytes);
    if (records.size() % parser::RoutineRecordLength != 0)
        fuzz::Fail("the records are not whole", QString::fromLatin1(records));

    parser::VBRoutineParser object;
    object.SetDefaultPublic(defaultPublic ? -1 : 0);
    object.SetTextIn(FromCp1252(bytes));
    const QString textOut = object.TextOut();
    // SetTextIn ends the text at its first NUL, so the object sees no more than the scan did.
    const QByteArray kept = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    if (textOut != FromCp1252(parser::ScanRoutines(kept)))
        fuzz::Fail("TextOut differs from the scan of the same text", textOut);
    if (object.TextOut() != textOut)
        fuzz::Fail("TextOut read twice differs", textOut);

    const QList<parser::RoutineRecord> read = parser::ReadRoutineRecords(textOut);
    if (read.size() != textOut.size() / parser::RoutineRecordLength)
        fuzz::Fail("a record of the parser's own does not read back", textOut);
    qint64 previous = 0;
    for (const parser::RoutineRecord& record : read) {
        const qint64 at = record.position - 1;
        if (at < 0 || at >= kept.size() || (at > 0 && kept.at(at - 1) != '\n'))
            fuzz::Fail("a position names no line start", QString::number(record.position));
        if (record.position < previous)
            fuzz::Fail("the records are not in the order of their lines", QString::number(record.position));
        if (record.name.isEmpty())
            fuzz::Fail("a record has no name", QString::number(record.position));
        previous = record.position;
    }
    // The reader must also survive a TextOut that is not the parser's own.
    (void)parser::ReadRoutineRecords(fuzz::Text(bytes));
    return 0;
}
