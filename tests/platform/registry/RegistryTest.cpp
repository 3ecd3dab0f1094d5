/*
 * Checks a registry kept in a single text file: what is written must survive the file, and several
 * handles and processes must be able to share it. The fixture gives each test a folder of its own
 * and one handle, m_registry, while Other() opens a further handle on the same path, whose answers
 * must therefore come from the file and not from the first handle's memory. Changes go in one by
 * one or through Batch, which applies a group of them together or not at all. The failure tests
 * damage the file or block its replacement, then check both the bytes on disk and what the handles
 * report.
 */
#include "platform/registry/Registry.h"
#include "TestEnvironment.h"
#include "platform/basic/Error.h"
#include "platform/registry/RegistryFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace vx::registry;

namespace {

// The key lies four levels deep, so the first write to it in a new registry has to make its
// parents as well.
const QString kKey = QStringLiteral("Software\\Quilmar\\Vorlex 2000\\Settings");

// A registry of its own for each test, in a fresh folder.
class RegistryTest : public testing::Test {
protected:
    QString Folder() const { return m_folder; }
    // The subfolder is not made by the fixture, so the first write has to create it.
    QString FilePath() const { return m_folder + QStringLiteral("Quilmar/Registry"); }
    // Another program's view of the same file: a handle that has read nothing yet.
    std::unique_ptr<Registry> Other() const { return std::make_unique<Registry>(FilePath()); }
    QStringList AsideFiles() const
    {
        return QDir(m_folder + QStringLiteral("Quilmar")).entryList({ QStringLiteral("Registry.damaged-*") });
    }

    // Must be declared before m_registry: members are initialised in the order of declaration, and
    // FilePath() reads m_folder.
    const QString m_folder = vx::test::NewFolder(QStringLiteral("registry"));
    Registry m_registry { FilePath() };
};

// The marker makes a missing value differ from one that holds an empty text, and saves the tests
// from dereferencing an empty optional.
QString Text(const std::optional<Value>& value)
{
    return value ? value->text : QStringLiteral("<none>");
}

TEST_F(RegistryTest, EightProcessesWritingAtOnceLoseNothing)
{
    constexpr int kWriters = 8;
    constexpr int kValuesEach = 200;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        // Held by pointer, as a QProcess can be neither copied nor moved when the vector grows.
        auto& writer = writers.emplace_back(std::make_unique<QProcess>());
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer->start(vx::test::BuildBinFolder() + QStringLiteral("registry_writer"),
            { FilePath(), QString::number(w), QString::number(kValuesEach) });
        // All eight are started before any is told to go, so that the time a process takes to
        // start does not spread them out.
        ASSERT_TRUE(writer->waitForStarted()) << writer->errorString().toStdString();
    }
    // QProcess buffers what it writes: send it now, or the writers start one by one.
    for (auto& writer : writers) {
        writer->write("go\n");
        ASSERT_TRUE(writer->waitForBytesWritten());
    }

    // Meanwhile this process reads without the lock: it must never meet a
    // half-written file, and never see values vanish.
    qsizetype seen = 0;
    for (auto& writer : writers) {
        // The wait gives up after 5 ms, so the loop keeps reading the registry while the writer is
        // still at work.
        while (!writer->waitForFinished(5)) {
            const qsizetype now
                = m_registry.ValueNames(Root::CurrentUser, QStringLiteral("Software\\Writers")).size();
            // The writers only add values, so a smaller count would mean that a write had
            // discarded another's values or that a read had met an incomplete file.
            ASSERT_GE(now, seen);
            seen = now;
        }
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0);
    }
    // A half-written file would have been taken for damage and reported here.
    EXPECT_EQ(m_registry.TakeDamageReport(), std::nullopt);

    const QStringList names = m_registry.ValueNames(Root::CurrentUser, QStringLiteral("Software\\Writers"));
    // Eight writers with 200 values each make 1600; one lost update would leave fewer.
    ASSERT_EQ(names.size(), kWriters * kValuesEach);
    std::vector<int> next(kWriters, 0);
    bool interleaved = false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A name such as w3-17 loses its first letter and splits into writer 3 and number 17.
        const QStringList parts = names[i].mid(1).split(u'-');
        const int w = parts[0].toInt();
        // Values of different writers may alternate, but for each writer the numbers must run from
        // 0 upwards without a gap.
        ASSERT_EQ(parts[1].toInt(), next[w]) << "each writer's values keep its order";
        ++next[w];
        // True once a writer continues after another one came between. In w0-0, w1-0, w0-1 the
        // third name follows one of w1 and next[0] is already 2. Had the writers run in turn, w1-0
        // would follow w0-199 with next[1] at 1, which does not count.
        interleaved = interleaved
            || (i > 0 && !names[i - 1].startsWith(QStringLiteral("w%1-").arg(w)) && next[w] > 1);
        const auto value
            = m_registry.GetValue(Root::CurrentUser, QStringLiteral("Software\\Writers"), names[i]);
        ASSERT_TRUE(value);
        // The value repeats the number in its name: at w3-17 next[3] has just become 18, so 17 is
        // expected.
        EXPECT_EQ(value->number, std::uint32_t(next[w] - 1));
    }
    // Otherwise the writers ran one after another and this test proved little.
    EXPECT_TRUE(interleaved);
}

TEST_F(RegistryTest, OddNamesSurviveInCreationOrder)
{
    // Only the backslash separates keys, so this path has three levels, and the slash, colon,
    // percent sign and vertical tab belong to the name of the middle one.
    const QString oddKey = QStringLiteral("Software\\a/b:c%41\x0b\\z");
    // Each name tries something a line-based text format could trip over: its own separators and
    // escapes, line ends, an empty name, outer blanks, characters beyond ASCII, half of a
    // surrogate pair, and a zero character.
    const QStringList names = {
        QStringLiteral("zeta"),
        QStringLiteral("a/b"),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("C:"),
        QString(QChar(11)) + QStringLiteral("vertical tab"),
        QStringLiteral("%41 is no escape %"),
        QStringLiteral("tab\there, line\nend\r\n"),
        QStringLiteral(""),
        QStringLiteral(" blanks "),
        QStringLiteral("\u00c9t\u00e9 \u20ac \U0001F600 \u2028"),
        QString(QChar(0xD800)) + QStringLiteral("lone"),
        QString(QChar(0)) + QStringLiteral("nul"),
        QStringLiteral("a=b\tsz\tc"),
    };
    // A single batch writes all names, and the order of these calls is the order expected back.
    m_registry.Batch([&](Editor& editor) {
        for (const QString& name : names)
            editor.SetValue(Root::CurrentUser, oddKey, name, Value::String(QStringLiteral("of ") + name));
    });

    const auto other = Other();
    ASSERT_EQ(other->SubKeys(Root::CurrentUser, QStringLiteral("Software")),
        QStringList { QStringLiteral("a/b:c%41\x0b") });
    EXPECT_EQ(other->ValueNames(Root::CurrentUser, oddKey), names);
    for (const QString& name : names)
        EXPECT_EQ(Text(other->GetValue(Root::CurrentUser, oddKey, name)), QStringLiteral("of ") + name);

    // One line per key and value, and nothing in it that an editor would hide.
    const QByteArray file = vx::test::ReadFile(FilePath());
    // For the 13 names this is 19 lines: four for the keys, counting the root and the three levels
    // of oddKey, 13 for the values, and two more. A line end written raw from a name would raise
    // the count.
    EXPECT_EQ(file.count('\n'), 1 + 4 + names.size() + 1);
    // The cast matters where char is signed: the bytes of characters beyond ASCII would be
    // negative and fail the comparison with 0x20.
    for (char c : file)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') << int(c);
}

TEST_F(RegistryTest, EveryTypeSurvivesTheFile)
{
    // Holds each of the 256 byte values once, so that a byte the format cannot carry shows up.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    // Several pairs differ only in what is empty: an empty list is not a list of one empty text.
    // The text with a zero character inside must not end there, and the eight raw bytes need their
    // length given because most of them are zero.
    const std::vector<std::pair<QString, Value>> values = {
        { QStringLiteral("text"), Value::String(QStringLiteral("abc") + QChar(0) + QStringLiteral("more")) },
        { QStringLiteral("empty text"), Value::String({}) },
        { QStringLiteral("expand"), Value::ExpandString(QStringLiteral("%HOME%\\x")) },
        { QStringLiteral("bytes"), Value::Binary(all) },
        { QStringLiteral("no bytes"), Value::Binary({}) },
        { QStringLiteral("dword"), Value::DWord(0xFFFFFFFFu) },
        { QStringLiteral("big endian"), Value::DWordBigEndian(1) },
        { QStringLiteral("list"),
            Value::MultiString({ QStringLiteral("a"), QString(), QStringLiteral("b\tc") }) },
        { QStringLiteral("empty list"), Value::MultiString({}) },
        { QStringLiteral("list of one empty"), Value::MultiString({ QString() }) },
        { QStringLiteral("qword"), Value::Raw(11, QByteArray("\x01\0\0\0\0\0\0\x80", 8)) },
        { QStringLiteral("none"), Value::Raw(0, {}) },
    };
    m_registry.Batch([&](Editor& editor) {
        for (const auto& [name, value] : values)
            editor.SetValue(Root::LocalMachine, kKey, name, value);
    });

    const auto other = Other();
    for (const auto& [name, value] : values) {
        const auto read = other->GetValue(Root::LocalMachine, kKey, name);
        // Stops the test before a missing value is dereferenced.
        ASSERT_TRUE(read) << name.toStdString();
        EXPECT_EQ(*read, value) << name.toStdString();
    }

    // Only the member that the type uses is kept.
    Value mixed = Value::DWord(7);
    // The type stays a number, so this text has no place in the file and must be gone when the
    // value is read back.
    mixed.text = QStringLiteral("stray");
    m_registry.SetValue(Root::LocalMachine, kKey, QStringLiteral("mixed"), mixed);
    EXPECT_EQ(*Other()->GetValue(Root::LocalMachine, kKey, QStringLiteral("mixed")), Value::DWord(7));
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstCase)
{
    m_registry.SetValue(Root::CurrentUser, QStringLiteral("Software\\Caf\u00e9"), QStringLiteral("AppPath"),
        Value::String(QStringLiteral("one")));
    m_registry.SetValue(
        Root::CurrentUser, QStringLiteral("Software\\Caf\u00e9"), QStringLiteral("Second"), Value::DWord(2));
    // Another case, for the accented letter too, and a closing backslash still lead to the same
    // value: its content becomes two, and no third value appears.
    m_registry.SetValue(Root::CurrentUser, QStringLiteral("SOFTWARE\\CAF\u00c9\\"), QStringLiteral("APPPATH"),
        Value::String(QStringLiteral("two")));

    const auto other = Other();
    EXPECT_EQ(other->SubKeys(Root::CurrentUser, {}), QStringList { QStringLiteral("Software") });
    EXPECT_EQ(other->SubKeys(Root::CurrentUser, QStringLiteral("software")),
        QStringList { QStringLiteral("Caf\u00e9") });
    // The overwritten value keeps its first spelling and its first place.
    EXPECT_EQ(other->ValueNames(Root::CurrentUser, QStringLiteral("software\\caf\u00c9")),
        (QStringList { QStringLiteral("AppPath"), QStringLiteral("Second") }));
    // A leading backslash and a doubled one are ignored in a path.
    EXPECT_EQ(Text(other->GetValue(
                  Root::CurrentUser, QStringLiteral("\\Software\\\\Caf\u00e9"), QStringLiteral("apppath"))),
        QStringLiteral("two"));

    // A value deleted and made again goes to the end.
    EXPECT_TRUE(other->DeleteValue(
        Root::CurrentUser, QStringLiteral("Software\\Caf\u00e9"), QStringLiteral("appPATH")));
    // The result tells whether there was something to delete, so the second attempt gives false
    // and does not throw.
    EXPECT_FALSE(other->DeleteValue(
        Root::CurrentUser, QStringLiteral("Software\\Caf\u00e9"), QStringLiteral("AppPath")));
    other->SetValue(Root::CurrentUser, QStringLiteral("Software\\Caf\u00e9"), QStringLiteral("apppath"),
        Value::String(QStringLiteral("three")));
    // With the old entry gone, nothing keeps its spelling: the new one appears as apppath, after
    // Second.
    EXPECT_EQ(m_registry.ValueNames(Root::CurrentUser, QStringLiteral("Software\\Caf\u00e9")),
        (QStringList { QStringLiteral("Second"), QStringLiteral("apppath") }));
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubKeys)
{
    m_registry.Batch([](Editor& editor) {
        editor.SetValue(
            Root::CurrentUser, QStringLiteral("Software\\A\\B\\C"), QStringLiteral("deep"), Value::DWord(1));
        // An empty name is allowed and stands for the value of the key itself.
        editor.SetValue(
            Root::CurrentUser, QStringLiteral("Software\\A"), {}, Value::String(QStringLiteral("top")));
        editor.CreateKey(Root::CurrentUser, QStringLiteral("Software\\A\\Empty"));
        editor.CreateKey(Root::CurrentUser, QStringLiteral("Software\\Z"));
    });
    // Only direct children are listed, so C, which lies below B, is absent.
    EXPECT_EQ(m_registry.SubKeys(Root::CurrentUser, QStringLiteral("Software\\A")),
        (QStringList { QStringLiteral("B"), QStringLiteral("Empty") }));

    EXPECT_TRUE(m_registry.DeleteKey(Root::CurrentUser, QStringLiteral("software\\a")));
    EXPECT_FALSE(m_registry.DeleteKey(Root::CurrentUser, QStringLiteral("Software\\A")));
    // Nothing is deleted when a parent is missing, and no error is thrown.
    EXPECT_FALSE(m_registry.DeleteKey(Root::CurrentUser, QStringLiteral("Software\\Missing\\A")));
    // A root cannot be deleted. An empty path and a lone backslash both mean the root itself, and
    // both give false.
    EXPECT_FALSE(m_registry.DeleteKey(Root::CurrentUser, {}));
    EXPECT_FALSE(m_registry.DeleteKey(Root::ClassesRoot, QStringLiteral("\\")));

    const auto other = Other();
    EXPECT_FALSE(other->KeyExists(Root::CurrentUser, QStringLiteral("Software\\A\\B\\C")));
    EXPECT_FALSE(other->KeyExists(Root::CurrentUser, QStringLiteral("Software\\A")));
    // Asking for a value below a deleted key gives no value and does not throw.
    EXPECT_EQ(other->GetValue(Root::CurrentUser, QStringLiteral("Software\\A\\B\\C"), QStringLiteral("deep")),
        std::nullopt);
    EXPECT_EQ(
        other->SubKeys(Root::CurrentUser, QStringLiteral("Software")), QStringList { QStringLiteral("Z") });
    EXPECT_TRUE(other->KeyExists(Root::CurrentUser, {}));
}

TEST_F(RegistryTest, ClassesRootIsTheClassesKeyOfTheMachine)
{
    m_registry.SetValue(Root::ClassesRoot, QStringLiteral("QmRoutineParser.VBRoutineParser\\CLSID"), {},
        Value::String(QStringLiteral("{77DDDB66-983B-4DDF-A371-8144346DDAC0}")));
    EXPECT_TRUE(m_registry.KeyExists(Root::ClassesRoot, {}));
    // What was written under ClassesRoot is found under Software\Classes of LocalMachine, so the
    // two are views of one place and not copies.
    EXPECT_EQ(Text(Other()->GetValue(Root::LocalMachine,
                  QStringLiteral("software\\classes\\qmroutineparser.vbroutineparser\\clsid"), {})),
        QStringLiteral("{77DDDB66-983B-4DDF-A371-8144346DDAC0}"));
    EXPECT_EQ(m_registry.SubKeys(Root::LocalMachine, QStringLiteral("SOFTWARE")),
        QStringList { QStringLiteral("Classes") });
    EXPECT_EQ(m_registry.SubKeys(Root::Users, {}), QStringList {});

    EXPECT_EQ(RootFromNumber(0x80000002u), Root::LocalMachine);
    // A number that belongs to no root gives an empty optional, not some default root.
    EXPECT_EQ(RootFromNumber(0x80000005u), std::nullopt);
}

TEST_F(RegistryTest, DamagedFileIsSetAsideAndReportedOnce)
{
    // Each entry turns the bytes of a sound file into damaged ones. For the lost line the search
    // starts at size - 2, which skips the final line end and finds the one before it; everything
    // up to and including that one is kept.
    const std::vector<std::pair<const char*, std::function<QByteArray(QByteArray)>>> damages = {
        { "cut in half", [](QByteArray f) { return f.left(f.size() / 2); } },
        { "last line lost", [](QByteArray f) { return f.left(f.lastIndexOf('\n', f.size() - 2) + 1); } },
        { "last byte lost", [](QByteArray f) { return f.chopped(1); } },
        { "empty", [](QByteArray) { return QByteArray(); } },
        { "one byte changed",
            [](QByteArray f) {
                // A capital becomes a small letter in a key's name. As names ignore case, lookups
                // would still succeed, so only a check over the whole content can notice this.
                f[f.indexOf("Vorlex")] = 'v';
                return f;
            } },
        { "more after the end", [](QByteArray f) { return f + "key\tHKEY_USERS\n"; } },
        { "another kind of file", [](QByteArray) { return QByteArray("[Settings]\nAppPath=x\n"); } },
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // A new folder for each case keeps the count of files set aside at one.
        const QString file = vx::test::NewFolder(QStringLiteral("damaged")) + QStringLiteral("Registry");
        Registry(file).SetValue(
            Root::LocalMachine, kKey, QStringLiteral("AppPath"), Value::String(QStringLiteral("/x/")));
        const QByteArray damaged = damage(vx::test::ReadFile(file));
        vx::test::WriteFile(file, damaged);

        // A new handle, which has to read the damaged file and remembers nothing of the sound one.
        Registry registry(file);
        // Damage does not make reading throw: the registry behaves as if it were empty, and the
        // report is the only notice.
        EXPECT_EQ(registry.GetValue(Root::LocalMachine, kKey, QStringLiteral("AppPath")), std::nullopt);
        const auto report = registry.TakeDamageReport();
        ASSERT_TRUE(report);
        const QStringList aside = QFileInfo(file).dir().entryList({ QStringLiteral("Registry.damaged-*") });
        ASSERT_EQ(aside.size(), 1);
        // The report has to name the file set aside, so that the user can find it.
        EXPECT_TRUE(report->contains(aside[0])) << report->toStdString();
        // Taking the report clears it, so a second call gives nothing.
        EXPECT_EQ(registry.TakeDamageReport(), std::nullopt);

        // Starting again writes a sound file beside the damaged one, which stays as it was.
        registry.SetValue(
            Root::LocalMachine, kKey, QStringLiteral("AppPath"), Value::String(QStringLiteral("/y/")));
        EXPECT_EQ(vx::test::ReadFile(QFileInfo(file).dir().filePath(aside[0])), damaged);
        Registry again(file);
        EXPECT_EQ(
            Text(again.GetValue(Root::LocalMachine, kKey, QStringLiteral("AppPath"))), QStringLiteral("/y/"));
        EXPECT_EQ(again.TakeDamageReport(), std::nullopt);
    }
}

TEST_F(RegistryTest, TwoHandlesSeeAndKeepEachOthersChanges)
{
    EXPECT_EQ(m_registry.GetValue(Root::CurrentUser, kKey, QStringLiteral("x")), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(FilePath())) << "reading makes no file";
    const auto other = Other();
    // This handle has now looked while there was no file; the read further down must still notice
    // the file that the first handle makes.
    EXPECT_FALSE(other->KeyExists(Root::CurrentUser, kKey));

    m_registry.SetValue(Root::CurrentUser, kKey, QStringLiteral("x"), Value::String(QStringLiteral("1")));
    EXPECT_EQ(Text(other->GetValue(Root::CurrentUser, kKey, QStringLiteral("x"))), QStringLiteral("1"));
    // other has read the file; its write must not undo this one.
    m_registry.SetValue(Root::CurrentUser, kKey, QStringLiteral("y"), Value::String(QStringLiteral("2")));
    other->SetValue(Root::CurrentUser, kKey, QStringLiteral("z"), Value::String(QStringLiteral("3")));
    EXPECT_EQ(m_registry.ValueNames(Root::CurrentUser, kKey),
        (QStringList { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") }));
}

TEST_F(RegistryTest, FailedBatchChangesNothing)
{
    m_registry.SetValue(Root::CurrentUser, kKey, QStringLiteral("kept"), Value::DWord(1));
    // The whole file is kept, so that the comparisons below catch any byte that changes, not just
    // a changed value.
    const QByteArray before = vx::test::ReadFile(FilePath());

    // The exception must pass through Batch to the caller, and all changes made before it must be
    // dropped.
    EXPECT_THROW(m_registry.Batch([&](Editor& editor) {
        editor.SetValue(Root::CurrentUser, kKey, QStringLiteral("kept"), Value::DWord(2));
        editor.DeleteKey(Root::CurrentUser, QStringLiteral("Software"));
        // Reads and nested batches inside see the batch's own changes.
        EXPECT_FALSE(m_registry.KeyExists(Root::CurrentUser, kKey));
        // This goes through the handle and not the editor, yet it has to join the running batch:
        // written on its own, the value would outlive the exception.
        m_registry.SetValue(Root::CurrentUser, kKey, QStringLiteral("new"), Value::DWord(3));
        EXPECT_TRUE(m_registry.GetValue(Root::CurrentUser, kKey, QStringLiteral("new")));
        throw std::runtime_error("given up");
    }),
        std::runtime_error);
    EXPECT_EQ(vx::test::ReadFile(FilePath()), before);
    // The handle's own view must go back as well, with the deleted key present again and the value
    // named new gone.
    EXPECT_EQ(m_registry.ValueNames(Root::CurrentUser, kKey), QStringList { QStringLiteral("kept") });
    EXPECT_EQ(m_registry.GetValue(Root::CurrentUser, kKey, QStringLiteral("kept")), Value::DWord(1));

    // A write that fails is reported, and neither the file nor this handle's
    // view holds the change. (Root may write anywhere, so the temporary file's
    // place is blocked with a folder.)
    ASSERT_TRUE(QDir().mkpath(FilePath() + QStringLiteral(".new")));
    try {
        m_registry.SetValue(Root::CurrentUser, kKey, QStringLiteral("kept"), Value::DWord(4));
        ADD_FAILURE() << "the write did not fail";
    } catch (const vx::Error& error) {
        // The message has to name the file that could not be written.
        EXPECT_TRUE(error.Description().contains(QStringLiteral("Registry.new"))) << error.what();
    }
    EXPECT_EQ(vx::test::ReadFile(FilePath()), before);
    EXPECT_EQ(m_registry.GetValue(Root::CurrentUser, kKey, QStringLiteral("kept")), Value::DWord(1));

    // With the obstacle gone the same handle must write again, so a failed write leaves nothing
    // behind that blocks later ones.
    ASSERT_TRUE(QDir().rmdir(FilePath() + QStringLiteral(".new")));
    m_registry.SetValue(Root::CurrentUser, kKey, QStringLiteral("kept"), Value::DWord(4));
    EXPECT_EQ(Other()->GetValue(Root::CurrentUser, kKey, QStringLiteral("kept")), Value::DWord(4));
}

TEST_F(RegistryTest, DefaultRegistryLiesInTheConfigFolder)
{
    EXPECT_EQ(Registry::Default().File(),
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quilmar/Registry"));
    // The tests run with this variable set, and it has to be put back at the end because other
    // tests in the process depend on it.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    // DefaultFile must read the environment on each call: without the variable it falls back to
    // .config in the home folder.
    EXPECT_EQ(Registry::DefaultFile(), QDir::homePath() + QStringLiteral("/.config/Quilmar/Registry"));
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
