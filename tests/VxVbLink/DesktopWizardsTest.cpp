// The IDE add-in's store wizard, get dialog and database selection on a
// desktop with a window manager: each reopens where the user left it,
// however often it opens, and keeps its size whatever it shows.
#include "CutTexts.h"
#include "DesktopWindows.h"
#include "VxVbLink/wizards/ProjectTree.h"
#include "VxVbLink/wizards/ui/ctlVBBrowser.h"
#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "WizardFixture.h"
#include "addin/BrowserDatabases.h"
#include "addin/OpenList.h"
#include "addin/ui/FSelectDatabases.h"
#include "addin/ui/ctlVXBrowser.h"
#include "services/ui/CFormRestore.h"
#include "store/mDatabaseSupport.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

namespace vx::vblink::ui {
namespace {

// Opens the add-in's windows under a window manager and compares what it allows, the sizes they
// take and the places they reopen at. The fixture installs a placement store in the shared app
// object before each test and removes it afterwards. The size test walks the store wizard from its
// first step through to storing a module, and measures it from inside the message box that ends
// the run. The reopening test hands the shared helpers a way to make or open each window, so that
// they can repeat it.
class DesktopWizardsTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        restore.Init(&app->AppSettings, true);
        app->FormRestore = &restore;
    }
    void TearDown() override
    {
        // The store is a member of this derived fixture and is destroyed before the base's
        // members, so app lets go of it before the base is torn down.
        app->FormRestore = nullptr;
        WizardFixture::TearDown();
    }

    // Returns a factory, not a window: every call builds a fresh wizard, handed over as a QWidget
    // that the caller owns. The lambda captures the fixture, so it may be called only while the
    // test runs.
    template <typename Wizard> test::WindowRoad Road()
    {
        return { [this] {
            return std::unique_ptr<QWidget>(
                std::make_unique<Wizard>(WizardContext { *app, *host.Get(), folder }));
        } };
    }

    services::ui::CFormRestore restore;
};

TEST_F(DesktopWizardsTest, TheWizardsAndTheDatabaseSelectionCanBeNeitherResizedNorMaximised)
{
    // Also when they open with no placement store to pass through.
    for (services::ui::CFormRestore* placements :
        { &restore, static_cast<services::ui::CFormRestore*>(nullptr) }) {
        app->FormRestore = placements;
        const struct {
            const char* name;
            std::function<std::unique_ptr<QWidget>()> make;
        } windows[] = {
            { "store wizard",
                [this] {
                    return std::make_unique<fStoreToVX>(WizardContext { *app, *host.Get(), folder });
                } },
            { "get dialog",
                [this] {
                    return std::make_unique<fGetFromVX>(WizardContext { *app, *host.Get(), folder });
                } },
            { "database selection",
                [this] { return std::make_unique<addin::ui::FSelectDatabases>(*app, folder); } },
        };
        for (const auto& window : windows) {
            SCOPED_TRACE(std::string(window.name) + (placements ? "" : ", no placement store"));
            // Owned by the loop body, so each window is destroyed before the next one opens.
            const std::unique_ptr<QWidget> shown = window.make();
            shown->show();
            ASSERT_TRUE(test::WaitFramed(*shown));
            // The two checks below look for actions that are absent, and an empty list would pass
            // them. Waiting for MOVE shows that the window manager has published its list.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return test::AllowedActions(*shown).contains(QStringLiteral("MOVE")); }));
            const QStringList actions = test::AllowedActions(*shown);
            EXPECT_FALSE(actions.contains(QStringLiteral("RESIZE"))) << actions.join(u' ').toStdString();
            EXPECT_FALSE(actions.contains(QStringLiteral("MAXIMIZE_HORZ")))
                << actions.join(u' ').toStdString();
        }
    }
}

// Answers the boxes as the script does, and notes the size the window has
// while the box is up.
class MeasuringBoxes : public services::BoxScript {
public:
    MeasuringBoxes(services::BoxScript& script, QWidget& window)
        : m_script(script)
        , m_window(window)
    {
    }
    // Pending events run first, so a resize already under way is finished before the size is read.
    // A hidden cmdNext is taken as the sign that the wizard is storing, so the window must have a
    // button of that name. A later box overwrites the values of an earlier one.
    services::MessageAnswer Answer(const services::MessageRequest& request) override
    {
        QCoreApplication::processEvents();
        size = m_window.size();
        busy = !m_window.findChild<QPushButton*>(QStringLiteral("cmdNext"))->isVisible();
        test::ExpectWholeOnTheScreen(m_window);
        return m_script.Answer(request);
    }
    // Stays at QSize's invalid -1 by -1 if no box comes up, which then cannot equal the wizard's
    // first size.
    QSize size;
    bool busy = false;

private:
    services::BoxScript& m_script;
    QWidget& m_window;
};

TEST_F(DesktopWizardsTest, TheStoreWizardAndTheGetDialogKeepTheirSizeAtEveryStepAndWhileStoring)
{
    SetSetting(QStringLiteral("AutoDepDetect"), 0);
    // Gives the window 100 ms of event loop, so that a resize arriving late from the layout or the
    // window manager is counted in the size returned.
    const auto settle = [](QWidget& window) {
        QTest::qWait(100);
        QCoreApplication::processEvents();
        return window.size();
    };
    {
        fGetFromVX dialog(WizardContext { *app, *host.Get(), folder });
        dialog.show();
        ASSERT_TRUE(test::WaitFramed(dialog));
        const QSize size = settle(dialog);
        EXPECT_GE(size.width(), 560);
        EXPECT_GE(size.height(), 440);
        test::ExpectWholeOnTheScreen(dialog);
    }
    const QString path = folder + QStringLiteral("a.vxb");
    fStoreToVX wizard(WizardContext { *app, *host.Get(), folder });
    // The database is made through the wizard's own store and then opened in its browser, so that
    // the folder below can be added under DB001. The key returned for that folder is kept for step
    // 2.
    ASSERT_TRUE(
        store::mDatabaseSupport::MakeNewDatabaseVorlex(wizard.ctlVXBrowser1().Databases().Store(), path));
    ASSERT_TRUE(wizard.ctlVXBrowser1().OpenVXDatabase(path));
    const QString target
        = wizard.ctlVXBrowser1().OnNewFolder(QStringLiteral("DB001"), QStringLiteral("Target"));
    wizard.show();
    ASSERT_TRUE(test::WaitFramed(wizard));
    const QSize first = settle(wizard);
    EXPECT_GE(first.width(), 560);
    EXPECT_GE(first.height(), 440);
    {
        SCOPED_TRACE("step 1");
        test::ExpectWholeOnTheScreen(wizard);
    }
    auto& projects = wizard.ctlVBBrowser1().m_tvwVB().Nodes();
    // Ticks the module Modules of project Alpha through the model, as Next needs a ticked
    // component to leave step 1.
    projects.setData(
        projects.IndexOf(ProjectTree::ComponentKey(QStringLiteral("Alpha"), QStringLiteral("Modules"))),
        Qt::Checked, Qt::CheckStateRole);
    auto* next = wizard.findChild<QPushButton*>(QStringLiteral("cmdNext"));
    ASSERT_NE(next, nullptr);
    next->click();
    ASSERT_EQ(wizard.Step(), 2);
    // Compared with the first size exactly, not with the minimum above: growing by a single pixel
    // fails.
    EXPECT_EQ(settle(wizard), first) << "step 2";
    {
        SCOPED_TRACE("step 2");
        test::ExpectWholeOnTheScreen(wizard);
    }
    wizard.ctlVXBrowser1().tvwX().Select(target);
    wizard.ctlVXBrowser1().SyncSelected();
    MeasuringBoxes measuring(*boxes, wizard);
    app->Boxes = &measuring;
    // The answer is scripted before the click, because the box comes up while click() is still
    // running. The measuring wrapper takes its reading and passes the request on to this script.
    boxes->Expect({ QStringLiteral("Finished"), QStringLiteral("&OK") });
    next->click();
    // The wrapper is destroyed before the wizard, which was declared earlier, so app gets its own
    // script back first.
    app->Boxes = boxes.get();
    EXPECT_TRUE(measuring.busy);
    EXPECT_EQ(measuring.size, first) << "while storing";
}

TEST_F(DesktopWizardsTest, TheWizardsAndTheDatabaseSelectionReopenWhereTheyWereLeft)
{
    test::ExpectSamePlaceEachTime(Road<fStoreToVX>());
    test::ExpectSamePlaceEachTime(Road<fGetFromVX>());

    // The database selection as the get dialog's button opens it, over a
    // database of the shared list.
    const QString database = folder + QStringLiteral("a.vxb");
    {
        // This dialog serves only to lend its store for making the file, and is gone before the
        // list is written.
        fGetFromVX maker(WizardContext { *app, *host.Get(), folder });
        ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(
            maker.ctlVXBrowser1().Databases().Store(), database));
    }
    // Saved before the next dialog is built, so that it finds a database in the shared list and
    // enables its selection button.
    app->AppSettings.SaveSetting(addin::kOpenList, QStringLiteral("DB001"), Variant(database));
    fGetFromVX dialog(WizardContext { *app, *host.Get(), folder });
    dialog.show();
    ASSERT_TRUE(test::WaitFramed(dialog));
    auto* select = dialog.findChild<QPushButton*>(QStringLiteral("cmdSelectDB"));
    ASSERT_NE(select, nullptr);
    // A disabled button ignores clicks, so the database selection would never open below.
    ASSERT_TRUE(select->isEnabled()) << "the get dialog lists no database";
    // The get dialog stays open throughout; each round clicks its button and leaves the database
    // selection by Cancel.
    test::ExpectSamePlaceEachTime(
        test::ModalRoad::ClickOn(*select, QStringLiteral("fDbList"), QStringLiteral("cmdCancel")));
}

} // namespace
} // namespace vx::vblink::ui
