// QmSourceColEx as the code-text service and the browser control meet it: by ProgID only.
#include "TestEnvironment.h"
#include "platform/colouring/IVBSourceCol.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Creation.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>
#include <vector>

namespace vx::test {
namespace {

using namespace com;
using namespace colouring;

// Each test runs with the library freshly registered, because creation by ProgID goes through the
// registry.
class SourceColServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_server = ServerLibrary::Load(BuildBinFolder() + QStringLiteral("libQmSourceColEx.so"));
        ASSERT_TRUE(m_server.IsServer());
        ASSERT_EQ(m_server.RegisterServer(), Result::Ok);
    }
    // The result is ignored, since a test may have unregistered the server already.
    void TearDown() override { m_server.UnregisterServer(); }

    ServerLibrary m_server;
};

TEST_F(SourceColServerTest, ColoursInTheOrderTheCallersUse)
{
    auto colouriser = CreateObject<IVBSourceCol>(kSourceColProgId);
    std::vector<std::int32_t> progress;
    auto sink = MakeObject<EventSink>(kSourceColEventsIid);
    sink->On(DispIdOf::OnProgress,
        [&](std::span<const Variant> arguments) { progress.push_back(arguments[0].ToLong()); });
    // The sink has to be connected before Colorize for the events to be seen. Being declared after
    // progress and sink, the connection is also destroyed before them.
    const Connection connection(colouriser.As<IUnknown>(), kSourceColEventsIid, sink.As<IUnknown>());

    ASSERT_EQ(colouriser->PutSourceText(QStringLiteral("Dim x")), Result::Ok);
    // The source text was accepted before StartUp and is kept through this failure, as it is not
    // set again before the run that succeeds.
    EXPECT_TRUE(Failed(colouriser->Colorize())) << "not started";
    ASSERT_EQ(colouriser->StartUp(), Result::Ok);
    ASSERT_EQ(colouriser->Colorize(), Result::Ok);
    QString body;
    ASSERT_EQ(colouriser->GetRtfText(&body), Result::Ok);
    EXPECT_EQ(body, QStringLiteral("\\cf1 Dim \\cf0 x"));
    // The sink was connected during the refused call too, so exactly two values show that the
    // refusal sent no progress.
    EXPECT_EQ(progress, (std::vector<std::int32_t> { 0, 100 }));
    EXPECT_EQ(colouriser->ShutDown(), Result::Ok);
    // A null out pointer is answered with an error code instead of being written to.
    EXPECT_EQ(colouriser->GetRtfText(nullptr), Result::Pointer);
}

TEST_F(SourceColServerTest, LateBoundCallersColourToo)
{
    const LateBound colouriser(CreateObject<IDispatch>(kSourceColProgId));
    colouriser.Call(QStringLiteral("StartUp"));
    // Here the text is set after StartUp, the reverse of the early-bound test, so either order
    // must work.
    colouriser.Put(QStringLiteral("SourceText"), Variant(QStringLiteral("' \u00e9")));
    colouriser.Call(QStringLiteral("Colorize"));
    EXPECT_EQ(colouriser.Get(QStringLiteral("RtfText")).ToString(), QStringLiteral("\\cf2 ' \\'e9"));
    EXPECT_THROW(colouriser.Get(QStringLiteral("SourceText")), Error) << "write-only";
    colouriser.Call(QStringLiteral("ShutDown"));
}

TEST_F(SourceColServerTest, RegistrationNamesTheLibraryUnderBothLocales)
{
    auto& registry = registry::Registry::Default();
    const QString key = QStringLiteral("TypeLib\\{C60AAA5A-9330-4A0B-B1A5-B5CA2F84B6BC}\\1.0\\");
    // The same library path must be found under neutral locale 0 and under 409, US English.
    for (const char* locale : { "0", "409" }) {
        const auto value = registry.GetValue(registry::Root::ClassesRoot,
            key + QString::fromLatin1(locale) + QStringLiteral("\\win32"), QString());
        ASSERT_TRUE(value.has_value()) << locale;
        EXPECT_EQ(value->text, m_server.Path());
    }
    {
        // The inner block limits the object's life: the library must refuse to unload while it
        // exists and agree once its pointer is gone.
        auto colouriser = CreateObject<IVBSourceCol>(kSourceColProgId);
        EXPECT_EQ(m_server.CanUnloadNow(), Result::False);
    }
    EXPECT_EQ(m_server.CanUnloadNow(), Result::Ok);
    ASSERT_EQ(m_server.UnregisterServer(), Result::Ok);
    EXPECT_THROW(CreateObject(kSourceColProgId), Error);
}

} // namespace
} // namespace vx::test
