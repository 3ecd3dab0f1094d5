// The help layer over real compiled help files: the shared fixtures, and damaged copies
// of them made here.
#include "platform/help/HelpFile.h"
#include "../controls/Printers.h"
#include "SampleHelp.h"
#include "TestEnvironment.h"
#include "platform/basic/Error.h"
#include "platform/basic/Text.h"
#include "platform/help/ChmFile.h"
#include "platform/help/HtmlText.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::help;

namespace {

// Depth first: an entry is compared before its children, and its children before the next sibling.
// If a name occurs twice, the first in reading order wins. The pointer leads into the list passed
// in, so that list must live as long as the result is used; nullptr means no entry has the name.
const SitemapEntry* FindEntry(const QList<SitemapEntry>& entries, const QString& name)
{
    for (const SitemapEntry& entry : entries) {
        if (entry.name == name)
            return &entry;
        if (const SitemapEntry* inside = FindEntry(entry.children, name))
            return inside;
    }
    return nullptr;
}

// Keeps the order and any duplicates of the hits, so comparing the result with a one-element list
// also proves that the page was hit just once.
QStringList Topics(const QList<SearchHit>& hits)
{
    QStringList topics;
    for (const SearchHit& hit : hits)
        topics.append(hit.topic);
    return topics;
}

} // namespace

TEST(HelpFileTest, ReadsTheContentsTreeOfARealFile)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const HelpFile file(fixtures + QStringLiteral("chm/third-party.chm"));

    EXPECT_EQ(file.Title(), QStringLiteral("HTML Help ActiveX Control Reference"));
    EXPECT_EQ(file.DefaultTopic(), QStringLiteral("ocx_intro.htm"));
    const QList<SitemapEntry>& contents = file.Contents();
    // Asserted, not expected, because contents[0] below would be out of range on an empty list.
    ASSERT_EQ(contents.size(), 1);
    EXPECT_EQ(contents[0].name, QStringLiteral("HTML Help ActiveX Control Reference"));
    EXPECT_EQ(contents[0].Local(), QStringLiteral("ocx_intro.htm"));
    const SitemapEntry* overview = FindEntry(contents, QStringLiteral("Overview"));
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->Local(), QStringLiteral("ocx_ov.htm"));
    // The search starts at the children of "Overview", so a hit also proves the nesting: the entry
    // standing anywhere else in the tree would not be found.
    const SitemapEntry* syntax
        = FindEntry(overview->children, QStringLiteral("HTML Help ActiveX Control syntax"));
    ASSERT_NE(syntax, nullptr);
    EXPECT_EQ(syntax->Local(), QStringLiteral("ocx_syntax.htm"));
}

TEST(HelpFileTest, ReadsTheIndexWithSeveralPagesAndSubentries)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const HelpFile file(fixtures + QStringLiteral("chm/third-party.chm"));

    const QList<SitemapEntry>& index = file.Index();
    ASSERT_GT(index.size(), 20);
    const SitemapEntry* alink = FindEntry(index, QStringLiteral("ALink command"));
    ASSERT_NE(alink, nullptr);
    // One keyword may lead to several pages. They stay in one entry, and their order is checked
    // too.
    ASSERT_EQ(alink->topics.size(), 2);
    EXPECT_EQ(alink->topics[0].local, QStringLiteral("ocx_alink.htm"));
    EXPECT_EQ(alink->topics[1].local, QStringLiteral("ocx_commands.htm"));

    // Its list of subentries opens inside the entry's object in this file.
    const SitemapEntry* control = FindEntry(index, QStringLiteral("ActiveX control, HTML Help"));
    ASSERT_NE(control, nullptr);
    // A keyword that only groups others has no page of its own. Its first subentry carries a
    // reference to another keyword in seeAlso, its second a page.
    EXPECT_TRUE(control->topics.isEmpty());
    ASSERT_EQ(control->children.size(), 2);
    EXPECT_EQ(control->children[1].name, QStringLiteral("about the HTML Help ActiveX control"));
    EXPECT_EQ(control->children[1].Local(), QStringLiteral("ocx_ov.htm"));
    EXPECT_EQ(control->children[0].seeAlso, QStringLiteral("HTML Help ActiveX control"));
    // A keyword without a list of its own must stay without children, or the lists would have been
    // hung under the wrong entry.
    EXPECT_EQ(FindEntry(index, QStringLiteral("ALink targets"))->children.size(), 0);
}

TEST(HelpFileTest, FindsATopicWithEitherSlashAndAnyCase)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const HelpFile file(fixtures + QStringLiteral("chm/third-party.chm"));
    // The page read under its stored name is the measure for every other spelling in the loop
    // below.
    const QByteArray page = file.ReadTopic(u"ocx_intro.htm");
    ASSERT_TRUE(page.contains("HTML Help ActiveX control reference"));

    // A leading slash, a backslash with capitals, mixed case, a detour into x and back out with
    // "..", and a doubled backslash. Each must give the name as the file stores it, not as it was
    // asked for, and the same bytes.
    for (const char* name : { "/ocx_intro.htm", "\\OCX_INTRO.HTM", "Ocx_Intro.Htm", "./x/../ocx_intro.htm",
             "\\\\ocx_intro.htm" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(file.FindTopic(QString::fromLatin1(name)), QStringLiteral("ocx_intro.htm"));
        EXPECT_EQ(file.ReadTopic(QString::fromLatin1(name)), page);
    }
    // The exact name wins over a case-blind match.
    EXPECT_EQ(file.FindTopic(u"BMPBUTTON.GIF"), QStringLiteral("bmpbutton.GIF"));
    // Two entries share the stem "bmpbutton", so the extension has to take part in the match.
    EXPECT_EQ(file.FindTopic(u"bmpbutton.bmp"), QStringLiteral("bmpbutton.bmp"));

    // The two calls report a missing page differently: FindTopic returns nullopt, ReadTopic throws
    // an Error that names the page.
    EXPECT_EQ(file.FindTopic(u"no_such_page.htm"), std::nullopt);
    try {
        file.ReadTopic(u"no_such_page.htm");
        // FAIL records the failure and returns from the test, so reaching this line is not
        // mistaken for the expected error.
        FAIL() << "a missing page was read";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), ErrorNumber::FileNotFound);
        EXPECT_TRUE(error.Description().contains(QStringLiteral("no_such_page.htm")));
    }
}

TEST(HelpFileTest, SearchFindsTheWordsOfAPage)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const HelpFile file(fixtures + QStringLiteral("chm/third-party.chm"));

    // "Hhctrl.ocx" stands in the text of the introduction.
    const QList<SearchHit> hits = file.Search(u"hhctrl");
    EXPECT_TRUE(Topics(hits).contains(QStringLiteral("ocx_intro.htm")));
    // Each hit is checked against its own page. The decoded source still holds the markup, so this
    // proves the word is there, but not that it is visible text; the last check of this test
    // covers that.
    for (const SearchHit& hit : hits) {
        EXPECT_TRUE(
            DecodeHtml(file.ReadTopic(hit.topic)).contains(QStringLiteral("hhctrl"), Qt::CaseInsensitive))
            << hit.topic.toStdString();
    }
    const auto intro = std::find_if(hits.begin(), hits.end(),
        [](const SearchHit& hit) { return hit.topic == QStringLiteral("ocx_intro.htm"); });
    // Must stop the test here, since the iterator is dereferenced next and end() points at no hit.
    ASSERT_NE(intro, hits.end());
    EXPECT_EQ(intro->title, QStringLiteral("HTML Help ActiveX control reference"));

    // Every word must be on the page; the order of the hits is by title.
    const QList<SearchHit> both = file.Search(u"HHCTRL comprehensive");
    EXPECT_TRUE(Topics(both).contains(QStringLiteral("ocx_intro.htm")));
    // A further word can only narrow the result, never add a page.
    EXPECT_LE(both.size(), hits.size());
    // Neighbours are compared pairwise with CompareText; 0 is allowed because two pages may bear
    // the same title.
    for (qsizetype i = 1; i < hits.size(); ++i)
        EXPECT_LE(CompareText(hits[i - 1].title, hits[i].title), 0);
    // The first word is known to have hits, the second has none, so an empty list shows that the
    // words are joined by "and".
    EXPECT_TRUE(file.Search(u"hhctrl zzyzzyva").isEmpty());
    // A query of blanks holds no word and gives no hits, rather than every page.
    EXPECT_TRUE(file.Search(u"  ").isEmpty());
    // A star at the end matches the beginning of a word: "hhctr*" reaches "hhctrl".
    EXPECT_TRUE(Topics(file.Search(u"hhctr*")).contains(QStringLiteral("ocx_intro.htm")));
    // Markup is not text: the style sheet's name stands only inside a tag.
    EXPECT_FALSE(Topics(file.Search(u"coUA")).contains(QStringLiteral("ocx_intro.htm")));
}

TEST(HelpFileTest, ATruncatedFileGivesAClearError)
{
    VX_REQUIRE_FIXTURES(fixtures);
    try {
        HelpFile file(fixtures + QStringLiteral("chm/truncated.chm"));
        FAIL() << "the truncated file opened";
    } catch (const Error& error) {
        // The whole message is compared, path included, because it is the text the user gets to
        // see.
        EXPECT_EQ(error.Description(),
            QStringLiteral("The help file %1 is damaged.")
                .arg(fixtures + QStringLiteral("chm/truncated.chm")));
    }
}

TEST(HelpFileTest, FilesThatAreNotHelpFilesAreRefused)
{
    const QString folder = test::NewFolder();
    // The text file has 23 * 50 = 1150 bytes and the other none, so wrong content and no content
    // are both tried.
    test::WriteFile(
        folder + QStringLiteral("text.chm"), QByteArray("This is no help file.\r\n").repeated(50));
    test::WriteFile(folder + QStringLiteral("empty.chm"), {});
    for (const QString& name : { QStringLiteral("text.chm"), QStringLiteral("empty.chm") }) {
        SCOPED_TRACE(name.toStdString());
        try {
            ChmFile file(folder + name);
            FAIL() << "opened";
        } catch (const Error& error) {
            EXPECT_TRUE(error.Description().contains(folder + name));
        }
    }
    // A file that does not exist has an error number of its own, so that callers can tell it from
    // the two above.
    try {
        ChmFile file(folder + QStringLiteral("missing.chm"));
        FAIL() << "opened";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), ErrorNumber::FileNotFound);
    }
}

// Bytes changed in the real file make libchm corrupt its heap or read out of bounds while
// it decompresses (found by changing bytes at random): the first damage shows after the
// file opened, the second in the directory. The reader must survive both.
TEST(HelpFileTest, DamageThatCrashesTheLibraryNeverTakesTheProgramWithIt)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QByteArray original = test::ReadFile(fixtures + QStringLiteral("chm/third-party.chm"));
    // The highest offset changed below is 6245, so this size keeps every write inside the array.
    ASSERT_GT(original.size(), 8000);
    // One inner list for each damaged copy, as pairs of an offset and the byte written there.
    const QList<QList<std::pair<int, char>>> damages = {
        { { 1757, char(0xE1) } },
        { { 4472, char(0xFE) }, { 4988, 0x48 }, { 6245, 0x6A } },
        { { 280, 0x20 }, { 670, 0x0E }, { 1897, char(0xB8) }, { 2422, char(0xFC) }, { 2847, char(0xE0) },
            { 2991, char(0xA4) }, { 3615, char(0x9C) }, { 4246, char(0x9E) }, { 4401, char(0xA4) },
            { 4534, char(0xF4) }, { 4886, char(0xC8) } },
    };
    for (const auto& damage : damages) {
        // Every round starts from the undamaged bytes, so the damages do not add up.
        QByteArray bytes = original;
        for (const auto& [offset, value] : damage)
            bytes[offset] = value;
        const QString path = test::NewFolder() + QStringLiteral("damaged.chm");
        test::WriteFile(path, bytes);
        // The first offset differs in all three lists, so it is enough to tell in a failure
        // message which copy was read.
        SCOPED_TRACE(damage.front().first);

        // Counts errors from both places: from opening or listing the file, caught outside, and
        // from single entries, caught inside the loop so that the entries after a bad one are
        // still read.
        int failed = 0;
        try {
            const ChmFile file(path);
            for (const QString& entry : file.Entries()) {
                try {
                    file.Read(entry);
                } catch (const Error& error) {
                    EXPECT_EQ(error.Description(), QStringLiteral("The help file %1 is damaged.").arg(path));
                    ++failed;
                }
            }
        } catch (const Error& error) {
            EXPECT_TRUE(error.Description().contains(path)) << error.what();
            ++failed;
        }
        // Surviving is not enough. At least one error must have been reported, or damaged content
        // would have passed for good.
        EXPECT_GT(failed, 0);
    }
}

TEST(HelpFileTest, ReadsAFileOfOurOwnCompiler)
{
    VX_REQUIRE_SAMPLE(sample);
    const HelpFile file(sample);
    EXPECT_EQ(file.Title(), QStringLiteral("Sample Help Window"));
    EXPECT_EQ(file.DefaultTopic(), QStringLiteral("htm/Start.htm"));
    ASSERT_EQ(file.Contents().size(), 1);
    ASSERT_EQ(file.Contents()[0].children.size(), 2);
    // The address written in the contents goes through FindTopic first, since only its result is
    // sure to have the spelling stored in the file.
    EXPECT_EQ(file.FindTopic(file.Contents()[0].children[1].Local()), QStringLiteral("htm/Links.htm"));
    ASSERT_EQ(file.Index().size(), 2);
    EXPECT_EQ(file.Index()[1].Local(), QStringLiteral("htm/Second Page.htm"));

    // Comparing the whole list shows that no other page is hit. The capitals show that the case of
    // the query does not matter.
    EXPECT_EQ(Topics(file.Search(u"ZEBRAS")), QStringList { QStringLiteral("htm/Second Page.htm") });
    // The page declares UTF-8.
    EXPECT_EQ(Topics(file.Search(u"caf\u00E9")), QStringList { QStringLiteral("htm/Second Page.htm") });
    EXPECT_EQ(Topics(file.Search(u"page")).size(), 3);
    // What a script would write is no text of the page.
    EXPECT_TRUE(file.Search(u"scripted").isEmpty());
}
