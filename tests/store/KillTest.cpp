// A process killed at a random moment of a save leaves a sound file that
// holds the old version or the new one, with its routines and Cache to match.
// VORLEX_KILL_COUNT and VORLEX_KILL_SEED raise the count and fix the seed.
#include "StoreFixture.h"
#include "StoreWorker.h"

#include "platform/dao/Database.h"
#include "platform/dao/Maintenance.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

namespace vx::test {
namespace {

using namespace store;
using namespace store::mDatabaseSupport;

class KillTest : public StoreTest { };

TEST_F(KillTest, AKilledSaveLeavesTheOldVersionOrTheNew)
{
    const QString path = NewDatabase(QStringLiteral("Killed.vxb"));
    const int index = Open(path);
    const qint32 id = AddItem(index, QStringLiteral("M"), 0, CodeType::Module, WorkerVersion(0));
    CloseAllCodeDatabases(*store);
    const QString key = services::mGlobals::CodeNodeKey(1, id);

    const int count = qEnvironmentVariableIntValue("VORLEX_KILL_COUNT") > 0
        ? qEnvironmentVariableIntValue("VORLEX_KILL_COUNT")
        : 8;
    const quint32 seed = qEnvironmentVariableIsSet("VORLEX_KILL_SEED")
        ? qEnvironmentVariable("VORLEX_KILL_SEED").toUInt()
        : 1;
    QRandomGenerator random(seed);
    const QRegularExpression versionOf(QStringLiteral("Public Sub Version(\\d+)\\(\\)"));
    for (int run = 0; run < count; ++run) {
        QProcess worker;
        worker.start(
            BuildBinFolder() + QStringLiteral("vx_store_worker"), { path, key, app->ProgramFolder() });
        ASSERT_TRUE(worker.waitForStarted());
        // Let it commit a few versions, then kill it somewhere in the next.
        const int saves = 1 + static_cast<int>(random.bounded(4));
        int committed = 0;
        while (committed < saves && worker.waitForReadyRead(20000))
            while (worker.canReadLine()) {
                const QByteArray line = worker.readLine().trimmed();
                ASSERT_TRUE(line.startsWith("saved ")) << line.constData();
                committed = line.mid(6).toInt();
            }
        ASSERT_GE(committed, saves) << "run " << run << ": " << worker.readAllStandardError().constData();
        QThread::usleep(random.bounded(40000));
        worker.kill();
        worker.waitForFinished();
        while (worker.canReadLine()) {
            const QByteArray line = worker.readLine().trimmed();
            if (line.startsWith("saved "))
                committed = line.mid(6).toInt();
        }

        // What a killed process leaves is sound; the engine's journal puts back
        // a commit it did not finish.
        dao::Workspace workspace;
        {
            auto database = workspace.OpenDatabase(path);
            auto rows = database->OpenQuery(
                QStringLiteral("SELECT Code, Cache FROM CodeChunks WHERE CodeId = ?"), { Variant(id) });
            const QString code = rows->Value(QStringLiteral("Code")).SafeString();
            const auto match = versionOf.match(code);
            ASSERT_TRUE(match.hasMatch()) << "run " << run;
            const int stored = match.captured(1).toInt();
            EXPECT_TRUE(stored == committed || stored == committed + 1)
                << "run " << run << ": " << stored << " after " << committed;
            EXPECT_EQ(code, WorkerVersion(stored)) << "run " << run;
            EXPECT_TRUE(rows->Value(QStringLiteral("Cache"))
                            .SafeString()
                            .contains(QStringLiteral("Version%1").arg(stored)))
                << "the Cache of the same version";
            auto members = database->OpenQuery(
                QStringLiteral("SELECT Name FROM Members WHERE CodeId = ?"), { Variant(id) });
            ASSERT_EQ(members->RecordCount(), 1) << "run " << run;
            EXPECT_EQ(
                members->Value(QStringLiteral("Name")).SafeString(), QStringLiteral("Version%1").arg(stored));
        }
        const dao::RepairResult check = dao::RepairDatabase(path);
        EXPECT_TRUE(check.wasSound) << "run " << run;
    }
}

} // namespace
} // namespace vx::test
