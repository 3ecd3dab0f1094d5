// Storing the ticked components of the VBA project browser into a folder of
// the database browser: modules and classes by their code lines, UserForms
// and designers through files the component exports, each as a code item of
// the browser's database, all in one transaction of its workspace, and
// grouped into a folder per kind when asked to. The store wizard makes one
// for its Finish.
//
// The exported files go to a folder of this run's own under the temporary
// folder, readable by the user only and removed at the end, so a file of the
// same name elsewhere is never touched.
#pragma once

#include "platform/vbe/Vbe.h"
#include "services/Progress.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vx::controls {
class TreeModel;
}

namespace vx::addin {
class BrowserDatabases;
}

namespace vx::vbalink {

class VbaStore {
public:
    VbaStore(addin::BrowserDatabases& browser, vbe::IVBE& host);

    services::mGlobals::ProgressBar* pbrX = nullptr;

    // components: the project browser's ticked nodes ("label\name") in the
    // order they were added. Ends with the store-finished box; a component
    // that fails is reported and the others are stored all the same.
    void StoreToVX(const QStringList& components, const QString& selectedFolder, bool createFolders);

private:
    void StoreOne(const QString& key, const QString& selectedFolder, bool createFolders);
    QString ParentFor(
        int itemType, const QString& folderName, const QString& selectedFolder, bool createFolders);
    void StoreExported(
        vbe::IVBComponent& component, const QString& name, int itemType, const QString& parent);
    void Step();

    addin::BrowserDatabases& m_browser;
    vbe::IVBE& m_host;
    QString m_files;
    QHash<int, QString> m_kindFolders;
};

} // namespace vx::vbalink
