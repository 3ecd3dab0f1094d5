/*
 * Takes signed library update packages, shell scripts with a signature block appended, through
 * LibraryUpdate::Finish and checks the verdict, what ran and what was left in the program folder.
 * The fixture prepares a publisher and a script; a test signs a script, writes it to a package
 * file and passes it on with a merge that records its calls. Trust comes from a file in the
 * program folder, so that file has to be there before Finish for a package to be accepted. The
 * last test splits byte strings without running anything.
 */
#include "exchange/UpdatePackage.h"
#include "ExchangeFixture.h"
#include "PackageSigning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::test {
namespace {

using namespace exchange;

class RecordingMerge : public LibraryMerge {
public:
    QStringList paths;
    QByteArrayList contents;
    bool commits = true;
    bool DoVxLipUpdate(const QString& packageDatabasePath) override
    {
        paths.append(packageDatabasePath);
        // Read during the call: the tests expect TempUpdate to be gone once Finish returns, so the
        // path alone would be of no use to them afterwards.
        contents.append(ReadFile(packageDatabasePath));
        return commits;
    }
};

class UpdatePackageTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        work = NewFolder(QStringLiteral("publisher"));
        publisher = MakePublisher(work, QStringLiteral("Quilmar Test Publisher"));
        program = context->ProgramFolder();
        // Replaces the whole permission set with 0755, so the folder is writable for its owner
        // alone whatever the umask was when it was made.
        QFile::setPermissions(program,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
        marker = work + QStringLiteral("ran");
        // Both %1 become the marker path. $0 is the file being executed, so the .self copy shows
        // exactly which bytes ran. Update is made in the working directory, and B is written
        // before A so that creation order and name order differ.
        script = QStringLiteral("#!/bin/sh\n"
                                "printf run > '%1'\n"
                                "cp \"$0\" '%1.self'\n"
                                "mkdir Update\n"
                                "printf 'new help' > Update/Library.chm\n"
                                "printf second > Update/B.vxb\n"
                                "printf first > Update/A.vxb\n"
                                "exit 0\n")
                     .arg(marker)
                     .toUtf8();
    }
    QString Package(const QByteArray& bytes)
    {
        const QString path = work + QStringLiteral("Library 2027.upf");
        WriteFile(path, bytes);
        return path;
    }
    void Trust(const Publisher& who) { WriteFile(program + kTrustedSignersFile, ReadFile(who.certificate)); }

    // work and program are joined to file names without a separator, so both have to end in a
    // slash.
    QString work;
    QString program;
    QString marker;
    QByteArray script;
    Publisher publisher;
    RecordingMerge merge;
};

TEST_F(UpdatePackageTest, SignedPackageRunsReplacesTheHelpFileAndHandsOverTheFirstDatabase)
{
    Trust(publisher);
    WriteFile(program + QStringLiteral("library.CHM"), "old help");
    // Left over by an earlier run: must not be taken for this package's.
    WriteFile(program + QStringLiteral("TempUpdate/Update/0 Old.vxb"), "stale");
    const QString package = Package(Sign(script, publisher, work));

    LibraryUpdate update(*context, *boxes);
    const UpdateRun run = update.Finish(package, merge);

    EXPECT_EQ(run.verdict, SignatureVerdict::Valid);
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(ReadFile(marker), QByteArray("run"));
    EXPECT_EQ(ReadFile(marker + QStringLiteral(".self")), script) << "what runs is what was signed";
    // One entry with A's content: B.vxb is not merged although it was written first.
    EXPECT_EQ(merge.contents, QByteArrayList { QByteArray("first") });
    EXPECT_TRUE(merge.paths.first().endsWith(QStringLiteral("/Update/A.vxb")));
    // The help file in place keeps its name, now with the new content.
    EXPECT_EQ(ReadFile(program + QStringLiteral("library.CHM")), QByteArray("new help"));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("Library.chm")));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("TempUpdate")));
}

TEST_F(UpdatePackageTest, PackageThatFailsTheCheckIsNotRunAndChangesNothing)
{
    const Publisher stranger = MakePublisher(work, QStringLiteral("Stranger"));
    const QByteArray signedPackage = Sign(script, publisher, work);
    QByteArray changed = signedPackage;
    // Byte 20 is the space after 'run' in the script's second line; flipping its lowest bit turns
    // 0x20 into 0x21. The signature block stays intact, so the mismatch lies in the program alone.
    changed[20] = static_cast<char>(changed[20] ^ 0x01);
    const auto parts = SplitPackage(signedPackage);
    ASSERT_TRUE(parts);
    // SignatureBlock counts the extra bytes into its length, so the package still splits at the
    // right place and the check of the CMS part itself has to notice them.
    const QByteArray trailing = parts->program + SignatureBlock(parts->cms + "#!/bin/sh\n");
    struct Case {
        const char* what;
        QByteArray package;
        bool trusted;
        SignatureVerdict verdict;
        QString shows;
    };
    // The cut case drops the last 40 bytes and puts the 16-byte trailer back: 24 bytes of CMS are
    // gone while the length still counts them, so the split takes 24 bytes of the script along.
    const Case cases[] = {
        { "one byte changed", changed, true, SignatureVerdict::Invalid,
            QStringLiteral("does not carry a valid signature") },
        { "signed by a stranger", Sign(script, stranger, work), true, SignatureVerdict::Invalid,
            QStringLiteral("does not carry a valid signature") },
        { "unsigned", script, true, SignatureVerdict::Unsigned,
            QStringLiteral("does not carry a valid signature") },
        { "signature cut short", signedPackage.left(signedPackage.size() - 40) + signedPackage.right(16),
            true, SignatureVerdict::Invalid, QStringLiteral("does not carry a valid signature") },
        { "bytes after the signature", trailing, true, SignatureVerdict::Invalid,
            QStringLiteral("does not carry a valid signature") },
        { "nobody trusted", signedPackage, false, SignatureVerdict::NoTrustedSigners,
            QStringLiteral("No trusted publisher is listed") },
    };
    WriteFile(program + QStringLiteral("Library.chm"), "old help");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without trust; otherwise the file from the case before would still
        // stand when 'nobody trusted' is reached.
        QFile::remove(program + kTrustedSignersFile);
        if (c.trusted)
            Trust(publisher);
        boxes->Expect({ c.shows });
        LibraryUpdate update(*context, *boxes);
        const UpdateRun run = update.Finish(Package(c.package), merge);
        EXPECT_EQ(boxes->Pending(), 0);
        EXPECT_EQ(run.verdict, c.verdict);
        EXPECT_FALSE(run.ran);
        EXPECT_FALSE(QFileInfo::exists(marker));
        EXPECT_TRUE(merge.paths.isEmpty());
        EXPECT_EQ(ReadFile(program + QStringLiteral("Library.chm")), QByteArray("old help"));
        EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("TempUpdate")));
    }
}

TEST_F(UpdatePackageTest, HelpFileThatCannotBeReplacedIsReportedAndTheDatabaseStillMerged)
{
    Trust(publisher);
    // A folder with something in it under the help file's name: no file can be renamed over it,
    // and a plain file removal does not clear it.
    QDir().mkpath(program + QStringLiteral("Library.chm/kept"));
    boxes->Expect({ QStringLiteral("could not replace") });
    LibraryUpdate update(*context, *boxes);
    const UpdateRun run = update.Finish(Package(Sign(script, publisher, work)), merge);
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_TRUE(run.ran);
    EXPECT_TRUE(run.helpFile.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("Library.chm/kept")));
    EXPECT_EQ(merge.contents, QByteArrayList { QByteArray("first") });
}

TEST_F(UpdatePackageTest, PackageThatFailsGivesNothingToMerge)
{
    Trust(publisher);
    // A database exists before the script exits with 3, so the exit code has to be what keeps it
    // from the merge.
    const QByteArray failing = "#!/bin/sh\nmkdir Update\nprintf half > Update/A.vxb\nexit 3\n";
    boxes->Expect({ QStringLiteral("ended with code 3") });
    LibraryUpdate update(*context, *boxes);
    const UpdateRun run = update.Finish(Package(Sign(failing, publisher, work)), merge);
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(run.verdict, SignatureVerdict::Valid);
    // ran stands for a run that ended well, not for one that was started: this script did start.
    EXPECT_FALSE(run.ran);
    EXPECT_TRUE(merge.paths.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("TempUpdate")));
}

TEST_F(UpdatePackageTest, ALargePackageIsCheckedAndCopiedInPiecesAndRunsAsSigned)
{
    // 2.5 GB, nearly all of it a hole after the script's last line: past what
    // one read or one OpenSSL buffer can take.
    constexpr qint64 size = 2500LL * 1024 * 1024;
    Trust(publisher);
    const QString large = work + QStringLiteral("large program");
    WriteFile(large, script);
    // The hole is part of the signed bytes. The shell stops at the script's exit 0 and does not
    // get to it.
    ASSERT_TRUE(QFile::resize(large, size));
    const QByteArray cms = SignFile(large, publisher, work);
    ASSERT_FALSE(cms.isEmpty());
    const QString package = work + QStringLiteral("Large.upf");
    ASSERT_TRUE(QFile::rename(large, package));
    {
        QFile file(package);
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_EQ(file.write(SignatureBlock(cms)), SignatureBlock(cms).size());
    }

    const qint64 before = MemoryKb("VmRSS:");
    {
        // Writing 5 to clear_refs sets VmHWM back to the current resident size; without it the
        // peak could come from the signing above. The write is buffered, so the block's end, which
        // closes the file, has to come before Finish.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        ASSERT_TRUE(reset.open(QIODevice::WriteOnly));
        reset.write("5");
    }
    LibraryUpdate update(*context, *boxes);
    const UpdateRun run = update.Finish(package, merge);
    const qint64 peak = MemoryKb("VmHWM:");

    EXPECT_EQ(run.verdict, SignatureVerdict::Valid);
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(merge.contents, QByteArrayList { QByteArray("first") });
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("TempUpdate")));
    // The copy that ran held the program and nothing after it.
    const QString self = marker + QStringLiteral(".self");
    EXPECT_EQ(QFileInfo(self).size(), size);
    {
        QFile copy(self);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.read(script.size()), script);
    }
    QFile::remove(self);
    QFile::remove(package);
#ifndef __SANITIZE_ADDRESS__
    // The address sanitizer keeps freed memory aside, so only a plain build measures.
    EXPECT_LE(peak - before, 32 * 1024) << "kB added at the peak";
#else
    (void)peak;
    (void)before;
#endif
}

TEST_F(UpdatePackageTest, SignatureBlockSplitsOffExactly)
{
    const QByteArray block = SignatureBlock("CMS");
    EXPECT_EQ(block, QByteArray("CMSVXUPFSIG00000003"));
    const auto parts = SplitPackage("program" + block);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->program, QByteArray("program"));
    EXPECT_EQ(parts->cms, QByteArray("CMS"));
    // 0xFFFF asks for 65535 bytes of CMS where only 7 come before the trailer.
    EXPECT_FALSE(SplitPackage("programVXUPFSIG0000FFFF"));
    EXPECT_FALSE(SplitPackage("programVXUPFSIGzzzzzzzz"));
    // A lenient number parser would read +0000003 as 3, which fits the three bytes of CMS; here a
    // sign or a blank in one of the eight places has to make the split fail.
    EXPECT_FALSE(SplitPackage("programCMSVXUPFSIG+0000003"));
    EXPECT_FALSE(SplitPackage("programCMSVXUPFSIG 0000003"));
    EXPECT_EQ(SplitPackage(QByteArray("program") + QByteArray(10, 'c') + "VXUPFSIG0000000a")->cms.size(), 10);
    EXPECT_FALSE(SplitPackage("short"));
}

} // namespace
} // namespace vx::test
