// The database layer registers itself as the engine it stands for, so that the
// diagnosis tool finds the engine's key and type library, and can mend them.
#include "TestEnvironment.h"
#include "platform/basic/Path.h"
#include "platform/com/Creation.h"
#include "platform/com/Result.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

namespace {

using vx::registry::Registry;
using vx::registry::Root;

const QString kEngineKey = QStringLiteral("SOFTWARE\\Microsoft\\Jet\\3.5");
const QString kTypeLibrary = QStringLiteral("TypeLib\\{00025E01-0000-0000-C000-000000000046}\\4.0\\0\\win32");

TEST(DaoRegistration, RegisteringWritesTheEngineKeysAndUnregisteringRemovesThem)
{
    const QString library = vx::test::BuildBinFolder() + QStringLiteral("libvorlex_dao.so");
    const auto server = vx::com::ServerLibrary::Load(library);
    ASSERT_TRUE(server.IsServer());

    ASSERT_EQ(server.RegisterServer(), vx::com::Result::Ok);
    Registry& registry = Registry::Default();
    EXPECT_TRUE(registry.KeyExists(Root::LocalMachine, kEngineKey + QStringLiteral("\\Engines")));
    const auto file = registry.GetValue(Root::ClassesRoot, kTypeLibrary, QString());
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(vx::SameFile(file->text, library));

    ASSERT_EQ(server.UnregisterServer(), vx::com::Result::Ok);
    EXPECT_FALSE(registry.KeyExists(Root::LocalMachine, kEngineKey));
    EXPECT_FALSE(registry.GetValue(Root::ClassesRoot, kTypeLibrary, QString()).has_value());
}

} // namespace
