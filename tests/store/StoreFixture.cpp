/*
 * Ties the test's host to the app that the base fixture builds; host.app must be set before
 * AskSaveChanges runs, which dereferences it.
 */
#include "StoreFixture.h"

#include "services/ui/FSaveAsk.h"

namespace vx::test {

int TestHost::AskSaveChanges()
{
    services::ui::FSaveAsk prompt(*app);
    return prompt.GetChoice();
}

void StoreTest::SetUpTestSuite()
{
    RegisterServers({ "libQmSourceColEx.so", "libQmRoutineParser.so" });
}

void StoreTest::SetUp()
{
    MakeWorld(QStringLiteral("store"));
    host.app = app.get();
    app->Progress.SetDisplay(&host);
    MakeStore(host);
}

} // namespace vx::test
