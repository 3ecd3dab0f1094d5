// Typing a name into a tree's open label editor as the user does: the old
// text selected, the name typed and the edit ended with Enter.
#pragma once

#include "platform/controls/TreeView.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace vx::test {

inline void TypeLabel(controls::TreeView& tree, const QString& name)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.LabelEditor() != nullptr; }, 2000));
    QLineEdit* editor = tree.LabelEditor();
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.LabelEditor() != editor; }, 2000));
}

} // namespace vx::test
