// The installed explorer on a real X server: a throw-away installation, a
// database with one item, real key presses through xdotool, and afterwards
// the file and the log as the user would find them. With VORLEX_SCREENSHOTS
// set to a folder it also leaves pictures of the window there, at 100% and
// at 200%.
#include "InstalledPrograms.h"
#include "TestEnvironment.h"

#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"
#include "store/StoreHost.h"
#include "store/mDatabaseSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace vx::test {

namespace {

using namespace std::chrono_literals;

} // namespace

TEST_F(EndToEnd, AnItemEditedWithRealKeysIsSavedAndTheProgramEndsCleanly)
{
    const QString database = NewFolder(QStringLiteral("e2e")) + QStringLiteral("Keys.vxb");
    const QString original
        = QStringLiteral("Attribute VB_Name = \"Greeting\"\r\nPublic Sub Hello()\r\nEnd Sub\r\n");
    {
        registry::Registry& registry = registry::Registry::Default();
        services::AppContext app(registry, prefix);
        app.UseVorlexBranch();
        app.AppSettings.SaveSetting(
            QStringLiteral("Settings"), QStringLiteral("FirstRun"), Variant(QStringLiteral("False")));
        // Full code browse: the code can be edited; saving needs no question.
        app.AppSettings.SaveSetting(
            QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"), Variant(false));
        app.AppSettings.SaveSetting(
            QStringLiteral("Settings"), QStringLiteral("AutoSave"), Variant(qint32(0)));
        controls::TreeModel tree;
        store::QuietStoreHost host(0);
        store::StoreContext maker(app, tree, host);
        ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(maker, database));
        ASSERT_TRUE(store::mDatabaseSupport::CodeDatabaseOpen(maker, database, false, false));
        dao::Database* db = maker.OpenDatabases.OpenDbDatabase(maker.OpenDatabases.OpenDbCount());
        dao::Transaction transaction(maker.JetWorkspace);
        db->Execute(
            QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES ('Samples', 0, 1)"), {});
        db->Execute(
            QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) VALUES (1, 'Greeting', 2, ?)"),
            { Variant(original) });
        transaction.Commit();
        store::mDatabaseSupport::CloseAllCodeDatabases(maker);
        // The file comes from the command line, not from a last session.
        app.AppSettings.DeleteSetting(QStringLiteral("OpenList"));
    }

    const QString window = StartVorlex({ database });
    if (window.isEmpty())
        Screenshot(QStringLiteral("no-window.png"));
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear: "
                                   << vorlex.readAllStandardError().toStdString() << " exit "
                                   << vorlex.exitCode();
    // The tree has the focus with the database selected: down to the item.
    Keys({ "Right", "Down", "Right", "Down" });
    QThread::msleep(800);
    Screenshot(QStringLiteral("main-100.png"));
    // F6 takes the focus into the code pane; to its end, and a line typed key by key.
    Keys({ "F6", "ctrl+End", "Return" });
    Tool({ "type", "--delay", "40", "' typed for real" });
    QThread::msleep(600);
    Screenshot(QStringLiteral("typed-100.png"));
    Keys({ "ctrl+s" });
    QThread::msleep(800);
    Keys({ "alt+f", "x" });
    ASSERT_TRUE(vorlex.waitForFinished(20000)) << "the program did not end";
    EXPECT_EQ(vorlex.exitStatus(), QProcess::NormalExit);

    {
        registry::Registry& registry = registry::Registry::Default();
        services::AppContext app(registry, prefix);
        controls::TreeModel tree;
        store::QuietStoreHost host(0);
        store::StoreContext reader(app, tree, host);
        ASSERT_TRUE(store::mDatabaseSupport::CodeDatabaseOpen(reader, database, false, false));
        dao::Database* db = reader.OpenDatabases.OpenDbDatabase(reader.OpenDatabases.OpenDbCount());
        auto rows = db->OpenQuery(QStringLiteral("SELECT Code FROM CodeChunks WHERE Name = 'Greeting'"));
        const QString code = rows->Value(QStringLiteral("Code")).ToString();
        EXPECT_TRUE(code.contains(QStringLiteral("' typed for real"))) << code.toStdString();
        EXPECT_TRUE(code.startsWith(QStringLiteral("Attribute VB_Name"))) << code.toStdString();
        store::mDatabaseSupport::CloseAllCodeDatabases(reader);
    }
    const QString log = QString::fromLatin1(ReadFile(prefix + QStringLiteral("Logs/Vorlex Log.txt")));
    EXPECT_TRUE(log.isEmpty()) << log.toStdString();

    if (!qEnvironmentVariable("VORLEX_SCREENSHOTS").isEmpty()) {
        // The database comes back from the last session's list.
        const QString big = StartVorlex({}, QStringLiteral("2"));
        QThread::msleep(800);
        Screenshot(QStringLiteral("main-200.png"));
        Keys({ "alt+f", "x" });
        vorlex.waitForFinished(20000);
        (void)big;
    }
}

} // namespace vx::test
