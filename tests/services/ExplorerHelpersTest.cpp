/*
 * Checks the small helpers of the explorer: keys of tree nodes, size texts, paths, colour entries,
 * remembered entries and the progress bar. The first tests call plain functions that need no
 * set-up and compare their results with tables. Those on ExplorerHelpersTest go through the
 * context, whose settings, error report and progress object they use. For progress runs,
 * FakeStatus takes the place of the main window's bars and records what it is told; a test
 * attaches it with SetDisplay before the run and detaches it at the end.
 */
#include "ServicesFixture.h"
#include "services/FileHelpers.h"
#include "services/NodeKeys.h"
#include "services/Progress.h"
#include "services/RememberedEntries.h"
#include "services/RichTextHelpers.h"
#include "services/StringHelpers.h"

namespace vx::test {
namespace {

using namespace services::mGlobals;
using namespace services::mSupport;
namespace RememberedEntries = services::RememberedEntries;

TEST(NodeKeysTest, EachKeyPassesOnlyTheTestOfItsKind)
{
    // A key is DB and an index, then A and a record number for a folder or B and one for a code
    // item; a routine puts six digits and an underscore in front. The index is read apart from the
    // kind: db001B342 passes no test yet gives 1, and DBx01A3 passes as a folder yet gives 0.
    struct Case {
        const char* key;
        bool database, folder, code, routine;
        int index;
    } cases[] = {
        { "DB001", true, false, false, false, 1 },
        { "DB001_Fake", false, false, false, false, 1 },
        { "DB001A17", false, true, false, false, 1 },
        { "DB012B342", false, false, true, false, 12 },
        { "db001B342", false, false, false, false, 1 },
        { "000120_DB001B342", false, false, false, true, 1 },
        { "Fake_DB001B342", false, false, false, false, 0 },
        { "DBx01A3", false, true, false, false, 0 },
        { "DB", false, false, false, false, 0 },
        { "", false, false, false, false, 0 },
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(IsDatabaseNode(key), c.database) << c.key;
        EXPECT_EQ(IsFolderNode(key), c.folder) << c.key;
        EXPECT_EQ(IsCodeNode(key), c.code) << c.key;
        EXPECT_EQ(IsRoutineNode(key), c.routine) << c.key;
        EXPECT_EQ(GetIndex(key), c.index) << c.key;
    }
    // The type is the number in the first four characters, so 0071 gives 71. A tag without a
    // number there counts as type 0.
    EXPECT_EQ(GetCodeType(u"0004000000"), 4);
    EXPECT_EQ(GetCodeType(u"0071000000"), 71);
    EXPECT_EQ(GetCodeType(u"0000000000"), 0);
    EXPECT_EQ(GetCodeType(u"Scanned"), 0);
    EXPECT_EQ(GetCodeType(u""), 0);
}

TEST(NodeKeysTest, BuiltKeysReadBackThroughTheTests)
{
    const QString code = CodeNodeKey(12, 342);
    EXPECT_EQ(code, QStringLiteral("DB012B342"));
    EXPECT_EQ(GetRecordId(code), 342);
    EXPECT_EQ(FolderNodeKey(1, 17), QStringLiteral("DB001A17"));
    EXPECT_EQ(GetRecordId(FolderNodeKey(1, 17)), 17);
    // Ids that another program wrote read back too: the tree finds its rows by them.
    for (const std::int32_t id : { -5, 0, 2147483647, -2147483647 - 1 }) {
        // The ids include both ends of the 32-bit range. The lowest is written as -2147483647 - 1
        // because 2147483648 does not fit an int before the minus applies.
        EXPECT_EQ(GetRecordId(FolderNodeKey(1, id)), id);
        EXPECT_EQ(GetRecordId(CodeNodeKey(1, id)), id);
    }
    EXPECT_EQ(DatabaseKey(999), QStringLiteral("DB999"));
    // The widest record numbers and the ones outside the usual range.
    EXPECT_EQ(CodeNodeKey(999, 2147483647), QStringLiteral("DB999B2147483647"));
    EXPECT_EQ(FolderNodeKey(1, 0), QStringLiteral("DB001A0"));
    EXPECT_EQ(CodeNodeKey(1, -5), QStringLiteral("DB001B-5"));
    // Three digits are a minimum for the index, not a limit: 1000 widens the key. A routine's
    // number is cut instead, to its last six digits, so 1234567 gives 234567.
    EXPECT_EQ(CodeNodeKey(1000, 3), QStringLiteral("DB1000B3"));

    const QString routine = RoutineNodeKey(1234567, code);
    EXPECT_EQ(routine, QStringLiteral("234567_DB012B342"));
    EXPECT_EQ(RoutineNodeKey(120, u"DB001B342"), QStringLiteral("000120_DB001B342"));
    EXPECT_EQ(CodeKeyOfRoutine(routine), code);
    EXPECT_EQ(GetIndex(CodeKeyOfRoutine(routine)), 12);
    // A routine's own digits 3 to 5 are its line's (456 here), not a database.
    EXPECT_EQ(GetIndex(routine), 12);
    // The two lookups differ on a key that is not a routine's: CodeKeyOfRoutine gives an empty
    // string, ItemKeyOf hands the key back. GetRecordId gives 0 for a routine, so its code key
    // must be taken first.
    EXPECT_EQ(CodeKeyOfRoutine(code), QString());
    EXPECT_EQ(ItemKeyOf(routine), code);
    EXPECT_EQ(ItemKeyOf(code), code);
    EXPECT_EQ(ItemKeyOf(u"DB012A7"), QStringLiteral("DB012A7"));
    EXPECT_EQ(GetRecordId(routine), 0);

    for (const QString& fake : { FakeDatabaseKey(1), FakeCodeKey(code) })
        EXPECT_FALSE(IsDatabaseNode(fake) || IsFolderNode(fake) || IsCodeNode(fake) || IsRoutineNode(fake))
            << fake.toStdString();
    EXPECT_EQ(CodeNodeTag(1), QStringLiteral("0001000000"));
    EXPECT_EQ(GetCodeType(CodeNodeTag(71)), 71);
}

TEST(SizeTextTest, SizesTakeBytesKilobytesOrMegabytes)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A size of 1,048,576 bytes still counts as 1,024.00KB, not as a megabyte. The explorer form
    // stays in kilobytes and rounds up: 1536 / 1024 = 1.5 gives 2KB, and one byte gives 1KB. Zero
    // and negative sizes have no text in the first form but 0KB in the second.
    struct Case {
        int bytes;
        const char* size;
        const char* explorer;
    } cases[] = {
        { 0, "", "0KB" },
        { -5, "", "0KB" },
        { 1, "1 bytes", "1KB" },
        { 512, "512 bytes", "1KB" },
        { 1023, "1,023 bytes", "1KB" },
        { 1024, "1.00KB (1,024 bytes)", "1KB" },
        { 1536, "1.50KB (1,536 bytes)", "2KB" },
        { 1048576, "1,024.00KB (1,048,576 bytes)", "1,024KB" },
        { 2097152, "2.00MB (2,097,152 bytes)", "2,048KB" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatSize(c.bytes, english), QString::fromLatin1(c.size)) << c.bytes;
        EXPECT_EQ(FormatSizeExplorer(c.bytes, english), QString::fromLatin1(c.explorer)) << c.bytes;
    }
    // Database files grow past what 32 bits hold.
    EXPECT_EQ(FormatSize(5'000'000'000LL, english), QStringLiteral("4,768.37MB (5,000,000,000 bytes)"));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FormatSize(1536, german), QStringLiteral("1,50KB (1.536 bytes)"));
}

TEST(StringHelpersTest, PathsSplitAtEitherSeparator)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        { "C:\\Data\\a.vxb", "C:\\Data\\", "a.vxb" },
        { "/home/me/a.vxb", "/home/me/", "a.vxb" },
        { "a.vxb", "", "a.vxb" },
        { "C:\\Data\\", "C:\\Data\\", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFilePath(QString::fromLatin1(c.path)), QString::fromLatin1(c.folder)) << c.path;
        EXPECT_EQ(GetFileName(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
    }
    EXPECT_EQ(GetLastSubstring(u"a.b.c", u"."), QStringLiteral("c"));
    EXPECT_EQ(GetLastSubstring(u"abc", u"x"), QStringLiteral("abc"));
    // The search minds case: if the small x matched as well, the result would be c.
    EXPECT_EQ(GetLastSubstring(u"aXbxc", u"X"), QStringLiteral("bxc"));
    EXPECT_EQ(GetFirstSubstring(u"a=b=c", u"="), QStringLiteral("a"));
    // Without the separator the first part is empty, whereas GetLastSubstring gives the whole
    // text, so a caller cannot treat the two alike.
    EXPECT_EQ(GetFirstSubstring(u"abc", u"="), QString());
    EXPECT_EQ(GetRestrictedPath(u"/short", 10), QStringLiteral("/short"));
    // The limit of 10 includes the two dots, which leaves room for the last eight characters.
    EXPECT_EQ(GetRestrictedPath(u"/a/much/longer/path", 10), QStringLiteral("..ger/path"));
    EXPECT_EQ(
        VarStripTerminator(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));
}

TEST(RichTextHelpersTest, ColourEntriesNameRedFromTheLowByte)
{
    EXPECT_EQ(RGBColorToRTFString(255), QStringLiteral("\\Red255\\Green0\\Blue0;"));
    EXPECT_EQ(RGBColorToRTFString(0), QStringLiteral("\\Red0\\Green0\\Blue0;"));
    // Read from the low byte up: 0x20 is red 32, 0x40 is green 64, 0x80 is blue 128.
    EXPECT_EQ(RGBColorToRTFString(0x00804020), QStringLiteral("\\Red32\\Green64\\Blue128;"));
}

class ExplorerHelpersTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        context->UseVorlexBranch();
    }
};

TEST_F(ExplorerHelpersTest, LastUsedPathsGainTheirSeparatorAndBlanksStoreNothing)
{
    auto& settings = context->AppSettings;
    EXPECT_EQ(GetLastUsedPath(&settings, LastPathKeys::OpenDatabase), QString());
    EXPECT_EQ(GetLastUsedPath(nullptr, LastPathKeys::OpenDatabase), QString());

    struct Case {
        const QString& key;
        QString given;
        QString stored;
    } cases[] = {
        { LastPathKeys::OpenDatabase, "C:\\Data", "C:\\Data\\" },
        { LastPathKeys::ExportSimple, "/home/me/out", "/home/me/out/" },
        { LastPathKeys::ImportSimple, "/home/me/in/", "/home/me/in/" },
    };
    // The rows are not const because SaveLastUsedPath also changes the caller's string. It adds
    // the kind of separator that the path already uses.
    for (Case& c : cases) {
        SaveLastUsedPath(&settings, c.key, c.given, &context->ErrorReport);
        EXPECT_EQ(c.given, c.stored);
        EXPECT_EQ(GetLastUsedPath(&settings, c.key), c.stored);
    }
    QString blank = QStringLiteral("   ");
    // A blank path changes neither the caller's string nor the stored one, so the value from the
    // first row is still there.
    SaveLastUsedPath(&settings, LastPathKeys::OpenDatabase, blank);
    EXPECT_EQ(blank, QStringLiteral("   "));
    EXPECT_EQ(GetLastUsedPath(&settings, LastPathKeys::OpenDatabase), QStringLiteral("C:\\Data\\"));
    QString path = QStringLiteral("/x");
    SaveLastUsedPath(nullptr, LastPathKeys::OpenDatabase, path);
    EXPECT_EQ(path, QStringLiteral("/x"));
}

TEST_F(ExplorerHelpersTest, TextFilesReadEveryByteAndAMissingOneIsReported)
{
    const QString folder = NewFolder(QStringLiteral("text"));
    // The bytes 81 and 9D have no character in Windows-1252 and must come back as U+0081 and
    // U+009D, so that none is lost. The file is then asked for in another case than it was written
    // in.
    QByteArray bytes("Caf\xe9\r\n\x81\x9d end", 12);
    WriteFile(folder + QStringLiteral("Module1.BAS"), bytes);
    const QString text = ReadTextFileInString(folder + QStringLiteral("module1.bas"), &context->ErrorReport);
    EXPECT_EQ(text, QStringLiteral("Caf\u00e9\r\n\u0081\u009d end"));

    boxes->Expect({ { QStringLiteral("File not found") } });
    EXPECT_EQ(ReadTextFileInString(folder + QStringLiteral("gone.bas"), &context->ErrorReport), QString());
    EXPECT_TRUE(boxes->Shown().value(0).text.contains(QStringLiteral("'mGlobals.ReadTextFileInString'")));
}

TEST_F(ExplorerHelpersTest, RememberedEntriesSaveOverEveryPlaceAndLoadWithoutGaps)
{
    auto& settings = context->AppSettings;
    const QString section = QStringLiteral("SearchList");
    RememberedEntries::Save(settings, section, { "a", "b", "c", "d", "e" }, 10);
    // Three entries go over five, so the places left over, up to Hist9, must be blanked. Otherwise
    // d and e would come back with the next Load.
    RememberedEntries::Save(settings, section, { "x", "y", "z" }, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(settings.GetSetting(section, QStringLiteral("Hist%1").arg(i)),
            Variant(i < 3 ? QString(QChar(u'x' + i)) : QString()))
            << i;
    // Leaves a gap, which Load must skip. Its limit counts the places read, not the entries found:
    // with 9 it stops at Hist8 and misses "last".
    settings.SaveSetting(section, QStringLiteral("Hist1"), QString());
    settings.SaveSetting(section, QStringLiteral("Hist9"), QStringLiteral("last"));
    EXPECT_EQ(RememberedEntries::Load(settings, section, 10), (QStringList { "x", "z", "last" }));
    EXPECT_EQ(RememberedEntries::Load(settings, section, 9), (QStringList { "x", "z" }));

    QStringList entries { "x", "ABC", "y" };
    // Entries are compared without regard to case, so abc takes the place of ABC and moves to the
    // front in its new spelling. The next call has a limit of 3 and pushes y out.
    RememberedEntries::AddEntry(entries, QStringLiteral("abc"), 10);
    EXPECT_EQ(entries, (QStringList { "abc", "x", "y" }));
    RememberedEntries::AddEntry(entries, QStringLiteral("new"), 3);
    EXPECT_EQ(entries, (QStringList { "new", "abc", "x" }));
    // The typed letters stay as typed and only the rest comes from the entry: AB and c give ABc.
    // An empty start gets no completion, though every entry begins with it.
    EXPECT_EQ(RememberedEntries::Completion(entries, QStringLiteral("AB")), QStringLiteral("ABc"));
    EXPECT_EQ(RememberedEntries::Completion(entries, QStringLiteral("q")), std::nullopt);
    EXPECT_EQ(RememberedEntries::Completion(entries, QString()), std::nullopt);
}

// The main window's bars as the progress run drives them.
class FakeStatus : public StatusDisplay, public ProgressBar {
public:
    QRect PanelRect(int panel) override
    {
        ++rectRequests;
        return panel == StatusPanels::Progress ? panelRect : QRect();
    }
    void SetPanelText(int panel, const QString& text) override
    {
        texts << QStringLiteral("%1:%2").arg(panel).arg(text);
    }
    void AdoptProgressBar() override { ++adoptions; }
    void PlaceProgressBar(const QRect& rect) override { placed = rect; }
    ProgressBar& MainProgressBar() override { return *this; }
    void SetVisible(bool on) override { visible = on; }
    void SetMin(int value) override { calls << QStringLiteral("min%1").arg(value); }
    int Max() const override { return max; }
    void SetMax(int value) override
    {
        max = value;
        calls << QStringLiteral("max%1").arg(value);
    }
    void SetValue(int value) override
    {
        if (failValue)
            throw Error(ErrorNumber::InvalidProcedureCall, QStringLiteral("Invalid property value"));
        this->value = value;
    }
    int Value() const override { return value; }

    QRect panelRect { 2, 3, 100, 20 };
    QRect placed;
    QStringList texts, calls;
    int rectRequests = 0, adoptions = 0, max = 100, value = 0;
    bool visible = false, failValue = false;
};

TEST_F(ExplorerHelpersTest, AProgressRunPlacesTheBarInThePanelOnceAndEndsAtAHundred)
{
    FakeStatus status;
    Progress& progress = context->Progress;
    progress.SetDisplay(&status);

    progress.StartProgress(40);
    // A start during a run takes the new maximum but does not ask for the panel's place again.
    progress.StartProgress(50);
    EXPECT_EQ(status.rectRequests, 1);
    // One in from the panel's left and top, and three less in width and height: 2, 3, 100, 20
    // becomes 3, 4, 97, 17.
    EXPECT_EQ(status.placed, QRect(3, 4, 97, 17));
    EXPECT_TRUE(status.visible);
    EXPECT_EQ(status.max, 50);
    progress.Step();
    progress.Step();
    EXPECT_EQ(progress.Value(), 2);

    // Drops what the two starts recorded, so that only the calls of the stop are compared.
    status.calls.clear();
    progress.StopProgress(false);
    EXPECT_EQ(status.calls, (QStringList { "min0", "max100" }));
    EXPECT_EQ(status.value, 0);
    EXPECT_TRUE(status.visible);
    EXPECT_FALSE(progress.ProgressActive());

    // The panel moved: the next run follows it, without adopting the bar again.
    status.panelRect = QRect(0, 0, 200, 24);
    // A maximum of 0 gives the bar its usual 100.
    progress.StartProgress(0);
    EXPECT_EQ(status.max, 100);
    EXPECT_EQ(status.placed, QRect(1, 1, 197, 21));
    EXPECT_EQ(status.adoptions, 1);
    progress.StopProgress(true);
    EXPECT_FALSE(status.visible);
    // The progress object belongs to the context and was given the address of status, a local, so
    // it is detached before status is destroyed.
    progress.SetDisplay(nullptr);
}

TEST_F(ExplorerHelpersTest, AProgressScopeNamesItsWorkAndABarThatFailsIsReported)
{
    FakeStatus status;
    Progress& progress = context->Progress;
    progress.SetDisplay(&status);
    {
        ProgressScope copying(progress, QStringLiteral("Copying"), 3);
        copying.Step();
        EXPECT_TRUE(progress.ProgressActive());
        copying.Done();
    }
    EXPECT_FALSE(progress.ProgressActive());
    EXPECT_EQ(status.texts, (QStringList { "2:Copying...", "2:Copying - done." }));

    status.failValue = true;
    boxes->Expect({ { QStringLiteral("Invalid property value") } });
    // The error that SetValue throws does not leave Step: it becomes a box that names
    // mGlobals.Step, and the caller goes on.
    progress.Step();
    EXPECT_TRUE(boxes->Shown().value(0).text.contains(QStringLiteral("'mGlobals.Step'")));
    progress.SetDisplay(nullptr);
}

} // namespace
} // namespace vx::test
