// The window placement store as the explorer sets it up, over a test's own
// settings: centred by default, never started minimised.
#pragma once

#include "ServicesFixture.h"
#include "services/ui/CFormRestore.h"

namespace vx::test {

class PlacementFixture : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        context->UseVorlexBranch();
        restore.Init(&context->AppSettings, true);
        restore.SetNeverStartMinimized(true);
    }

    services::ui::CFormRestore restore;
};

} // namespace vx::test
