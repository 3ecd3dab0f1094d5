// A second program that saves one item's code again and again through the
// store, for tests that kill it at random moments. It prints "saved N" once
// version N is committed.
//
//   vx_store_worker DATABASE ITEMKEY PROGRAMFOLDER
//
// With --exit-check for ITEMKEY it is a second explorer's close instead,
// reduced to what that does to the open database: it runs the compact check
// of the exit, answering every box with its first button, prints each box as
// "box CAPTION | TITLE" and then "done". Tests run it as another user, whose
// file modes the kernel then holds to.
#include "StoreWorker.h"

#include "platform/controls/TreeModel.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"
#include "store/mDatabaseSupport.h"

#include <QCoreApplication>
#include <iostream>

namespace {

class Host : public vx::store::QuietStoreHost {
public:
    Host()
        : QuietStoreHost(0)
    {
    }
    QString GetChangedCodeText() override { return code; }

    QString code;
};

class PrintedBoxes : public vx::services::BoxScript, public vx::services::MessagePresenter {
public:
    vx::services::MessageAnswer Answer(const vx::services::MessageRequest& request) override
    {
        std::cout << "box " << request.caption.toStdString() << " | " << request.title.toStdString()
                  << std::endl;
        return {};
    }
    vx::services::MessageAnswer ShowMessage(const vx::services::MessageRequest& request) override
    {
        return Answer(request);
    }
};

int ExitCheck(vx::services::AppContext& app, vx::store::StoreContext& store, const QString& path)
{
    PrintedBoxes boxes;
    app.Boxes = &boxes;
    app.ErrorReport.SetPresenter(&boxes);
    if (vx::store::mDatabaseSupport::CodeDatabaseOpen(store, path, false, false))
        vx::store::mDatabaseSupport::CheckForRepairAndCompact(store);
    vx::store::mDatabaseSupport::CloseAllCodeDatabases(store);
    std::cout << "done" << std::endl;
    app.Boxes = nullptr;
    app.ErrorReport.SetPresenter(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4)
        return 2;
    vx::services::AppContext app(vx::registry::Registry::Default(), arguments[3]);
    app.UseVorlexBranch();
    vx::controls::TreeModel tree;
    Host host;
    vx::store::StoreContext store(app, tree, host);
    const QString key = arguments[2];
    if (key == u"--exit-check")
        return ExitCheck(app, store, arguments[1]);
    if (!vx::store::mDatabaseSupport::CodeDatabaseOpen(store, arguments[1], false, false))
        return 3;
    for (int version = 1;; ++version) {
        host.code = vx::test::WorkerVersion(version);
        store.ViewedNodeKey = key;
        store.PendingEdits.Record(vx::store::EditedPane::Code, key, key);
        if (!vx::store::mDatabaseSupport::SaveIfDirty(store)) {
            std::cout << "failed " << version << std::endl;
            return 1;
        }
        std::cout << "saved " << version << std::endl;
    }
}
