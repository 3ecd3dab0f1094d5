// The exchange's dialogs on a desktop with a window manager: a code database
// open and the window placements of the explorer's settings.
#pragma once

#include "DesktopWindows.h"
#include "ExplorerFixture.h"

#include "exchange/ui/ExchangeDialogs.h"
#include "services/ui/CFormRestore.h"

#include <memory>

namespace vx::test {

class DesktopDialogsTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        NewDatabase(QStringLiteral("One.vxb"));
        restore.Init(&app->AppSettings, true);
        restore.SetNeverStartMinimized(true);
        app->FormRestore = &restore;
    }

    void TearDown() override
    {
        app->FormRestore = nullptr;
        ExplorerTest::TearDown();
    }

    // A dialog that restores its placement when it is made or asked, and
    // saves it when its question is answered: here both as it opens and
    // closes.
    template <typename Dialog, typename... Arguments> WindowRoad Asked(Arguments&... arguments)
    {
        return { [&] { return std::unique_ptr<QWidget>(std::make_unique<Dialog>(arguments...)); },
            [this](QWidget& dialog) { exchange::ui::RestorePlacement(*app, dialog); },
            [this](QWidget& dialog) { exchange::ui::SavePlacement(*app, dialog); } };
    }

    services::ui::CFormRestore restore;
    QString destination;
};

} // namespace vx::test
