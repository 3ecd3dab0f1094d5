// Reading the texts of help files: sitemap lists, page text, entities and addresses.
#include "../controls/Printers.h"
#include "platform/help/ChmAddress.h"
#include "platform/help/HtmlText.h"
#include "platform/help/Sitemap.h"

#include <gtest/gtest.h>

using namespace vx::help;

// Besides the nesting, the text mixes the ways such lists are written: entities, values in double
// quotes, single quotes or none, and tags in any case. The object with the site properties and the
// commented-out item must give no entry.
TEST(SitemapTest, NestsListsUnderTheEntryBeforeThem)
{
    const QString html = QStringLiteral(R"(<HTML><BODY>
<OBJECT type="text/site properties"><param name="Window Styles" value="0x800025"></OBJECT>
<UL>
  <LI><OBJECT type="text/sitemap"><param name="Name" value="Guide &amp; Tour"><param name="Local" value="htm/Guide.htm"></OBJECT>
  <UL>
    <LI><OBJECT type="text/sitemap"><param name="Name" value="Caf&eacute;"><param name="Local" value="htm\Cafe.htm"></OBJECT>
    <UL><LI><OBJECT type="text/sitemap"><param name="Name" value=Deep><param name="Local" value='d.htm'></OBJECT></UL>
    <!-- <LI><OBJECT type="text/sitemap"><param name="Name" value="Commented out"></OBJECT> -->
    <LI><object TYPE="Text/Sitemap"><PARAM NAME="name" VALUE="Heading"></object>
  </UL>
  <LI><OBJECT type="text/sitemap"><param name="Name" value="Web"><param name="URL" value="http://example.com/"></OBJECT>
</UL>
</BODY></HTML>)");
    const QList<SitemapEntry> entries = ParseSitemap(html);
    // "Guide & Tour" and "Web" stand at the top. The inner list opens after "Guide & Tour" and so
    // becomes its children, "Café" and "Heading"; the list after "Café" holds "Deep".
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("Guide & Tour"));
    EXPECT_EQ(entries[0].Local(), QStringLiteral("htm/Guide.htm"));
    ASSERT_EQ(entries[0].children.size(), 2);
    EXPECT_EQ(entries[0].children[0].name, QStringLiteral("Caf\u00E9"));
    // The parser keeps the backslash as written. Slashes are evened out later, when the topic is
    // looked up.
    EXPECT_EQ(entries[0].children[0].Local(), QStringLiteral("htm\\Cafe.htm"));
    ASSERT_EQ(entries[0].children[0].children.size(), 1);
    EXPECT_EQ(entries[0].children[0].children[0].Local(), QStringLiteral("d.htm"));
    EXPECT_EQ(entries[0].children[1].name, QStringLiteral("Heading"));
    // An entry with a name but no page is a heading: it is kept, with an empty list of topics.
    EXPECT_TRUE(entries[0].children[1].topics.isEmpty());
    // An entry that has a URL and no Local parameter gives the URL as its address.
    EXPECT_EQ(entries[1].Local(), QStringLiteral("http://example.com/"));
}

TEST(SitemapTest, SurvivesBrokenLists)
{
    // Unclosed lists, stray end tags, a tag cut off at the end: whatever can be read is kept.
    const QList<SitemapEntry> entries = ParseSitemap(QStringLiteral(
        "</UL></OBJECT><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">"
        "<UL><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"B\"></UL></UL></UL></UL>"
        "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"C\"><param name=\"Local"));
    // The doubled list start after A still makes B a child of A, not a grandchild. The surplus
    // list ends cannot go above the top level, so C lands beside A, and it keeps its name although
    // its object is never closed.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("A"));
    ASSERT_EQ(entries[0].children.size(), 1);
    EXPECT_EQ(entries[0].children[0].name, QStringLiteral("B"));
    EXPECT_EQ(entries[1].name, QStringLiteral("C"));
    EXPECT_TRUE(ParseSitemap(u"").isEmpty());
    EXPECT_TRUE(ParseSitemap(u"<<<>>><OBJECT").isEmpty());
}

TEST(HtmlTextTest, PlainTextLeavesOutMarkupScriptsAndStyles)
{
    const QString html = QStringLiteral(
        "<html><head><title>The  &quot;Title&quot;</title><style>p { color: red }</style>"
        "<script language=\"JScript\">var hidden = 1;</script></head>"
        "<body><p>First&nbsp;line<br>caf&#233; &#xE9;t&eacute; &unknown; a&lt;b</p><!-- no --><p>End</body>");
    // Runs of blanks shrink to one, and entities are decoded in the title as in the text.
    EXPECT_EQ(HtmlTitle(html), QStringLiteral("The \"Title\""));
    // The line break and the ends of paragraphs become single blanks, so words do not run
    // together. An unknown entity stays as written, and the "<" made from "&lt;" is not taken for
    // the start of a tag.
    EXPECT_EQ(HtmlPlainText(html),
        QStringLiteral("The \"Title\" First line caf\u00E9 \u00E9t\u00E9 &unknown; a<b End"));
    // A script that is never closed hides the rest, as a browser does.
    EXPECT_EQ(HtmlPlainText(u"<p>Seen<script>x = 1;"), QStringLiteral("Seen"));
}

TEST(HtmlTextTest, DecodesByTheDeclaredCharset)
{
    // Byte 0x80 is the euro sign in windows-1252 but a control character in Latin-1, so it tells
    // the two apart. DecodeHtml changes only the encoding and leaves the tags in.
    const QByteArray ansi("<meta charset=\"windows-1252\"><p>caf\xE9 \x80");
    EXPECT_EQ(DecodeHtml(ansi), QStringLiteral("<meta charset=\"windows-1252\"><p>caf\u00E9 \u20AC"));
    const QByteArray utf8(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">caf\xC3\xA9");
    EXPECT_TRUE(DecodeHtml(utf8).endsWith(QStringLiteral("caf\u00E9")));
    // With no charset declared, the byte order mark decides for UTF-8 and is itself dropped: the
    // two bytes C3 A9 give one character.
    EXPECT_EQ(DecodeHtml(QByteArray("\xEF\xBB\xBF\xC3\xA9")), QStringLiteral("\u00E9"));
}

TEST(ChmAddressTest, ParsesAndResolvesAddresses)
{
    // The address splits at "::" and "#". The slash before the topic belongs to neither part, and
    // ComposeChmAddress has to put it back for the round trip to match.
    const auto full = ParseChmAddress(u"mk:@MSITStore:C:\\Prog\\LibDoc12.chm::/Strings/Twice_Join.htm#Top");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->file, QStringLiteral("C:\\Prog\\LibDoc12.chm"));
    EXPECT_EQ(full->topic, QStringLiteral("Strings/Twice_Join.htm"));
    EXPECT_EQ(full->fragment, QStringLiteral("Top"));
    EXPECT_EQ(ComposeChmAddress(*full),
        QStringLiteral("mk:@MSITStore:C:\\Prog\\LibDoc12.chm::/Strings/Twice_Join.htm#Top"));

    // The other prefix, with a file that has no folder and a backslash after the "::". Only the
    // leading one is dropped; the one inside the topic stays.
    const auto other = ParseChmAddress(u"MS-ITS:Tutor.chm::\\htm\\a.htm");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->file, QStringLiteral("Tutor.chm"));
    EXPECT_EQ(other->topic, QStringLiteral("htm\\a.htm"));
    // A web address and a plain topic name are no addresses of a help file, which lets a caller
    // treat them differently.
    EXPECT_FALSE(ParseChmAddress(u"http://example.com/a.htm"));
    EXPECT_FALSE(ParseChmAddress(u"htm/a.htm"));

    // The link is resolved from the folder of the page: for "htm/b.htm" and "../img/a.gif", "htm"
    // is left again and "img/a.gif" remains. A leading slash starts at the root, a fragment is cut
    // off, surplus ".." stop at the root, and an empty page counts as the root.
    const struct {
        const char16_t* page;
        const char16_t* link;
        const char16_t* topic;
    } cases[] = {
        { u"htm/b.htm", u"c.htm", u"htm/c.htm" },
        { u"htm/b.htm", u"../img/a.gif", u"img/a.gif" },
        { u"htm\\b.htm", u"..\\img\\a.gif", u"img/a.gif" },
        { u"htm/b.htm", u"/top.htm#part", u"top.htm" },
        { u"b.htm", u"../../../c.htm", u"c.htm" },
        { u"", u"./a b.htm", u"a b.htm" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveTopic(QStringView(c.page), QStringView(c.link)), QString::fromUtf16(c.topic))
            << QString::fromUtf16(c.link).toStdString();
    }
}
