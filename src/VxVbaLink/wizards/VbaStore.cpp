#include "VxVbaLink/wizards/VbaStore.h"

#include "VxVbaLink/wizards/ProjectLabels.h"
#include "VxVbaLink/wizards/VbaProjectTree.h"
#include "addin/BrowserDatabases.h"
#include "addin/BrowserStore.h"
#include "addin/HostModules.h"
#include "addin/VbaItems.h"
#include "platform/basic/Path.h"
#include "platform/com/Result.h"
#include "store/CodeDatabaseFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vx::vbalink {

namespace {

const QString kLocation = QStringLiteral("fStoreToVX.StoreToVX");
const QString kCrLf = QStringLiteral("\r\n");

QString CodeText(vbe::IVBComponent& component)
{
    com::ComPtr<vbe::ICodeModule> module;
    std::int32_t count = 0;
    QString text;
    com::Check(component.GetCodeModule(module.ReceiveTyped()), QStringLiteral("VBComponent.CodeModule"));
    com::Check(module->GetCountOfLines(&count), QStringLiteral("CodeModule.CountOfLines"));
    if (count > 0)
        com::Check(module->GetLines(1, count, &text), QStringLiteral("CodeModule.Lines"));
    return text;
}

} // namespace

VbaStore::VbaStore(addin::BrowserDatabases& browser, vbe::IVBE& host)
    : m_browser(browser)
    , m_host(host)
{
}

void VbaStore::Step()
{
    if (pbrX && pbrX->Value() < pbrX->Max())
        pbrX->SetValue(pbrX->Value() + 1);
}

void VbaStore::StoreToVX(const QStringList& components, const QString& selectedFolder, bool createFolders)
{
    if (selectedFolder.isEmpty())
        return;
    store::StoreContext& context = m_browser.Store();
    if (pbrX) {
        pbrX->SetValue(0);
        pbrX->SetMax(static_cast<int>(components.size()));
    }
    m_kindFolders.clear();
    QTemporaryDir files;
    m_files = files.isValid() ? files.path() + u'/' : QString();
    {
        // One failed component rolls nothing back: the others are committed.
        dao::Transaction transaction(context.JetWorkspace);
        for (const QString& key : components) {
            context.Guarded(kLocation, [&] { StoreOne(key, selectedFolder, createFolders); });
            Step();
        }
        context.Guarded(kLocation, [&] { transaction.Commit(); });
    }
    m_files.clear();
    if (pbrX)
        pbrX->SetValue(pbrX->Max());
    services::MessageRequest done;
    done.caption = QStringLiteral("Finished");
    done.title = QStringLiteral("Finished storing components to Vorlex");
    done.text = QStringLiteral("The 'Store to Vorlex' operation you initiated has completed.") + kCrLf + kCrLf
        + QStringLiteral(
            "From now on you will be able to import these components from Vorlex into any Visual "
            "Basic project by using a 'Get from Vorlex' operation.");
    done.imageType = services::ImageTypes::Information;
    done.button2 = QStringLiteral("&OK");
    m_browser.ShowMessage(done);
}

QString VbaStore::ParentFor(
    int itemType, const QString& folderName, const QString& selectedFolder, bool createFolders)
{
    if (!createFolders)
        return selectedFolder;
    if (!m_kindFolders.contains(itemType))
        m_kindFolders.insert(itemType, m_browser.OnNewFolder(selectedFolder, folderName));
    const QString folder = m_kindFolders.value(itemType);
    return folder.isEmpty() ? selectedFolder : folder;
}

void VbaStore::StoreOne(const QString& key, const QString& selectedFolder, bool createFolders)
{
    // A project closed since the tree was filled stores nothing.
    com::ComPtr<vbe::IVBProject> project = GetProjectFromName(m_host, ProjectOfKey(key));
    if (!project)
        return;
    const QString name = key.mid(key.indexOf(u'\\') + 1);
    com::ComPtr<vbe::IVBComponents> components;
    com::ComPtr<vbe::IVBComponent> component;
    vbe::ComponentType type {};
    com::Check(project->GetVBComponents(components.ReceiveTyped()), QStringLiteral("VBProject.VBComponents"));
    com::Check(
        components->GetItemByName(name, component.ReceiveTyped()), QStringLiteral("VBComponents.Item"));
    com::Check(component->GetType(&type), QStringLiteral("VBComponent.Type"));
    const VbaKind* kind = KindOf(type);
    if (!kind)
        return;
    QString componentName;
    com::Check(component->GetName(&componentName), QStringLiteral("VBComponent.Name"));
    const QString parent
        = ParentFor(kind->itemType, QString::fromLatin1(kind->folder), selectedFolder, createFolders);
    if (kind->itemType == store::CodeType::Module || kind->itemType == store::CodeType::ClassModule) {
        addin::CodeItemToStore item;
        item.sName = componentName;
        item.iType = kind->itemType;
        item.Contents = CodeText(*component.Get());
        addin::AddCodeItemToDb(m_browser, parent, item);
        return;
    }
    StoreExported(*component.Get(), componentName, kind->itemType, parent);
}

void VbaStore::StoreExported(
    vbe::IVBComponent& component, const QString& name, int itemType, const QString& parent)
{
    const bool form = itemType == store::CodeType::Form;
    const QString leaf = SafeLeafName(name);
    if (m_files.isEmpty() || leaf.isEmpty())
        throw Error(75, QStringLiteral("Could not make a file to export '") + name + QStringLiteral("' to."));
    const QString file = m_files + leaf + (form ? QStringLiteral(".frm") : QStringLiteral(".dsr"));
    const QString companion = m_files + leaf + (form ? QStringLiteral(".frx") : QStringLiteral(".dsx"));
    const addin::ItemFiles files(file, companion);
    // A failed export stores nothing: an empty item would pass for the form.
    com::Check(component.Export(file), QStringLiteral("VBComponent.Export"));
    if (!QFileInfo(file).isFile())
        throw Error(53, QStringLiteral("The export of '") + name + QStringLiteral("' wrote no file."));
    addin::CodeItemToStore item;
    item.sName = file;
    item.iType = itemType;
    item.fGetContent = true;
    item.Contents = CodeText(component);
    item.DesignerFileName = companion;
    // Special1 "MSForm" tells the VBA tree that the form came from a VBA project.
    item.ProjectName = form ? addin::kMsFormMark : QString();
    addin::AddCodeItemToDb(m_browser, parent, item);
}

} // namespace vx::vbalink
