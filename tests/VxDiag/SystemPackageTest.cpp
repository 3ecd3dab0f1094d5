// A library that a system package installed is mended by reinstalling that
// package: the diagnosis names it and copies nothing over it, however new the
// copy it could find. Files no package owns keep their repair.
#include "ScriptedHost.h"
#include "TestEnvironment.h"
#include "VxDiag/CDrive.h"
#include "VxDiag/Diagnosis.h"
#include "VxDiag/LibraryResolver.h"
#include "VxDiag/SystemPackages.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace vx::diag {
namespace {

using test::BuildBinFolder;
using test::NewFolder;
using test::ReadFile;
using test::WriteFile;

const QString kLayer = QStringLiteral("libvorlex_wait_cursor.so");

class SystemPackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = NewFolder(QStringLiteral("packages"));
        // The current build of a layer lies on the drive; the one in place is older.
        QDir().mkpath(root + QStringLiteral("drive/spare"));
        ASSERT_TRUE(QFile::copy(BuildBinFolder() + kLayer, root + QStringLiteral("drive/spare/") + kLayer));
        SetDriveTableForTests(
            std::vector<Drive> { { u'C', root + QStringLiteral("drive/"), DriveTypes::Fixed } });
        system = root + QStringLiteral("usr/lib/");
        QDir().mkpath(system);
        old = ReadFile(
            QDir::cleanPath(BuildBinFolder() + QStringLiteral("../diag-fixtures/old/")) + u'/' + kLayer);
        ASSERT_FALSE(old.isEmpty());
        // As on a merged system: the package lists the file under a folder
        // that now leads elsewhere.
        ASSERT_TRUE(QFile::link(root + QStringLiteral("usr/lib"), root + QStringLiteral("lib")));
        lists = root + QStringLiteral("dpkg/info/");
        WriteFile(lists + QStringLiteral("libwait0:amd64.list"),
            ("/.\n" + QFile::encodeName(root) + "lib\n" + QFile::encodeName(root) + "lib/"
                + QFile::encodeName(kLayer) + "\n"));
        WriteFile(lists + QStringLiteral("other.list"),
            "/.\n/usr/share/doc/other/" + QFile::encodeName(kLayer) + "\n");
    }
    void TearDown() override { SetDriveTableForTests(std::nullopt); }

    QString root;
    QString system;
    QString lists;
    QByteArray old;
};

TEST_F(SystemPackageTest, AFileOfASystemPackageIsNeverReplacedAndItsPackageIsNamed)
{
    struct Case {
        const char* what;
        bool present;
    };
    for (const Case c : { Case { "too old", true }, Case { "missing", false } }) {
        SCOPED_TRACE(c.what);
        QFile::remove(system + kLayer);
        if (c.present)
            WriteFile(system + kLayer, old);
        DiagnosisSetup setup;
        setup.packageLists = lists;
        ScriptedHost host;
        Diagnosis run(host, setup);
        EXPECT_FALSE(run.SearchAndCopyProperVersion(kLayer, QStringLiteral("0.9"), system));
        EXPECT_TRUE(host.questions.isEmpty()) << "no copy is offered";
        EXPECT_EQ(QFile::exists(system + kLayer), c.present);
        if (c.present) {
            EXPECT_EQ(ReadFile(system + kLayer), old);
        }
        const QString report = run.GetReport().Text();
        EXPECT_TRUE(report.contains(QStringLiteral("PROBLEM: The file '") + system + kLayer
            + QStringLiteral("' belongs to the system package 'libwait0:amd64'; reinstall that package")))
            << report.toStdString();
        ASSERT_EQ(run.Problems().size(), 1);
        EXPECT_TRUE(run.Problems().first().startsWith(QStringLiteral("STATUS=NOT FIXED.\t")));
        EXPECT_TRUE(
            run.Problems().first().contains(QStringLiteral("apt-get install --reinstall libwait0:amd64")));
    }
}

TEST_F(SystemPackageTest, AFileThatNoPackageOwnsKeepsItsRepair)
{
    const QString program = root + QStringLiteral("Vorlex/");
    WriteFile(program + kLayer, old);
    DiagnosisSetup setup;
    setup.packageLists = lists;
    setup.programFolder = program;
    ScriptedHost host;
    Diagnosis run(host, setup);
    EXPECT_TRUE(run.SearchAndCopyProperVersion(kLayer, QStringLiteral("0.9"), program));
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_EQ(ReadFile(program + kLayer), ReadFile(BuildBinFolder() + kLayer));
    EXPECT_TRUE(
        run.GetReport().Text().contains(QStringLiteral("SOLVED: Succesfully copied the component '")));
}

TEST(SystemPackagesTest, TheSystemsOwnListsNameTheOwnerOfItsRunTime)
{
    if (!QFileInfo::exists(kSystemPackageLists))
        GTEST_SKIP() << "no package manager lists on this system";
    // The C library as the loader finds it; its package lists it under /lib,
    // which on a merged system leads to /usr/lib.
    const std::optional<QString> libc = LibraryResolver().Resolve(QStringLiteral("libc.so.6"));
    ASSERT_TRUE(libc);
    const std::optional<QString> owner = SystemPackages().OwnerOf(*libc);
    ASSERT_TRUE(owner) << libc->toStdString();
    EXPECT_TRUE(owner->startsWith(QStringLiteral("libc6"))) << owner->toStdString();
    EXPECT_FALSE(SystemPackages().OwnerOf(BuildBinFolder() + kLayer));
}

} // namespace
} // namespace vx::diag
