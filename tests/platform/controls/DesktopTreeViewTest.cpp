// The tree in a narrow pane on a desktop with a window manager: a name wider
// than the pane shows whole and scrolls sideways into view.
#include "platform/controls/TreeView.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace vx::controls {
namespace {

TEST(DesktopTreeViewTest, ALongNameInANarrowPaneShowsWholeAndScrollsIntoView)
{
    const QString longName = QStringLiteral("ActiveX Designers and the Components that Host Them");
    QWidget pane;
    auto* layout = new QHBoxLayout(&pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tree = new TreeView(&pane);
    layout->addWidget(tree);
    TreeModel& nodes = tree->Nodes();
    nodes.Add({}, Relation::Last, QStringLiteral("DB001"), QStringLiteral("Library"));
    // Enough rows for the vertical scroll bar, the long name among the first.
    nodes.Add(QStringLiteral("DB001"), Relation::Child, QStringLiteral("DB001A1"), longName);
    for (int row = 2; row < 60; ++row)
        nodes.Add(QStringLiteral("DB001"), Relation::Child, QStringLiteral("DB001A%1").arg(row),
            QStringLiteral("Folder %1").arg(row));
    tree->SetExpanded(QStringLiteral("DB001"), true);
    pane.resize(228, 300);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->verticalScrollBar()->isVisible(); }));

    const QModelIndex row = nodes.IndexOf(QStringLiteral("DB001A1"));
    const int needed = tree->visualRect(row).left() + tree->sizeHintForIndex(row).width();
    ASSERT_GT(needed, tree->viewport()->width()) << "the name fits the pane";
    // Not cut: the row is as wide as its name needs, and a scroll bar reaches it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->visualRect(row).right() + 1 >= needed; }))
        << tree->visualRect(row).right() + 1 << " < " << needed;
    EXPECT_EQ(tree->textElideMode(), Qt::ElideNone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->horizontalScrollBar()->isVisible(); }));
    tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->maximum());
    QTest::qWait(50);
    EXPECT_LE(tree->visualRect(row).right(), tree->viewport()->width()) << "its end stays out of view";
}

} // namespace
} // namespace vx::controls
