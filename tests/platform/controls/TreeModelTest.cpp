// The keyed node model on its own: keys, steps, insertion places, sorting,
// with Qt's model checker watching every change.
#include "platform/controls/TreeModel.h"
#include "platform/basic/Error.h"
#include "platform/basic/Text.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include "Printers.h"

using namespace vx::controls;

namespace {

// Exercises TreeModel without a view: nodes are added, removed, stepped through and sorted by key,
// and the results are read back as lists of keys. The fixture holds one model with a checker
// attached, so a wrong row notification stops the run even where no expectation looks at it. Build
// supplies a common tree of eight nodes for the tests on stepping, removal, refusal and ticks,
// while the placement and sorting tests make their own. ErrorOf turns a thrown error into its
// number, so refusals can be compared like other values.
class TreeModelTest : public testing::Test {
protected:
    TreeModel model;
    // Declared after the model because it takes its address and must be destroyed before it. Fatal
    // mode aborts at the first inconsistency.
    QAbstractItemModelTester checker { &model, QAbstractItemModelTester::FailureReportingMode::Fatal };

    // DB001 with folders A1 (items B1..B3, subfolder A4 with B4) and A2.
    void Build()
    {
        // Parents come first, since a child names its parent's key and an unknown one is refused.
        // An empty relative puts the node at the top level.
        model.Add({}, Relation::Last, "DB001", "Library");
        model.Add("DB001", Relation::Child, "DB001A1", "Tools");
        model.Add("DB001", Relation::Child, "DB001A2", "Forms");
        model.Add("DB001A1", Relation::Child, "DB001B1", "One");
        model.Add("DB001A1", Relation::Child, "DB001B2", "Two");
        model.Add("DB001A1", Relation::Child, "DB001B3", "Three");
        model.Add("DB001A1", Relation::Child, "DB001A4", "Deeper");
        model.Add("DB001A4", Relation::Child, "DB001B4", "Four");
    }

    // Returns 0 when the call goes through. Exceptions of other types are not caught and fail the
    // test.
    long ErrorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const vx::Error& error) {
            return error.Number();
        }
        return 0;
    }
};

TEST_F(TreeModelTest, KeysStayExactAfterABranchIsRemoved)
{
    Build();
    model.Remove("DB001A1");

    for (const char* gone : { "DB001A1", "DB001B1", "DB001B2", "DB001B3", "DB001A4", "DB001B4" })
        EXPECT_FALSE(model.Exists(gone)) << gone;
    // Eight nodes less the folder and its five descendants leaves the root and DB001A2.
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(model.Children("DB001"), QStringList { "DB001A2" });
    // DB001A2 was in row 1 and must move up when the row before it goes.
    EXPECT_EQ(model.IndexOf("DB001A2").row(), 0);
    EXPECT_EQ(model.Parent("DB001A2"), "DB001");

    // A removed key can be used again, and keys are exact: case matters.
    model.Add("DB001", Relation::Child, "DB001B1", "Back");
    model.Add("DB001", Relation::Child, "db001b1", "Other");
    EXPECT_EQ(model.Text("DB001B1"), "Back");
    EXPECT_EQ(model.Text("db001b1"), "Other");
    EXPECT_EQ(model.KeyOf(model.IndexOf("db001b1")), "db001b1");
}

TEST_F(TreeModelTest, StepsBetweenSiblingsParentsAndChildren)
{
    Build();
    // Makes a gap in the middle, so the steps below must lead from B1 straight to B3.
    model.Remove("DB001B2");

    EXPECT_EQ(model.Next("DB001B1"), "DB001B3");
    EXPECT_EQ(model.Previous("DB001B3"), "DB001B1");
    // Past either end a step gives an empty key, not an error; an unknown key is an error.
    EXPECT_EQ(model.Previous("DB001B1"), "");
    EXPECT_EQ(model.Next("DB001A4"), "");
    EXPECT_EQ(model.FirstSibling("DB001A4"), "DB001B1");
    EXPECT_EQ(model.LastSibling("DB001B1"), "DB001A4");
    EXPECT_EQ(model.FirstChild("DB001A1"), "DB001B1");
    EXPECT_EQ(model.LastChild("DB001A1"), "DB001A4");
    EXPECT_EQ(model.FirstChild("DB001B1"), "");
    EXPECT_EQ(model.Parent("DB001B4"), "DB001A4");
    EXPECT_EQ(model.Parent("DB001"), "");
    EXPECT_EQ(model.ChildCount("DB001A1"), 3);
    // The path is made of the texts, not the keys, from the root down.
    EXPECT_EQ(model.FullPath("DB001B4"), "Library\\Tools\\Deeper\\Four");
    EXPECT_TRUE(model.IsWithin("DB001B4", "DB001A1"));
    EXPECT_FALSE(model.IsWithin("DB001A2", "DB001A1"));
    // Depth first, a parent before its children: the whole branch of DB001A1 comes before its
    // sibling DB001A2.
    EXPECT_EQ(model.Keys(),
        (QStringList { "DB001", "DB001A1", "DB001B1", "DB001B3", "DB001A4", "DB001B4", "DB001A2" }));
}

TEST_F(TreeModelTest, AddPlacesTheNodeByItsRelation)
{
    struct Case {
        Relation relation;
        QStringList expected;
    };
    const Case cases[] = {
        { Relation::First, { "new", "a", "b", "c" } },
        { Relation::Last, { "a", "b", "c", "new" } },
        { Relation::Next, { "a", "b", "new", "c" } },
        { Relation::Previous, { "a", "new", "b", "c" } },
    };
    for (const Case& test : cases) {
        // The rounds use the same keys, which would be refused as duplicates without this.
        model.Clear();
        model.Add({}, Relation::Last, "root", "Root");
        for (const char* key : { "a", "b", "c" })
            model.Add("root", Relation::Child, key, key);
        // First and Last mean the ends of the row of siblings that b stands in, not places below
        // b, so the new node's parent is root in all four cases.
        model.Add("b", test.relation, "new", "New");
        EXPECT_EQ(model.Children("root"), test.expected) << int(test.relation);
        EXPECT_EQ(model.Parent("new"), "root");
    }
    // With no relative, First refers to the top level, so the node lands before root.
    model.Add({}, Relation::First, "top", "Top");
    EXPECT_EQ(model.Children({}), (QStringList { "top", "root" }));
}

TEST_F(TreeModelTest, BadKeysAndRelativesAreRefusedAndChangeNothing)
{
    Build();
    const int before = model.Count();
    EXPECT_EQ(ErrorOf([&] { model.Add("DB001", Relation::Child, "DB001A1", "Again"); }),
        TreeModel::ErrorKeyNotUnique);
    EXPECT_EQ(ErrorOf([&] { model.Add("DB009", Relation::Child, "DB009A1", "Orphan"); }),
        TreeModel::ErrorElementNotFound);
    // Checks just that there is an error, leaving open which number an empty key gives.
    EXPECT_NE(ErrorOf([&] { model.Add("DB001", Relation::Child, "", "No key"); }), 0);
    EXPECT_EQ(ErrorOf([&] { model.Remove("DB001A9"); }), TreeModel::ErrorElementNotFound);
    EXPECT_EQ(ErrorOf([&] { model.Next("DB001A9"); }), TreeModel::ErrorElementNotFound);

    // One duplicate in a batch, against the tree or inside the batch, adds none of it.
    const NewNode clash[] = { { "DB001B7", "Seven" }, { "DB001B1", "One again" } };
    // The good node stands before the bad one, so a model that added nodes one by one until the
    // clash would leave DB001B7 behind and fail below.
    EXPECT_EQ(ErrorOf([&] { model.AddChildren("DB001A2", clash); }), TreeModel::ErrorKeyNotUnique);
    const NewNode twice[] = { { "DB001B8", "Eight" }, { "DB001B8", "Eight again" } };
    EXPECT_EQ(ErrorOf([&] { model.AddChildren("DB001A2", twice); }), TreeModel::ErrorKeyNotUnique);
    const NewNode blank[] = { { "DB001B9", "Nine" }, { "", "No key" } };
    EXPECT_NE(ErrorOf([&] { model.AddChildren("DB001A2", blank); }), 0);
    EXPECT_EQ(model.Count(), before);
    EXPECT_FALSE(model.Exists("DB001B7"));
    EXPECT_FALSE(model.Exists("DB001B9"));
    EXPECT_FALSE(model.Exists("DB001B8"));
    EXPECT_EQ(model.Text("DB001B1"), "One");
}

// Folders first, then items by a rank kept in the Tag, then names ignoring
// case; an unknown rank after all known ones.
bool ExplorerOrder(const NodeData& a, const NodeData& b)
{
    // Maps the Tag to a number that is compared first: "folder" gives 0, "2" gives 2, and "x" does
    // not convert and gives 1000. Ranks in use must stay under 1000 for unknown ones to come last.
    const auto rank = [](const NodeData& node) {
        if (node.Tag == "folder")
            return 0;
        bool ok = false;
        const int value = node.Tag.toInt(&ok);
        return ok ? value : 1000;
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    // Equal texts compare as not less in both directions, as a sort order must, so "Alpha" and
    // "ALPHA" are ties.
    return vx::CompareText(a.Text, b.Text) < 0;
}

TEST_F(TreeModelTest, SortedNodesPlaceEachAdditionByTheCallersOrder)
{
    model.SetComparator(ExplorerOrder);
    model.Add({}, Relation::Last, "DB001", "Db");
    model.SetSorted("DB001", true);
    const struct {
        const char* key;
        const char* text;
        const char* tag;
    } rows[] = {
        { "B1", "beta", "2" },
        { "B2", "Alpha", "2" },
        { "A1", "Zed", "folder" },
        { "B3", "ZZZ", "x" },
        { "B4", "cls", "1" },
        { "A2", "another", "folder" },
        { "B5", "ALPHA", "2" },
    };
    // Added one at a time so that each node has to find its place among those already there.
    for (const auto& row : rows) {
        // The order reads the Tag, which a bulk addition gives with the node.
        const NewNode node[] = { { row.key, row.text, {}, row.tag } };
        model.AddChildren("DB001", node);
    }
    // Rank 0 gives another, Zed; rank 1 gives cls; rank 2 gives Alpha, ALPHA, beta; the unknown
    // tag ends the list. B5 ties with B2 and goes after it, as the later addition.
    EXPECT_EQ(model.Children("DB001"), (QStringList { "A2", "A1", "B4", "B2", "B5", "B1", "B3" }));

    // Single additions under a sorted node go to their place by the text.
    model.SetComparator({});
    model.Add({}, Relation::Last, "DB002", "Db 2");
    model.SetSorted("DB002", true);
    for (const char* name : { "m", "B", "z", "a" })
        model.Add("DB002", Relation::Child, QStringLiteral("k%1").arg(name), name);
    // Previous asks for the place before kB, but the parent is sorted, so "c" goes after "B" all
    // the same.
    model.Add("kB", Relation::Previous, "kC", "c");
    EXPECT_EQ(model.Children("DB002"), (QStringList { "ka", "kB", "kC", "km", "kz" }));
}

TEST_F(TreeModelTest, SortingOnceIsStableAndCanRecurse)
{
    model.Add({}, Relation::Last, "r", "r");
    std::vector<NewNode> nodes;
    // The text is just the first letter, so "a2" and "a1" both read "a" and tie, as do "b" and "B"
    // when case is ignored. The keys keep them apart.
    for (const char* name : { "b", "a2", "c", "a1", "B" })
        nodes.push_back({ QStringLiteral("k-%1").arg(name), QString(name).left(1), {}, name });
    model.AddChildren("r", nodes);
    model.Add("k-c", Relation::Child, "c-z", "z");
    model.Add("k-c", Relation::Child, "c-y", "y");
    EXPECT_FALSE(model.IsSorted("r"));

    model.SortChildren(
        "r", [](const NodeData& a, const NodeData& b) { return vx::CompareText(a.Text, b.Text) < 0; }, true);
    // Equal texts keep their order of addition: a2 before a1, b before B.
    EXPECT_EQ(model.Children("r"), (QStringList { "k-a2", "k-a1", "k-b", "k-B", "k-c" }));
    // These were added as z, then y; their new order comes from the recursion asked for with true.
    EXPECT_EQ(model.Children("k-c"), (QStringList { "c-y", "c-z" }));
    EXPECT_EQ(model.Next("k-a1"), "k-b");
    // k-c was added in row 2, so its index has to follow the node to row 4.
    EXPECT_EQ(model.IndexOf("k-c").row(), 4);
    // Not sorted afterwards: a later addition stays where it was put.
    model.Add("r", Relation::Child, "k-0", "0");
    EXPECT_EQ(model.LastChild("r"), "k-0");
}

TEST_F(TreeModelTest, SortKeysOrderByRankThenTextOnceEach)
{
    model.Add({}, Relation::Last, "r", "r");
    const NewNode nodes[] = {
        { "i1", "beta", {}, "2" },
        { "f1", "Zed", {}, "folder" },
        { "i2", "Alpha", {}, "2" },
        { "i3", "cls", {}, "1" },
        { "i4", "ALPHA", {}, "2" },
        { "f2", "another", {}, "folder" },
        { "i5", "odd", {}, "?" },
    };
    model.AddChildren("r", nodes);
    // Counts the calls of the key function, to show that a key is made once for a node and not
    // again at each comparison.
    int computed = 0;
    model.SortChildren("r", [&](const NodeData& node) {
        ++computed;
        bool known = false;
        // For a folder toInt is not called and known stays false, so the next line has to test for
        // the folder as well. The tag "?" gives 0 with known false, and so ends at 1000.
        const int rank = node.Tag == "folder" ? 0 : node.Tag.toInt(&known);
        return SortKey { node.Tag == "folder" || known ? rank : 1000, vx::FoldCase(node.Text) };
    });
    EXPECT_EQ(computed, 7);
    // Folding makes i2 and i4 equal in rank and text, so they stay in their order of addition.
    EXPECT_EQ(model.Children("r"), (QStringList { "f2", "f1", "i3", "i2", "i4", "i1", "i5" }));
    EXPECT_EQ(model.IndexOf("i5").row(), 6);
}

TEST_F(TreeModelTest, UserTickRaisesTheEventButCodeDoesNot)
{
    Build();
    int ticks = 0;
    QObject::connect(&model, &TreeModel::UserChecked, [&](const QString& key) {
        EXPECT_EQ(key, "DB001B1");
        ++ticks;
    });
    // The first mark set also gives the node its box; DB001B2 gets none and is used below for the
    // refusal.
    model.SetCheck("DB001B1", CheckMark::Unchecked);
    model.SetCheck("DB001B1", CheckMark::Checked);
    EXPECT_EQ(ticks, 0);
    // This is the way a view passes on a user's tick, so unlike SetCheck it raises UserChecked,
    // once, after the mark has been changed from Checked.
    EXPECT_TRUE(model.setData(model.IndexOf("DB001B1"), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(model.Data("DB001B1").Check, CheckMark::Unchecked);
    // A node without a box takes no tick.
    EXPECT_FALSE(model.setData(model.IndexOf("DB001B2"), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.flags(model.IndexOf("DB001B2")) & Qt::ItemIsUserCheckable);
}

} // namespace
