/*
 * Tests the basic platform helpers: code page 1252 and line end conversion, case-blind comparison,
 * Visual Basic style variants, Windows path lookup and replacing a file through QSaveFile. The
 * text cases move a special character through plain runs of many lengths, since bulk conversion
 * could go wrong at a run's edge only. The path and save cases work on real files in folders from
 * test::NewFolder. The save case changes a limit of the whole process and puts it back before it
 * checks the outcome.
 */
#include "TestEnvironment.h"
#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/SaveFile.h"
#include "platform/basic/Text.h"
#include "platform/basic/Variant.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace vx;

TEST(Cp1252, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    const QString text = FromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    // Code page 1252 assigns no character to byte 0x81. It maps to the control character of the
    // same number, which is what lets it come back unchanged.
    EXPECT_EQ(text[0x81], QChar(0x0081));
    EXPECT_EQ(ToCp1252(text), all);
}

// The conversions handle plain runs in bulk and look again at what stands
// beside other characters: each unit and byte must come out as it does alone,
// at every place in a run and on either side of a run's end.
TEST(Cp1252, EveryUnitConvertsAmidPlainTextAsItDoesAlone)
{
    QString text;
    QByteArray expected;
    for (int c = 0; c < 0x10000; ++c) {
        const QChar unit(static_cast<char16_t>(c));
        const QByteArray alone = ToCp1252(QStringView(&unit, 1));
        // Every unit gives exactly one byte, lone surrogates included, so text and bytes keep the
        // same length.
        ASSERT_EQ(alone.size(), 1);
        // The run length goes through 0 to 66 again and again, which moves the units to ever
        // different offsets.
        const qsizetype run = c % 67;
        text += QString(run, u'a') + unit;
        expected += QByteArray(run, 'a') + alone;
    }
    EXPECT_EQ(ToCp1252(text), expected);

    QByteArray bytes;
    QString wanted;
    for (int round = 0; round < 67; ++round) {
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, static_cast<char>(b));
            // Over the 67 rounds each byte value follows each run length from 0 to 66 once. Byte
            // 128 has 61 plain characters before it in round 0, and none in round 6.
            const qsizetype run = (round + b) % 67;
            bytes += QByteArray(run, 'a') + byte;
            wanted += QString(run, u'a') + FromCp1252(byte);
        }
    }
    EXPECT_EQ(FromCp1252(bytes), wanted);
    EXPECT_FALSE(FromCp1252(QByteArray()).isNull()) << "an empty text, not a missing one";
    EXPECT_FALSE(ToCp1252(QString()).isNull());
}

TEST(Cp1252, CharactersOutsideBecomeOneQuestionMark)
{
    EXPECT_EQ(ToCp1252(u"a\u4e2db\U0001F600c"), QByteArray("a?b??c")); // a surrogate pair is two units
    EXPECT_FALSE(FitsCp1252(u"\u4e2d"));
    EXPECT_TRUE(FitsCp1252(u"Caf\u00e9 \u20ac"));
}

// Line ends are found several characters at a time: one at any place of lines of any length.
TEST(Text, EveryLoneLineEndBecomesCrLfAnywhereInALine)
{
    for (int length = 1; length <= 40; ++length) {
        for (int at = 0; at < length; ++at) {
            for (const QStringView end : { u"\n", u"\r", u"\r\n" }) {
                const QString text = QString(at, u'x') + end.toString() + QString(length - at, u'y');
                const QString expected
                    = QString(at, u'x') + QStringLiteral("\r\n") + QString(length - at, u'y');
                ASSERT_EQ(ToCrLf(text), expected) << length << " " << at;
            }
        }
    }
    // A CR directly before a CR LF counts as an end of its own: the text splits into CR, CR LF, LF
    // and CR, giving four ends.
    EXPECT_EQ(ToCrLf(u"\r\r\n\n\r"), QStringLiteral("\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(ToCrLf(u""), QString());
}

TEST(Text, CaseBlindComparisonCoversTheCodePage)
{
    EXPECT_TRUE(EqualText(u"\u00c9T\u00c9", u"\u00e9t\u00e9"));
    EXPECT_TRUE(EqualText(u"\u0160", u"\u0161"));
    // The third letter decides, without regard to case; by character codes "abc" would come after
    // "ABD".
    EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
    EXPECT_GT(CompareText(u"abcd", u"ABC"), 0);
    EXPECT_EQ(ToCrLf(u"a\nb\r\nc\rd"), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

TEST(Variant, ConversionsFollowVisualBasic)
{
    // Halves round to the even neighbour, so 2.5 goes down to 2 while 3.5 goes up to 4.
    EXPECT_EQ(Variant(2.5).ToLong(), 2);
    EXPECT_EQ(Variant(3.5).ToLong(), 4);
    EXPECT_EQ(Variant(-2.5).ToInteger(), -2);
    EXPECT_EQ(Variant(QStringLiteral(" 12 ")).ToLong(), 12);
    EXPECT_EQ(Variant(QStringLiteral("&HFF")).ToLong(), 255);
    EXPECT_EQ(Variant(true).ToLong(), -1);
    EXPECT_EQ(Variant(true).ToString(), QStringLiteral("True"));
    EXPECT_EQ(Variant(QStringLiteral("False")).ToBool(), false);
    EXPECT_EQ(Variant().ToString(), QString());
    // SafeString turns Null into an empty text, where ToString raises an error.
    EXPECT_EQ(Variant::Null().SafeString(), QString());
}

TEST(Variant, BadConversionsRaiseTheirNumbers)
{
    // Returns the number of the Error a call raises, or 0 if it raises none, so a missing error
    // fails the comparison. The 0 is a long because all returns of the lambda must have one type.
    const auto numberOf = [](auto&& call) {
        try {
            call();
        } catch (const Error& error) {
            return error.Number();
        }
        return 0L;
    };
    EXPECT_EQ(numberOf([] { (void)Variant(QStringLiteral("abc")).ToLong(); }), ErrorNumber::TypeMismatch);
    // Integer has 16 bits and ends at 32767.
    EXPECT_EQ(numberOf([] { (void)Variant(40000).ToInteger(); }), ErrorNumber::Overflow);
    EXPECT_EQ(numberOf([] { (void)Variant::Null().ToString(); }), ErrorNumber::InvalidUseOfNull);
}

TEST(Path, WindowsPathsFindFilesInAnyCase)
{
    const QString root = test::NewFolder();
    test::WriteFile(root + QStringLiteral("Shared/Tools.bas"), "x");
    QDir().mkpath(root + QStringLiteral("Project"));

    const auto found = FindPath(u"..\\shared\\TOOLS.BAS", QString(root + QStringLiteral("Project")));
    // The lookup has to turn the backslashes, go up out of Project and match both names without
    // case. The result carries the spelling found on disk, not the one asked for.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, root + QStringLiteral("Shared/Tools.bas"));
    // A folder given with its trailing "/", as FolderOf gives it, is the same base.
    EXPECT_EQ(FindPath(u"..\\shared\\TOOLS.BAS", QString(root + QStringLiteral("Project/"))), found);
    EXPECT_FALSE(FindPath(u"missing\\x.bas", root).has_value());
    EXPECT_TRUE(SameFile(root + QStringLiteral("Shared/Tools.bas"), *found));
    EXPECT_FALSE(SameFile(root + QStringLiteral("Shared/Tools.bas"), root + QStringLiteral("Project")));
}

TEST(Path, LeafNamesNeverLeaveTheFolder)
{
    struct Case {
        const char16_t* name;
        const char16_t* leaf;
    };
    // Both separators count, and only the part behind the last one is kept. Names that end in a
    // folder, "." and ".." give an empty text, which callers have to expect.
    for (const Case& c :
        { Case { u"..\\..\\x.frx", u"x.frx" }, Case { u"a/b/c.txt", u"c.txt" }, Case { u"..", u"" },
            Case { u".", u"" }, Case { u"dir\\", u"" }, Case { u"plain.bas", u"plain.bas" } }) {
        EXPECT_EQ(SafeLeafName(c.name), QString::fromUtf16(c.leaf))
            << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_EQ(ProgramFileName(u"Vorlex.exe"), QStringLiteral("Vorlex"));
    EXPECT_EQ(ProgramFileName(u"QmRoutineParser.DLL"), QStringLiteral("libQmRoutineParser.so"));
}

TEST(SaveFile, ADiskThatRefusesTheBytesLeavesTheOldFile)
{
    // A file size limit refuses every byte past it, as a full disk would,
    // also as root; the signal it sends is ignored, so the write fails.
    const QString path = test::NewFolder(QStringLiteral("save")) + QStringLiteral("kept.txt");
    test::WriteFile(path, "the old text");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Holds the soft limit as it was, whatever its value. Only the soft limit is lowered below,
    // because a process without privileges can raise it again up to the hard one.
    const rlim_t unlimited = limit.rlim_cur;
    const QByteArray bytes(5000, 'x'); // less than Qt's buffer
    bool written = true;
    {
        // The block ends the QSaveFile before the folder is listed, so its temporary file has to
        // be gone by then.
        QSaveFile file(path);
        ASSERT_TRUE(OpenSaveFile(file));
        limit.rlim_cur = 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        // The bytes fit into the buffer, so write can accept them all and the refusal appears only
        // in commit; both results are needed.
        written = file.write(bytes) == bytes.size() && file.commit();
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(test::ReadFile(path), QByteArray("the old text"));
    // Hidden files are listed too, so a temporary file left behind would be noticed.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("kept.txt") });

    QSaveFile file(path);
    ASSERT_TRUE(OpenSaveFile(file));
    EXPECT_TRUE(file.write(bytes) == bytes.size() && file.commit()) << "without the limit it is written";
    EXPECT_EQ(test::ReadFile(path), bytes);
}
