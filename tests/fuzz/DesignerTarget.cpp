// Designer text (the header of a form, user control, property page or
// designer file) is cut from its code on import and on every save, and read
// into a tree for the preview. The cut must give a head and a rest that make
// the text again, and the tree must stay within its depth.
#include "FuzzSupport.h"

#include "exchange/ComponentText.h"
#include "platform/basic/Path.h"
#include "store/CGetCode.h"
#include "viewer/designer/DesignerText.h"

#include <QFile>

namespace vx::fuzz {
namespace {

int Depth(const viewer::designer::PropertyBlock& block)
{
    int deepest = 0;
    for (const auto& inner : block.blocks)
        deepest = std::max(deepest, Depth(inner));
    return deepest + 1;
}

int Depth(const viewer::designer::DesignerObject& object)
{
    int deepest = 0;
    for (const auto& child : object.children)
        deepest = std::max(deepest, Depth(child));
    for (const auto& block : object.blocks)
        deepest = std::max(deepest, Depth(block));
    return deepest + 1;
}

} // namespace

bool NeedsGui()
{
    return false;
}

void WriteSeeds(const QString& folder)
{
    QFile file(folder + QStringLiteral("form.frm"));
    if (file.open(QIODevice::WriteOnly))
        file.write(
            "VERSION 5.00\r\nObject = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
            "Begin VB.Form frmMain \r\n   Caption = \"Main \"\"quoted\"\"\"\r\n   ClientHeight = 3195\r\n"
            "   BackColor = &H8000000F&\r\n   Icon = \"frmMain.frx\":0000\r\n   List = "
            "$\"frmMain.frx\":0010\r\n"
            "   BeginProperty Font \r\n      Name = \"Tahoma\"\r\n      Size = 8,25\r\n   EndProperty\r\n"
            "   Begin VB.Frame fra \r\n      Begin Gauge.ctlGauge g \r\n         Value = -1  'True\r\n"
            "      End\r\n   End\r\nEnd\r\nAttribute VB_Name = \"frmMain\"\r\nAttribute VB_Exposed = "
            "False\r\n"
            "Option Explicit\r\n");
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vx;
    const QString text = fuzz::Text(fuzz::Bytes(data, size));

    const QString head = store::CGetCode::GetDesignerString(text);
    if (head + store::CGetCode::GetCodeString(text) != text)
        fuzz::Fail("the designer string and the code do not make the text again", text);

    const int type = size > 0 ? data[0] % 12 : 0;
    const exchange::ComponentParts parts = exchange::SplitComponentText(text, type);
    (void)exchange::CompanionNameIn(parts.designerString, QStringLiteral("frx"));
    const QString companion = exchange::CompanionNameIn(text, QStringLiteral("ctx"));
    if (companion.contains(u'/') || companion.contains(u'\\'))
        fuzz::Fail("a companion name points into another folder", companion);
    // Written beside the item as it is: one file name, no "..", no control characters.
    if (ProposedFileName(companion) != companion)
        fuzz::Fail("a companion name is not one file name", companion);
    (void)exchange::RewriteBeginProject(
        parts.designerString, QStringLiteral("Gauge"), QStringLiteral("Meter"), Qt::CaseInsensitive);

    const viewer::designer::DesignerDocument document = viewer::designer::ParseDesignerText(text);
    if (document.top && fuzz::Depth(*document.top) > viewer::designer::MaximumDesignerDepth + 2)
        fuzz::Fail("the designer tree is deeper than its limit", QString::number(fuzz::Depth(*document.top)));
    (void)document.HasFormVersion();
    return 0;
}
