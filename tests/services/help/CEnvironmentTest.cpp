// The environment class on this system, with version records put in its place where the
// mapping of Windows versions is tested.
#include "services/help/CEnvironment.h"
#include "../../platform/controls/Printers.h"
#include "TestEnvironment.h"
#include "platform/basic/Error.h"
#include "services/ErrorSink.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace vx;
using vx::services::CEnvironment;

namespace {

// The class's error constants are offsets, and a raised error carries them added to the common
// base.
long Code(long number)
{
    return ErrorNumber::ObjectErrorBase + number;
}

// Runs the call and requires an Error with this number and description; a call that returns
// normally is a failure. The source is compared both with the helper's result and with a fixed
// text, so that a mistake in the helper cannot hide itself.
template <typename Call> void ExpectError(Call call, long number, const QString& description)
{
    try {
        call();
        ADD_FAILURE() << "no error " << description.toStdString();
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), Code(number));
        EXPECT_EQ(error.Description(), description);
        EXPECT_EQ(error.Source(), services::ComponentSource(QStringLiteral("CEnvironment")));
        EXPECT_EQ(error.Source(), QStringLiteral("services_help_test.CEnvironment"));
    }
}

} // namespace

TEST(CEnvironmentTest, ExpandsReferencesBetweenPercentSigns)
{
    ASSERT_EQ(::setenv("VX_TEST_VALUE", "abc", 1), 0);
    ::unsetenv("NOSUCHVARIABLE");
    const CEnvironment environment;
    // The expected path is read from the running process, so the test does not depend on the
    // machine's setting.
    const QString path = qEnvironmentVariable("PATH");
    // Names are found whatever their case, while a lone sign, an empty pair and an undefined name
    // are left as they stand. A null character ends the text, so the reference after "cut" is
    // dropped, not expanded. In the row with the shared sign, the sign after NOSUCHVARIABLE also
    // opens VX_TEST_VALUE, which is why "abc" follows the unexpanded name directly.
    const struct {
        QString text;
        QString expanded;
    } cases[] = {
        { QStringLiteral("%Path%"), path },
        { QStringLiteral("PATH"), QStringLiteral("PATH") },
        { QStringLiteral("%NOSUCHVARIABLE%"), QStringLiteral("%NOSUCHVARIABLE%") },
        { QStringLiteral("[%VX_TEST_VALUE%][%vx_test_value%]"), QStringLiteral("[abc][abc]") },
        { QStringLiteral("50% off"), QStringLiteral("50% off") },
        { QStringLiteral("%%"), QStringLiteral("%%") },
        // An undefined name stays, and its closing sign may open the next reference.
        { QStringLiteral("%NOSUCHVARIABLE%VX_TEST_VALUE%"), QStringLiteral("%NOSUCHVARIABLEabc") },
        { QStringLiteral("cut") + QChar(0) + QStringLiteral("%Path%"), QStringLiteral("cut") },
        { QString(), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(environment.GetEnvironmentVariable(c.text), c.expanded) << c.text.toStdString();
    EXPECT_EQ(environment.Path(), path);

    // A value of exactly MaxExpansion characters is already too long, so a result must be shorter
    // than that. The class raises an error and does not return a cut text.
    ASSERT_EQ(::setenv("VX_TEST_LONG", QByteArray(CEnvironment::MaxExpansion, 'x').constData(), 1), 0);
    ExpectError([&] { environment.GetEnvironmentVariable(QStringLiteral("%VX_TEST_LONG%")); },
        CEnvironment::ErrGetEnvironmentVariable, QStringLiteral("Cannot get environment variable"));
    ::unsetenv("VX_TEST_LONG");
}

TEST(CEnvironmentTest, SetVariablesReachProgramsStartedLater)
{
    CEnvironment environment;
    // The accented letter tests the encoding: it must survive the way into the environment and
    // back.
    environment.SetEnvironmentVariable(QStringLiteral("VX_TEST_SET"), QStringLiteral("caf\u00E9 1"));
    EXPECT_EQ(
        environment.GetEnvironmentVariable(QStringLiteral("%VX_TEST_SET%")), QStringLiteral("caf\u00E9 1"));
    // A child process inherits the environment of this one, so printenv proves that the variable
    // was set for the process and not just inside the object. It ends its output with a line feed.
    QProcess child;
    child.start(QStringLiteral("/usr/bin/printenv"), { QStringLiteral("VX_TEST_SET") });
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(child.readAllStandardOutput()), QStringLiteral("caf\u00E9 1\n"));

    // The sign "=" separates name from value in an environment entry, so a name cannot contain it,
    // nor can it be empty.
    for (const QString& name : { QString(), QStringLiteral("A=B") }) {
        ExpectError([&] { environment.SetEnvironmentVariable(name, QStringLiteral("x")); },
            CEnvironment::ErrSetEnvironmentVariable, QStringLiteral("Cannot set environment variable"));
    }
}

TEST(CEnvironmentTest, NamesTheOperatingSystemFromItsVersionRecord)
{
    // On PlatformWindows only the 4.0 row gives Win95; a higher minor or major number gives Win98.
    // On PlatformNt the major number is appended, so 5.0 becomes WinNT5. For Win32s the name has
    // no number.
    const struct {
        int platform;
        int major;
        int minor;
        const char* name;
    } cases[] = {
        { OsVersionRecord::PlatformWindows, 4, 10, "Win98" },
        { OsVersionRecord::PlatformWindows, 4, 90, "Win98" },
        { OsVersionRecord::PlatformWindows, 4, 0, "Win95" },
        { OsVersionRecord::PlatformWindows, 5, 0, "Win98" },
        { OsVersionRecord::PlatformNt, 5, 0, "WinNT5" },
        { OsVersionRecord::PlatformNt, 4, 0, "WinNT4" },
        { OsVersionRecord::PlatformWin32s, 3, 10, "Win32s" },
    };
    for (const auto& c : cases) {
        // Only the basic record can be read: the extended one is asked for first, then it.
        QList<int> asked;
        CEnvironment environment([&](int size) -> std::optional<OsVersionRecord> {
            asked.append(size);
            // An empty result means that a record of this size is not available, which sends the
            // class on to the next size.
            if (size != OsVersionRecord::BasicSize)
                return std::nullopt;
            OsVersionRecord record;
            record.platformId = c.platform;
            record.majorVersion = c.major;
            record.minorVersion = c.minor;
            return record;
        });
        EXPECT_EQ(environment.OsName(), QString::fromLatin1(c.name));
        // Exactly two requests, with the larger size first. Swapping them would lose the extra
        // fields on systems that can supply them.
        EXPECT_EQ(asked, (QList<int> { OsVersionRecord::ExtendedSize, OsVersionRecord::BasicSize }));
    }

    // A record was read here, but its platform id is none of those in the table above. That is a
    // different error from the one below, where no size yields a record at all.
    CEnvironment unknown([](int) {
        OsVersionRecord record;
        record.platformId = 3;
        return std::optional(record);
    });
    ExpectError(
        [&] { unknown.OsName(); }, CEnvironment::ErrUnknownOs, QStringLiteral("Unknown operating system"));
    CEnvironment none([](int) { return std::optional<OsVersionRecord>(); });
    ExpectError([&] { none.OsName(); }, CEnvironment::ErrGetOsName,
        QStringLiteral("Cannot get operating system name"));
}

TEST(CEnvironmentTest, TheSystemsOwnVersionRecord)
{
    // A file written by the test replaces the system's own, so the expected numbers are the same
    // on each machine.
    const QString file = test::NewFolder() + QStringLiteral("os-release");
    test::WriteFile(file,
        "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12.4\"\nPRETTY_NAME='Debian GNU/Linux 12 (bookworm)'\n");
    const auto record = ReadOsVersion(OsVersionRecord::ExtendedSize, file);
    ASSERT_TRUE(record);
    // "12.4" is split at the point into 12 and 4. The quoted values lose their quotes, double or
    // single, and the pretty name ends up in servicePack.
    EXPECT_EQ(record->majorVersion, 12);
    EXPECT_EQ(record->minorVersion, 4);
    EXPECT_EQ(record->platformId, OsVersionRecord::PlatformNt);
    EXPECT_EQ(record->servicePack, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    // Without a VERSION_ID there is no extended record, and the caller gets an empty result
    // instead of zeros.
    test::WriteFile(file, "NAME=nothing\n");
    EXPECT_FALSE(ReadOsVersion(OsVersionRecord::ExtendedSize, file));
    // The basic record needs no file from the test. Its numbers differ between systems, so only a
    // major version above 0 is required.
    const auto kernel = ReadOsVersion(OsVersionRecord::BasicSize);
    ASSERT_TRUE(kernel);
    EXPECT_GT(kernel->majorVersion, 0);

    CEnvironment environment;
    EXPECT_TRUE(environment.OsName().startsWith(QStringLiteral("WinNT")));
    // The number after WinNT is the major version of the record the object holds: a major version
    // of 12 would give WinNT12.
    EXPECT_EQ(environment.OsName(),
        QStringLiteral("WinNT") + QString::number(environment.VersionRecord().majorVersion));
}

TEST(CEnvironmentTest, FoldersUserAndHostProgram)
{
    const CEnvironment environment;
    const QString windows = environment.WindowsDirectory();
    EXPECT_EQ(windows, qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quilmar/Windows"));
    // The folder must exist by the time its path is returned, and so must the System32 folder
    // below it.
    EXPECT_TRUE(QFileInfo(windows).isDir());
    EXPECT_EQ(environment.SystemDirectory(), windows + QStringLiteral("/System32"));
    EXPECT_TRUE(QFileInfo(environment.SystemDirectory()).isDir());
    // The temporary folder ends with a slash, unlike the two above, so a file name can be appended
    // directly.
    EXPECT_TRUE(environment.TempDirectory().endsWith(u'/'));

    // The expected name comes from the account of the effective user id, so it does not rest on an
    // environment variable.
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(environment.UserName(), QString::fromLocal8Bit(user->pw_name));

    // This test program is the "host" when its own name is given, in upper case.
    const QString self = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    // The result is 2 when the given host is the running program and 1 otherwise. The ending .EXE
    // may be left out, but the case counts: the program's own name in lower case gives 1, as does
    // a foreign or empty name.
    EXPECT_EQ(environment.VbAppRunMode(self.toUpper() + QStringLiteral(".EXE")), 2);
    EXPECT_EQ(environment.VbAppRunMode(self.toUpper()), 2);
    EXPECT_EQ(environment.VbAppRunMode(self.toLower() + QStringLiteral(".exe")), 1);
    EXPECT_EQ(environment.VbAppRunMode(QStringLiteral("VB6.EXE")), 1);
    EXPECT_EQ(environment.VbAppRunMode(QString()), 1);
}
