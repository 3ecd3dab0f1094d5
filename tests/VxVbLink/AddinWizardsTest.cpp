// The installed IDE add-in in the real host window: its menu's "Store to"
// and "Get from" entries bring up the wizard and the dialog over the open
// project, and closing them leaves nothing in the add-in's log.
#include "AddinHost.h"
#include "TestEnvironment.h"

#include <QAction>

namespace vx::test {
namespace {

using AddinWizardsTest = AddinHostTest;

TEST_F(AddinWizardsTest, TheMenusStoreAndGetEntriesOpenTheWizardAndTheDialog)
{
    // No first run: the shipped databases are not beside the test's add-in.
    SetSetting(QStringLiteral("FirstRun"), QStringLiteral("False"));
    const QString folder = NewFolder(QStringLiteral("addin-wizards"));
    WriteFile(folder + QStringLiteral("Alpha/Alpha.vbp"),
        "Type=Exe\r\nModule=Tools; Tools.bas\r\nName=\"Alpha\"\r\n");
    WriteFile(folder + QStringLiteral("Alpha/Tools.bas"),
        "Attribute VB_Name = \"Tools\"\r\nPublic Sub Go()\r\nEnd Sub\r\n");
    Start();
    m_host->OpenFile(folder + QStringLiteral("Alpha/Alpha.vbp"));
    StartWithAddIns();

    QAction* store = MenuEntry(QStringLiteral("&Vorlex"), QStringLiteral("&Store to Vorlex..."));
    QAction* get = MenuEntry(QStringLiteral("&Vorlex"), QStringLiteral("&Get from Vorlex..."));
    ASSERT_TRUE(store && get);
    store->trigger();
    get->trigger();

    EXPECT_EQ(m_boxes.Windows(), (QStringList { "fStoreToVX", "fGetFromVX" }));
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
    EXPECT_TRUE(LogOf(QStringLiteral("VxVbLink")).isEmpty())
        << LogOf(QStringLiteral("VxVbLink")).toStdString();
}

} // namespace
} // namespace vx::test
