// The COM layer against a real server library, VxTestServer, reached through the registry.
#include "Counter.h"

#include "TestEnvironment.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Creation.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

using namespace com;
using registry::Registry;
using registry::Root;

QString TestServerPath()
{
    return BuildBinFolder() + QStringLiteral("libVxTestServer.so");
}

// A missing value comes back as an empty string, so a comparison in a test fails cleanly instead
// of reading an empty optional.
QString DefaultOf(const QString& key)
{
    const auto value = Registry::Default().GetValue(Root::ClassesRoot, key, QString());
    return value ? value->text : QString();
}

// Returns 0 when creation succeeds. Exceptions of types other than Error pass through and fail the
// test by themselves.
long CreationError(const QString& progId)
{
    try {
        CreateObject(progId);
    } catch (const Error& error) {
        return error.Number();
    }
    return 0;
}

// Every test gets the server registered anew, so one that deletes or plants registry keys does not
// have to restore them for the next.
class ComTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_server = ServerLibrary::Load(TestServerPath());
        ASSERT_TRUE(m_server.IsServer());
        ASSERT_EQ(m_server.RegisterServer(), Result::Ok);
    }
    void TearDown() override { m_server.UnregisterServer(); }

    ServerLibrary m_server;
};

TEST(GuidTest, ParsesAndFormatsTheRegistryForm)
{
    // Lower case is accepted and upper case written. data1 holds the first eight hex digits and
    // data4[7] the last two, 2B.
    const Guid guid = Guid::Parse(u"{cb09079d-dc26-40b7-92d2-352e240a792b}");
    EXPECT_EQ(guid.ToString(), QStringLiteral("{CB09079D-DC26-40B7-92D2-352E240A792B}"));
    EXPECT_EQ(guid.data1, 0xCB09079Du);
    EXPECT_EQ(guid.data4[7], 0x2Bu);
    // Braces may be left out together, but an opening brace without its partner is refused below.
    // The other bad texts are empty, one digit short, or have a wrong separator, a G or an
    // accented letter among the digits. FromText answers these with an empty result, where Parse
    // throws.
    EXPECT_EQ(Guid::FromText(u"CB09079D-DC26-40B7-92D2-352E240A792B"), guid);
    for (const char16_t* bad : { u"", u"{CB09079D-DC26-40B7-92D2-352E240A792}",
             u"{CB09079D_DC26-40B7-92D2-352E240A792B}", u"{CB09079D-DC26-40B7-92D2-352E240A792G}",
             u"{CB09079D-DC26-40B7-92D2-352E240A792B", u"{CB09079D-DC26-40B7-92D2-352E240A792É}" })
        EXPECT_FALSE(Guid::FromText(QStringView(bad))) << QString::fromUtf16(bad).toStdString();
    EXPECT_THROW(Guid::Parse(u"not a guid"), Error);
}

TEST(ResultTest, FailuresBecomeTheNumbersVisualBasicGives)
{
    // Known COM failures map to Visual Basic's own numbers. A number or'ed into ControlFacility
    // comes back out unchanged, as with 3186, and a result without a mapping, such as Fail, is
    // passed on as its own value.
    const struct {
        HResult result;
        long number;
    } cases[] = {
        { Result::ClassNotRegistered, 429 },
        { Result::NoInterface, 430 },
        { Result::UnknownName, 438 },
        { Result::BadParameterCount, 450 },
        { Result::TypeMismatch, 13 },
        { Result::ControlFacility | 3186, 3186 },
        { Result::Fail, static_cast<long>(Result::Fail) },
    };
    for (const auto& item : cases)
        EXPECT_EQ(ErrorFromResult(item.result, QStringLiteral("test")).Number(), item.number) << item.number;
    // With no description given, the text is chosen from the error number.
    EXPECT_EQ(ErrorFromResult(Result::ClassNotRegistered, {}).Description(),
        QStringLiteral("ActiveX component can't create object"));
    // A server's own error number travels there and back.
    EXPECT_EQ(ErrorFromResult(ResultFromError(Error(3186, QStringLiteral("locked"))), {}).Number(), 3186);
    // Guarded turns exceptions into results, so none crosses the interface. An Error keeps its
    // number inside the result, while a foreign type such as a thrown int can become nothing
    // better than Fail.
    EXPECT_EQ(Guarded([] { throw Error(5, QStringLiteral("bad")); }), Result::ControlFacility | 5);
    EXPECT_EQ(Guarded([] { throw 1; }), Result::Fail);
}

TEST_F(ComTest, CreatedByProgIdAndCalledEarlyAndLateBound)
{
    const auto counter = CreateObject<ICounter>(kCounterProgId);
    ASSERT_EQ(counter->PutValue(5), Result::Ok);
    std::int32_t value = 0;
    ASSERT_EQ(counter->GetValue(&value), Result::Ok);
    EXPECT_EQ(value, 5);

    // Both pointers lead to the same counter, so the late-bound calls change what the early-bound
    // one set: 7 is put, 3 is added, and 10 is read back.
    const LateBound late(counter.As<IDispatch>());
    late.Put(QStringLiteral("value"), Variant(7)); // names are case-blind
    late.Call(QStringLiteral("ADD"), { Variant(3) });
    EXPECT_EQ(late.Get(QStringLiteral("Value")).ToLong(), 10);
    EXPECT_EQ(late.Get(QStringLiteral("Name")).ToString(), QStringLiteral("Counter"));

    // The return type is deduced, so the 0 for "nothing thrown" is written 0L to match the type of
    // Number.
    const auto errorOf = [&](const std::function<void()>& call) {
        try {
            call();
        } catch (const Error& error) {
            return error.Number();
        }
        return 0L;
    };
    EXPECT_EQ(errorOf([&] { late.Get(QStringLiteral("Missing")); }), 438);
    EXPECT_EQ(errorOf([&] { late.Put(QStringLiteral("Name"), Variant(1)); }), 438); // read-only
    // Leaving out the argument gives 450, a wrong count. The next call has the right count but a
    // text that is no number, which gives 13.
    EXPECT_EQ(errorOf([&] { late.Call(QStringLiteral("Add")); }), 450);
    EXPECT_EQ(errorOf([&] { late.Call(QStringLiteral("Add"), { Variant(QStringLiteral("x")) }); }), 13);
}

TEST_F(ComTest, UnregisteringBreaksClientsAndRegisteringMendsThem)
{
    ASSERT_EQ(m_server.UnregisterServer(), Result::Ok);
    EXPECT_EQ(CreationError(kCounterProgId), 429);
    EXPECT_FALSE(Registry::Default().KeyExists(Root::ClassesRoot, kCounterProgId));
    EXPECT_FALSE(Registry::Default().KeyExists(
        Root::ClassesRoot, QStringLiteral("CLSID\\") + kCounterClsid.ToString()));
    EXPECT_FALSE(Registry::Default().KeyExists(
        Root::ClassesRoot, QStringLiteral("TypeLib\\") + kTestLibraryId.ToString()));
    // Unregistering must remove the server's own entries and leave the shared parent key, which
    // other classes use.
    EXPECT_TRUE(Registry::Default().KeyExists(Root::ClassesRoot, QStringLiteral("CLSID")));

    // The same loaded library can register again after unregistering, without being loaded anew.
    ASSERT_EQ(m_server.RegisterServer(), Result::Ok);
    EXPECT_TRUE(CreateObject<ICounter>(kCounterProgId));
}

TEST_F(ComTest, AClassWhoseLibraryIsGoneCannotBeCreated)
{
    const QString copy = NewFolder(QStringLiteral("server")) + QStringLiteral("libVxTestServer.so");
    ASSERT_TRUE(QFile::copy(TestServerPath(), copy));
    // The copy carries the same class id, so registering it replaces the path that SetUp stored,
    // as the next check shows.
    const ServerLibrary copied = ServerLibrary::Load(copy);
    ASSERT_EQ(copied.RegisterServer(), Result::Ok);
    EXPECT_EQ(DefaultOf(QStringLiteral("CLSID\\%1\\InprocServer32").arg(kCounterClsid.ToString())), copy);
    // The file can be deleted while the library is loaded, since on Linux the mapping outlives the
    // directory entry. The registry still names the path, so creation must fail with the ordinary
    // 429 and not some file error.
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_EQ(CreationError(kCounterProgId), 429);

    // Registering a copy that is gone fails and says so.
    EXPECT_TRUE(Failed(copied.RegisterServer()));
}

TEST_F(ComTest, LateBindingNeedsTheTypeLibraryRegistered)
{
    const QString libraryKey = QStringLiteral("TypeLib\\%1\\1.0").arg(kTestLibraryId.ToString());
    for (const char* locale : { "0", "409" })
        EXPECT_EQ(DefaultOf(libraryKey + u'\\' + QLatin1String(locale) + QStringLiteral("\\win32")),
            QFileInfo(TestServerPath()).canonicalFilePath());

    // Without the library, early binding works and late binding does not.
    Registry::Default().DeleteKey(Root::ClassesRoot, libraryKey + QStringLiteral("\\0"));
    // SetUp registered the library under both locales, so both keys have to go before the lookup
    // can fail.
    Registry::Default().DeleteKey(Root::ClassesRoot, libraryKey + QStringLiteral("\\409"));
    const auto counter = CreateObject<ICounter>(kCounterProgId);
    EXPECT_EQ(counter->PutValue(2), Result::Ok);
    DispId id = 0;
    // Names are resolved through the registered type library, so this fails although the object
    // itself is alive and has just taken a value.
    EXPECT_EQ(counter->GetIDsOfNames(QStringLiteral("Value"), &id), Result::LibraryNotRegistered);

    // Locale 0 alone is enough.
    ASSERT_EQ(m_server.RegisterServer(), Result::Ok);
    Registry::Default().DeleteKey(Root::ClassesRoot, libraryKey + QStringLiteral("\\409"));
    EXPECT_EQ(
        CreateObject<ICounter>(kCounterProgId)->GetIDsOfNames(QStringLiteral("Value"), &id), Result::Ok);
    EXPECT_EQ(id, CounterId::Value);
}

TEST_F(ComTest, RegisteringTwiceLeavesOneClassKeyWithItsValues)
{
    // Plants a subkey that registration does not write itself. The exact list of subkeys compared
    // below shows that registering again clears the class key first and does not merely write over
    // it.
    Registry::Default().SetValue(Root::ClassesRoot,
        QStringLiteral("CLSID\\%1\\Stale").arg(kCounterClsid.ToString()), QString(),
        registry::Value::String(QStringLiteral("left over")));
    ASSERT_EQ(m_server.RegisterServer(), Result::Ok);

    const QStringList classes = Registry::Default().SubKeys(Root::ClassesRoot, QStringLiteral("CLSID"));
    EXPECT_EQ(classes.count(kCounterClsid.ToString()), 1);
    const QString key = QStringLiteral("CLSID\\") + kCounterClsid.ToString();
    // List equality depends on order as well as content, so the subkeys must come back in this
    // sequence.
    EXPECT_EQ(Registry::Default().SubKeys(Root::ClassesRoot, key),
        QStringList({ QStringLiteral("ProgID"), QStringLiteral("VersionIndependentProgID"),
            QStringLiteral("Programmable"), QStringLiteral("InprocServer32"), QStringLiteral("TypeLib") }));
    EXPECT_EQ(DefaultOf(key), QStringLiteral("Counter Class"));
    EXPECT_EQ(DefaultOf(key + QStringLiteral("\\ProgID")), QStringLiteral("VxTest.Counter.1"));
    EXPECT_EQ(DefaultOf(key + QStringLiteral("\\VersionIndependentProgID")), kCounterProgId);
    EXPECT_EQ(
        DefaultOf(key + QStringLiteral("\\InprocServer32")), QFileInfo(TestServerPath()).canonicalFilePath());
    const auto threading = Registry::Default().GetValue(
        Root::ClassesRoot, key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"));
    ASSERT_TRUE(threading);
    EXPECT_EQ(threading->text, QStringLiteral("Apartment"));
    EXPECT_EQ(DefaultOf(key + QStringLiteral("\\TypeLib")), kTestLibraryId.ToString());
    // The version-independent name leads to the versioned one through CurVer, and the versioned
    // one leads to the class id.
    EXPECT_EQ(DefaultOf(QStringLiteral("VxTest.Counter\\CurVer")), QStringLiteral("VxTest.Counter.1"));
    EXPECT_EQ(DefaultOf(QStringLiteral("VxTest.Counter.1\\CLSID")), kCounterClsid.ToString());
}

TEST_F(ComTest, ReferenceCountsReachZeroAndThenTheLibraryMayUnload)
{
    // Nothing has been created yet, so this is the baseline that the test must return to after
    // each stage.
    EXPECT_EQ(m_server.CanUnloadNow(), Result::Ok);
    {
        auto counter = CreateObject<ICounter>(kCounterProgId);
        EXPECT_EQ(m_server.CanUnloadNow(), Result::False);
        auto copy = counter;
        auto dispatch = counter.As<IDispatch>();
        // The pointers are to different interfaces, so the comparison has to be by object identity
        // and not by address.
        EXPECT_TRUE(SameObject(copy, dispatch));
        // A query for an interface the object lacks gives an empty pointer and does not throw.
        EXPECT_FALSE(counter.As<IClassFactory>());
        // Drops one of three references. The copy and the dispatch pointer still hold the object,
        // which explains the counts of 3 and 2 below.
        counter.Reset();
        EXPECT_EQ(m_server.CanUnloadNow(), Result::False);
        // One AddRef beyond the two pointers: the count is 3 while it is held, 2 after.
        EXPECT_EQ(dispatch->AddRef(), 3u);
        EXPECT_EQ(dispatch->Release(), 2u);
    }
    EXPECT_EQ(m_server.CanUnloadNow(), Result::Ok);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(m_server.GetClassObject(kCounterClsid, IClassFactory::Iid, factory.Receive()), Result::Ok);
    EXPECT_EQ(m_server.CanUnloadNow(), Result::False);
    // The lock must outlast the factory it was set through: after Reset no object is left, yet the
    // library may not unload.
    factory->LockServer(true);
    factory.Reset();
    EXPECT_EQ(m_server.CanUnloadNow(), Result::False);
    // A newly fetched factory undoes the lock, so the lock count belongs to the library and not to
    // one factory object. Each LockServer(true) needs its matching false.
    ASSERT_EQ(m_server.GetClassObject(kCounterClsid, IClassFactory::Iid, factory.Receive()), Result::Ok);
    factory->LockServer(false);
    factory.Reset();
    EXPECT_EQ(m_server.CanUnloadNow(), Result::Ok);

    // The type library's id is a valid Guid but names no class, so the library must refuse it.
    EXPECT_EQ(m_server.GetClassObject(kTestLibraryId, IClassFactory::Iid, factory.Receive()),
        Result::ClassNotAvailable);
    EXPECT_EQ(m_server.GetClassObject(kCounterClsid, IClassFactory::Iid, nullptr), Result::Pointer);
}

TEST_F(ComTest, EventsReachTheAdvisedSinksUntilTheyDisconnect)
{
    const auto counter = CreateObject<ICounter>(kCounterProgId);
    std::vector<std::int32_t> seen;
    auto sink = MakeObject<EventSink>(kCounterEventsIid);
    // The handler writes to a local vector by reference, so seen has to outlive the connection,
    // which is declared after it.
    sink->On(CounterId::Changed,
        [&](std::span<const Variant> arguments) { seen.push_back(arguments[0].ToLong()); });

    Connection connection(counter.As<IUnknown>(), kCounterEventsIid, sink.As<IUnknown>());
    // PutValue reports the new value 4, and Add reports the resulting total 6, not the 2 that was
    // added.
    counter->PutValue(4);
    counter->Add(2);
    EXPECT_EQ(seen, (std::vector<std::int32_t> { 4, 6 }));

    connection.Disconnect();
    counter->PutValue(9);
    // The size stays at two because the change to 9 came after Disconnect.
    EXPECT_EQ(seen.size(), 2u);

    auto container = counter.As<IConnectionPointContainer>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(kCounterEventsIid, point.ReceiveTyped()), Result::Ok);
    // The cookie was not handed out by Advise, so there is nothing to remove and the call must say
    // so.
    EXPECT_EQ(point->Unadvise(12345), Result::NoConnection);
    // A sink without the event interface is refused.
    std::uint32_t cookie = 0;
    EXPECT_EQ(point->Advise(counter.As<IUnknown>().Get(), &cookie), Result::CannotConnect);
    // ICounter is an interface the counter implements, not one it raises events through, so it has
    // no connection point.
    EXPECT_EQ(container->FindConnectionPoint(ICounter::Iid, point.ReceiveTyped()), Result::NoConnection);
}

// An object of the client that aggregates the server's counter and passes its interfaces on.
class IOuter : public IUnknown {
public:
    static constexpr Guid Iid = Guid::Literal("{20D619F2-47A6-4E48-B248-5E23AEB47411}");
    using Base = IUnknown;
    virtual std::int32_t Answer() = 0;
};

class Outer final : public Object<IOuter> {
public:
    explicit Outer(IUnknown* outer)
        : Object(outer)
    {
        // The inner counter receives the controlling unknown as it is created and forwards its
        // reference counts and queries there. What comes back is the inner object's own unknown,
        // the one pointer that still reaches the counter itself.
        m_counter = CreateAggregated(kCounterProgId, Controlling());
    }
    std::int32_t Answer() override { return 42; }

protected:
    // Passes queries that the outer object cannot answer on to the counter, which is how a client
    // gets ICounter or IDispatch from an Outer. Null means that neither has the interface.
    void* FindExtraInterface(const Guid& iid) override
    {
        void* found = nullptr;
        if (Failed(m_counter->QueryInterface(iid, &found)))
            return nullptr;
        // QueryInterface has added a reference, and this takes it back through the same pointer
        // because the counter's interfaces count on the outer object. The pointer returned is thus
        // uncounted, but stays valid as long as m_counter holds the inner object.
        static_cast<IUnknown*>(found)->Release(); // the caller counts it once more
        return found;
    }

private:
    ComPtr<IUnknown> m_counter;
};

TEST_F(ComTest, AnAggregatedCounterIsPartOfItsOuterObject)
{
    {
        auto outer = MakeObject<Outer>();
        // Outer does not implement ICounter itself, so this query is answered through
        // FindExtraInterface.
        auto counter = outer.Query<ICounter>();
        ASSERT_EQ(counter->PutValue(8), Result::Ok);
        // The counter's interfaces answer for the outer object and count on it.
        EXPECT_EQ(counter.Query<IOuter>()->Answer(), 42);
        // Identity must hold from either side: a client cannot tell that two objects are at work.
        EXPECT_TRUE(SameObject(counter, outer));
        LateBound late(outer.Query<IDispatch>());
        EXPECT_EQ(late.Get(QStringLiteral("Value")).ToLong(), 8);
        // The references from counter and late were counted on the outer object, so it lives on,
        // and the inner counter with it. The value 8 can still be read, and the library stays in
        // use until the block ends.
        outer.Reset();
        EXPECT_EQ(m_server.CanUnloadNow(), Result::False);
        std::int32_t value = 0;
        EXPECT_EQ(counter->GetValue(&value), Result::Ok);
        EXPECT_EQ(value, 8);
    }
    EXPECT_EQ(m_server.CanUnloadNow(), Result::Ok);

    // An outer object may only ask for the inner's own unknown.
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(m_server.GetClassObject(kCounterClsid, IClassFactory::Iid, factory.Receive()), Result::Ok);
    auto outer = MakeObject<Outer>();
    ComPtr<ICounter> refused;
    // Asking for ICounter directly would hand out a pointer before the outer object holds the
    // inner unknown, so COM allows just IUnknown when an outer object is passed.
    EXPECT_EQ(factory->CreateInstance(outer.As<IUnknown>().Get(), ICounter::Iid, refused.Receive()),
        Result::NoAggregation);
}

// Separates a file that exists but cannot be loaded, error 48, from one that is not there, error
// 53.
TEST(ServerLibraryTest, RefusesFilesThatAreNoLibraries)
{
    const QString folder = NewFolder(QStringLiteral("bad"));
    WriteFile(folder + QStringLiteral("libText.so"), "not a library");
    const auto errorOf = [](const QString& path) {
        try {
            ServerLibrary::Load(path);
        } catch (const Error& error) {
            return error.Number();
        }
        return 0L;
    };
    EXPECT_EQ(errorOf(folder + QStringLiteral("libText.so")), 48);
    EXPECT_EQ(errorOf(folder + QStringLiteral("libMissing.so")), 53);
}

} // namespace
} // namespace vx::test
