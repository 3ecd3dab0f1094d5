// The viewer's rules without windows: tab sets, captions to panes, the reload
// rule and finding text.
#include "viewer/ReloadRule.h"
#include "viewer/TabSets.h"
#include "viewer/TextFind.h"

#include <gtest/gtest.h>

namespace vx::viewer {
namespace {

// Empty captions are left out, so a set with unused tab places still compares as a plain list in
// tab order.
QString Joined(const TabSet& set)
{
    QStringList captions;
    for (const QString& caption : set.captions)
        if (!caption.isEmpty())
            captions.append(caption);
    return captions.join(u'|');
}

TEST(TabSetsTest, EachSelectionHasItsTabs)
{
    struct Case {
        NavStyle style;
        int type;
        bool library;
        const char* tabs;
        bool designer;
    };
    // The rows come in pairs that differ in one input. The library flag adds Documentation to
    // databases and folders but not to item types 1 and 7. Types 7 and 11 have the same tabs and
    // differ only in the designer.
    const Case cases[] = {
        { NavStyle::None, 0, false, "No Selection", false },
        { NavStyle::Database, 0, false, "Database|User Notes", false },
        { NavStyle::Database, 0, true, "Database|Documentation|User Notes", false },
        { NavStyle::Folder, 0, false, "Folder|User Notes", false },
        { NavStyle::Folder, 0, true, "Folder|Documentation|User Notes", false },
        { NavStyle::CodeItem, 1, false, "Code|Preview|User Notes|Example|Attachments", true },
        { NavStyle::CodeItem, 7, true, "Code|Preview|User Notes|Example|Attachments", true },
        { NavStyle::CodeItem, 11, false, "Code|Preview|User Notes|Example|Attachments", false },
        { NavStyle::CodeItem, 0, false, "Code|User Notes|Example|Attachments", false },
        { NavStyle::CodeItem, 10, true, "Code|Documentation|User Notes|Example|Attachments", false },
        { NavStyle::CodeItem, 71, true, "Contents|Attachments", false },
    };
    for (const Case& c : cases) {
        const auto set = TabSetFor(c.style, c.type, c.library);
        // Has to be an ASSERT, since the next lines dereference the result.
        ASSERT_TRUE(set) << c.tabs;
        EXPECT_EQ(Joined(*set), QString::fromLatin1(c.tabs));
        EXPECT_EQ(set->hasDesigner, c.designer) << c.tabs;
    }
    EXPECT_FALSE(TabSetFor(NavStyle::CodeItem, 50, false)) << "an unknown type keeps the set shown";
}

TEST(TabSetsTest, CaptionsOpenTheirPanes)
{
    // The same caption leads to different panes by item type: Preview is the web preview for type
    // 11 and the ordinary one for type 1.
    EXPECT_EQ(PaneStateOfCaption(Captions::Preview, 1), PaneState::Preview);
    EXPECT_EQ(PaneStateOfCaption(Captions::Preview, 11), PaneState::WebPreview);
    // Contents and User Notes both end in the Notes state, which is why the reload rule below must
    // tell apart which of the two the notes pane last held.
    EXPECT_EQ(PaneStateOfCaption(Captions::Contents, 71), PaneState::Notes);
    EXPECT_EQ(PaneStateOfCaption(Captions::UserNotes, 0), PaneState::Notes);
    EXPECT_EQ(PaneStateOfCaption(Captions::Documentation, 0), PaneState::Documentation);
    EXPECT_EQ(PaneStateOfCaption(QStringLiteral("code"), 0), PaneState::None) << "captions are exact";
}

TEST(ReloadRuleTest, FillsOnlyForAnotherNodeOrAForcedReload)
{
    // The order of the calls matters, as each Take that returns true changes what the next one
    // compares with. `force` is passed as a variable because Take also resets it.
    ReloadRule rule;
    bool force = false;
    const QString a = QStringLiteral("DB001B1");
    EXPECT_TRUE(rule.Take(PaneSlot::Code, a, force));
    EXPECT_FALSE(rule.Take(PaneSlot::Code, a, force));
    EXPECT_TRUE(rule.Take(PaneSlot::Example, a, force)) << "each pane keeps its own key";
    force = true;
    EXPECT_TRUE(rule.Take(PaneSlot::Code, a, force));
    EXPECT_FALSE(force) << "filling clears the forced reload";

    // A document's contents, a database's notes, the document again.
    EXPECT_TRUE(rule.Take(PaneSlot::Contents, a, force));
    // Key `a` is still the last one taken for Contents when the document comes back, yet Take must
    // answer true, because the database's notes have been shown in between. A rule that compared
    // only the slot's own key would leave those notes on screen.
    rule.UseNotesFor(PaneSlot::UserNotes);
    EXPECT_TRUE(rule.Take(PaneSlot::UserNotes, QStringLiteral("DB001"), force));
    rule.UseNotesFor(PaneSlot::Contents);
    EXPECT_TRUE(rule.Take(PaneSlot::Contents, a, force)) << "the notes pane held the database's notes";
}

TEST(TextFindTest, WholeWordsAndCase)
{
    // Offsets used below: "Dim" at 0, CR LF at 5 and 6, "Dimension" at 7, "dim_y" at 19 and "DIM"
    // at 27.
    const QString code = QStringLiteral("Dim x\r\nDimension = dim_y + DIM\r\n");
    const FindOptions plain;
    // The first flag asks for whole words, the second for matching case.
    const FindOptions whole { true, false };
    const FindOptions exact { false, true };
    EXPECT_EQ(FindText(code, u"dim", 0, plain), 0);
    // Starting at 1 passes over the hit at 0, so the next one is the head of "Dimension".
    EXPECT_EQ(FindText(code, u"dim", 1, plain), 7) << "positions count CR LF as two";
    EXPECT_EQ(FindText(code, u"Dim", 1, whole), 27) << "Dimension and dim_y are not the word";
    // Matching case rules out 0, 7 and 27, leaving only the lower-case start of "dim_y".
    EXPECT_EQ(FindText(code, u"dim", 0, exact), 19);
    // The last whole word starts at 27, one before the start position, and the search does not
    // wrap round to 0.
    EXPECT_EQ(FindText(code, u"Dim", 28, whole), -1);
    EXPECT_EQ(FindText(code, u"", 0, plain), -1);
    EXPECT_EQ(FindText(u"ÉTÉ été", u"été", 0, plain), 0) << "case folding of code page 1252";
}

TEST(TextFindTest, HighlightingSkipsTheSecondOfTwoAdjacentHits)
{
    // "ab" occurs at 0, 2 and 5. The hit at 2 begins right where the first one ends and is
    // skipped; the one at 5 has a blank before it and is kept.
    EXPECT_EQ(HighlightHits(u"abab ab", u"ab", {}), (QList<qsizetype> { 0, 5 }));
    EXPECT_EQ(HighlightHits(u"ab ab", u"ab", {}), (QList<qsizetype> { 0, 3 }));
}

} // namespace
} // namespace vx::viewer
