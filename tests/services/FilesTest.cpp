/*
 * Runs the file classes against real files in a scratch folder. CFile answers a failed call with
 * false, -1 or an empty string, while CFileEx first takes a path through Init and then raises
 * numbered errors, which OffsetOf turns into values to compare with CFileErrors. CTempFile creates
 * files as its name is read, and CFileInfos judges by the extension without a file on disk. SetUp
 * makes the folder and Make fills it, so a test builds its files first and checks the bytes with
 * ReadFile afterwards.
 */
#include "ServicesFixture.h"
#include "services/CFile.h"
#include "services/CFileEx.h"
#include "services/CFileInfos.h"
#include "services/CTempFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace vx::test {
namespace {

using namespace services;

class FilesTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The path ends in a slash: names are appended to it directly, and the temp file test
        // compares it with absolutePath() plus a slash.
        folder = NewFolder(QStringLiteral("files"));
    }
    // Without a second argument the file holds the single byte x; pass {} for an empty one.
    QString Make(const QString& name, const QByteArray& bytes = "x")
    {
        WriteFile(folder + name, bytes);
        return folder + name;
    }
    // The raised error's offset from ObjectErrorBase, or 0.
    template <class Step> long OffsetOf(Step&& step)
    {
        // A step that raises nothing gives 0 and so fails against a nonzero offset. Exceptions of
        // another type than Error pass through and end the test.
        try {
            step();
        } catch (const Error& error) {
            EXPECT_TRUE(error.Source().endsWith(QStringLiteral(".CFile"))) << error.Source().toStdString();
            return error.Number() - ErrorNumber::ObjectErrorBase;
        }
        return 0;
    }
    QString folder;
};

TEST_F(FilesTest, ExistenceAttributesAndSizeFollowAFindFirstSearch)
{
    CFile files(&context->ErrorReport);
    const QString empty = Make(QStringLiteral("Empty.bas"), {});
    const QString locked = Make(QStringLiteral("Locked.txt"), "abc");
    // Taking the write permission away is what makes the file read-only; its size must still be
    // readable below.
    QFile::setPermissions(locked, QFileDevice::ReadOwner);

    EXPECT_TRUE(files.FileExists(folder));
    EXPECT_TRUE(files.FileExists(folder + QStringLiteral("*.*")));
    // Patterns ignore letter case: *.BAS finds Empty.bas. The next lines add that no match means
    // false and that backslashes work as separators.
    EXPECT_TRUE(files.FileExists(folder + QStringLiteral("*.BAS")));
    EXPECT_FALSE(files.FileExists(folder + QStringLiteral("*.frm")));
    EXPECT_TRUE(files.FileExists(QString(folder).replace(u'/', u'\\') + QStringLiteral("EMPTY.BAS")));
    EXPECT_FALSE(files.FileExists(folder + QStringLiteral("Missing.bas")));

    EXPECT_TRUE(files.GetFileAttributes(folder, FileAttributes::Directory));
    EXPECT_FALSE(files.GetFileAttributes(empty, FileAttributes::Directory));
    // An attribute mask of 0 asks for no flag, yet a missing file still gives false.
    EXPECT_FALSE(files.GetFileAttributes(folder + QStringLiteral("Missing"), 0));
    EXPECT_EQ(files.GetFileSize(empty), 0);
    EXPECT_EQ(files.GetFileSize(locked), 3);
    // -1 tells a missing file from an empty one, whose size is 0. IsFileReadOnly uses the same -1,
    // so its result has three values and must not be tested as a bool.
    EXPECT_EQ(files.GetFileSize(folder + QStringLiteral("Missing")), -1);
    EXPECT_EQ(files.IsFileReadOnly(locked), 1);
    EXPECT_EQ(files.IsFileReadOnly(empty), 0);
    EXPECT_EQ(files.IsFileReadOnly(folder + QStringLiteral("Missing")), -1);
}

TEST_F(FilesTest, MoveNeverReplacesButMoveAndReplaceAndCopyDo)
{
    CFile files(&context->ErrorReport);
    const QString a = Make(QStringLiteral("a.txt"), "A");
    const QString b = Make(QStringLiteral("b.txt"), "B");
    // The refused move leaves both files as they were: b still holds B, and a is still there for
    // the next move.
    EXPECT_FALSE(files.Move(a, b));
    EXPECT_EQ(ReadFile(b), "B");
    // Blanks around the source name are dropped; with them the file would not be found.
    EXPECT_TRUE(files.Move(QStringLiteral("  ") + a + QStringLiteral(" "), folder + QStringLiteral("c.txt")));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(files.MoveAndReplace(folder + QStringLiteral("c.txt"), b));
    EXPECT_EQ(ReadFile(b), "A");
    EXPECT_TRUE(files.Copy(b, folder + QStringLiteral("d.txt")));
    // The target already holds A from the copy before, so reading E shows that Copy replaces an
    // existing file.
    EXPECT_TRUE(files.Copy(Make(QStringLiteral("e.txt"), "E"), folder + QStringLiteral("d.txt")));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("d.txt")), "E");
    EXPECT_TRUE(files.Delete(folder + QStringLiteral("d.txt")));
    EXPECT_FALSE(files.Delete(folder + QStringLiteral("d.txt")));

    // Across file systems: the scratch folder and the shared memory one.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        // A rename cannot cross file systems, so the move has to carry the bytes over and then
        // remove the source. The process id keeps test runs at the same time from sharing a name.
        const QString far
            = QStringLiteral("/dev/shm/vorlex-move-%1.txt").arg(QCoreApplication::applicationPid());
        EXPECT_TRUE(files.Move(b, far));
        EXPECT_EQ(ReadFile(far), "A");
        EXPECT_FALSE(QFile::exists(b));
        // This file lies outside the scratch folder, so the test removes it itself.
        QFile::remove(far);
    }
}

TEST_F(FilesTest, TextFilesAreCodePage1252WithTheirLineEndsAsTheyAre)
{
    CFile files(&context->ErrorReport);
    // Takes the 256 byte values through a read and a write. The text must have 256 characters, so
    // no byte may end the text, no CR LF pair may be folded, and the five bytes that code page
    // 1252 leaves undefined, such as 0x81, must come back too.
    QByteArray every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    const QString path = Make(QStringLiteral("All.bin"), every);
    const QString text = files.ReadTextFileInString(path);
    EXPECT_EQ(text.size(), 256);
    files.WriteFromString(path + QStringLiteral(".copy"), text);
    EXPECT_EQ(ReadFile(path + QStringLiteral(".copy")), every);

    const QString longer = Make(QStringLiteral("Long.txt"), "a much longer text\r\n");
    // Three bytes replace twenty: the old tail must be cut off, and the lone LF must not become CR
    // LF.
    files.WriteFromString(longer, QStringLiteral("x\ny"));
    EXPECT_EQ(ReadFile(longer), "x\ny");

    // The error box is announced before the call that shows it; the caller then gets an empty
    // string.
    boxes->Expect({ { QStringLiteral("'CFile.ReadTextFileInString'") } });
    EXPECT_EQ(files.ReadTextFileInString(folder + QStringLiteral("Missing.txt")), QString());
}

TEST_F(FilesTest, FileExSplitsNamesAtEitherSeparator)
{
    // The extension starts at the last dot of the name, so Lib.backup.vxb gives Lib.backup and
    // vxb. The dot in the folder Code.d doesn't count. The folder part keeps its closing separator
    // and is empty for a bare name.
    struct Case {
        const char* path;
        const char* name;
        const char* ext;
        const char* folder;
    } cases[] = {
        { "C:\\Data\\Lib.vxb", "Lib", "vxb", "C:\\Data\\" },
        { "C:\\Data\\Lib.backup.vxb", "Lib.backup", "vxb", "C:\\Data\\" },
        { "/home/u/Code.d/Module", "Module", "", "/home/u/Code.d/" },
        { "Plain", "Plain", "", "" },
    };
    for (const Case& c : cases) {
        CFileEx file;
        file.Init(QString::fromLatin1(c.path));
        EXPECT_EQ(file.FileName(), QString::fromLatin1(c.name)) << c.path;
        EXPECT_EQ(file.FileExt(), QString::fromLatin1(c.ext)) << c.path;
        EXPECT_EQ(file.FilePath(), QString::fromLatin1(c.folder)) << c.path;
    }
}

TEST_F(FilesTest, FileExRaisesItsNumberedErrors)
{
    CFileEx file;
    EXPECT_EQ(OffsetOf([&] { file.Size(); }), CFileErrors::NotInitialized);
    EXPECT_EQ(OffsetOf([&] { file.Init(QString()); }), CFileErrors::InvalidFileName);
    // Init accepts the name of a file that doesn't exist; the calls that need the file raise
    // FileNotFound later.
    file.Init(folder + QStringLiteral("Missing.bas"));
    EXPECT_EQ(OffsetOf([&] { file.SetPathFileName(QString()); }), CFileErrors::InvalidFileName);
    // The refused empty name has not replaced the one set before.
    EXPECT_EQ(file.PathFileName(), folder + QStringLiteral("Missing.bas"));
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(OffsetOf([&] { file.Size(); }), CFileErrors::FileNotFound);
    EXPECT_EQ(OffsetOf([&] { file.Contents(); }), CFileErrors::FileNotFound);
    EXPECT_EQ(OffsetOf([&] { file.Delete(); }), CFileErrors::FileNotFound);

    file.Init(Make(QStringLiteral("Here.bas")));
    EXPECT_EQ(OffsetOf([&] { file.Copy(QStringLiteral("  ")); }), CFileErrors::InvalidFileName);
    // No file can be created under /proc, even by root, so this copy fails for any user.
    EXPECT_EQ(OffsetOf([&] { file.Copy(QStringLiteral("/proc/no-such/x")); }), CFileErrors::CopyFailed);
    // Make creates Taken.bas before Move runs, so the move meets an existing target.
    EXPECT_EQ(OffsetOf([&] { file.Move(Make(QStringLiteral("Taken.bas"))); }), CFileErrors::MoveFailed);
    EXPECT_EQ(OffsetOf([&] { file.IdenticalWith(QString()); }), CFileErrors::InvalidFileName);
    EXPECT_EQ(
        OffsetOf([&] { file.IdenticalWith(folder + QStringLiteral("Missing")); }), CFileErrors::FileNotFound);
    // Pins the full error number, as OffsetOf compares offsets from the base alone.
    EXPECT_EQ(ErrorNumber::ObjectErrorBase + CFileErrors::ComponentFailure, static_cast<long>(0x80044413));
}

TEST_F(FilesTest, FileExContentsRoundTripAndMoveKeepsTheOldName)
{
    CFileEx file;
    file.Init(folder + QStringLiteral("Notes.txt"));
    file.SetContents(QStringLiteral("one\r\ntwo \u20ac"));
    // SetContents adds a CR LF at the end, and Contents takes it off again. The euro sign is the
    // single byte 0x80, so Size counts 3 + 2 + 4 + 1 + 2 = 12.
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Notes.txt")), "one\r\ntwo \x80\r\n");
    EXPECT_EQ(file.Contents(), QStringLiteral("one\r\ntwo \u20ac"));
    EXPECT_EQ(file.Size(), 12);
    EXPECT_FALSE(file.ReadOnly());
    EXPECT_EQ(file.ShortFileName(), folder + QStringLiteral("Notes.txt"));

    file.Move(folder + QStringLiteral("Moved.txt"));
    // Move doesn't make the object follow the file: it goes on naming the old path, where nothing
    // exists any more.
    EXPECT_EQ(file.PathFileName(), folder + QStringLiteral("Notes.txt"));
    EXPECT_FALSE(file.Exists());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Moved.txt")));
}

TEST_F(FilesTest, IdenticalWithComparesTheSameFileAndTheBytes)
{
    const QByteArray block(16384, 'q');
    CFileEx file;
    file.Init(Make(QStringLiteral("One.bin"), block));
    EXPECT_TRUE(file.IdenticalWith(Make(QStringLiteral("Two.bin"), block)));
    EXPECT_FALSE(file.IdenticalWith(Make(QStringLiteral("Short.bin"), block.left(100))));
    // The 16386 bytes differ in the last one alone, so the comparison has to reach the very end.
    // Three.bin must be written before that byte is changed.
    QByteArray last = block + "ab";
    file.Init(Make(QStringLiteral("Three.bin"), last));
    last[last.size() - 1] = 'c';
    EXPECT_FALSE(file.IdenticalWith(Make(QStringLiteral("Four.bin"), last)));
    // A name in other letter case finds the same file; a different file whose
    // name differs only in case is not taken for it.
    EXPECT_TRUE(file.IdenticalWith(folder + QStringLiteral("THREE.BIN")));
    // Needs a file system that tells letter case apart. The exact name now goes before the match
    // in other case.
    Make(QStringLiteral("three.bin"), "other");
    EXPECT_FALSE(file.IdenticalWith(folder + QStringLiteral("three.bin")));
}

TEST_F(FilesTest, TempFilesAreNewEmptyAndUnique)
{
    CTempFile temp(&context->ErrorReport);
    EXPECT_EQ(temp.NamePrefix(), QStringLiteral("???"));
    EXPECT_EQ(temp.Path(), CTempFile::GetDefaultTempPath());
    temp.SetNamePrefix(QStringLiteral("preview"));
    EXPECT_EQ(temp.NamePrefix(), QStringLiteral("pre"));
    // A folder that doesn't exist puts the default path back instead of being kept.
    temp.SetPath(folder + QStringLiteral("missing"));
    EXPECT_EQ(temp.Path(), CTempFile::GetDefaultTempPath());
    temp.SetPath(folder);

    // FileName reads like a getter, but a call creates a new empty file and returns its path, so
    // two calls leave two files.
    const QString first = temp.FileName();
    const QString second = temp.FileName();
    EXPECT_NE(first, second);
    for (const QString& name : { first, second }) {
        EXPECT_TRUE(QFileInfo(name).fileName().contains(
            QRegularExpression(QStringLiteral("^pre[0-9A-F]{1,4}\\.TMP$"))))
            << name.toStdString();
        EXPECT_EQ(QFileInfo(name).size(), 0);
        EXPECT_EQ(QFileInfo(name).absolutePath() + u'/', folder);
    }
    // Delete removes the file created last; the earlier one stays on disk.
    temp.Delete();
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));

    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(folder).isWritable()) { // root writes anyway
        EXPECT_EQ(temp.FileName(), QString());
    }
    // Without the write permission back, the files in the folder could not be removed.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FilesTest, FileInfosNameTypesByExtensionWithoutAFile)
{
    CFileInfos infos;
    infos.SetFileName(QStringLiteral("Fake.txt"));
    EXPECT_FALSE(infos.FileDescription().isEmpty());
    EXPECT_EQ(infos.SmallIcon().size(), QSize(16, 16));
    EXPECT_EQ(infos.LargeIcon().size(), QSize(32, 32));
    infos.SetFileName(QStringLiteral("Fake.qqqzz"));
    // An unknown extension is described as plain binary data. The expected text comes from the
    // MIME database, as its wording depends on the system.
    EXPECT_EQ(infos.FileDescription(),
        QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")).comment());
    EXPECT_FALSE(infos.SmallIcon().isNull());
    infos.SetFileName(QString());
    EXPECT_TRUE(infos.SmallIcon().isNull());
}

} // namespace
} // namespace vx::test
