// The file dialogs on a desktop with a window manager, on a large
// screen and on a 1024x768 one: they open wholly on the screen and show the
// columns of their file list whole, the dates too.
#include "DesktopWindows.h"
#include "TestEnvironment.h"

#include "components/CFileOpenSaveDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

// Once the dialog is up: each column of its detailed list at least as wide
// as the widest text of its first rows, and the dialog on the screen; then
// it is cancelled.
void CheckShownDialog(bool& checked)
{
    QTimer::singleShot(0, [&checked] {
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible();
        }));
        EXPECT_TRUE(WaitFramed(*dialog));
        EXPECT_TRUE(AvailableArea().contains(Outer(*dialog))) << Describe(Outer(*dialog));
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }));
        // The columns of the texts that do not fit; the list is read in the
        // background, so they are given the time to settle.
        const auto cut = [list] {
            QStringList texts;
            const QFontMetrics metrics(list->font());
            for (int column = 0; column < list->header()->count(); ++column) {
                if (list->header()->isSectionHidden(column))
                    continue;
                for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                    const QString text
                        = list->model()->index(row, column, list->rootIndex()).data().toString();
                    if (list->header()->sectionSize(column) < metrics.horizontalAdvance(text))
                        texts << QStringLiteral("column %1: %2").arg(column).arg(text);
                }
            }
            return texts;
        };
        const bool settled = QTest::qWaitFor([&] { return cut().isEmpty(); }, 3000);
        EXPECT_TRUE(settled) << cut().join(u'\n').toStdString();
        checked = true;
        dialog->reject();
    });
}

class DesktopFileDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = NewFolder(QStringLiteral("dialogs"));
        WriteFile(folder + QStringLiteral("Orders of the whole team.vxb"), QByteArray(40000, 'x'));
        WriteFile(folder + QStringLiteral("Module1.bas"), QByteArray("Attribute VB_Name = \"Module1\"\r\n"));
    }

    QString folder;
};

TEST_F(DesktopFileDialogsTest, TheOpenDialogShowsEveryColumnWholeOnTheScreen)
{
    components::CFileOpenSaveDialog dialog;
    dialog.SetCenterDialog(true);
    dialog.SetDialogTitle(QStringLiteral("Open Vorlex Database"));
    dialog.SetInitialDir(folder);
    dialog.SetFlags(components::OpenFileFlag::Explorer | components::OpenFileFlag::FileMustExist);
    bool checked = false;
    CheckShownDialog(checked);
    EXPECT_FALSE(dialog.Show(components::CFileOpenSaveDialog::OpenDialog));
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace vx::test
