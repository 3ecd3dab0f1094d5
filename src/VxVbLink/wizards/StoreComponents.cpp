/*
 * Walks the ticked components in the order they were added and turns each one into a code item for
 * the chosen folder. The work on a component runs inside its own guard, so an error or an early
 * return ends that component alone and the loop goes on to the progress step. Keys, dependency
 * lists and live components come from ProjectTree; the finished items go through BrowserDatabases.
 * The transaction is opened ahead of the loop and committed after the last component.
 */
#include "VxVbLink/wizards/StoreComponents.h"

#include "VxVbLink/wizards/ProjectTree.h"
#include "addin/BrowserDatabases.h"
#include "addin/BrowserStore.h"
#include "platform/com/Result.h"
#include "platform/dao/Workspace.h"
#include "services/ErrorSink.h"

#include <QHash>

namespace vx::vblink {

namespace {

const QString kLocation = QStringLiteral("fStoreToVX.StoreToVX");

// The index counts from 1: StoreToVX takes 1 as the component's own file and 2 as its designer
// file.
QString FileName(vbe::IVBComponent& component, std::int32_t index)
{
    QString path;
    com::Check(component.GetFileName(index, &path), QStringLiteral("VBComponent.FileNames"));
    return path;
}

// The code lines a user sees, "" for a module without lines.
QString CodeLines(vbe::IVBComponent& component)
{
    com::ComPtr<vbe::ICodeModule> module;
    com::Check(component.GetCodeModule(module.ReceiveTyped()), QStringLiteral("VBComponent.CodeModule"));
    std::int32_t count = 0;
    com::Check(module->GetCountOfLines(&count), QStringLiteral("CodeModule.CountOfLines"));
    QString text;
    // Lines count from 1, so 1 and count ask for the whole module; with no lines there is no such
    // range and the text stays empty.
    if (count > 0)
        com::Check(module->GetLines(1, count, &text), QStringLiteral("CodeModule.Lines"));
    return text;
}

} // namespace

int StoreToVX(ProjectTree& components, addin::BrowserDatabases& databases, const StoreOptions& options)
{
    if (options.folderKey.isEmpty())
        return 0;
    services::AppContext& app = databases.App();
    const QStringList checked = components.CheckedInAddOrder();
    services::mGlobals::ProgressBar* bar = options.progress;
    if (bar) {
        bar->SetMin(0);
        bar->SetMax(int(checked.size()));
        bar->SetValue(0);
    }

    int stored = 0;
    // Failures are the components' own: what was stored stays, and the
    // transaction commits all the same.
    dao::Transaction transaction(databases.Store().JetWorkspace);
    // Remembers the folder made for each kind, so three ticked classes share one subfolder instead
    // of asking for three.
    QHash<QString, QString> kindFolders;
    for (const QString& key : checked) {
        services::Guarded(&app.ErrorReport, kLocation, [&] {
            com::ComPtr<vbe::IVBComponent> component = components.ComponentOf(key);
            // The tree holds keys, not components, so a component removed from its project since
            // the tree was filled shows up here as null.
            if (!component)
                throw Error(9,
                    QStringLiteral("The component '") + components.Tree().Text(key)
                        + QStringLiteral("' is no longer in project ") + ProjectTree::ProjectOfKey(key));
            vbe::ComponentType type {};
            com::Check(component->GetType(&type), QStringLiteral("VBComponent.Type"));
            const std::optional<ComponentKind> kind = KindOf(type);
            // A kind that is unknown or has no code type cannot be stored. The return leaves only
            // the lambda: nothing is reported and the bar still advances.
            if (!kind || kind->codeType == 0)
                return;
            QString name;
            com::Check(component->GetName(&name), QStringLiteral("VBComponent.Name"));
            const QString project = ProjectTree::ProjectOfKey(key);

            const QString first = FileName(*component.Get(), 1);
            bool dirty = false;
            com::Check(component->GetIsDirty(&dirty), QStringLiteral("VBComponent.IsDirty"));
            // Without a first file name there is no path to save to. The inner guard keeps a
            // failing save from ending the whole component.
            if (!first.isEmpty() && dirty)
                services::Guarded(&app.ErrorReport, kLocation,
                    [&] { com::Check(component->SaveAs(first), QStringLiteral("VBComponent.SaveAs")); });

            const QString depends = components.Records().ListOf(components.Tree().FullPath(key));

            QString parent = options.folderKey;
            if (options.createFolders) {
                auto made = kindFolders.find(kind->folder);
                if (made == kindFolders.end())
                    made = kindFolders.insert(
                        kind->folder, databases.OnNewFolder(options.folderKey, kind->folder));
                // An empty key from OnNewFolder is remembered too, and the item then goes straight
                // into the chosen folder.
                if (!made->isEmpty())
                    parent = *made;
            }

            addin::CodeItemToStore item;
            item.iType = kind->codeType;
            if (!kind->fileBased) {
                item.sName = name;
                item.Contents = CodeLines(*component.Get());
            } else {
                std::int32_t files = 0;
                com::Check(component->GetFileCount(&files), QStringLiteral("VBComponent.FileCount"));
                // One file is a plain component and two are a component with its designer file;
                // with any other count the component is skipped without a report.
                if (files != 1 && files != 2)
                    return;
                item.sName = FileName(*component.Get(), 1);
                item.fGetContent = true;
                if (files == 2)
                    item.DesignerFileName = FileName(*component.Get(), 2);
                item.ProjectName = project;
                item.DepString = depends;
                item.CompName = name;
            }
            if (addin::AddCodeItemToDb(databases, parent, item))
                ++stored;
        });
        // Stands outside the guard so that failed and skipped components count as well: with three
        // ticked and one failing, the bar still goes from 0 to 3.
        if (bar && bar->Value() < bar->Max())
            bar->SetValue(bar->Value() + 1);
    }
    services::Guarded(&app.ErrorReport, kLocation, [&] { transaction.Commit(); });
    return stored;
}

} // namespace vx::vblink
