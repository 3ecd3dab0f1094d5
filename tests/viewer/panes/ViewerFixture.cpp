/*
 * Builds a viewer over a store for each test and drives it in the main window's place. SetUp makes
 * the world, then the store, then the viewer, as each needs the one before. Select passes a key
 * through viewerHost and the view to the store.
 */
#include "ViewerFixture.h"

#include "components/UITabStrip.h"
#include "services/ui/FSaveAsk.h"

namespace vx::test {

int PaneStoreHost::AskSaveChanges()
{
    services::ui::FSaveAsk prompt(*app);
    return prompt.GetChoice();
}

void ViewerTest::SetUpTestSuite()
{
    RegisterServers({ "libQmSourceColEx.so", "libQmRoutineParser.so", "libQmSubTmr.so" });
}

void ViewerTest::SetUp()
{
    MakeWorld(QStringLiteral("viewer"));
    storeHost.app = app.get();
    MakeStore(storeHost);
    RestartViewer();
}

void ViewerTest::RestartViewer()
{
    // Destroys the old viewer before the new one is constructed; assignment alone would have both
    // alive at once.
    view.reset();
    view = std::make_unique<viewer::ui::ctlView>(*store, viewerHost);
    view->resize(640, 480);
    storeHost.view = view.get();
}

void ViewerTest::TearDown()
{
    // The viewer was built on the store, so it goes before the base teardown.
    view.reset();
    CodeDatabaseTest::TearDown();
}

int ViewerTest::OpenNewDatabase(const QString& name, bool library)
{
    const int index = Open(NewDatabase(name));
    if (library)
        Execute(index, QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES (?, ?)"),
            { Variant(QStringLiteral("Special1")), Variant(QStringLiteral("IsLibrary")) });
    const QString key = services::mGlobals::DatabaseKey(index);
    for (const QString& child : tree->Children(key))
        tree->Remove(child);
    return index;
}

void ViewerTest::Select(const QString& key)
{
    const int style = services::mGlobals::IsDatabaseNode(key) ? 1
        : services::mGlobals::IsFolderNode(key)               ? 2
                                                              : 3;
    // Set first, so that SelectedNodeKey already answers with the new key during OnShowStyle.
    viewerHost.selected = key;
    view->OnShowStyle(style, key, false, false);
    // If the view stays on another node, ViewedNodeKey keeps its old value.
    if (view->ShownNodeKey() == key)
        store->ViewedNodeKey = services::mGlobals::ItemKeyOf(key);
}

void ViewerTest::ShowTab(const QString& caption)
{
    for (int i = 1; i <= viewer::TabPlaces; ++i)
        if (view->TabCaption(i) == caption) {
            view->SetActiveTab(i);
            return;
        }
    // Not fatal: the test runs on with the active tab unchanged.
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

} // namespace vx::test
