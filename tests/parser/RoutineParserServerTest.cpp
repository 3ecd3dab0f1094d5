// QmRoutineParser as its clients meet it: registered from the build and reached by ProgID.
#include "TestEnvironment.h"
#include "parser/IVBRoutineParser.h"
#include "parser/WaitCursor.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Creation.h"
#include "platform/registry/Registry.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace vx::test {
namespace {

using namespace com;
using namespace parser;
using registry::Registry;
using registry::Root;

const QString kClassKey = QStringLiteral("CLSID\\{77DDDB66-983B-4DDF-A371-8144346DDAC0}");
const QString kTypeLibraryKey = QStringLiteral("TypeLib\\{CB09079D-DC26-40B7-92D2-352E240A792B}\\1.0");

// Reads a key's unnamed value. An absent value gives an empty string, so a missing key shows up as
// a failed comparison and not as access to an empty optional.
QString DefaultOf(const QString& key)
{
    const auto value = Registry::Default().GetValue(Root::ClassesRoot, key, QString());
    return value ? value->text : QString();
}

// The file name is appended directly, so the folder has to come with its trailing separator.
QString ServerPath()
{
    return BuildBinFolder() + QStringLiteral("libQmRoutineParser.so");
}

// Gives two records, 570 characters in all; the second declaration starts at character 18, after
// 15 characters and a CR LF.
const QString kModule = QStringLiteral("Option Explicit\r\nPublic Sub A()\r\nEnd Sub");

// Loads the built library and registers it before each test, so that the tests can create the
// parser by ProgID, and takes the registration away afterwards. A fatal failure in SetUp skips the
// test body, but TearDown still runs.
class RoutineParserServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_server = ServerLibrary::Load(ServerPath());
        ASSERT_TRUE(m_server.IsServer());
        ASSERT_EQ(m_server.RegisterServer(), Result::Ok);
    }
    void TearDown() override { m_server.UnregisterServer(); }

    ServerLibrary m_server;
};

TEST_F(RoutineParserServerTest, ClientsGetTheRecordsByProgId)
{
    auto parser = CreateObject<IVBRoutineParser>(kRoutineParserProgId);
    // The old content shows that GetTextOut overwrites its argument even when there is nothing to
    // report.
    QString records = QStringLiteral("stale");
    ASSERT_EQ(parser->GetTextOut(&records), Result::Ok);
    EXPECT_TRUE(records.isEmpty()) << "nothing before TextIn";

    ASSERT_EQ(parser->PutDefaultPublic(1), Result::Ok);
    ASSERT_EQ(parser->PutTextIn(kModule), Result::Ok);
    // DoParse answers Ok but leaves the text alone: the records below still come from kModule.
    ASSERT_EQ(parser->DoParse(QStringLiteral("Sub Other()")), Result::Ok);
    ASSERT_EQ(parser->GetTextOut(&records), Result::Ok);
    ASSERT_EQ(records.size(), 570);
    EXPECT_EQ(records.first(8), QStringLiteral("Explicit"));
    // The second record begins at 285. Its type follows the 255 characters of the name, and its
    // position stands 275 characters in.
    EXPECT_EQ(records.sliced(285, 1), QStringLiteral("A"));
    EXPECT_EQ(records.sliced(285 + 255, 20).trimmed(), QStringLiteral("PublicSub"));
    EXPECT_EQ(records.sliced(285 + 275).trimmed(), QStringLiteral("18"));

    // An empty text must also drop the earlier result, not leave the two records in place.
    ASSERT_EQ(parser->PutTextIn(QString()), Result::Ok);
    ASSERT_EQ(parser->GetTextOut(&records), Result::Ok);
    EXPECT_TRUE(records.isEmpty());
    EXPECT_EQ(parser->GetTextOut(nullptr), Result::Pointer);
}

TEST_F(RoutineParserServerTest, RegistrationWritesItsKeysOnceAndUnregistrationRemovesThem)
{
    // SetUp has registered the server already, so this is the second time; the values and the
    // subkey count below must be the same as after one.
    ASSERT_EQ(m_server.RegisterServer(), Result::Ok);
    auto& registry = Registry::Default();
    // These values form the chain a client follows: the plain ProgID names the current version,
    // that version names the CLSID, and the class key names the library file and points back to
    // both ProgIDs.
    EXPECT_EQ(DefaultOf(QStringLiteral("QmRoutineParser.VBRoutineParser")),
        QStringLiteral("VBRoutineParser Class"));
    EXPECT_EQ(DefaultOf(QStringLiteral("QmRoutineParser.VBRoutineParser\\CurVer")),
        QStringLiteral("QmRoutineParser.VBRoutineParser.1"));
    EXPECT_EQ(DefaultOf(QStringLiteral("QmRoutineParser.VBRoutineParser.1\\CLSID")),
        QStringLiteral("{77DDDB66-983B-4DDF-A371-8144346DDAC0}"));
    EXPECT_EQ(DefaultOf(kClassKey), QStringLiteral("VBRoutineParser Class"));
    EXPECT_EQ(DefaultOf(kClassKey + QStringLiteral("\\ProgID")),
        QStringLiteral("QmRoutineParser.VBRoutineParser.1"));
    EXPECT_EQ(DefaultOf(kClassKey + QStringLiteral("\\VersionIndependentProgID")), kRoutineParserProgId);
    EXPECT_TRUE(registry.KeyExists(Root::ClassesRoot, kClassKey + QStringLiteral("\\Programmable")));
    EXPECT_EQ(DefaultOf(kClassKey + QStringLiteral("\\InprocServer32")), m_server.Path());
    EXPECT_EQ(DefaultOf(kClassKey + QStringLiteral("\\TypeLib")),
        QStringLiteral("{CB09079D-DC26-40B7-92D2-352E240A792B}"));
    EXPECT_EQ(registry.SubKeys(Root::ClassesRoot, kClassKey).size(), 5)
        << "one set of subkeys after two registrations";
    EXPECT_EQ(DefaultOf(kTypeLibraryKey), QStringLiteral("Quilmar RoutineParser Support Library"));
    EXPECT_EQ(DefaultOf(kTypeLibraryKey + QStringLiteral("\\0\\win32")), m_server.Path());
    EXPECT_EQ(DefaultOf(kTypeLibraryKey + QStringLiteral("\\409\\win32")), m_server.Path());

    ASSERT_EQ(m_server.UnregisterServer(), Result::Ok);
    EXPECT_FALSE(registry.KeyExists(Root::ClassesRoot, QStringLiteral("QmRoutineParser.VBRoutineParser")));
    EXPECT_FALSE(registry.KeyExists(Root::ClassesRoot, QStringLiteral("QmRoutineParser.VBRoutineParser.1")));
    EXPECT_FALSE(registry.KeyExists(Root::ClassesRoot, kClassKey));
    EXPECT_FALSE(registry.KeyExists(Root::ClassesRoot, kTypeLibraryKey));
    // The parent key is shared with other classes, so removing this class must leave it standing.
    EXPECT_TRUE(registry.KeyExists(Root::ClassesRoot, QStringLiteral("CLSID")));
    EXPECT_THROW(CreateObject(kRoutineParserProgId), Error);
}

TEST_F(RoutineParserServerTest, LateBoundCallsFollowTheMemberKinds)
{
    const LateBound parser(CreateObject<IDispatch>(kRoutineParserProgId));
    parser.Put(QStringLiteral("DefaultPublic"), Variant(0));
    // The lower-case name checks that members are found whatever their case.
    parser.Put(QStringLiteral("textin"), Variant(QStringLiteral("Dim m_X As Long")));
    parser.Call(QStringLiteral("DoParse"), { Variant(QStringLiteral("Sub B()")) });
    const QString records = parser.Get(QStringLiteral("TextOut")).ToString();
    ASSERT_EQ(records.size(), 285);
    // With DefaultPublic at 0, a module-level Dim is reported as Private.
    EXPECT_EQ(records.sliced(255, 20).trimmed(), QStringLiteral("Private"));
    EXPECT_THROW(parser.Get(QStringLiteral("TextIn")), Error) << "write-only";
    EXPECT_THROW(parser.Get(QStringLiteral("DefaultPublic")), Error) << "write-only";
    EXPECT_THROW(parser.Put(QStringLiteral("TextOut"), Variant(QStringLiteral("x"))), Error) << "read-only";
    // DoParse is a member but Parse is not, so a name has to match as a whole.
    EXPECT_THROW(parser.Call(QStringLiteral("Parse")), Error);
}

TEST_F(RoutineParserServerTest, ConnectedSinksHearNoEvents)
{
    // Connects a sink to the parser's events and scans a module. Both handlers write to one list,
    // which must stay empty although the scan finds two routines.
    auto parser = CreateObject<IVBRoutineParser>(kRoutineParserProgId);
    // What a client's handlers would take from the events, by the parameters' names.
    QStringList heard;
    auto sink = MakeObject<EventSink>(kRoutineParserEventsIid);
    sink->On(DispIdOf::OnNewRoutine, [&](std::span<const Variant> arguments) {
        // A failed ASSERT leaves only this handler, not the test; it is allowed here because the
        // lambda returns nothing.
        ASSERT_EQ(arguments.size(), OnNewRoutineParameter::Count);
        heard << arguments[OnNewRoutineParameter::RoutineName].SafeString() + u' '
                + arguments[OnNewRoutineParameter::RoutineType].SafeString() + u' '
                + arguments[OnNewRoutineParameter::RoutineLine].ToString();
    });
    sink->On(DispIdOf::Done, [&](std::span<const Variant> arguments) {
        ASSERT_EQ(arguments.size(), DoneParameter::Count);
        heard << QStringLiteral("Done ") + arguments[DoneParameter::Value].ToString();
    });
    const Connection connection(parser.As<IUnknown>(), kRoutineParserEventsIid, sink.As<IUnknown>());
    // Without a live connection the silence checked below would prove nothing.
    ASSERT_TRUE(connection.IsConnected());
    parser->PutTextIn(kModule);
    QString records;
    parser->GetTextOut(&records);
    // The full result shows that the scan did run, so the empty list is not due to a parse that
    // never took place.
    EXPECT_EQ(records.size(), 570);
    EXPECT_EQ(heard, QStringList());
}

TEST_F(RoutineParserServerTest, LiveObjectsKeepTheLibraryLoaded)
{
    EXPECT_EQ(m_server.CanUnloadNow(), Result::Ok);
    {
        // The inner block releases the parser before the next check, which must then find the
        // library free again.
        auto parser = CreateObject<IVBRoutineParser>(kRoutineParserProgId);
        EXPECT_EQ(m_server.CanUnloadNow(), Result::False);
    }
    EXPECT_EQ(m_server.CanUnloadNow(), Result::Ok);

    ComPtr<IClassFactory> factory;
    // An interface id is passed where a class id belongs, so the library has no class to offer for
    // it.
    EXPECT_EQ(m_server.GetClassObject(IVBRoutineParser::Iid, IClassFactory::Iid, factory.Receive()),
        Result::ClassNotAvailable);
    ASSERT_EQ(
        m_server.GetClassObject(kRoutineParserClsid, IClassFactory::Iid, factory.Receive()), Result::Ok);
    // The lock has to hold the library by itself, after the factory that took it is gone.
    ASSERT_EQ(factory->LockServer(true), Result::Ok);
    factory.Reset();
    EXPECT_EQ(m_server.CanUnloadNow(), Result::False);
    // The lock is counted for the library and not for one factory object, so a newly fetched
    // factory can undo it.
    ASSERT_EQ(
        m_server.GetClassObject(kRoutineParserClsid, IClassFactory::Iid, factory.Receive()), Result::Ok);
    factory->LockServer(false);
    factory.Reset();
    EXPECT_EQ(m_server.CanUnloadNow(), Result::Ok);
}

TEST(RoutineParserLibrary, ItsVersionNoteNamesTheModuleAndMarksItSelfRegistering)
{
    const QByteArray library = ReadFile(ServerPath());
    const auto entry = [&](const char* name, const char* value) {
        // Looks for the name and the value side by side, each with its closing NUL, so a longer
        // value that merely starts with the expected text does not match.
        return library.contains(QByteArray(name) + '\0' + QByteArray(value) + '\0');
    };
    EXPECT_TRUE(entry("FileVersion", "1, 2, 0, 1"));
    EXPECT_TRUE(entry("ProductVersion", "1, 2, 0, 1"));
    EXPECT_TRUE(entry("FileDescription", "QmRoutineParser Module"));
    EXPECT_TRUE(entry("ProductName", "QmRoutineParser Module"));
    EXPECT_TRUE(entry("InternalName", "QmRoutineParser"));
    // The explicit length keeps the NUL in the searched bytes: 15 letters and the terminator make
    // 16.
    EXPECT_TRUE(library.contains(QByteArray("OLESelfRegister\0", 16)));
}

// A client object that aggregates the parser and passes its interfaces on.
class IHolder : public IUnknown {
public:
    // An id of the holder's own gives the test an interface that only the outer object can answer
    // for.
    static constexpr Guid Iid = Guid::Literal("{6B0E3C1D-2F5A-4B7E-9C11-3A8D5E0F7B42}");
    using Base = IUnknown;
};

// Creates the parser as an inner object and hands it its own controlling IUnknown. Interfaces the
// holder lacks are asked of m_parser, so a client sees both as one object.
class Holder final : public Object<IHolder> {
public:
    explicit Holder(IUnknown* outer)
        : Object(outer)
    {
        m_parser = CreateAggregated(kRoutineParserProgId, Controlling());
    }

protected:
    void* FindExtraInterface(const Guid& iid) override
    {
        void* found = nullptr;
        if (Failed(m_parser->QueryInterface(iid, &found)))
            return nullptr;
        // The interface of an aggregated object passes its counting to the outer object, so this
        // Release takes back the outer's count. The pointer stays valid because m_parser holds the
        // inner object.
        static_cast<IUnknown*>(found)->Release(); // the caller counts it once more
        return found;
    }

private:
    ComPtr<IUnknown> m_parser;
};

TEST_F(RoutineParserServerTest, AnAggregatedParserIsPartOfItsOuterObject)
{
    {
        auto holder = MakeObject<Holder>();
        auto parser = holder.Query<IVBRoutineParser>();
        // COM identity: a query for IUnknown through either interface must lead to the same
        // pointer.
        EXPECT_TRUE(SameObject(parser, holder));
        EXPECT_TRUE(static_cast<bool>(parser.As<IHolder>()));
        parser->PutTextIn(kModule);
        // From here the parser interface holds the only reference, and it counts for the holder as
        // a whole.
        holder.Reset();
        QString records;
        EXPECT_EQ(parser->GetTextOut(&records), Result::Ok) << "the parser keeps its outer alive";
        EXPECT_EQ(records.size(), 570);
    }
    // A reference counted once too often in FindExtraInterface would keep the holder alive, and
    // the library would still be in use here.
    EXPECT_EQ(m_server.CanUnloadNow(), Result::Ok);
}

TEST_F(RoutineParserServerTest, TheProgramsWaitCursorHookReachesTheServer)
{
    std::vector<bool> calls;
    // The hook is set in the test program but called by a scan inside the loaded library. Both
    // must use the same hook; if the library had its own copy, the list would stay empty.
    SetWaitCursorHook([&](bool busy) { calls.push_back(busy); });
    auto parser = CreateObject<IVBRoutineParser>(kRoutineParserProgId);
    parser->PutTextIn(kModule);
    QString records;
    parser->GetTextOut(&records);
    // Cleared before the comparison, while the vector it refers to still exists.
    SetWaitCursorHook({});
    EXPECT_EQ(calls, (std::vector<bool> { true, false }));
}

} // namespace
} // namespace vx::test
