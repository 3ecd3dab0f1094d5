/*
 * Covers the small value classes: sorted lists, a string of named items, null conversion, extremes
 * and colours. The sorted lists are filled first and put in order by Sort, and are then read by an
 * index that counts from 1. Calls with bad input are checked for what they leave behind as well as
 * for the error, which is either shown in a box or raised, depending on the list's failure policy.
 */
#include "ServicesFixture.h"
#include "services/CColor.h"
#include "services/CNull.h"
#include "services/CSortedItems.h"
#include "services/CStringBag.h"

#include <memory>

namespace vx::test {
namespace {

using namespace services;

class ListsTest : public ServicesTest { };

TEST_F(ListsTest, SortedItemsSortByTheirKeyTypeAndDataMovesWithItsKey)
{
    CSortedItems<> numbers(&context->ErrorReport);
    // The key type is set before adding, because changing it later empties the list.
    numbers.SetSortKeyType(SortKeyTypes::Numeric);
    CSortedItems<> texts(&context->ErrorReport);
    // The same keys sort as 2, 10, 33 by number but as 10, 2, 33 by text, since the character 1
    // comes before 2. The data must move along with its key.
    for (int key : { 10, 2, 33 }) {
        numbers.AddItem(key, QStringLiteral("d%1").arg(key));
        texts.AddItem(QString::number(key), QStringLiteral("d%1").arg(key));
    }
    numbers.Sort();
    texts.Sort();
    const int numericOrder[] = { 2, 10, 33 };
    const int textOrder[] = { 10, 2, 33 };
    for (long i = 1; i <= 3; ++i) {
        EXPECT_EQ(numbers.ItemSortKey(i), Variant(double(numericOrder[i - 1])));
        EXPECT_EQ(numbers.ItemData(i), Variant(QStringLiteral("d%1").arg(numericOrder[i - 1])));
        EXPECT_EQ(texts.ItemSortKey(i), Variant(QString::number(textOrder[i - 1])));
    }
    // Past the end the key is the default of the key type, 0.0 or an empty string, and the data is
    // empty.
    EXPECT_EQ(numbers.ItemSortKey(4), Variant(0.0));
    EXPECT_TRUE(numbers.ItemData(4).IsEmpty());
    EXPECT_EQ(texts.ItemSortKey(4), Variant(QString()));

    // Text keys sort by character code: B (66), then a (97), then b (98).
    CSortedItems<> cased;
    for (const char* key : { "b", "B", "a" })
        cased.AddItem(QString::fromLatin1(key), Variant());
    cased.Sort();
    EXPECT_EQ(cased.ItemSortKey(1), Variant(QStringLiteral("B")));
    EXPECT_EQ(cased.ItemSortKey(3), Variant(QStringLiteral("b")));
}

TEST_F(ListsTest, SortedItemsHandleEmptyListsKeyTypesAndBadKeys)
{
    CSortedItems<> list(&context->ErrorReport);
    list.Sort();
    list.AddItem(QStringLiteral("only"), 1);
    list.Sort();
    EXPECT_EQ(list.ItemData(1), Variant(1));
    // An unknown key type leaves the list and its entry alone; the valid change after it empties
    // the list.
    list.SetSortKeyType(3);
    EXPECT_EQ(list.count(), 1);
    list.SetSortKeyType(SortKeyTypes::Numeric);
    EXPECT_EQ(list.count(), 0);

    // A text that is no number is reported, but the entry is still added, with key 0. Under the
    // Raise policy below, the error is thrown and nothing is added.
    boxes->Expect({ { QStringLiteral("'CSortedItems.AddItem'") } });
    list.AddItem(QStringLiteral("seven"), 7);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.ItemSortKey(1), Variant(0.0));

    CSortedItems<> addIns(nullptr, FailurePolicy::Raise);
    addIns.SetSortKeyType(SortKeyTypes::Numeric);
    try {
        addIns.SetSortKeyType(3);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), ObjectError(18102));
        EXPECT_EQ(error.Description(), QStringLiteral("Invalid sort key type"));
    }
    EXPECT_THROW(addIns.AddItem(QStringLiteral("seven"), 7), Error);
    EXPECT_EQ(addIns.count(), 0);
}

TEST_F(ListsTest, SharedPointerDataIsKeptByReference)
{
    CSortedList<std::shared_ptr<QString>> list;
    auto routine = std::make_shared<QString>(QStringLiteral("Sub A()"));
    list.Add(QStringLiteral("b"), routine);
    list.Add(QStringLiteral("a"), std::make_shared<QString>(QStringLiteral("Sub B()")));
    list.Sort();
    *routine += QStringLiteral(" ' changed");
    // The list holds the pointer, not a copy of the text, so the change made after sorting shows
    // here. Key a sorts first, which puts this entry at index 2.
    EXPECT_EQ(*list.Data(2), QStringLiteral("Sub A() ' changed"));
    EXPECT_EQ(list.SortKey(1), QStringLiteral("a"));
    // Past the end the key is an empty string and the pointer is null, so test the pointer before
    // using it.
    EXPECT_EQ(list.SortKey(3), QString());
    EXPECT_EQ(list.Data(3), nullptr);
}

TEST_F(ListsTest, StringBagFindsWholeNamesOnly)
{
    CStringBag bag;
    EXPECT_EQ(bag.ReadItem(QStringLiteral("x")), QString());
    bag.WriteItem(QStringLiteral("Dep"), QStringLiteral("ctlA"));
    // Names are kept in upper case and found in any case; a value keeps its spelling, and a tab
    // closes the pair.
    EXPECT_EQ(bag.Contents(), QStringLiteral("DEP=ctlA\t"));
    EXPECT_EQ(bag.ReadItem(QStringLiteral("dep")), QStringLiteral("ctlA"));
    bag.WriteItem(QStringLiteral("Other"), QStringLiteral("1"));
    bag.WriteItem(QStringLiteral("Dep"), QStringLiteral("ctlB"));
    // Writing an existing name removes the old pair and appends the new one, so DEP moves behind
    // OTHER.
    EXPECT_EQ(bag.Contents(), QStringLiteral("OTHER=1\tDEP=ctlB\t"));
    bag.RemoveItem(QStringLiteral("absent"));
    EXPECT_EQ(bag.Contents(), QStringLiteral("OTHER=1\tDEP=ctlB\t"));

    // BUTTON must not read, rewrite or cut CTLBUTTON, nor a value holding "BUTTON=".
    bag.SetContents(QStringLiteral("CTLBUTTON=1\tNOTE=BUTTON=x\t"));
    EXPECT_EQ(bag.ReadItem(QStringLiteral("button")), QString());
    bag.WriteItem(QStringLiteral("Button"), QStringLiteral("2"));
    bag.RemoveItem(QStringLiteral("ctlbutton"));
    EXPECT_EQ(bag.Contents(), QStringLiteral("NOTE=BUTTON=x\tBUTTON=2\t"));
    EXPECT_EQ(bag.ReadItem(QStringLiteral("BUTTON")), QStringLiteral("2"));

    try {
        // A tab inside a value would end its pair too early, so it is refused and nothing is
        // stored under that name.
        bag.WriteItem(QStringLiteral("Tab"), QStringLiteral("a\tb"));
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), ObjectError(18201));
        EXPECT_TRUE(error.Source().endsWith(QStringLiteral(".CStringBag")));
    }
    EXPECT_EQ(bag.ReadItem(QStringLiteral("Tab")), QString());
    bag.Clear();
    EXPECT_EQ(bag.Contents(), QString());
}

TEST_F(ListsTest, NullConversionsAndExtremes)
{
    CNull null(&context->ErrorReport);
    EXPECT_EQ(null.SafeString(Variant::Null()), QString());
    EXPECT_EQ(null.SafeString(12), QStringLiteral("12"));
    EXPECT_EQ(null.SafeString(QString()), QString());
    // Null becomes an empty string; another value keeps its own type, as 3.5 does, where
    // SafeString would make text of it.
    EXPECT_EQ(null.SafeValue(Variant::Null()), Variant(QString()));
    EXPECT_EQ(null.SafeValue(3.5), Variant(3.5));

    CMinMax extremes;
    // Of equal extremes the one listed first is expected: 7 before 7.0, and 1.0 before 1. An empty
    // list gives an empty value.
    EXPECT_EQ(extremes.Max({ 3, 7, 7.0, 1 }), Variant(7));
    EXPECT_EQ(extremes.Min({ 3, 7, 1.0, 1 }), Variant(1.0));
    EXPECT_TRUE(extremes.Max({}).IsEmpty());
    EXPECT_EQ(extremes.Max({ QStringLiteral("b"), QStringLiteral("B") }), Variant(QStringLiteral("b")));
}

TEST_F(ListsTest, ColoursConvertBetweenTheirForms)
{
    CColor colour(&context->ErrorReport);
    colour.InitFromRGB(255, 0, 0);
    EXPECT_FLOAT_EQ(colour.HsvHue(), 0);
    EXPECT_FLOAT_EQ(colour.HsvSaturation(), 100);
    EXPECT_FLOAT_EQ(colour.HsvValue(), 100);
    colour.InitFromRGB(128, 128, 128);
    EXPECT_FLOAT_EQ(colour.HsvSaturation(), 0);
    // Grey has equal parts and so no saturation; its value is 128 / 255 * 100, about 50.2.
    EXPECT_NEAR(colour.HsvValue(), 50.2, 0.01);
    // Red is the lowest byte of the long form and blue the third: 0x9BD7E8 splits into blue 9B,
    // green D7 and red E8. Pure green is therefore 0x00FF00, or 65280.
    colour.InitFromLongColor(0x9BD7E8);
    EXPECT_EQ(colour.RgbRed(), 0xE8);
    EXPECT_EQ(colour.RgbBlue(), 0x9B);

    colour.InitFromHSV(120, 100, 100);
    EXPECT_EQ(colour.LongColor(), 65280);
    colour.InitFromHSV(360, 100, 100);
    const auto red = colour.LongColor();
    colour.InitFromHSV(0, 100, 100);
    EXPECT_EQ(colour.LongColor(), red);
    // A hue of 360 means the same as 0, but 400 is out of range: it isn't wrapped to 40 and gives
    // 0, which is black.
    colour.InitFromHSV(400, 100, 100);
    EXPECT_EQ(colour.LongColor(), 0);
    EXPECT_EQ(colour.RgbGreen(), 0);
}

} // namespace
} // namespace vx::test
