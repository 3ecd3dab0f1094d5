/*
 * Checks a list of visited entries with a current position, as a browser's back and forward
 * buttons use it. Visit adds entries with their tags, Back and Forward move the position, and
 * Names builds the expected runs such as n2 to n6. Positions count from 0 and the list holds 19
 * entries at most. Where a restart matters, a test saves one list to the settings and loads a
 * second one from them.
 */
#include "ServicesFixture.h"
#include "services/CHistoryList.h"

namespace vx::test {
namespace {

using services::CHistoryList;

QStringList Texts(const QList<Variant>& items)
{
    QStringList texts;
    for (const Variant& item : items)
        texts << item.SafeString();
    return texts;
}

QStringList Entries(const CHistoryList& history)
{
    QStringList texts;
    for (std::int16_t i = 0; i < history.Count(); ++i)
        texts << history.GetItem(i).SafeString();
    return texts;
}

// Visits nodes as the tree does: an entry, then its tag.
void Visit(CHistoryList& history, const QStringList& names)
{
    for (const QString& name : names) {
        // Add has to come first: it makes the new entry current with an empty tag, and the next
        // call tags whichever entry is current.
        history.Add(name);
        history.SetCurrentItemTag(QStringLiteral("DB001B") + name);
    }
}

QStringList Names(int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QStringLiteral("n%1").arg(i);
    return names;
}

class HistoryListTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        context->UseVorlexBranch();
    }
    CHistoryList NewHistory() { return CHistoryList(&context->ErrorReport); }
};

TEST_F(HistoryListTest, TwentyFiveVisitsListTenBackNearestFirstAndSurviveARestart)
{
    CHistoryList history = NewHistory();
    Visit(history, Names(1, 25));
    // Of 25 entries the last 19 stay, n7 to n25, with n25 current at position 18. Ten steps back
    // from there run from n24 to n15.
    EXPECT_EQ(history.Count(), 19);
    QStringList tenBack = Names(15, 24);
    std::reverse(tenBack.begin(), tenBack.end());
    EXPECT_EQ(Texts(history.EnumBackItems()), tenBack);
    EXPECT_TRUE(history.EnumForwardItems().isEmpty());

    // Three steps back from 18 lead to position 15, which is n22. The position is stored as text
    // with a leading blank.
    history.Back(3);
    EXPECT_EQ(history.CurrentItem(), Variant(QStringLiteral("n22")));
    history.SaveToRegistry(&context->AppSettings);
    EXPECT_EQ(context->AppSettings.GetSetting(QStringLiteral("History\\Current"), QStringLiteral("Position")),
        Variant(QStringLiteral(" 15")));

    CHistoryList restarted = NewHistory();
    restarted.LoadFromRegistry(&context->AppSettings);
    EXPECT_EQ(Entries(restarted), Entries(history));
    EXPECT_EQ(restarted.CurrentItem(), Variant(QStringLiteral("n22")));
    EXPECT_EQ(restarted.CurrentItemTag(), QStringLiteral("DB001Bn22"));
    EXPECT_EQ(Texts(restarted.EnumForwardItems()), (QStringList { "n23", "n24", "n25" }));
    EXPECT_EQ(restarted.ItemTag(0), QStringLiteral("DB001Bn7"));

    Visit(restarted, { QStringLiteral("other") });
    EXPECT_FALSE(restarted.ForwardEnabled());
    // The list was full with n22 at position 15. Adding drops the oldest entry, n7, as well as n23
    // to n25, so 15 entries and the new one make 16.
    EXPECT_EQ(restarted.Count(), 16);
}

TEST_F(HistoryListTest, AddingAfterGoingBackDiscardsTheForwardEntries)
{
    CHistoryList history = NewHistory();
    Visit(history, { "A", "B", "C" });
    history.Back(1);
    Visit(history, { "D" });
    EXPECT_EQ(Entries(history), (QStringList { "A", "B", "D" }));
    EXPECT_EQ(history.CurrentPos(), 2);
    EXPECT_FALSE(history.ForwardEnabled());
    EXPECT_TRUE(history.BackEnabled());

    // A step count beyond the end is ignored as a whole, not cut to what is possible: Back(3) from
    // position 2 stays at 2, and so does Forward(3) from 0.
    history.Back(3);
    EXPECT_EQ(history.CurrentPos(), 2);
    history.Back(2);
    EXPECT_EQ(history.CurrentItem(), Variant(QStringLiteral("A")));
    EXPECT_FALSE(history.BackEnabled());
    history.Forward(3);
    EXPECT_EQ(history.CurrentPos(), 0);
    history.Forward(2);
    EXPECT_EQ(history.CurrentItem(), Variant(QStringLiteral("D")));
}

TEST_F(HistoryListTest, AFullListDropsItsOldestEntryWhereverTheCurrentOneIs)
{
    // A full list loses its oldest entry even when cutting the forward entries would have made
    // room. With position 5 current, n1 goes as the oldest and n7 to n19 as forward entries,
    // leaving n2 to n6 and the new one.
    struct Case {
        int current;
        QStringList after;
    } cases[] = {
        { 18, Names(2, 19) << QStringLiteral("new") },
        { 5, Names(2, 6) << QStringLiteral("new") },
        { 0, { QStringLiteral("new") } },
    };
    for (const Case& c : cases) {
        CHistoryList history = NewHistory();
        Visit(history, Names(1, 19));
        // After 19 visits the position is 18, so this many steps back reach the wanted one; for 18
        // that is no step.
        history.Back(std::int16_t(18 - c.current));
        history.Add(QStringLiteral("new"));
        EXPECT_EQ(Entries(history), c.after) << c.current;
        EXPECT_EQ(history.CurrentItem(), Variant(QStringLiteral("new")));
        EXPECT_EQ(history.CurrentPos(), c.after.size() - 1);
        // The new entry must not take over the tag of the one that was current.
        EXPECT_EQ(history.CurrentItemTag(), QString());
    }
}

TEST_F(HistoryListTest, TheDropDownListsHoldTenBackAndNineForward)
{
    CHistoryList history = NewHistory();
    Visit(history, Names(0, 14));
    // With n14 current the back list runs from n13 to n4, ten entries, one more than
    // MaxVisibleItems. The forward list holds exactly that number, n1 to n9.
    EXPECT_EQ(Texts(history.EnumBackItems()).first(), QStringLiteral("n13"));
    EXPECT_EQ(Texts(history.EnumBackItems()).last(), QStringLiteral("n4"));
    EXPECT_EQ(history.EnumBackItems().size(), 10);
    history.Back(14);
    EXPECT_TRUE(history.EnumBackItems().isEmpty());
    EXPECT_EQ(Texts(history.EnumForwardItems()), Names(1, 9));

    // With 19 entries at most, 19 visible ones are refused and the old 9 stays, while 18 is taken.
    // The maximum of 0 is refused in the same way.
    history.SetMaxVisibleItems(19);
    EXPECT_EQ(history.MaxVisibleItems(), 9);
    history.SetMaxVisibleItems(18);
    EXPECT_EQ(history.MaxVisibleItems(), 18);
    history.SetMaxItems(0);
    EXPECT_EQ(history.MaxItems(), 19);
}

TEST_F(HistoryListTest, DeletingATagKeepsTheCurrentEntry)
{
    CHistoryList history = NewHistory();
    Visit(history, { "a", "b", "c", "d", "e", "f" });
    // Gives d the tag of b, so one DeleteItem removes two entries. Both lie before the current e,
    // whose position goes from 4 to 2.
    history.SetItemTag(3, QStringLiteral("DB001Bb"));
    history.Back(1);
    ASSERT_EQ(history.CurrentItem(), Variant(QStringLiteral("e")));

    history.DeleteItem(QStringLiteral("DB001Bb"));
    EXPECT_EQ(Entries(history), (QStringList { "a", "c", "e", "f" }));
    EXPECT_EQ(history.CurrentPos(), 2);
    EXPECT_EQ(history.CurrentItemTag(), QStringLiteral("DB001Be"));
    // Tags are compared with their letter case, so this one matches nothing.
    history.DeleteItem(QStringLiteral("db001be"));
    EXPECT_EQ(history.Count(), 4);

    // Not done by the explorer, but the position must stay within the list.
    history.Forward(1);
    // The current entry was the last, at position 3; with it gone the position falls back to 2.
    history.DeleteItem(QStringLiteral("DB001Bf"));
    EXPECT_EQ(history.CurrentPos(), 2);
    EXPECT_EQ(history.CurrentItem(), Variant(QStringLiteral("e")));

    // Positions outside the list are harmless: reading gives an empty value or string, and setting
    // a tag does nothing, also on a cleared list.
    EXPECT_TRUE(history.GetItem(3).IsEmpty());
    EXPECT_EQ(history.ItemTag(-1), QString());
    history.SetItemTag(7, QStringLiteral("x"));
    history.Clear();
    EXPECT_EQ(history.CurrentItemTag(), QString());
    history.SetCurrentItemTag(QStringLiteral("x"));
    EXPECT_EQ(history.Count(), 0);
}

TEST_F(HistoryListTest, AStoredPositionBeyondTheListLeavesTheLastEntryCurrent)
{
    CHistoryList history = NewHistory();
    Visit(history, { "a", "b", "c", "d", "e" });
    history.SaveToRegistry(&context->AppSettings);
    context->AppSettings.SaveSetting(
        QStringLiteral("History\\Current"), QStringLiteral("Position"), QStringLiteral(" 7"));

    CHistoryList restarted = NewHistory();
    restarted.LoadFromRegistry(&context->AppSettings);
    // Five entries end at position 4, so the stored 7 is brought down to 4.
    EXPECT_EQ(restarted.CurrentPos(), 4);
    EXPECT_EQ(restarted.CurrentItemTag(), QStringLiteral("DB001Be"));

    // An empty history leaves the stored position alone.
    CHistoryList().SaveToRegistry(&context->AppSettings);
    QStringList names;
    // Saving an empty list removes the stored entries, so none are found here.
    EXPECT_FALSE(context->AppSettings.GetAllSettings(QStringLiteral("History\\Items"), names));
    EXPECT_EQ(context->AppSettings.GetSetting(QStringLiteral("History\\Current"), QStringLiteral("Position")),
        Variant(QStringLiteral(" 7")));
}

} // namespace
} // namespace vx::test
