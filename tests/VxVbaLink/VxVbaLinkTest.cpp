// The installed VBA add-in: what its registration writes for the editor, how
// the editor loads it, and its toolbar placement, kept apart from the IDE
// add-in's.
#include "AddinHost.h"
#include "TestEnvironment.h"
#include "platform/com/Creation.h"
#include "platform/com/Result.h"
#include "platform/registry/Registry.h"

#include <QFileInfo>
#include <QToolBar>

namespace vx::test {
namespace {

using registry::Registry;
using registry::Root;

// Registers and unregisters the add-in's library directly, then lets the host load it as the VBA
// editor would, and compares registry values, menus and toolbar settings. Start chooses the kind
// of editor, and StartWithAddIns then loads what the registry asks for. The first test ends
// registered and the last sets LoadBehavior back to 1, so the add-in is left ready to load. The
// add-in's own toolbar settings have names ending in 2, which keeps them apart from the IDE
// add-in's.
const QString kProgId = QStringLiteral("VxVbaLink.Connect");
const QString kAddinKey = QStringLiteral("Software\\Microsoft\\VBA\\VBE\\6.0\\Addins\\VxVbaLink.Connect");

using VxVbaLinkTest = AddinHostTest;

QString AddinValue(const QString& name)
{
    const auto value = Registry::Default().GetValue(Root::CurrentUser, kAddinKey, name);
    if (!value)
        return QStringLiteral("<none>");
    return value->type == registry::ValueType::DWord ? QStringLiteral("dword %1").arg(value->number)
                                                     : value->text;
}

TEST_F(VxVbaLinkTest, RegisteringWritesTheEditorsAddinKeyAndUnregisteringTakesItOut)
{
    const auto library = com::ServerLibrary::Load(ProgramFolder() + QStringLiteral("libVxVbaLink.so"));
    // Clears an earlier registration first, so the values checked below can only come from the
    // RegisterServer call that follows.
    ASSERT_EQ(library.UnregisterServer(), com::Result::Ok);
    EXPECT_FALSE(Registry::Default().KeyExists(Root::CurrentUser, kAddinKey));
    EXPECT_FALSE(Registry::Default().KeyExists(Root::ClassesRoot, kProgId));

    ASSERT_EQ(library.RegisterServer(), com::Result::Ok);
    EXPECT_EQ(AddinValue(QStringLiteral("FriendlyName")),
        QStringLiteral("Vorlex 2000 for Visual Basic for Applications"));
    EXPECT_EQ(AddinValue(QStringLiteral("Description")),
        QStringLiteral("Quilmar - Vorlex 2000 for Visual Basic for Applications"));
    EXPECT_EQ(AddinValue(QStringLiteral("LoadBehavior")), QStringLiteral("dword 1"));
    // Both sides have to be the canonical path, or a link in the program folder would make them
    // differ.
    EXPECT_EQ(com::LocateClass(kProgId).serverPath,
        QFileInfo(ProgramFolder() + QStringLiteral("libVxVbaLink.so")).canonicalFilePath());
    // The class's description, as the diagnosis tool lists it.
    const auto described = Registry::Default().GetValue(Root::ClassesRoot, kProgId, QString());
    ASSERT_TRUE(described);
    EXPECT_EQ(described->text, QStringLiteral("Quilmar - Vorlex 2000 for Visual Basic for Applications"));
}

TEST_F(VxVbaLinkTest, TheEditorLoadsItAtStartAndAgainAfterwardsWithItsOwnToolbarPlace)
{
    // Planted under the IDE add-in's names. A toolbar that read them would start hidden, so the
    // visible one below shows that they are not used.
    SetSetting(QStringLiteral("CBToolbarVisible"), QStringLiteral("False"));
    SetSetting(QStringLiteral("CBToolbarRI"), QStringLiteral("2"));
    Start(vbe::HostKind::Vba);
    StartWithAddIns();
    host::AddIn* addIn = m_host->AddIns().Find(kProgId);
    ASSERT_NE(addIn, nullptr);
    EXPECT_TRUE(addIn->IsConnected());
    EXPECT_EQ(MenuTexts(), (QStringList { "&File", "&Vorlex", "&Project", "&Add-Ins" }));
    QToolBar* toolBar = m_window->ToolBarOf(QStringLiteral("Vorlex Toolbar"));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_FALSE(toolBar->isHidden());

    // Moved and hidden, unloaded from the manager and loaded again.
    host::CommandBar* bar = m_host->Bars().Find(QStringLiteral("Vorlex Toolbar"));
    ASSERT_NE(bar, nullptr);
    // Row 6 differs from the planted 2, so a bar that comes back in row 6 got it from its own
    // setting.
    bar->PutRowIndex(6);
    bar->PutPosition(vbe::BarPosition::Bottom);
    // The action toggles, and the bar is visible at this point, so this hides it.
    toolBar->toggleViewAction()->trigger();
    // The placement has to be stored by the time the add-in is unloaded; the settings are read
    // right after.
    m_host->AddIns().Disconnect(*addIn, vbe::DisconnectMode::UserClosed);
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarVisible2")), QStringLiteral("False"));
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarRI2")), QStringLiteral("6"));
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarPos2")),
        QString::number(static_cast<int>(vbe::BarPosition::Bottom)));
    ASSERT_TRUE(m_host->AddIns().Connect(*addIn, vbe::ConnectMode::AfterStartup));
    m_window->RefreshNow();
    // Looked up again and not reused, since the pointer from before the unloading may no longer be
    // valid.
    bar = m_host->Bars().Find(QStringLiteral("Vorlex Toolbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->Visible());
    EXPECT_EQ(bar->RowIndex(), 6);
    EXPECT_EQ(bar->Position(), vbe::BarPosition::Bottom);

    // The IDE add-in's values are as they were.
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarVisible")), QStringLiteral("False"));
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarRI")), QStringLiteral("2"));
    // Never planted, so its absence shows that the position was not written under the IDE add-in's
    // name.
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarPos")), QStringLiteral("<none>"));
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
}

TEST_F(VxVbaLinkTest, AStartupLoadBehaviourOfThreeLoadsItAsOneDoes)
{
    // Written before the host starts, because the value decides whether the add-in is loaded at
    // start.
    Registry::Default().SetValue(
        Root::CurrentUser, kAddinKey, QStringLiteral("LoadBehavior"), registry::Value::DWord(3));
    Start(vbe::HostKind::Vba);
    StartWithAddIns();
    EXPECT_NE(Menu(QStringLiteral("&Vorlex")), nullptr);
    // The host is closed before the value is put back, so nothing it does on closing can come
    // after the restored 1.
    Close();
    Registry::Default().SetValue(
        Root::CurrentUser, kAddinKey, QStringLiteral("LoadBehavior"), registry::Value::DWord(1));
}

} // namespace
} // namespace vx::test
