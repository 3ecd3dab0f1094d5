// The diagnosis tool's own classes, on real files: the build's libraries, the
// system's, copies cut short, and servers that fail or hang.
#include "TestEnvironment.h"
#include "VxDiag/CAppSettings.h"
#include "VxDiag/CDrive.h"
#include "VxDiag/CEnvironment.h"
#include "VxDiag/CFile.h"
#include "VxDiag/CFileFinder.h"
#include "VxDiag/CFileVersion.h"
#include "VxDiag/CIniFile.h"
#include "VxDiag/CRegisterServer.h"
#include "VxDiag/CStringSplitter.h"
#include "VxDiag/LibraryResolver.h"
#include "services/CStringBag.h"
#include "services/ErrorSink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace vx::diag {
namespace {

using test::BuildBinFolder;
using test::NewFolder;
using test::ReadFile;
using test::WriteFile;

// Error numbers are raised on top of a common base; taking it off leaves the small codes, such as
// 15003, that the tests compare.
long Offset(const Error& error)
{
    return error.Number() - services::ObjectError(0);
}

// Gives 0 when the step raises nothing, so a missing error shows up as a mismatch with the
// expected code. An exception of another type is not caught here and fails the test.
template <class Step> long ErrorOf(Step&& step)
{
    try {
        step();
    } catch (const Error& error) {
        return Offset(error);
    }
    return 0;
}

// cleanPath resolves the ".." and drops a trailing slash, so the slash is put back for callers
// that append a file name. With /b/bin/ as the build folder, "hang" gives /b/diag-fixtures/hang/.
QString FixtureFolder(const char* name)
{
    return QDir::cleanPath(BuildBinFolder() + QStringLiteral("../diag-fixtures/") + QLatin1String(name))
        + u'/';
}

TEST(FileVersionTest, ReadsEachSourceInItsOrderAndRunsNothing)
{
    struct Case {
        QString path;
        QString prefix;
    };
    const LibraryResolver loader;
    // The project's own libraries are checked in full. Most system libraries are checked by major
    // version alone, because the rest depends on the machine; libmdb.so.3 offers just the 3 in its
    // SONAME, which is filled up with zeros. The last entry is the library whose entry point hangs
    // in the registration test, so its version has to be readable without calling that.
    const Case cases[] = {
        { BuildBinFolder() + QStringLiteral("libQmSubTmr.so"), QStringLiteral("1.0.0.0") }, // our note
        { BuildBinFolder() + QStringLiteral("libQmRoutineParser.so"), QStringLiteral("1.2.0.1") },
        { loader.Resolve(QStringLiteral("libsqlite3.so.0")).value_or(QString()),
            QStringLiteral("3.") }, // sqlite3_version
        { loader.Resolve(QStringLiteral("libglib-2.0.so.0")).value_or(QString()),
            QStringLiteral("2.") }, // glib_major_version and its two fellows, not the SONAME's 0
        { loader.Resolve(QStringLiteral("libc.so.6")).value_or(QString()),
            QStringLiteral("2.") }, // GLIBC_2.nn
        { loader.Resolve(QStringLiteral("libmdb.so.3")).value_or(QString()),
            QStringLiteral("3.0.0.0") }, // SONAME
        { FixtureFolder("hang") + QStringLiteral("libQmSubTmr.so"), QStringLiteral("9.0.0.0") },
    };
    for (const Case& c : cases) {
        CFileVersion version;
        // Stops the test here, since the checks below mean nothing for a file that could not be
        // read.
        ASSERT_TRUE(version.ExtractInfo(c.path)) << c.path.toStdString();
        EXPECT_TRUE(version.FileVersion().startsWith(c.prefix))
            << c.path.toStdString() << " " << version.FileVersion().toStdString();
        EXPECT_EQ(version.FileType(), 1) << c.path.toStdString(); // a library
    }
}

TEST(FileVersionTest, TruncatedTextAndForeignFilesHaveNoVersion)
{
    const QString folder = NewFolder();
    const QByteArray library = ReadFile(BuildBinFolder() + QStringLiteral("libQmSubTmr.so"));
    // A whole library with one header byte changed, so the processor type is the only reason left
    // to refuse it.
    QByteArray foreign = library;
    foreign[18] = 0x28; // ARM
    // Each file breaks at a different point: 64 bytes are exactly the header of a 64-bit ELF file,
    // so header.so has a whole header while all it points to is gone, and truncated.so also loses
    // its later part.
    const std::pair<const char*, QByteArray> files[] = {
        { "truncated.so", library.left(library.size() / 3) },
        { "header.so", library.left(64) },
        { "text.so", QByteArray("not a library\n") },
        { "empty.so", QByteArray() },
        { "foreign.so", foreign },
    };
    for (const auto& [name, bytes] : files) {
        WriteFile(folder + QLatin1String(name), bytes);
        CFileVersion version;
        EXPECT_FALSE(version.ExtractInfo(folder + QLatin1String(name))) << name;
        // A failed read must leave the neutral values, an empty version and type -1, and not parts
        // of what was read before the failure.
        EXPECT_EQ(version.FileVersion(), QString()) << name;
        EXPECT_EQ(version.FileType(), -1);
    }
    // A missing file is refused like a damaged one, and comparing without a version that was read
    // raises an error instead of returning a result.
    CFileVersion none;
    EXPECT_FALSE(none.ExtractInfo(folder + QStringLiteral("missing.so")));
    EXPECT_EQ(ErrorOf([&] { none.Compare(QStringLiteral("1.0"), 0); }), 15003);
}

TEST(FileVersionTest, ComparesPartByPartAsNumbers)
{
    CFileVersion file;
    ASSERT_TRUE(file.ExtractInfo(FixtureFolder("hang") + QStringLiteral("libQmSubTmr.so"))); // 9.0.0.0
    EXPECT_EQ(file.Compare(QStringLiteral("9.0.0.0"), 0), 2);
    EXPECT_EQ(file.Compare(QStringLiteral("9.0.0.1"), 0), 1);
    EXPECT_EQ(file.Compare(QStringLiteral("8.99"), 0), 0);
    // Parts left out count as zero, so "9" equals 9.0.0.0.
    EXPECT_EQ(file.Compare(QStringLiteral("9"), 0), 2);
    EXPECT_EQ(ErrorOf([&] { file.Compare(QString(), 0); }), 15002);
    // A second argument of 2 is refused with its own code, different from that of an empty
    // version.
    EXPECT_EQ(ErrorOf([&] { file.Compare(QStringLiteral("1"), 2); }), 15001);
    struct Case {
        const char* base;
        const char* version;
        long result;
    };
    // Parts compare as numbers, so 00 equals 0 and 0623 equals 623. The pair 40000 and 39999 lies
    // above 32767, where a signed 16-bit part would overflow. A part that is no number, such as x,
    // counts as 0.
    const Case cases[] = {
        { "4.71.1712.5", "4.71.1712.4", 1 },
        { "4.71.1712.5", "5.0", 0 },
        { "4.71.1712.5", "4.71.1712.5", 2 },
        { "6.00.8168.0", "6.0.8168.0", 2 },
        { "3.51.0623.0", "3.51.623.0", 2 },
        { "1.0.0.40000", "1.0.0.39999", 1 },
        { "1.x.2", "1.0.2", 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileVersion::CompareVersions(QLatin1String(c.base), QLatin1String(c.version)), c.result)
            << c.base << " " << c.version;
}

TEST(FileTest, CopyNeedsAnExistingTargetAndContentsUseCrLf)
{
    const QString folder = NewFolder();
    WriteFile(folder + QStringLiteral("a.txt"), "a\nb\n");
    CFile file;
    // The two codes differ: 17002 refuses an empty path as it is set, 17005 reports use of an
    // object that has no path yet.
    EXPECT_EQ(ErrorOf([&] { file.SetPathFileName(QString()); }), 17002);
    EXPECT_EQ(ErrorOf([&] { file.Exists(); }), 17005);
    file.SetPathFileName(folder + QStringLiteral("a.txt"));
    // On reading, CR LF goes in front of each line and not behind it, so the text starts with a
    // line break and has none at its end.
    EXPECT_EQ(file.Contents(), QStringLiteral("\r\na\r\nb"));
    EXPECT_EQ(file.Directory(), folder.chopped(1));
    EXPECT_EQ(file.FileName(), QStringLiteral("a.txt"));
    // Copy only overwrites: a target that does not exist raises an error and must not be created
    // on the way. That is why old.txt is written first, with different text, before the copy that
    // succeeds.
    EXPECT_EQ(ErrorOf([&] { file.Copy(folder + QStringLiteral("new.txt")); }), 17004);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("new.txt")));
    EXPECT_EQ(ErrorOf([&] { file.Copy(QStringLiteral("  ")); }), 17003);
    WriteFile(folder + QStringLiteral("old.txt"), "old");
    file.Copy(folder + QStringLiteral("old.txt"));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("old.txt")), QByteArray("a\nb\n"));
    EXPECT_TRUE(file.IdenticalWith(folder + QStringLiteral("old.txt")));

    CFile written;
    written.SetPathFileName(folder + QStringLiteral("x.txt"));
    // Writing creates the file and ends the text with CR LF, so one character becomes three bytes.
    written.SetContents(QStringLiteral("x"));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("x.txt")), QByteArray("x\r\n"));
    written.Delete();
    // The object keeps its path after Delete, so further calls report the missing file with 17001
    // and not the missing path with 17005.
    EXPECT_EQ(ErrorOf([&] { written.Delete(); }), 17001);
    EXPECT_EQ(ErrorOf([&] { written.Size(); }), 17001);
}

TEST(FileFinderTest, WalksSubfoldersButNoLinksNoDotFoldersAndStopsOnCancel)
{
    const QString folder = NewFolder();
    WriteFile(folder + QStringLiteral("README"), "x");
    WriteFile(folder + QStringLiteral("sub/lib.so"), "x");
    WriteFile(folder + QStringLiteral("sub/deeper/LIB.SO"), "x");
    WriteFile(folder + QStringLiteral(".hidden/lib.so"), "x");
    // If the search followed this link, the files below sub would be found a second time under
    // link/.
    QFile::link(folder + QStringLiteral("sub"), folder + QStringLiteral("link"));

    CFileFinder finder;
    // The object checks its state and its settings separately: searching before Init, an empty
    // start folder and an unknown output style each have their own code.
    EXPECT_EQ(ErrorOf([&] { finder.FindFiles(); }), 17447);
    EXPECT_EQ(ErrorOf([&] { finder.Init(QStringLiteral("*"), QString(), false, 1); }), 17442);
    EXPECT_EQ(ErrorOf([&] { finder.SetOutputStyle(2); }), 17443);
    finder.Init(QStringLiteral("lib.so"), folder, true, 1);
    // Init alone gives no result to count; FindFiles has to run first.
    EXPECT_EQ(ErrorOf([&] { finder.Count(); }), 17446);
    finder.FindFiles();
    QStringList found;
    for (long i = 1; i <= finder.Count(); ++i)
        found.append(finder.Files(i));
    // Sorted so that the test does not depend on the order in which the folders are walked.
    found.sort();
    // LIB.SO is found by the pattern lib.so, so names match without regard to case. The copies in
    // .hidden and behind the link are absent.
    EXPECT_EQ(found,
        QStringList({ folder + QStringLiteral("sub/deeper/LIB.SO"), folder + QStringLiteral("sub/lib.so") }));
    // Files counts from 1, and with two results the index 3 lies beyond the end.
    EXPECT_EQ(ErrorOf([&] { finder.Files(3); }), 17444);

    finder.Init(QStringLiteral("*.*"), folder, false, 1);
    finder.FindFiles();
    QStringList names;
    for (long i = 1; i <= finder.Count(); ++i)
        names.append(QFileInfo(finder.Files(i)).fileName());
    EXPECT_TRUE(names.contains(QStringLiteral("README"))) << "*.* matches a name without a dot";

    // Cancel from the turn the search gives the caller's loop.
    finder.Init(QStringLiteral("*"), folder, true, 1);
    // Cancelling in the second turn and still counting two at the end shows that the search gives
    // no further turn once it is cancelled.
    int turns = 0;
    finder.Yield = [&] {
        if (++turns == 2)
            finder.Cancel();
    };
    finder.FindFiles();
    EXPECT_TRUE(finder.Cancelled());
    EXPECT_EQ(turns, 2);
    // A cancelled search leaves no partial result: Count answers as if no search had run.
    EXPECT_EQ(ErrorOf([&] { finder.Count(); }), 17446);
}

TEST(FileFinderTest, StyleZeroRaisesItsEventsFolderByFolder)
{
    const QString folder = NewFolder();
    WriteFile(folder + QStringLiteral("a.txt"), "x");
    WriteFile(folder + QStringLiteral("sub/b.txt"), "x");
    WriteFile(folder + QStringLiteral("sub/c.bin"), "x");
    CFileFinder finder;
    // Style 0 reports files through the callbacks and keeps no list. Count still works afterwards,
    // but Files raises 17445.
    finder.Init(QStringLiteral("*.txt"), folder, true, 0);
    QStringList events;
    finder.SearchingDirectory = [&](const QString& path) { events.append(QStringLiteral("in ") + path); };
    finder.FoundFile = [&](const QString& path) { events.append(QStringLiteral("found ") + path); };
    finder.Finished = [&] { events.append(QStringLiteral("finished")); };
    finder.FindFiles();
    // A folder is announced before its files and its files come before its subfolders; c.bin does
    // not match and causes no event.
    EXPECT_EQ(events,
        QStringList({ QStringLiteral("in ") + folder,
            QStringLiteral("found ") + folder + QStringLiteral("a.txt"),
            QStringLiteral("in ") + folder + QStringLiteral("sub/"),
            QStringLiteral("found ") + folder + QStringLiteral("sub/b.txt"), QStringLiteral("finished") }));
    EXPECT_EQ(finder.Count(), 2);
    EXPECT_EQ(ErrorOf([&] { finder.Files(1); }), 17445);
    // Changing a setting makes the last result stale.
    finder.SetIncludeSubfolders(false);
    EXPECT_EQ(ErrorOf([&] { finder.Count(); }), 17446);
}

TEST(EnvironmentTest, TheSystemsOwnAnswers)
{
    // A name between percent signs is replaced by its value and the text around it stays. The next
    // check shows that an unknown name is left as written, percent signs included.
    EXPECT_EQ(CEnvironment::GetEnvironmentVariable(QStringLiteral("%HOME%/x")),
        qEnvironmentVariable("HOME") + QStringLiteral("/x"));
    EXPECT_EQ(CEnvironment::GetEnvironmentVariable(QStringLiteral("%NO_SUCH_VORLEX_NAME%")),
        QStringLiteral("%NO_SUCH_VORLEX_NAME%"));
    EXPECT_EQ(CEnvironment::Path(), qEnvironmentVariable("PATH"));
    EXPECT_TRUE(CEnvironment::TempDirectory().endsWith(u'/'));
    EXPECT_FALSE(CEnvironment::UserName().isEmpty());
    EXPECT_FALSE(CEnvironment::OsName().isEmpty());
    EXPECT_FALSE(CEnvironment::OsName().contains(u'"'));
    // The system folder is tested by something that must lie in it, the C library, as its path
    // differs between systems.
    EXPECT_TRUE(QFileInfo(CEnvironment::SystemDirectory() + QStringLiteral("/libc.so.6")).exists());
}

TEST(DriveTest, LettersComeFromTheDriveTable)
{
    // The table is shared beyond this test, so it is reset near the end. The checks in between use
    // EXPECT and not ASSERT, because an ASSERT that failed would return early and leave the
    // made-up drives to later tests.
    SetDriveTableForTests(std::vector<Drive> {
        { u'C', QStringLiteral("/"), DriveTypes::Fixed },
        { u'D', QStringLiteral("/media/cd/"), DriveTypes::CdRom },
        { u'E', NewFolder(), DriveTypes::Fixed },
    });
    CDrive drive;
    // Letters come out in one string in table order: C and E are fixed, D is not.
    EXPECT_EQ(drive.GetDriveTypeLetters(DriveTypes::Fixed), QStringLiteral("CE"));
    EXPECT_EQ(drive.GetType(QStringLiteral("d")), DriveTypes::CdRom);
    // An unknown letter is an answer for GetType but an error for GetFreeSpace further down. Text
    // that is not a single letter is an error here too, and empty text has a code of its own.
    EXPECT_EQ(drive.GetType(QStringLiteral("Q")), DriveTypes::NoRootFolder);
    EXPECT_EQ(ErrorOf([&] { drive.GetType(QStringLiteral("CD")); }), 15002);
    EXPECT_EQ(ErrorOf([&] { drive.GetType(QStringLiteral("1")); }), 15002);
    EXPECT_EQ(ErrorOf([&] { drive.GetType(QString()); }), 15004);
    EXPECT_EQ(ErrorOf([&] { drive.Format(QStringLiteral("C"), false); }), 15003);
    EXPECT_EQ(ErrorOf([&] { drive.Copy(QStringLiteral("C")); }), 15001);
    // The root folder of C replaces "C:\" and the backslashes turn into slashes.
    EXPECT_EQ(
        NativeDrivePath(QStringLiteral("C:\\usr\\lib")).value_or(QString()), QStringLiteral("/usr/lib"));
    // E is a real folder, so a real size comes back. A value ANDed with itself less one is 0 only
    // for powers of two: 4096 & 4095 is 0, but 1000 & 999 is 992.
    const long sector = drive.GetSectorSize(QStringLiteral("E"));
    EXPECT_TRUE(sector >= 512 && (sector & (sector - 1)) == 0) << sector;
    EXPECT_EQ(ErrorOf([&] { drive.GetFreeSpace(QStringLiteral("Q")); }), 15004);
    EXPECT_EQ(ErrorOf([] { CDrive().Map(); }), 15004);
    SetDriveTableForTests(std::nullopt);
    // The real table always has the root as C.
    EXPECT_TRUE(CDrive().GetDriveTypeLetters(DriveTypes::Fixed).startsWith(u'C'));
}

TEST(IniFileTest, WritesCrLfAndKeepsTheOtherEntries)
{
    const QString folder = NewFolder();
    const QString path = folder + QStringLiteral("VBAddin.ini");
    CIniFile ini;
    // Init accepts a path with no file behind it; only the read reports the missing file. The file
    // written next is seen without another Init.
    ini.Init(path);
    EXPECT_EQ(ErrorOf([&] { ini.GetStringValue(QStringLiteral("a"), QStringLiteral("b")); }), 15002);
    WriteFile(path, "[Add-Ins32]\nOther.Connect=0\n\n[Other]\nx = \"1\"\n");
    // Section and key names match without regard to case, and the blanks and quotes around the
    // value are taken off.
    EXPECT_EQ(ini.GetStringValue(QStringLiteral("other"), QStringLiteral("X")), QStringLiteral("1"));
    EXPECT_EQ(ini.GetStringValue(QStringLiteral("Other"), QStringLiteral("missing")), QString());
    // A missing number reads as -1, so a stored -1 could not be told from it.
    EXPECT_EQ(ini.GetNumericValue(QStringLiteral("Other"), QStringLiteral("missing")), -1);
    ini.SaveStringValue(QStringLiteral("Add-Ins32"), QStringLiteral("VxVbLink.Connect"), QStringLiteral("3"));
    // The new key goes behind the last entry of its section, before the blank line. Saving turns
    // every line end into CR LF, while the quotes and blanks of the untouched entry survive.
    EXPECT_EQ(ReadFile(path),
        QByteArray("[Add-Ins32]\r\nOther.Connect=0\r\nVxVbLink.Connect=3\r\n\r\n[Other]\r\nx = \"1\"\r\n"));
    QStringList sections;
    EXPECT_EQ(ini.EnumerateAllSections(sections), 2);
    EXPECT_TRUE(ini.DeleteKey(QStringLiteral("Add-Ins32"), QStringLiteral("Other.Connect")));
    QStringList keys;
    // One key is left, the one saved above, so DeleteKey removed only the entry it was given.
    EXPECT_EQ(ini.EnumerateAllKeys(QStringLiteral("Add-Ins32"), keys), 1);
    EXPECT_EQ(ErrorOf([&] { ini.DeleteKey(QString(), QStringLiteral("x")); }), 15004);
    EXPECT_EQ(ErrorOf([&] { ini.SetFileName(QString()); }), 15001);

    // A file that may not be written (a link into /proc refuses even root).
    const QString locked = folder + QStringLiteral("locked.ini");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/version"), locked));
    ini.Init(locked);
    EXPECT_EQ(
        ErrorOf([&] { ini.SaveStringValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")); }),
        15006);
}

TEST(TextTest, SplitterAndBag)
{
    CStringSplitter splitter;
    // Empty fields are dropped, whether at the start, in the middle or at the end, so five pieces
    // give two fields, numbered from 1.
    splitter.Init(QStringLiteral(",a,,b,"), QStringLiteral(","));
    ASSERT_EQ(splitter.Count(), 2);
    EXPECT_EQ(splitter.Fields(1), QStringLiteral("a"));
    EXPECT_EQ(splitter.Fields(2), QStringLiteral("b"));
    // The separator may be longer than one character and is matched as a whole.
    splitter.Init(QStringLiteral("\r\na\r\n\r\nb"), QStringLiteral("\r\n"));
    EXPECT_EQ(splitter.Count(), 2);
    splitter.Init(QString(), QStringLiteral(","));
    EXPECT_EQ(splitter.Count(), 0);

    services::CStringBag bag;
    bag.WriteItem(QStringLiteral("Status"), QStringLiteral("FIXED"));
    // Names are stored in capitals and values as given, with a tab closing each entry; reading
    // accepts a name in either case.
    EXPECT_EQ(bag.Contents(), QStringLiteral("STATUS=FIXED\t"));
    EXPECT_EQ(bag.ReadItem(QStringLiteral("status")), QStringLiteral("FIXED"));
    // MYFORM1= contains FORM1=, so a plain text search would wrongly find the value x here.
    bag.SetContents(QStringLiteral("MYFORM1=x\t"));
    EXPECT_EQ(bag.ReadItem(QStringLiteral("Form1")), QString()) << "a name matches only at an entry's start";
}

TEST(AppSettingsTest, RootsAndRoundTrip)
{
    // The registry is kept in a new folder, so the test neither reads nor changes the user's own
    // settings.
    registry::Registry registry(NewFolder() + QStringLiteral("Registry"));
    CAppSettings settings(registry);
    EXPECT_EQ(settings.RootKey(), services::RootKeys::LocalMachine);
    // A refused root key must leave the earlier one in place, which the next check confirms.
    EXPECT_EQ(ErrorOf([&] { settings.SetRootKey(services::RootKeys::ClassesRoot); }), 17022);
    EXPECT_EQ(settings.RootKey(), services::RootKeys::LocalMachine);
    EXPECT_EQ(ErrorOf([&] { settings.SetAppName(QString()); }), 17021);
    settings.Init(QStringLiteral("Quilmar"), QStringLiteral("Vorlex 2000 Diagnostics"));
    settings.SaveSetting(
        QStringLiteral("Windows settings\\FMain"), QStringLiteral("WindowState"), QStringLiteral("1"));
    // The last argument is the default. It is 7 while the stored value is 1, so the two cannot be
    // confused; the section that does not exist returns the 7.
    EXPECT_EQ(settings.GetSetting(QStringLiteral("Windows settings\\FMain"), QStringLiteral("WindowState"), 7)
                  .ToString(),
        QStringLiteral("1"));
    EXPECT_EQ(settings.GetSetting(QStringLiteral("none"), QStringLiteral("x"), 7).ToLong(), 7);
    QStringList names;
    settings.GetAllSettings(QStringLiteral("Windows settings\\FMain"), names);
    EXPECT_EQ(names, QStringList { QStringLiteral("WindowState") });
    settings.DeleteSetting(QStringLiteral("Windows settings\\FMain"));
    EXPECT_EQ(settings.GetSetting(QStringLiteral("Windows settings\\FMain"), QStringLiteral("WindowState"), 7)
                  .ToLong(),
        7);
    // Reading from a deleted section falls back to the default, but deleting it again or listing a
    // section that does not exist raises an error.
    EXPECT_EQ(ErrorOf([&] { settings.DeleteSetting(QStringLiteral("Windows settings\\FMain")); }), 17024);
    EXPECT_EQ(ErrorOf([&] {
        QStringList keys;
        settings.GetAllSettings(QStringLiteral("none"), keys);
    }),
        17025);
}

TEST(RegisterServerTest, ResultCodes)
{
    const QString folder = NewFolder();
    WriteFile(folder + QStringLiteral("text.dll"), "plain data");
    // Cut at 2048 bytes, the file still starts like a library, unlike text.dll, so it fails later
    // in loading.
    const QByteArray library = ReadFile(BuildBinFolder() + QStringLiteral("libQmSubTmr.so"));
    WriteFile(folder + QStringLiteral("cut.so"), library.left(2048));
    struct Case {
        QString path;
        long result;
    };
    const Case cases[] = {
        { QString(), RegisterResults::NotStarted },
        { folder + QStringLiteral("missing.so"), RegisterResults::LoadFailed },
        { folder + QStringLiteral("text.dll"), RegisterResults::LoadFailed },
        { folder + QStringLiteral("cut.so"), RegisterResults::LoadFailed }, // may crash the loader: still 1
        { BuildBinFolder() + QStringLiteral("libvorlex_wait_cursor.so"), RegisterResults::NoEntryPoint },
        { FixtureFolder("fail") + QStringLiteral("libQmSubTmr.so"), RegisterResults::Registered },
    };
    for (const Case& c : cases) {
        // A new object for each file, so no result carries over from the case before.
        CRegisterServer server(BuildBinFolder() + QStringLiteral("VxDiag"));
        server.Init(c.path);
        EXPECT_EQ(server.Register(), c.result) << c.path.toStdString();
    }
    CRegisterServer failing(BuildBinFolder() + QStringLiteral("VxDiag"));
    failing.Init(FixtureFolder("fail") + QStringLiteral("libQmSubTmr.so"));
    // The result says that the entry point was called and returned, not that it succeeded; its own
    // failure code has to be read from LastEntryPointResult.
    EXPECT_EQ(failing.Unregister(), RegisterResults::Unregistered);
    // The code has its top bit set, so held in a wider signed long it may be extended with ones to
    // 0xFFFFFFFF80004005. The mask keeps the low 32 bits for the comparison.
    EXPECT_EQ(static_cast<unsigned long>(failing.LastEntryPointResult()) & 0xFFFFFFFFUL, 0x80004005UL);
}

TEST(RegisterServerTest, AHangingEntryPointIsKilledAfterTenSeconds)
{
    CRegisterServer server(BuildBinFolder() + QStringLiteral("VxDiag"));
    server.Init(FixtureFolder("hang") + QStringLiteral("libQmSubTmr.so"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(server.Register(), RegisterResults::RegisterTimedOut);
    // The limit is ten seconds. The lower bound allows for slight timer differences, and the upper
    // one leaves room for a slow machine while still proving that the call ends. The test itself
    // therefore takes about ten seconds.
    EXPECT_GE(clock.elapsed(), 9900);
    EXPECT_LT(clock.elapsed(), 20000);
}

} // namespace
} // namespace vx::diag
