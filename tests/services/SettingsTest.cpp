/*
 * Checks how CAppSettings and cRegistry turn Variants into typed registry values and back, using
 * the fixture's registry file. Many tests work on one side through the class and on the other
 * directly through the registry, so the stored type is checked as well as the value read back.
 * SettingsTest uses the context's own store once its branch is chosen; RegistryClassTest builds a
 * cRegistry that reports to the context's ErrorReport. With FailurePolicy::Report a failed
 * conversion appears as a box, which must be announced before the call, while FailurePolicy::Raise
 * lets it leave as an Error.
 */
#include "ServicesFixture.h"
#include "services/CAppSettings.h"
#include "services/cRegistry.h"

#include <QLocale>

namespace vx::test {
namespace {

using registry::Root;
using registry::Value;
using registry::ValueType;
using services::CAppSettings;
using services::cRegistry;
using services::FailurePolicy;
namespace RegistryTypes = services::RegistryTypes;

// Ends in a backslash so that a section name can be appended directly. It must name the branch
// that UseVorlexBranch selects, or Stored looks in the wrong place.
const QString kBranch = QStringLiteral("Software\\Quilmar\\Vorlex 2000\\");

class SettingsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        // The base creates the context that the next line dereferences, so it has to run first.
        ServicesTest::SetUp();
        context->UseVorlexBranch();
    }
    CAppSettings& Settings() { return context->AppSettings; }
    // Reads past CAppSettings to get the raw value with its type, which tells the text "2" from
    // the number 2. The result is empty if nothing is stored.
    std::optional<Value> Stored(const QString& section, const QString& name)
    {
        return registry->GetValue(Root::LocalMachine, kBranch + section, name);
    }
};

TEST_F(SettingsTest, MissingValuesGiveTheDefaultUnchanged)
{
    // The default skips the conversion that saving applies: true comes back as true here, whereas
    // a saved true reads back as the text "True".
    EXPECT_EQ(Settings().GetSetting(QStringLiteral("Nowhere"), QStringLiteral("X"), true), Variant(true));
    // Creates the section, so the next read meets a missing value in an existing key instead of a
    // missing key.
    Settings().SaveSetting(QStringLiteral("General"), QStringLiteral("Other"), QStringLiteral("1"));
    EXPECT_EQ(
        Settings().GetSetting(QStringLiteral("General"), QStringLiteral("Logging"), QStringLiteral("True")),
        Variant(QStringLiteral("True")));
    EXPECT_TRUE(Settings().GetSetting(QStringLiteral("General"), QStringLiteral("Missing")).IsEmpty());
}

TEST_F(SettingsTest, SaveSettingStoresTextForTextAndTruthValuesAndNumbersForTheRest)
{
    const QDateTime date(QDate(2026, 12, 21), QTime(12, 41, 24));
    // Halves round to the even neighbour, so 2.5 is stored as 2 but 3.5 as 4. An empty Variant
    // becomes 0, and -1 keeps its 32-bit pattern, 0xFFFFFFFF. A date is stored as text in the
    // system locale's short format, so the expected text is built the same way and doesn't depend
    // on the machine.
    struct Case {
        const char* name;
        Variant setting;
        Value stored;
    } cases[] = {
        { "True", Variant(true), Value::String(QStringLiteral("True")) },
        { "False", Variant(false), Value::String(QStringLiteral("False")) },
        { "TextTwo", Variant(QStringLiteral("2")), Value::String(QStringLiteral("2")) },
        { "TwoAndAHalf", Variant(2.5), Value::DWord(2) },
        { "ThreeAndAHalf", Variant(3.5), Value::DWord(4) },
        { "Empty", Variant(), Value::DWord(0) },
        { "Negative", Variant(-1), Value::DWord(0xFFFFFFFFu) },
        { "Date", Variant(date), Value::String(QLocale::system().toString(date, QLocale::ShortFormat)) },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // None of the three levels of this section exists at the first save, which therefore has
        // to create the whole path.
        Settings().SaveSetting(QStringLiteral("Settings\\Deep\\Er"), name, c.setting);
        EXPECT_EQ(Stored(QStringLiteral("Settings\\Deep\\Er"), name), c.stored) << c.name;
    }
    // The stored number is unsigned, but reading takes it as signed: 0xFFFFFFFF gives -1 again.
    EXPECT_EQ(
        Settings().GetSetting(QStringLiteral("Settings\\Deep\\Er"), QStringLiteral("Negative")), Variant(-1));
    EXPECT_EQ(Settings().GetSetting(QStringLiteral("Settings\\Deep\\Er"), QStringLiteral("True")),
        Variant(QStringLiteral("True")));
}

TEST_F(SettingsTest, ValuesOfOtherTypesReadAsEmptyAndTextIsCutAtItsFirstNul)
{
    const QString key = kBranch + QStringLiteral("Odd");
    // These values go in through the registry itself, because SaveSetting has no argument for
    // choosing a stored type.
    registry->SetValue(Root::LocalMachine, key, QStringLiteral("Bytes"), Value::Binary("ab"));
    registry->SetValue(
        Root::LocalMachine, key, QStringLiteral("Expand"), Value::ExpandString(QStringLiteral("%PATH%")));
    registry->SetValue(Root::LocalMachine, key, QStringLiteral("Nul"),
        Value::String(QStringLiteral("abc") + QChar(0) + QStringLiteral("more")));

    // The default of 5 is not used here: it stands in for a missing value, not for one that exists
    // with a type the store doesn't read.
    EXPECT_TRUE(Settings().GetSetting(QStringLiteral("Odd"), QStringLiteral("Bytes"), 5).IsEmpty());
    EXPECT_TRUE(Settings().GetSetting(QStringLiteral("Odd"), QStringLiteral("Expand"), 5).IsEmpty());
    EXPECT_EQ(
        Settings().GetSetting(QStringLiteral("Odd"), QStringLiteral("Nul")), Variant(QStringLiteral("abc")));
}

TEST_F(SettingsTest, AValueThatDoesNotConvertIsReportedAndNothingIsWritten)
{
    // Must come before the save, since a box that was not announced fails the test.
    boxes->Expect({ { QStringLiteral("Invalid use of Null") } });
    Settings().SaveSetting(QStringLiteral("General"), QStringLiteral("Bad"), Variant::Null());
    EXPECT_FALSE(Stored(QStringLiteral("General"), QStringLiteral("Bad")));
    ASSERT_EQ(boxes->Shown().size(), 1);
    EXPECT_TRUE(boxes->Shown()[0].text.contains(QStringLiteral("'CAppSettings.SaveSetting'")));

    // No error report is needed with this policy, as the failure reaches the caller as an
    // exception. Bytes fail to convert just as Null does.
    CAppSettings raising(*registry, nullptr, FailurePolicy::Raise);
    EXPECT_THROW(
        raising.SaveSetting(QStringLiteral("General"), QStringLiteral("Bad"), Variant(QByteArray("x"))),
        Error);
}

TEST_F(SettingsTest, GetAllSettingsListsNamesInCreationOrder)
{
    // The old entry shows that the list is cleared even when the call returns false.
    QStringList keys { QStringLiteral("stale") };
    EXPECT_FALSE(Settings().GetAllSettings(QStringLiteral("MRU Files"), keys));
    EXPECT_TRUE(keys.isEmpty());
    // An existing key without values still gives false, so the result tells whether names were
    // found, not whether the key exists.
    registry->CreateKey(Root::LocalMachine, kBranch + QStringLiteral("MRU Files"));
    EXPECT_FALSE(Settings().GetAllSettings(QStringLiteral("MRU Files"), keys));

    // File002 is saved before File001 so that a sorted list would fail the comparison below.
    for (const char* name : { "Count", "File002", "File001" })
        Settings().SaveSetting(QStringLiteral("MRU Files"), QString::fromLatin1(name), QStringLiteral("x"));
    ASSERT_TRUE(Settings().GetAllSettings(QStringLiteral("MRU Files"), keys));
    EXPECT_EQ(keys,
        (QStringList { QStringLiteral("Count"), QStringLiteral("File002"), QStringLiteral("File001") }));
}

TEST_F(SettingsTest, DeleteSettingDeletesOnlyAKeyWithoutSubKeys)
{
    EXPECT_FALSE(Settings().DeleteSetting(QStringLiteral("OpenList")));

    Settings().SaveSetting(QStringLiteral("History"), QStringLiteral("Top"), 1);
    Settings().SaveSetting(QStringLiteral("History\\Items"), QStringLiteral("Item000"), QStringLiteral("A"));
    EXPECT_FALSE(Settings().DeleteSetting(QStringLiteral("History")));
    // The second argument names a sub-key, not a value: the call removes the key History\Items.
    // That clears the way for deleting History, whose remaining value Top doesn't block it.
    EXPECT_TRUE(Settings().DeleteSetting(QStringLiteral("History"), QStringLiteral("Items")));
    EXPECT_FALSE(registry->KeyExists(Root::LocalMachine, kBranch + QStringLiteral("History\\Items")));
    EXPECT_TRUE(Settings().DeleteSetting(QStringLiteral("History")));
    EXPECT_TRUE(Settings().GetSetting(QStringLiteral("History"), QStringLiteral("Top")).IsEmpty());
}

TEST_F(SettingsTest, TwoStoresOnOneBranchSeeEachOthersWrites)
{
    // Shares only the registry with the context's store. Root and application name have to be set
    // before saving, because together they select the branch.
    CAppSettings other(*registry);
    other.SetRootKey(services::RootKeys::LocalMachine);
    other.SetAppName(QStringLiteral("Vorlex 2000"));
    other.SaveSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"), QStringLiteral("/opt/x/"));
    EXPECT_EQ(Settings().GetSetting(QStringLiteral("Settings"), QStringLiteral("AppPath")),
        Variant(QStringLiteral("/opt/x/")));
    // A root that is none of the predefined ones can be opened by nobody.
    other.SetRootKey(0x12345);
    // A root that can't be opened behaves like a missing value: the default comes back and nothing
    // is thrown.
    EXPECT_EQ(other.GetSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"), 7), Variant(7));
}

class RegistryClassTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Failures go to the same report that the scripted boxes watch, so an unannounced one
        // fails the test.
        reg = std::make_unique<cRegistry>(*registry, FailurePolicy::Report, &context->ErrorReport);
        reg->SetRootKey(services::RootKeys::LocalMachine);
    }
    std::unique_ptr<cRegistry> reg;
    // SetUp doesn't create this key; the first write or CreateKey in a test does.
    const QString key = QStringLiteral("SOFTWARE\\Classes\\Probe");
};

TEST_F(RegistryClassTest, SetValueChoosesTheStoredTypeAndRefusesValuesOfTheWrongKind)
{
    // Types are the usual registry numbers: 1 text, 2 expandable text, 3 bytes, 4 number, 5
    // big-endian number. For text the content decides between 1 and 2, whichever was asked: only a
    // name enclosed in percent signs gives 2, so "100%%" and "100%" stay 1. An integer asked for
    // as 5 is stored as 4. Numbers and bytes are not converted from other kinds, so the text "7"
    // and the double 7.0 are refused as type 4.
    struct Case {
        const char* name;
        Variant value;
        long asked;
        bool result;
        long stored; // 0: nothing written
    } cases[] = {
        { "PlainAsExpand", Variant(QStringLiteral("plain")), 2, true, 1 },
        { "NameBetweenPercents", Variant(QStringLiteral("%SystemRoot%\\x")), 1, true, 2 },
        { "PercentsSideBySide", Variant(QStringLiteral("100%%")), 1, true, 1 },
        { "PercentLast", Variant(QStringLiteral("100%")), 1, true, 1 },
        { "EmptyText", Variant(QString()), 1, true, 1 },
        { "Long", Variant(70000), 4, true, 4 },
        { "IntegerAsBigEndian", Variant(std::int16_t(7)), 5, true, 4 },
        { "TextAsNumber", Variant(QStringLiteral("7")), 4, false, 0 },
        { "DoubleAsNumber", Variant(7.0), 4, false, 0 },
        { "Bytes", Variant(QByteArray("\x01\x02", 2)), 3, true, 3 },
        { "TextAsBytes", Variant(QStringLiteral("ab")), 3, false, 0 },
        { "UnknownType", Variant(QStringLiteral("x")), 11, false, 0 },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // A refusal for the wrong kind or an unknown type only returns false. No box is announced
        // here, so a report would fail the test.
        EXPECT_EQ(reg->SetValue(key, name, c.value, c.asked), c.result) << c.name;
        EXPECT_EQ(reg->ValueType(key, name), c.stored) << c.name;
    }
    EXPECT_TRUE(reg->KeyExists(key));
    EXPECT_EQ(reg->GetValue(key, QStringLiteral("Long")), Variant(70000));
    EXPECT_EQ(reg->GetValue(key, QStringLiteral("Bytes")), Variant(QByteArray("\x01\x02", 2)));
    // An empty text is still a stored value, so the default of 5 is not used.
    EXPECT_EQ(reg->GetValue(key, QStringLiteral("EmptyText"), 5), Variant(QString()));
}

TEST_F(RegistryClassTest, GetValueConvertsByType)
{
    // Set before the read below, because GetValue expands the stored text from the environment.
    qputenv("VX_PROBE_FOLDER", "/srv/probe");
    const Value expand = Value::ExpandString(QStringLiteral("%vx_probe_folder%/bin;%NO_SUCH_NAME%;%%"));
    registry->SetValue(Root::LocalMachine, key, QStringLiteral("Expand"), expand);
    Value multi;
    multi.type = ValueType::MultiString;
    multi.strings = { QStringLiteral("a"), QStringLiteral("bc") };
    registry->SetValue(Root::LocalMachine, key, QStringLiteral("Multi"), multi);
    registry->SetValue(Root::LocalMachine, key, QString(), Value::String(QStringLiteral("default")));
    // Another program wrote 00 00 00 01, high byte first.
    registry->SetValue(Root::LocalMachine, key, QStringLiteral("BigEndian"), Value::DWordBigEndian(1));

    // The lookup ignores case, so %vx_probe_folder% finds VX_PROBE_FOLDER. An unknown name and a
    // bare %% stay as they were written.
    EXPECT_EQ(reg->GetValue(key, QStringLiteral("Expand")),
        Variant(QStringLiteral("/srv/probe/bin;%NO_SUCH_NAME%;%%")));
    // Each string is followed by a NUL, which makes five characters here, with no extra NUL to
    // close the list.
    EXPECT_EQ(reg->GetValue(key, QStringLiteral("Multi")),
        Variant(QStringLiteral("a") + QChar(0) + QStringLiteral("bc") + QChar(0)));
    EXPECT_EQ(reg->GetValue(key, QString()), Variant(QStringLiteral("default")));
    // The bytes are put in order when read, giving 1 and not 16777216, while ValueType still
    // reports the type as stored.
    EXPECT_EQ(reg->GetValue(key, QStringLiteral("BigEndian")), Variant(1));
    EXPECT_EQ(reg->ValueType(key, QStringLiteral("BigEndian")), RegistryTypes::DWordBigEndian);
    EXPECT_EQ(reg->GetValue(key, QStringLiteral("Missing"), true), Variant(true));
    EXPECT_EQ(reg->GetValue(QStringLiteral("SOFTWARE\\Nowhere"), QStringLiteral("X"), 3), Variant(3));
    EXPECT_EQ(reg->ValueType(QStringLiteral("SOFTWARE\\Nowhere"), QStringLiteral("X")), 0);
}

TEST_F(RegistryClassTest, KeysAreListedCreatedAndDeletedOneLevelAtATime)
{
    QStringList names { QStringLiteral("stale") };
    // One call creates the missing parents too; deletion further down takes one key at a time and
    // refuses a key that has sub-keys.
    EXPECT_TRUE(reg->CreateKey(key + QStringLiteral("\\Shell\\open")));
    EXPECT_EQ(reg->GetAllSubKeys(key + QStringLiteral("\\Shell\\open"), names), 0);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(reg->CreateKey(key + QStringLiteral("\\Shell\\print")));
    EXPECT_EQ(reg->GetAllSubKeys(key + QStringLiteral("\\Shell"), names), 2);
    EXPECT_EQ(names, (QStringList { QStringLiteral("open"), QStringLiteral("print") }));
    EXPECT_EQ(reg->GetAllSubKeys(QStringLiteral("SOFTWARE\\Nowhere"), names), 0);

    EXPECT_FALSE(reg->DeleteKey(key + QStringLiteral("\\Shell")));
    EXPECT_TRUE(reg->DeleteKey(key + QStringLiteral("\\Shell\\open")));
    EXPECT_FALSE(reg->DeleteKey(key + QStringLiteral("\\Shell\\open")));

    reg->SetValue(key, QStringLiteral("B"), 1, 4);
    reg->SetValue(key, QStringLiteral("A"), 2, 4);
    // B comes first because it was written first: values are listed in creation order, not sorted.
    EXPECT_EQ(reg->GetAllValues(key, names), 2);
    EXPECT_EQ(names, (QStringList { QStringLiteral("B"), QStringLiteral("A") }));
    EXPECT_TRUE(reg->DeleteValue(key, QStringLiteral("B")));
    EXPECT_FALSE(reg->DeleteValue(key, QStringLiteral("B")));
}

TEST_F(RegistryClassTest, TheExplorersClassReportsAFailedConversionAndTheAddInsRaisesIt)
{
    boxes->Expect({ { QStringLiteral("Invalid use of Null") } });
    // Unlike a value of the wrong kind, Null makes the conversion itself fail, so this call shows
    // a box besides returning false.
    EXPECT_FALSE(reg->SetValue(key, QStringLiteral("N"), Variant::Null(), 1));
    ASSERT_EQ(boxes->Shown().size(), 1);
    EXPECT_TRUE(boxes->Shown()[0].text.contains(QStringLiteral("'cRegistry.SetValue'")));

    cRegistry addIn(*registry, FailurePolicy::Raise);
    addIn.SetRootKey(services::RootKeys::LocalMachine);
    EXPECT_THROW(addIn.SetValue(key, QStringLiteral("N"), Variant::Null(), 1), Error);
    // Type 0 confirms that the exception came before anything was written.
    EXPECT_EQ(addIn.ValueType(key, QStringLiteral("N")), 0);
}

} // namespace
} // namespace vx::test
