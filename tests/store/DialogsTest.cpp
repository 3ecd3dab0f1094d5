// The two dialogs of the store, driven by their controls.
#include "StoreFixture.h"

#include "DbPartner.h"
#include "store/ui/FCompactRepair.h"
#include "store/ui/FEmergencyRepair.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace vx::test {
namespace {

using namespace store;

class DialogsTest : public StoreTest { };

TEST_F(DialogsTest, CompactDatabasesRunsTheCheckedOnesAndPraisesOnlyFullSuccess)
{
    const QString a = NewDatabase(QStringLiteral("A.vxb"));
    const QString b = NewDatabase(QStringLiteral("B.vxb"));
    Open(a);
    Open(b);
    {
        // Built after both databases are open, because the list is already filled when the
        // constructor returns.
        ui::FCompactRepair dialog(*store);
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstActions"));
        auto* start = dialog.findChild<QPushButton*>(QStringLiteral("cmdStart"));
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), a);
        EXPECT_TRUE(start->isEnabled());
        list->item(0)->setCheckState(Qt::Unchecked);
        list->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(start->isEnabled());
        // Checking one box is enough to enable the button again, and the run then covers B alone.
        list->item(1)->setCheckState(Qt::Checked);
        boxes->Expect({ { QStringLiteral("The compact operation completed successfully."),
            QStringLiteral("&Close") } });
        EXPECT_TRUE(dialog.cmdStart_Click());
    }
    // A was not checked and keeps index 1. B had index 2, was closed for the compacting and came
    // back as 3.
    EXPECT_EQ(store->OpenDatabases.OpenIndexes(), (std::vector<int> { 1, 3 }))
        << "B open again under a new index";

    // The partner process holds A open, so compacting it fails. The expected box is the failure
    // message, and the false result goes with the missing success message.
    DbPartner partner;
    partner.Expect(QStringLiteral("open ") + a);
    ui::FCompactRepair dialog(*store);
    boxes->Expect(
        { { QStringLiteral("Compact operation could not be performed."), QStringLiteral("&Close") } });
    EXPECT_FALSE(dialog.cmdStart_Click()) << "no praise after a failure";
}

TEST_F(DialogsTest, EmergencyRepairStartsOnlyWithAFileAndKeepsTheLogForTheSameOne)
{
    const QString a = NewDatabase(QStringLiteral("A.vxb"));
    ui::FEmergencyRepair dialog(*store);
    auto* start = dialog.findChild<QPushButton*>(QStringLiteral("cmdStart"));
    auto* path = dialog.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* log = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    EXPECT_FALSE(start->isEnabled());
    QString pick = a;
    // Stands in for the file dialog. It captures pick by reference, so changing that variable
    // later changes what the next click chooses.
    dialog.PickFile = [&](const QString& title, const QString&, const QString&) {
        EXPECT_EQ(title, QStringLiteral("Open Vorlex Database"));
        return pick;
    };
    dialog.cmdPick_Click();
    EXPECT_EQ(path->text(), a);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(dialog.cmdStart_Click());
    const QString text = log->toPlainText();
    EXPECT_TRUE(text.endsWith(QStringLiteral("You should try to open the database in the Vorlex Explorer.")))
        << text.toStdString();
    // pick is unchanged here, so the same path is chosen again and the log of the repair must
    // survive. A different path clears it.
    dialog.cmdPick_Click();
    EXPECT_EQ(log->toPlainText(), text) << "the same file keeps the log";
    pick = folder + QStringLiteral("other.vxb");
    dialog.cmdPick_Click();
    EXPECT_TRUE(log->toPlainText().isEmpty());
}

TEST_F(DialogsTest, EmergencyRepairShowsEveryEntryFromItsStartAfterALongOne)
{
    ui::FEmergencyRepair dialog(*store);
    auto* log = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    // The dialog has to be shown, and its events processed below, before the scroll bar has a
    // range that reflects the text.
    dialog.show();
    dialog.AddText(QStringLiteral("Emergency repair operation started"), false);
    // "folder/" repeated 60 times adds 420 characters to make the entry wider than the view. The
    // short entry after it must still be visible from its first character.
    dialog.AddText(
        QStringLiteral("    Backup created successfully to: /") + QStringLiteral("folder/").repeated(60),
        true);
    dialog.AddText(QStringLiteral("Attempting to open the database file..."), true);
    QCoreApplication::processEvents();
    // Checks the premise: without a scroll range the position would be 0 whatever AddText did.
    EXPECT_GT(log->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(log->horizontalScrollBar()->value(), 0);
}

} // namespace
} // namespace vx::test
