#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "addin/TreeKeys.h"
#include "addin/ui/ctlVXBrowser.h"
#include "platform/registry/Registry.h"
#include "store/CodeDatabaseFile.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace vx::addin::ui {
namespace {

TEST(BrowserControlTest, OnlyTheControlStartsLabelEditsAndANewFolderIsAnnouncedAsNew)
{
    const QString folder = test::NewFolder(QStringLiteral("control"));
    registry::Registry registry(folder + QStringLiteral("Registry"));
    services::AppContext app(registry, folder);
    app.UseVorlexBranch();
    test::ScriptedBoxes boxes(app);
    ctlVXBrowser control(app, folder);
    const QString path = folder + QStringLiteral("a.vxb");
    ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(control.Databases().Store(), path));
    ASSERT_TRUE(control.OpenVXDatabase(path));
    control.show();

    control.tvwX().StartLabelEdit(QStringLiteral("DB001"));
    EXPECT_FALSE(control.tvwX().IsEditingLabel());

    QList<int> clicks;
    QObject::connect(
        &control, &ctlVXBrowser::ClickOnNode, [&](int kind, const QString&) { clicks.append(kind); });
    const QString key = control.OnNewFolder();
    EXPECT_EQ(clicks, QList<int> { 2 });
    EXPECT_TRUE(control.IsNewFolder(key));
    EXPECT_TRUE(QTest::qWaitFor([&] { return control.tvwX().IsEditingLabel(); }));
    EXPECT_EQ(SectionPaths(app.AppSettings, kOpenList), QStringList { path });
}

} // namespace
} // namespace vx::addin::ui
