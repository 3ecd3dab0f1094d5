/*
 * Checks how ticking one item in the tree ticks the items it depends on, how unticking takes those
 * marks back, and in what order ticked items are inserted. Item rows live in an in-memory
 * DependencySource, while the tree model and the marker are the real ones. A click is simulated by
 * writing the check state into the tree model, and the marker reacts to that change. Each item's
 * tree tag records who needs it, and those records decide whether it may lose its tick.
 */
#include "addin/DependencyMarking.h"
#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "addin/TreeKeys.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <gtest/gtest.h>
#include <memory>

namespace vx::addin {
namespace {

using controls::Relation;

// Rows in memory: item key to Dependencies; slot 2 is the library.
class Rows : public DependencySource {
public:
    // A key without a row gives nullopt, while an item that needs nothing gives an empty string.
    // Folders are never put into deps, so they fall in the first case.
    std::optional<QString> Dependencies(const QString& key) override
    {
        if (!deps.contains(key))
            return std::nullopt;
        return deps.value(key);
    }
    // The slot number is part of the key: DB002B1 lies in slot 2 and counts as library, DB001B1
    // does not.
    bool IsLibrary(const QString& key) override { return GetIndex(key) == 2; }
    QMap<QString, QString> deps;
};

class MarkingTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = test::NewFolder(QStringLiteral("addin"));
        registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
        context = std::make_unique<services::AppContext>(*registry, folder);
        boxes = std::make_unique<test::ScriptedBoxes>(*context);
        // The lambda reads autoDep whenever the marker asks, so a test can change the flag after
        // SetUp.
        marker = std::make_unique<DependencyMarker>(tree, rows, boxes.get(), [this] { return autoDep; });
        tree.Add({}, Relation::Last, QStringLiteral("DB001"), QStringLiteral("Samples"));
        tree.Add(
            QStringLiteral("DB001"), Relation::Child, QStringLiteral("DB001A1"), QStringLiteral("Forms"));
    }

    // Builds the key from the database part of the folder key: folder DB002A1 and id 3 give
    // DB002B3. The folder number is dropped, so ids must be unique within a database, not just
    // within a folder.
    QString Item(
        int id, const QString& name, const QString& deps, const QString& folder = QStringLiteral("DB001A1"))
    {
        const QString key = folder.left(5) + QStringLiteral("B") + QString::number(id);
        tree.Add(folder, Relation::Child, key, name);
        tree.SetTag(key, ItemTag(1));
        marker->AddItemBox(key);
        rows.deps.insert(key, deps);
        return key;
    }

    // As the user's click on the box.
    void Click(const QString& key, bool checked)
    {
        tree.setData(tree.IndexOf(key), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    // The common case: A needs B and C, and C needs B. B is thus needed twice, once directly by A
    // and once through C. The three keys stay empty until this is called.
    void AbcFolder()
    {
        a = Item(1, QStringLiteral("A"), QStringLiteral("B;C"));
        b = Item(2, QStringLiteral("B"), QString());
        c = Item(3, QStringLiteral("C"), QStringLiteral("B"));
    }

    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> context;
    std::unique_ptr<test::ScriptedBoxes> boxes;
    controls::TreeModel tree;
    Rows rows;
    bool autoDep = true;
    // Declared after the tree, the rows, the boxes and autoDep, which it uses, so that it is
    // destroyed before them.
    std::unique_ptr<DependencyMarker> marker;
    QString a, b, c;
};

TEST(Referrers, TagListsAddRemoveAndShow)
{
    QString tag = ItemTag(2);
    tag = Referrers::AddToTag(tag, QStringLiteral("Alpha"));
    // Adding the same name again changes nothing, since entries are found by their upper-case
    // form. The expected tag below holds ALPHA once.
    tag = Referrers::AddToTag(tag, QStringLiteral("Alpha"));
    tag = Referrers::AddToTag(tag, Referrers::Me);
    EXPECT_EQ(tag, ItemTag(2) + QStringLiteral("|ALPHA=Alpha\t#ME=#Me\t"));
    // The Me entry marks an item ticked for its own sake. It stays in the tag but is left out of
    // the list shown to the user.
    EXPECT_EQ(Referrers::ListFromTag(tag), QString(22, u' ') + QStringLiteral("Alpha\r\n"));
    bool remaining = false;
    // The flag tells whether any referrer is left, and Me counts as one: it is true after Alpha
    // goes and false after Me goes. With the last entry the bar goes too, which leaves the bare
    // item tag.
    tag = Referrers::RemoveFromTag(tag, QStringLiteral("Alpha"), remaining);
    EXPECT_TRUE(remaining);
    tag = Referrers::RemoveFromTag(tag, Referrers::Me, remaining);
    EXPECT_FALSE(remaining);
    EXPECT_EQ(tag, ItemTag(2));
    // Whole names only: Button is not found in CtlButton.
    tag = Referrers::AddToTag(ItemTag(4), QStringLiteral("CtlButton"));
    tag = Referrers::AddToTag(tag, QStringLiteral("Button"));
    EXPECT_EQ(Referrers::ListFromTag(tag).count(QStringLiteral("\r\n")), 2);
}

TEST_F(MarkingTest, TickingAMarksWhatItNeedsAndTheWeightsOrderTheGet)
{
    AbcFolder();
    int changes = 0;
    bool last = false;
    QObject::connect(marker.get(), &DependencyMarker::CheckChange, [&](bool any) { ++changes, last = any; });
    Click(a, true);
    EXPECT_TRUE(marker->IsChecked(a) && marker->IsChecked(b) && marker->IsChecked(c));
    EXPECT_EQ(marker->CheckedCount(), 3);
    // Three boxes get ticked, but the change is announced once for the whole click.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(last);
    EXPECT_EQ(Referrers::ListFromTag(tree.Tag(b)),
        QString(22, u' ') + QStringLiteral("A\r\n") + QString(22, u' ') + QStringLiteral("C\r\n"));
    EXPECT_TRUE(tree.Tag(a).contains(QStringLiteral("#ME=#Me")));
    // Lightest first, so an item comes after everything it needs.
    EXPECT_EQ(marker->InsertOrder(), (QStringList { b, c, a }));
    QMap<QString, qint32> weights;
    for (const auto& [key, weight] : marker->Weights())
        weights.insert(key, weight);
    // A weight is the number of dependency pieces plus the weights of the items they name. B has
    // none and weighs 0, C has one piece and B, 1 + 0 = 1, and A has two pieces, B and C, 2 + 0 +
    // 1 = 3.
    EXPECT_EQ(weights.value(a), 3);
    EXPECT_EQ(weights.value(b), 0);
    EXPECT_EQ(weights.value(c), 1);
}

TEST_F(MarkingTest, UncheckingANeededItemWarnsAndNoTicksItAgain)
{
    AbcFolder();
    Click(a, true);
    // The answer has to be scripted before the click, because the question comes up while the
    // click is handled.
    boxes->Expect(
        { QStringLiteral("Are you sure you want to uncheck this component?"), QStringLiteral("&No") });
    Click(b, false);
    ASSERT_EQ(boxes->Shown().size(), 1);
    const QString text = boxes->Shown().first().text;
    EXPECT_TRUE(text.contains(
        QString(22, u' ') + QStringLiteral("A\r\n") + QString(22, u' ') + QStringLiteral("C\r\n")))
        << text.toStdString();
    // The tick may come back only once the event loop runs, so events are pumped until it does.
    // The limit of two seconds turns a tick that never returns into a failed check instead of a
    // hang.
    QElapsedTimer waited;
    waited.start();
    while (!marker->IsChecked(b) && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(marker->IsChecked(b));
    EXPECT_EQ(marker->CheckedCount(), 3);
}

TEST_F(MarkingTest, UncheckingAUnchecksCThenB)
{
    AbcFolder();
    Click(a, true);
    // A leaves the tags of B and C. C then has no referrer and is unticked, which takes the last
    // one from B. No question is asked, as nothing needs A.
    Click(a, false);
    EXPECT_FALSE(marker->IsChecked(a));
    EXPECT_FALSE(marker->IsChecked(c));
    EXPECT_FALSE(marker->IsChecked(b));
    EXPECT_EQ(marker->CheckedCount(), 0);
    EXPECT_FALSE(tree.Tag(b).contains(u'|'));
}

TEST_F(MarkingTest, CyclesEndAndFoldersAreNeverDependencies)
{
    const QString x = Item(1, QStringLiteral("X"), QStringLiteral("Y"));
    // Y points back to X, which closes the cycle, and also names Tools, which exists in the tree
    // only as a folder.
    const QString y = Item(2, QStringLiteral("Y"), QStringLiteral("X;Tools"));
    tree.Add(QStringLiteral("DB001A1"), Relation::Child, QStringLiteral("DB001A9"), QStringLiteral("Tools"));
    Click(x, true);
    EXPECT_TRUE(marker->IsChecked(x) && marker->IsChecked(y));
    EXPECT_EQ(tree.Data(QStringLiteral("DB001A9")).Check, controls::CheckMark::None);
    // Y: two pieces and X on the path (0); X: one piece and Y.
    EXPECT_EQ(marker->ComputeWeights(x), 3);
    EXPECT_EQ(marker->InsertOrder().size(), 2);
}

TEST_F(MarkingTest, WithoutAutoMarkingOnlyTheItemTicksAndEmptyPiecesWeigh)
{
    autoDep = false;
    AbcFolder();
    // The text B;; splits into three pieces, two of them empty. Empty pieces count as well, so D
    // weighs 3 plus 0 for B.
    const QString d = Item(4, QStringLiteral("D"), QStringLiteral("B;;"));
    Click(a, true);
    EXPECT_FALSE(marker->IsChecked(b));
    Click(d, true);
    EXPECT_EQ(marker->ComputeWeights(d), 3);
    // Weights follow dependencies even when marking does not. B and C are unticked here and so are
    // not in the order.
    EXPECT_EQ(marker->InsertOrder(), (QStringList { a, d }));
}

// For a library item the search leaves its own folder, but what the found item needs in turn is
// not ticked: P ticks Q, and R stays as it was.
TEST_F(MarkingTest, LibraryItemsFindNeedsAnywhereButOneLevelDeep)
{
    tree.Add({}, Relation::Last, QStringLiteral("DB002"), QStringLiteral("Library"));
    tree.Add(QStringLiteral("DB002"), Relation::Child, QStringLiteral("DB002A1"), QStringLiteral("One"));
    tree.Add(QStringLiteral("DB002"), Relation::Child, QStringLiteral("DB002A2"), QStringLiteral("Two"));
    const QString p = Item(1, QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("DB002A1"));
    const QString q = Item(2, QStringLiteral("Q"), QStringLiteral("R"), QStringLiteral("DB002A2"));
    const QString r = Item(3, QStringLiteral("R"), QString(), QStringLiteral("DB002A2"));
    // A later namesake: the first in the tree's order is the one needed.
    tree.Add(QStringLiteral("DB002"), Relation::Child, QStringLiteral("DB002A3"), QStringLiteral("Three"));
    const QString later = Item(4, QStringLiteral("Q"), QString(), QStringLiteral("DB002A3"));
    QStringList opened;
    QObject::connect(
        marker.get(), &DependencyMarker::ExpandRequested, [&](const QString& key) { opened.append(key); });
    Click(p, true);
    EXPECT_TRUE(marker->IsChecked(q));
    EXPECT_FALSE(marker->IsChecked(r));
    EXPECT_FALSE(marker->IsChecked(later));
    // The folder that holds Q is asked to open, once. P's own folder is not.
    EXPECT_EQ(opened, QStringList { QStringLiteral("DB002A2") });
}

TEST_F(MarkingTest, SelectFolderTicksEverythingBelowAndUncheckAllClears)
{
    AbcFolder();
    tree.Add(QStringLiteral("DB001A1"), Relation::Child, QStringLiteral("DB001A2"), QStringLiteral("Sub"));
    const QString s = Item(9, QStringLiteral("S"), QString(), QStringLiteral("DB001A2"));
    // Three items lie in the folder itself and one in the subfolder, which makes four.
    marker->SelectFolder(true, QStringLiteral("DB001A1"));
    EXPECT_EQ(marker->CheckedCount(), 4);
    EXPECT_TRUE(marker->IsChecked(s));
    // B and C are still needed at this point, yet no box is scripted: clearing everything asks no
    // question.
    marker->UncheckAll();
    EXPECT_EQ(marker->CheckedCount(), 0);
    EXPECT_TRUE(marker->CheckedItems().isEmpty());
}

TEST_F(MarkingTest, AWholeFolderOfTwentyThousandItemsTicksEveryItemOnce)
{
    tree.Add(QStringLiteral("DB001"), Relation::Child, QStringLiteral("DB001A5"), QStringLiteral("Big"));
    std::vector<controls::NewNode> nodes;
    for (int i = 0; i < 20000; ++i) {
        // Numbers start at 100, so the first key is DB001B100 and no low key is taken.
        const QString key = QStringLiteral("DB001B%1").arg(100 + i);
        nodes.push_back({ key, QStringLiteral("Item%1").arg(i), QString(), ItemTag(2) });
        rows.deps.insert(key, QString());
    }
    tree.AddChildren(QStringLiteral("DB001A5"), nodes);
    for (const auto& node : nodes)
        marker->AddItemBox(node.Key);
    marker->SelectFolder(true, QStringLiteral("DB001A5"));
    EXPECT_EQ(marker->CheckedCount(), 20000);
    // As many entries as ticked items, so none is listed twice.
    EXPECT_EQ(marker->InsertOrder().size(), 20000);
}

TEST_F(MarkingTest, TwentyThousandLibraryItemsNamingMissingComponentsTickAndFindALaterOne)
{
    // Each item names two components stored nowhere: every name is looked
    // for among the siblings and in the whole database, and found in neither.
    tree.Add({}, Relation::Last, QStringLiteral("DB002"), QStringLiteral("Vorlex Library"));
    tree.Add(QStringLiteral("DB002"), Relation::Child, QStringLiteral("DB002A1"), QStringLiteral("Big"));
    std::vector<controls::NewNode> nodes;
    for (int i = 0; i < 20000; ++i) {
        const QString key = QStringLiteral("DB002B%1").arg(100 + i);
        nodes.push_back({ key, QStringLiteral("Item%1").arg(i), QString(), ItemTag(2) });
        // A single arg call fills both places: item 1 needs Ctl1 and Page1.
        rows.deps.insert(key, QStringLiteral("Ctl%1;Page%1").arg(i));
    }
    tree.AddChildren(QStringLiteral("DB002A1"), nodes);
    for (const auto& node : nodes)
        marker->AddItemBox(node.Key);
    marker->SelectFolder(true, QStringLiteral("DB002A1"));
    EXPECT_EQ(marker->CheckedCount(), 20000);
    EXPECT_EQ(marker->InsertOrder().size(), 20000);
    // A component added later is found by the next tick.
    tree.Add(QStringLiteral("DB002A1"), Relation::Child, QStringLiteral("DB002B9"), QStringLiteral("Ctl1"));
    marker->AddItemBox(QStringLiteral("DB002B9"));
    // DB002B101 is Item1, which needs Ctl1. That name was looked up in vain during SelectFolder,
    // so a remembered miss would have to be dropped when the tree grows, or the new item would
    // stay unticked.
    Click(QStringLiteral("DB002B101"), false);
    Click(QStringLiteral("DB002B101"), true);
    EXPECT_TRUE(marker->IsChecked(QStringLiteral("DB002B9")));
}

} // namespace
} // namespace vx::addin
