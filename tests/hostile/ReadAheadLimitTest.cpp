// A read ahead whose thread the system refuses: the process runs with a stack
// limit that no memory can back, so glibc cannot map the stack of any new
// thread, as when memory or the user's thread limit runs out.
#include "TestEnvironment.h"
#include "platform/dao/Database.h"
#include "platform/dao/ReadAhead.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Workspace.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>

namespace vx::test {
namespace {

const char* const kChild = "VORLEX_THREADLESS_CHILD";

TEST(ReadAheadLimitTest, AReadWhoseThreadCannotStartCountsAsFailedAndThePathGoesOn)
{
    if (!qEnvironmentVariableIsSet(kChild)) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({ QStringLiteral("--gtest_filter=ReadAheadLimitTest.*") });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.setChildProcessModifier([] {
            const rlimit stack { rlim_t { 1 } << 46, rlim_t { 1 } << 46 };
            ::setrlimit(RLIMIT_STACK, &stack);
        });
        child.start();
        ASSERT_TRUE(child.waitForFinished(60000));
        const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    bool started = true;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        started = false;
    }
    ASSERT_FALSE(started) << "threads still start: the limit did not take";

    const QString path = NewFolder(QStringLiteral("readahead")) + QStringLiteral("Ahead.vxb");
    dao::Workspace workspace;
    {
        auto made = workspace.CreateDatabase(path);
        dao::TableDef table(QStringLiteral("T"));
        table.CreateField(QStringLiteral("A"), dao::FieldType::Long);
        made->Append(table);
        made->Close();
    }
    bool worked = false;
    dao::ReadAhead read(path, [&](dao::Database&) { worked = true; });
    auto database = workspace.OpenDatabase(path);
    EXPECT_FALSE(read.Finish(*database));
    EXPECT_FALSE(worked);
    // The file reads the ordinary way.
    EXPECT_TRUE(database->HasTable(QStringLiteral("T")));
}

} // namespace
} // namespace vx::test
