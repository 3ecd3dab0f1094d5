// A second program that saves one item's code again and again through the
// store, for tests that kill it at random moments. It prints "saved N" once
// version N is committed.
//
//   vx_store_worker DATABASE ITEMKEY PROGRAMFOLDER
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
    if (!vx::store::mDatabaseSupport::CodeDatabaseOpen(store, arguments[1], false, false))
        return 3;
    const QString key = arguments[2];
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
