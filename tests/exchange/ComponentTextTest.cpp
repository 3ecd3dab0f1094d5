/*
 * Feeds literal component texts, extensions and paths to the exchange functions and compares the
 * results, so no file is read or written. Most checks are tables run through one loop, and a
 * failing row is reported with its label or input. The splitting test comes first; the others look
 * at the header it separates, for companion file names and project names, and at the mapping
 * between extensions and type numbers. Apart from the constant form text the tests share no state
 * and can run in any order.
 */
#include "exchange/ComponentText.h"
#include "exchange/ItemTypes.h"

#include <gtest/gtest.h>

namespace vx::exchange {
namespace {

// The label's inner End comes before the form's own End, so a split that stopped at the first End
// would cut the header short. The attribute lines after the block still belong to the header.
const QString kForm = QStringLiteral(
    "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Caption = \"x\"\r\n   Begin VB.Label l \r\n   End\r\nEnd\r\n"
    "Attribute VB_Name = \"Form1\"\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n");

TEST(ComponentTextTest, HeaderAndCodeSplitByTypeAndLineEnd)
{
    struct Case {
        const char* what;
        QString text;
        int type;
        QString designer;
        QString code;
    };
    // Written with bare LF throughout, while the expected parts in the table have CR LF: the split
    // is checked on the converted text, not on the text as given.
    const QString cls
        = QStringLiteral("VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                         "Attribute VB_Name = \"C\"\nAttribute VB_Exposed = False\nSub A()\nEnd Sub\n");
    // For forms, modules and classes the two parts together are the whole text with CR LF line
    // ends. A missing last line end is not added: the header-only module stays without one and its
    // code is empty. Web page, ASP and generic texts come back untouched as code, with an empty
    // header and their bare LF kept, even where they begin with an attribute line.
    const Case cases[] = {
        { "form", kForm, CodeType::Form, kForm.left(kForm.indexOf(u"Option")),
            QStringLiteral("Option Explicit\r\n") },
        { "module whose header is one line",
            QStringLiteral("Attribute VB_Name = \"M\"\r\nSub A()\r\nEnd Sub"), CodeType::Module,
            QStringLiteral("Attribute VB_Name = \"M\"\r\n"), QStringLiteral("Sub A()\r\nEnd Sub") },
        { "bare LF class is read with CR LF", cls, CodeType::ClassModule,
            QStringLiteral("VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                           "Attribute VB_Name = \"C\"\r\nAttribute VB_Exposed = False\r\n"),
            QStringLiteral("Sub A()\r\nEnd Sub\r\n") },
        { "mixed line ends are read with CR LF",
            QStringLiteral("Attribute VB_Name = \"M\"\nSub A()\r\nEnd Sub"), CodeType::Module,
            QStringLiteral("Attribute VB_Name = \"M\"\r\n"), QStringLiteral("Sub A()\r\nEnd Sub") },
        { "header only", QStringLiteral("Attribute VB_Name = \"M\""), CodeType::Module,
            QStringLiteral("Attribute VB_Name = \"M\""), {} },
        { "form without attributes ends at its block",
            QStringLiteral("VERSION 5.00\r\nBegin VB.Form F \r\nEnd\r\nRest"), CodeType::Form,
            QStringLiteral("VERSION 5.00\r\nBegin VB.Form F \r\nEnd\r\n"), QStringLiteral("Rest") },
        { "no header at all", QStringLiteral("Sub A()\nEnd Sub\n"), CodeType::Module, {},
            QStringLiteral("Sub A()\r\nEnd Sub\r\n") },
        { "web page keeps its start", QStringLiteral("<p>Attribute VB_Name = x</p>\n<p>b</p>\n"),
            CodeType::WebPage, {}, QStringLiteral("<p>Attribute VB_Name = x</p>\n<p>b</p>\n") },
        { "ASP page is not split either", QStringLiteral("<%\r\nAttribute VB_Name = \"A\"\r\n%>"),
            CodeType::AspPage, {}, QStringLiteral("<%\r\nAttribute VB_Name = \"A\"\r\n%>") },
        { "generic code is not split", QStringLiteral("Attribute VB_Name = \"G\"\nx"), CodeType::Generic, {},
            QStringLiteral("Attribute VB_Name = \"G\"\nx") },
    };
    for (const Case& c : cases) {
        const ComponentParts parts = SplitComponentText(c.text, c.type);
        EXPECT_EQ(parts.designerString, c.designer) << c.what;
        EXPECT_EQ(parts.code, c.code) << c.what;
    }
}

// A companion name counts only when it stands in quotes, has the extension asked for and is
// followed by a colon and an offset. The extension matches in either case, but the name keeps its
// spelling, as FORM1.FRX shows.
TEST(ComponentTextTest, CompanionNameKeepsOnlyItsLastComponent)
{
    struct Case {
        QString designer;
        QString extension;
        QString name;
    };
    // Both separators are cut: "..\..\secret.frx" gives secret.frx and "/etc/x.ctx" gives x.ctx,
    // so no folder from the designer text reaches the result. The last three rows give an empty
    // name: no offset, another extension, no opening quote.
    const Case cases[] = {
        { QStringLiteral("Icon = \"Form1.frx\":0000\r\n"), QStringLiteral("frx"),
            QStringLiteral("Form1.frx") },
        { QStringLiteral("Caption = $\"Long Name.frx\":0A12\r\n"), QStringLiteral("frx"),
            QStringLiteral("Long Name.frx") },
        { QStringLiteral("Picture = \"FORM1.FRX\":0000\r\n"), QStringLiteral("frx"),
            QStringLiteral("FORM1.FRX") },
        { QStringLiteral("Icon = \"..\\..\\secret.frx\":0000\r\n"), QStringLiteral("frx"),
            QStringLiteral("secret.frx") },
        { QStringLiteral("Icon = \"/etc/x.ctx\":0000\r\n"), QStringLiteral("ctx"), QStringLiteral("x.ctx") },
        { QStringLiteral("Icon = \"x.frx\"\r\n"), QStringLiteral("frx"), {} },
        { QStringLiteral("Page = \"x.pgx\":0000\r\n"), QStringLiteral("frx"), {} },
        { QStringLiteral(".frx\":0000"), QStringLiteral("frx"), {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompanionNameIn(c.designer, c.extension), c.name) << c.designer.toStdString();
}

TEST(ComponentTextTest, BeginProjectRewriteCasePolicy)
{
    // The third line guards the end of the match: AlphaX only begins with Alpha, so it must stay
    // as it is under both policies.
    const QString header
        = QStringLiteral("Begin Alpha.Gauge g1 \r\nbegin ALPHA.Dial d \r\nBegin AlphaX.Y z \r\n");
    // Ignoring case also evens out the keyword: "begin ALPHA.Dial" becomes "Begin Beta.Dial". With
    // case respected that line keeps both its keyword and its project name.
    EXPECT_EQ(
        RewriteBeginProject(header, QStringLiteral("Alpha"), QStringLiteral("Beta"), Qt::CaseInsensitive),
        QStringLiteral("Begin Beta.Gauge g1 \r\nBegin Beta.Dial d \r\nBegin AlphaX.Y z \r\n"));
    EXPECT_EQ(RewriteBeginProject(header, QStringLiteral("Alpha"), QStringLiteral("Beta"), Qt::CaseSensitive),
        QStringLiteral("Begin Beta.Gauge g1 \r\nbegin ALPHA.Dial d \r\nBegin AlphaX.Y z \r\n"));
    // An empty old name matches nothing, so the header comes back unchanged.
    EXPECT_EQ(RewriteBeginProject(header, {}, QStringLiteral("Beta"), Qt::CaseInsensitive), header);
}

TEST(ComponentTextTest, TypesByExtension)
{
    // The types are plain numbers here, so renumbering the constants fails the test. A result of 0
    // does not tell an unknown extension apart: "Document", "txt" and the empty string all give
    // it.
    const std::pair<const char*, int> cases[] = { { "frm", 1 }, { "BAS", 2 }, { "Cls", 3 }, { "ctl", 4 },
        { "dob", 5 }, { "Dsr", 6 }, { "pag", 7 }, { "asp", 8 }, { "js", 9 }, { "vbs", 10 }, { "htm", 11 },
        { "HTML", 11 }, { "Document", 0 }, { "document", 0 }, { "", 0 }, { "txt", 0 }, { "frx", 0 } };
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(GetTypeFromExtension(QString::fromLatin1(extension)), type) << extension;

    // Not a full round trip: "html" maps to 11 as "htm" does, but the way back gives "htm".
    EXPECT_EQ(GetExtension(CodeType::WebPage), QStringLiteral("htm"));
    EXPECT_EQ(GetExtension(CodeType::Document), QStringLiteral("Document"));
    EXPECT_EQ(GetExtension(CodeType::Generic), QStringLiteral("GenericCode"));
    EXPECT_EQ(GetExtension(42), QString());
    EXPECT_EQ(CompanionExtension(CodeType::PropertyPage), QStringLiteral("pgx"));
    EXPECT_EQ(CompanionExtension(CodeType::Module), QString());

    for (const char* inside : { "cls", "BAS", "frm", "ctl", "dob", "dsr", "pag", "asp", "js" })
        EXPECT_TRUE(IsValidExtension(QString::fromLatin1(inside))) << inside;
    // Narrower than the type table above: vbs, htm and html have types 10 and 11 there, yet are
    // not valid extensions here.
    for (const char* outside : { "vbs", "htm", "html", "txt", "document", "" })
        EXPECT_FALSE(IsValidExtension(QString::fromLatin1(outside))) << outside;

    // The item name ends at the first dot of the last path component, so a.b.bas gives "a", while
    // ExtensionOf starts after the last dot and keeps the case.
    EXPECT_EQ(ItemNameOf(u"/p/a.b.bas"), QStringLiteral("a"));
    EXPECT_EQ(ItemNameOf(u"C:\\Src\\Form1.frm"), QStringLiteral("Form1"));
    // Without a dot in the last component the whole component is the extension; the dot in the
    // folder p.d does not count.
    EXPECT_EQ(ExtensionOf(u"/p.d/Makefile"), QStringLiteral("Makefile"));
    EXPECT_EQ(ExtensionOf(u"/p/x.Tar.BAS"), QStringLiteral("BAS"));
}

} // namespace
} // namespace vx::exchange
