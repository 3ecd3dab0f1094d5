// The database selection dialog over a real browser control.
#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "addin/ui/FSelectDatabases.h"
#include "addin/ui/ctlVXBrowser.h"
#include "platform/registry/Registry.h"
#include "store/CodeDatabaseFile.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace vx::addin::ui {
namespace {

// Returns the paths with the given check state, in the order of the dialog's list.
QStringList Texts(const QList<DbEntry>& entries, bool checked)
{
    QStringList texts;
    for (const DbEntry& entry : entries)
        if (entry.checked == checked)
            texts << entry.path;
    return texts;
}

TEST(SelectDatabasesTest, UncheckedDatabasesAreHiddenClosedAndAnEmptyChoiceIsRefused)
{
    const QString folder = test::NewFolder(QStringLiteral("select-dbs"));
    registry::Registry registry(folder + QStringLiteral("Registry"));
    services::AppContext app(registry, folder);
    app.UseVorlexBranch();
    test::ScriptedBoxes boxes(app);
    ctlVXBrowser control(app, folder, nullptr);
    const QString a = folder + QStringLiteral("a.vxb");
    const QString b = folder + QStringLiteral("b.vxb");
    // Both databases are really opened in the control, so closing one later can be seen in its
    // slots.
    for (const QString& path : { a, b }) {
        ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(control.Databases().Store(), path));
        ASSERT_TRUE(control.OpenVXDatabase(path));
    }
    // The same path in other case is listed once.
    app.AppSettings.SaveSetting(kOpenList, QStringLiteral("DB009"), a.toUpper());
    // Hides b in the saved list only. The control still has it open, which shows that the dialog
    // takes its ticks from the settings and not from the control.
    app.AppSettings.SaveSetting(kOpenVBList, QStringLiteral("DB000"), b);

    {
        FSelectDatabases dialog(app, folder);
        dialog.SetParent(&control);
        dialog.LoadList();
        EXPECT_EQ(Texts(dialog.Entries(), true), QStringList { a });
        EXPECT_EQ(Texts(dialog.Entries(), false), QStringList { b });

        boxes.Expect(
            { QStringLiteral("You must select at least one code database."), QStringLiteral("&Close") });
        // The button is found by its object name, so renaming it in the dialog breaks this line.
        dialog.findChild<QPushButton*>(QStringLiteral("cmdDeselectAll"))->click();
        dialog.cmdOK_Click();
        // Nothing pending means that the scripted box was really shown. The hidden list must still
        // hold only b, as a refused choice writes nothing.
        EXPECT_EQ(boxes.Pending(), 0);
        EXPECT_EQ(SectionPaths(app.AppSettings, kOpenVBList), QStringList { b });

        // The refusal leaves the dialog usable with every row unchecked. Ticking row 1, which is
        // b, therefore leaves a as the one to hide.
        dialog.List1().item(1)->setCheckState(Qt::Checked);
        dialog.cmdOK_Click();
    }
    // The hidden list is rewritten from DB000 on: a replaces b, and no old entry remains behind
    // it.
    EXPECT_EQ(app.AppSettings.GetSetting(kOpenVBList, QStringLiteral("DB000"), QString()).SafeString(), a);
    EXPECT_EQ(SectionPaths(app.AppSettings, kOpenVBList), QStringList { a });
    // Slot 0 means not open. The control has closed a, while b has kept a slot.
    EXPECT_EQ(control.Databases().SlotOfPath(a), 0);
    EXPECT_GT(control.Databases().SlotOfPath(b), 0);
    // The explorer's list still holds the hidden database.
    EXPECT_TRUE(SectionPaths(app.AppSettings, kOpenList).contains(a));

    {
        // Esc cancels as the button does: nothing written, the focus back on the tree.
        FSelectDatabases dialog(app, folder);
        dialog.SetParent(&control);
        dialog.LoadList();
        // Changes a row first, so that a cancel which still saved the selection could show up in
        // the stored list.
        dialog.List1().item(0)->setCheckState(Qt::Unchecked);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // focusWidget gives the child that last received setFocus, even in a window that is not
        // active, so the control need not be shown.
        EXPECT_EQ(control.focusWidget(), &control.tvwX());
    }
    EXPECT_EQ(SectionPaths(app.AppSettings, kOpenVBList), QStringList { a });
}

// No list is saved here, so the rows come from the Data folder and all of them start checked.
TEST(SelectDatabasesTest, AFirstRunListsTheSharedDatabasesByTheirFullPaths)
{
    const QString folder = test::NewFolder(QStringLiteral("select-first"));
    registry::Registry registry(folder + QStringLiteral("Registry"));
    services::AppContext app(registry, folder);
    app.UseVorlexBranch();
    QDir().mkpath(folder + QStringLiteral("Data"));
    for (const char* name : { "Vorlex Library.vxb", "User Database.vxb", "Samples.vxb" }) {
        QFile file(folder + QStringLiteral("Data/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The dialog is never confirmed, so the first pass saves nothing and the second still meets a
    // first run.
    for (bool hide : { false, true }) {
        FSelectDatabases dialog(app, folder);
        // Has to be set before LoadList, which builds the rows.
        dialog.bHideVXLib = hide;
        dialog.LoadList();
        QStringList expected { folder + QStringLiteral("Data/User Database.vxb"),
            folder + QStringLiteral("Data/Samples.vxb") };
        if (!hide)
            expected.prepend(folder + QStringLiteral("Data/Vorlex Library.vxb"));
        // The streamed flag tells which of the two passes failed.
        EXPECT_EQ(Texts(dialog.Entries(), true), expected) << hide;
    }
}

} // namespace
} // namespace vx::addin::ui
