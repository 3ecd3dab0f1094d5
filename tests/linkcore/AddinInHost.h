// One add-in library as built, in VxHost, reached only the way an installation
// reaches it (the registry, and VBAddin.ini for the IDE): the servers are
// registered, the shared list names one database, and the user carries a
// component from one project to another through the add-in's menu. The tests
// of both add-in libraries in the host build on it.
#pragma once

#include "host/Host.h"
#include "host/ui/HostWindow.h"
#include "platform/vbe/Vbe.h"

#include <QAction>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vx::test {

class AddinInHostTest : public testing::Test {
protected:
    // Registers the colouring and parser servers and the library (its file name in the
    // build's bin folder), and names a copy of the user database in the shared
    // list, in a new folder of the given name; the tutor has been seen.
    void Prepare(const QString& folderName, const char* library);
    // Starts the host of that kind on the projects (paths under folder), with
    // its add-ins found and connected as at start-up.
    void Start(vbe::HostKind kind, const QStringList& projects);
    void TearDown() override;

    // The entry of the "&Vorlex" menu, or none.
    QAction* MenuEntry(const QString& entry) const;
    // The menu's "Store to" wizard puts the component of the active project in
    // "My Code"; inWizard sees the wizard first. True when the store said so.
    bool StoreThroughMenu(const QString& component, const std::function<void(QWidget&)>& inWizard = {});
    // The menu's "Get from" dialog brings it into the active project.
    bool GetThroughMenu(const QString& component);

    QString folder;
    com::ComPtr<host::Host> host;
    std::unique_ptr<host::ui::HostWindow> window;
    QStringList errors;

private:
    bool RunFromMenu(
        const QString& entry, const QString& windowName, const std::function<void(QWidget&)>& steps);
};

} // namespace vx::test
