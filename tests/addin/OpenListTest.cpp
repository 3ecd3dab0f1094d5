/*
 * Checks the two saved lists that decide which databases the add-in opens: the open list, shared
 * with the explorer, and the list of databases hidden in the add-in. Most tests write the lists
 * into a fresh registry, call the functions that read, choose or save, and compare the results
 * with the stored sections. The first-run tests cover the case where no list is saved yet and the
 * paths come from the Data folder.
 */
#include "addin/OpenList.h"
#include "TestEnvironment.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace vx::addin {
namespace {

class OpenListTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = test::NewFolder(QStringLiteral("openlist"));
        registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
        context = std::make_unique<services::AppContext>(*registry, folder);
    }
    services::CAppSettings& Settings() { return context->AppSettings; }
    // Entries are numbered from 1 and padded to three digits, so paths[0] goes to DB001.
    void Write(const QString& section, const QStringList& paths)
    {
        for (int i = 0; i < paths.size(); ++i)
            Settings().SaveSetting(
                section, QStringLiteral("DB%1").arg(i + 1, 3, 10, QLatin1Char('0')), paths[i]);
    }
    QStringList Read(const QString& section) { return SectionPaths(Settings(), section); }

    QString folder;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> context;
};

TEST_F(OpenListTest, HiddenAndRepeatedPathsAreNotOpened)
{
    Write(
        kOpenList, { QStringLiteral("C:\\A.vxb"), QStringLiteral("C:\\B.vxb"), QStringLiteral("c:\\a.vxb") });
    Write(kOpenVBList, { QStringLiteral("C:\\B.vxb") });
    // Starts with the opposite of the expected value, so the check below shows that the call sets
    // it.
    bool firstRun = true;
    // B is dropped because it is hidden, and the third path because it equals the first but for
    // case. The selection list below keeps B as an unchecked entry instead.
    EXPECT_EQ(PathsToOpen(Settings(), folder, false, firstRun), QStringList { QStringLiteral("C:\\A.vxb") });
    EXPECT_FALSE(firstRun);
    const QList<DbEntry> entries = DbListEntries(Settings(), folder, false, {});
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].checked);
    EXPECT_FALSE(entries[1].checked);
}

TEST_F(OpenListTest, UncheckedDatabaseIsHiddenYetStaysInTheSharedList)
{
    Write(kOpenList, { QStringLiteral("/d/A.vxb"), QStringLiteral("/d/B.vxb") });
    QList<DbEntry> entries = DbListEntries(Settings(), folder, false, {});
    entries[0].checked = false;
    QStringList toOpen, toClose;
    ASSERT_TRUE(ApplyDbSelection(Settings(), entries, toOpen, toClose));
    EXPECT_EQ(toClose, QStringList { QStringLiteral("/d/A.vxb") });
    EXPECT_EQ(toOpen, QStringList { QStringLiteral("/d/B.vxb") });
    // The hidden list counts from DB000, unlike the open list, which starts at DB001.
    EXPECT_EQ(
        Settings().GetSetting(kOpenVBList, QStringLiteral("DB000")).ToString(), QStringLiteral("/d/A.vxb"));
    // The control, now showing B only, saves: A is still listed for the explorer.
    SaveOpenList(Settings(), { { QStringLiteral("DB002"), QStringLiteral("/d/B.vxb"), true } }, 2, {});
    EXPECT_EQ(Read(kOpenList), (QStringList { QStringLiteral("/d/B.vxb"), QStringLiteral("/d/A.vxb") }));
    // The third argument, 2, is the last slot in use, not the number of entries. The hidden path
    // is therefore written behind it, as DB003, and its old entry DB001 is gone, or A would be
    // read twice.
    EXPECT_EQ(
        Settings().GetSetting(kOpenList, QStringLiteral("DB003")).ToString(), QStringLiteral("/d/A.vxb"));
    bool firstRun = false;
    EXPECT_EQ(PathsToOpen(Settings(), folder, false, firstRun), QStringList { QStringLiteral("/d/B.vxb") });

    // Nothing checked: refused, nothing written.
    for (DbEntry& entry : entries)
        entry.checked = false;
    EXPECT_FALSE(ApplyDbSelection(Settings(), entries, toOpen, toClose));
    EXPECT_EQ(Read(kOpenVBList), QStringList { QStringLiteral("/d/A.vxb") });
}

TEST_F(OpenListTest, PathsLeftClosedOnPurposeAreKept)
{
    // The wizard opened the list without the library.
    SaveOpenList(Settings(), { { QStringLiteral("DB001"), QStringLiteral("/d/User.vxb"), false } }, 1,
        { QStringLiteral("/d/Library.vxb") });
    EXPECT_EQ(
        Read(kOpenList), (QStringList { QStringLiteral("/d/User.vxb"), QStringLiteral("/d/Library.vxb") }));
    // The predicate decides which path is the library. It matters only with the flag before it
    // set, so other calls pass an empty one.
    const QList<DbEntry> shown = DbListEntries(Settings(), folder, true,
        [](const QString& path) { return path.endsWith(QStringLiteral("Library.vxb")); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].path, QStringLiteral("/d/User.vxb"));
}

TEST_F(OpenListTest, FirstRunListsFullPathsAndSavesThemWithTheLibrary)
{
    QDir().mkpath(folder + QStringLiteral("Data"));
    // Empty files are enough, since only their paths are listed here. Each one is closed when its
    // QFile leaves the loop body.
    for (const char* name : { "Vorlex Library.vxb", "User Database.vxb", "Samples.vxb" }) {
        QFile file(folder + QStringLiteral("Data/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    bool firstRun = false;
    const QStringList paths = PathsToOpen(Settings(), folder, true, firstRun);
    EXPECT_TRUE(firstRun);
    ASSERT_EQ(paths.size(), 2);
    EXPECT_EQ(paths[0], folder + QStringLiteral("Data/User Database.vxb"));
    // Nothing has been saved yet, so this still lists the Data folder, now with the library and in
    // first place.
    const QList<DbEntry> entries = DbListEntries(Settings(), folder, false, {});
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].path, folder + QStringLiteral("Data/Vorlex Library.vxb"));

    // Two databases were opened, and the full first-run list is passed along. The one path not
    // among the open ones, the library, is added behind them.
    CompleteFirstRun(Settings(),
        { { QStringLiteral("DB001"), paths[0], false }, { QStringLiteral("DB002"), paths[1], false } }, 2,
        FirstRunPaths(folder, false));
    EXPECT_FALSE(IsFirstRun(Settings()));
    EXPECT_EQ(Read(kOpenList),
        (QStringList { paths[0], paths[1], folder + QStringLiteral("Data/Vorlex Library.vxb") }));
}

TEST_F(OpenListTest, NoListAfterTheFirstRunOpensNothing)
{
    // With the flag stored as False, an empty list means that the user has nothing open, and the
    // Data folder is not consulted.
    Settings().SaveSetting(QStringLiteral("Settings"), QStringLiteral("FirstRun"), QStringLiteral("False"));
    bool firstRun = true;
    EXPECT_TRUE(PathsToOpen(Settings(), folder, false, firstRun).isEmpty());
    EXPECT_FALSE(firstRun);
}

} // namespace
} // namespace vx::addin
