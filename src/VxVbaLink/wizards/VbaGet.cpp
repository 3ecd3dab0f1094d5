#include "VxVbaLink/wizards/VbaGet.h"

#include "addin/BrowserDatabases.h"
#include "addin/BrowserStore.h"
#include "addin/HostModules.h"
#include "addin/TreeKeys.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/com/Result.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "store/BlobFields.h"
#include "store/CodeDatabaseFile.h"

#include <QCoreApplication>

namespace vx::vbalink {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kGetCode = QStringLiteral("ctlVXBrowser.GetCode");
const QString kInsert = QStringLiteral("ctlVXBrowser.InsertComponents");

using addin::CodeWindow;
using addin::DeleteLine;
using addin::LineCount;

// A host call whose failure the get passes over (a window it could not hide
// or close).
void Quietly(com::HResult)
{
}

} // namespace

VbaGet::VbaGet(addin::BrowserDatabases& browser, vbe::IVBE& host)
    : m_browser(browser)
    , m_host(host)
{
}

VbaGet::~VbaGet() = default;

void VbaGet::Show(const QString& caption, const QString& title, const QString& text, const QString& button)
{
    services::MessageRequest request;
    request.caption = caption;
    request.title = title;
    request.text = text;
    request.imageType = services::ImageTypes::Warning;
    request.button2 = button;
    m_browser.ShowMessage(request);
}

com::ComPtr<vbe::IVBProject> VbaGet::ActiveProject()
{
    return addin::ActiveProject(m_host);
}

void VbaGet::InsertComponents()
{
    const QStringList ticked = m_browser.Marker().CheckedItems();
    if (pbrX)
        pbrX->SetMax(static_cast<int>(ticked.size()));
    for (const QString& key : ticked) {
        GetCode(key);
        if (pbrX && pbrX->Value() < pbrX->Max())
            pbrX->SetValue(pbrX->Value() + 1);
    }
    m_files.Remove();
    if (pbrX)
        pbrX->SetValue(pbrX->Max());
    addin::ShowGetFinished(m_browser);
}

QString VbaGet::GetCode(const QString& nodeKey)
{
    try {
        store::OpenDatabaseSlot* slot = addin::IsCodeNode(nodeKey) ? m_browser.SlotOf(nodeKey) : nullptr;
        if (!slot)
            return {};
        auto row = slot->Database->OpenTable(QStringLiteral("CodeChunks"));
        row->SetIndex(QStringLiteral("PrimaryKey"));
        if (!row->Seek(QStringLiteral("="), { Variant(addin::KeyNumber(nodeKey)) }))
            return {};
        const QString name = row->Value(QStringLiteral("Name")).SafeString();
        const int type = static_cast<int>(row->Value(QStringLiteral("Type")).ToLong());
        if (type == store::CodeType::Module || type == store::CodeType::ClassModule)
            return GetModule(name, type, row->Value(QStringLiteral("Code")).SafeString());
        if (type == store::CodeType::Form || type == store::CodeType::Designer)
            GetFromFile(m_browser.Tree().Text(nodeKey), type, *row);
    } catch (const Error& error) {
        m_browser.Store().Report(error, kGetCode);
    }
    return {};
}

QString VbaGet::GetModule(const QString& name, int type, const QString& code)
{
    com::ComPtr<vbe::IVBComponents> components;
    com::Check(ActiveProject()->GetVBComponents(components.ReceiveTyped()),
        QStringLiteral("VBProject.VBComponents"));
    com::ComPtr<vbe::IVBComponent> existing;
    const bool taken = com::Succeeded(components->GetItemByName(name, existing.ReceiveTyped())) && existing;

    com::ComPtr<vbe::IVBComponent> component;
    com::Check(components->Add(type == store::CodeType::ClassModule ? vbe::ComponentType::ClassModule
                                                                    : vbe::ComponentType::StdModule,
                   component.ReceiveTyped()),
        QStringLiteral("VBComponents.Add"));
    com::ComPtr<vbe::ICodeModule> module;
    com::Check(component->GetCodeModule(module.ReceiveTyped()), QStringLiteral("VBComponent.CodeModule"));
    while (LineCount(*module.Get()) >= 2)
        DeleteLine(*module.Get(), 1);
    com::ComPtr<vbe::IWindow> window = CodeWindow(*module.Get());
    if (window)
        Quietly(window->PutVisible(false));
    com::Check(module->AddFromString(code), QStringLiteral("CodeModule.AddFromString"));
    addin::TrimAddedCode(*module.Get());
    if (window)
        Quietly(window->Close());

    QString hostName;
    com::Check(component->GetName(&hostName), QStringLiteral("VBComponent.Name"));
    if (!taken) {
        com::Check(component->PutName(name), QStringLiteral("VBComponent.Name"));
    } else {
        Show(QStringLiteral("Could not rename item"),
            QStringLiteral("Could not rename the newly inserted item."),
            QStringLiteral("Could not rename the newly inserted '") + hostName
                + QStringLiteral("' component to '") + name
                + QStringLiteral("' because the active project already contains a component with this name.")
                + kCrLf + kCrLf + QStringLiteral("You will have to rename the '") + hostName
                + QStringLiteral("' component manually."),
            QStringLiteral("&Close"));
    }
    return code;
}

void VbaGet::GetFromFile(const QString& nodeText, int type, dao::Recordset& row)
{
    const bool form = type == store::CodeType::Form;
    // Only the last path part of the row's names counts: "..\x" stays inside
    // the get's own folder.
    const QString name = row.Value(QStringLiteral("Name")).SafeString();
    const QString storedCompanion = row.Value(QStringLiteral("DesignerFileName")).SafeString();
    const QString leaf = SafeLeafName(name);
    const QString companionLeaf = SafeLeafName(storedCompanion);
    const QString extension = form ? QStringLiteral(".frm") : QStringLiteral(".dsr");
    if (leaf.isEmpty() || (!storedCompanion.isEmpty() && companionLeaf.isEmpty())
        || companionLeaf.compare(leaf + extension, Qt::CaseInsensitive) == 0)
        throw Error(52,
            QStringLiteral("Bad file name: the item '") + name + QStringLiteral("' or its designer file '")
                + storedCompanion + QStringLiteral("' names no file of its own; it was skipped."));
    const QString folder = m_files.Path();
    const QString file = folder + leaf + extension;
    const QString companion = companionLeaf.isEmpty() ? QString() : folder + companionLeaf;
    const addin::ItemFiles files(file, companion);

    addin::WriteItemFiles(m_browser, row, file,
        row.Value(QStringLiteral("DesignerString")).SafeString()
            + row.Value(QStringLiteral("Code")).SafeString(),
        companion);

    com::ComPtr<vbe::IVBComponents> components;
    com::Check(ActiveProject()->GetVBComponents(components.ReceiveTyped()),
        QStringLiteral("VBProject.VBComponents"));
    com::ComPtr<vbe::IVBComponent> component;
    const com::HResult imported = components->Import(file, component.ReceiveTyped());
    if (com::Failed(imported)) {
        const Error error = com::ErrorFromResult(imported, QStringLiteral("VBComponents.Import"));
        if (error.Number() != vbe::HostError::NameInUse)
            throw error;
        Show(QStringLiteral("Could not import component"),
            QStringLiteral("Could not import the'") + nodeText + QStringLiteral("' component."),
            form ? QStringLiteral("The Form or MDIForm name '") + nodeText
                    + QStringLiteral("' is already in use in the current project; cannot load this form.")
                 : QStringLiteral("The Designer name '") + nodeText
                    + QStringLiteral("' is already in use in the current project."),
            QStringLiteral("&Close"));
    } else if (component) {
        com::ComPtr<vbe::ICodeModule> module;
        if (com::Succeeded(component->GetCodeModule(module.ReceiveTyped())) && module)
            if (com::ComPtr<vbe::IWindow> window = CodeWindow(*module.Get()))
                Quietly(window->Close());
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vx::vbalink
