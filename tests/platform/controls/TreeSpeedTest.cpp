// Building a library-sized branch, the way the explorer does: folders one by
// one, each folder's items in one insertion, one sort per folder, then opening
// every folder; every node lands where it belongs.
#include "platform/basic/Text.h"
#include "platform/controls/TreeView.h"

#include <QTest>
#include <gtest/gtest.h>

#include "Printers.h"

using namespace vx::controls;

namespace {

constexpr int kFolders = 500;
constexpr int kItems = 20000;

TEST(TreeSpeedTest, TwentyThousandItemsUnderFiveHundredFolders)
{
    TreeView tree;
    tree.resize(300, 600);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    TreeModel& nodes = tree.Nodes();
    nodes.Add({}, Relation::Last, "DB001", "Library");

    for (int folder = 1; folder <= kFolders; ++folder) {
        // Up to four deep: each fifth folder under the one before it.
        const QString parent = folder % 5 != 1 && folder > 1 ? QStringLiteral("DB001A%1").arg(folder - 1)
                                                             : QStringLiteral("DB001");
        nodes.Add(parent, Relation::Child, QStringLiteral("DB001A%1").arg(folder),
            QStringLiteral("Folder %1").arg(folder), "ImgCollapsed256");
    }
    std::vector<NewNode> batch;
    for (int folder = 1, id = 1; folder <= kFolders; ++folder) {
        batch.clear();
        for (int i = 0; i < kItems / kFolders; ++i, ++id)
            batch.push_back({ QStringLiteral("DB001B%1").arg(id),
                QStringLiteral("Item %1").arg((id * 7919) % kItems), "bas", QStringLiteral("0002000000") });
        nodes.AddChildren(QStringLiteral("DB001A%1").arg(folder), batch);
    }
    for (int folder = 1; folder <= kFolders; ++folder)
        nodes.SortChildren(QStringLiteral("DB001A%1").arg(folder),
            [](const NodeData& a, const NodeData& b) { return vx::CompareText(a.Text, b.Text) < 0; });
    tree.SetExpanded("DB001", true);
    for (int folder = 1; folder <= kFolders; ++folder)
        tree.SetExpanded(QStringLiteral("DB001A%1").arg(folder), true);
    tree.repaint();

    EXPECT_EQ(nodes.Count(), 1 + kFolders + kItems);
    // Folder 1 holds folder 2 and forty items, which sort by name.
    EXPECT_EQ(nodes.Text(nodes.FirstChild("DB001A1")), "Folder 2");
    EXPECT_EQ(nodes.Text(nodes.Next(nodes.FirstChild("DB001A1"))), "Item 10056");
    EXPECT_TRUE(tree.IsExpanded("DB001A500"));
}

} // namespace
