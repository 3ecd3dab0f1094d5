#include "addin/BrowserGet.h"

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
#include <QFile>
#include <QTemporaryDir>

namespace vx::addin {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kWrapStart = QStringLiteral("#If False Then");
const QString kWrapEnd = QStringLiteral("#End If");
const QString kGetCode = QStringLiteral("ctlVXBrowser.GetCode");
const QString kInsert = QStringLiteral("ctlVXBrowser.InsertComponents");

QString Extension(int type)
{
    using namespace store::CodeType;
    switch (type) {
    case Form:
        return QStringLiteral(".frm");
    case Designer:
        return QStringLiteral(".dsr");
    case UserControl:
        return QStringLiteral(".ctl");
    case PropertyPage:
        return QStringLiteral(".pag");
    case UserDocument:
        return QStringLiteral(".dob");
    default:
        return {};
    }
}

// A host call whose failure the get may pass over (a window it could not
// minimise or close).
void Quietly(com::HResult)
{
}

void CloseWindow(const com::ComPtr<vbe::IWindow>& window)
{
    if (!window)
        return;
    Quietly(window->PutWindowState(vbe::WindowState::Minimized));
    Quietly(window->Close());
}

com::ComPtr<vbe::IWindow> CodeWindow(vbe::IVBComponent& component)
{
    com::ComPtr<vbe::ICodeModule> module;
    if (com::Failed(component.GetCodeModule(module.ReceiveTyped())) || !module)
        return {};
    return addin::CodeWindow(*module.Get());
}

com::ComPtr<vbe::ICodeModule> CodeModuleOf(vbe::IVBComponent& component)
{
    com::ComPtr<vbe::ICodeModule> module;
    com::Check(component.GetCodeModule(module.ReceiveTyped()), QStringLiteral("VBComponent.CodeModule"));
    return module;
}

QString ComponentName(vbe::IVBComponent& component)
{
    QString name;
    Quietly(component.GetName(&name));
    return name;
}

bool Exists(vbe::IVBComponents& components, const QString& name)
{
    com::ComPtr<vbe::IVBComponent> found;
    return com::Succeeded(components.GetItemByName(name, found.ReceiveTyped())) && found;
}

} // namespace

BrowserGet::BrowserGet(BrowserDatabases& browser, vbe::IVBE& host)
    : m_browser(browser)
    , m_host(host)
{
}

BrowserGet::~BrowserGet() = default;

GetFilesFolder::GetFilesFolder() = default;
GetFilesFolder::~GetFilesFolder() = default;

QString GetFilesFolder::Path()
{
    if (!m_dir) {
        // QTemporaryDir makes the folder readable by its owner only.
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid()) {
            m_dir.reset();
            throw Error(75, QStringLiteral("Could not make a folder for the get's files."));
        }
    }
    return m_dir->path() + u'/';
}

QString GetFilesFolder::PathIfMade() const
{
    return m_dir ? m_dir->path() + u'/' : QString();
}

void GetFilesFolder::Remove()
{
    m_dir.reset();
}

void WriteItemFiles(BrowserDatabases& browser, dao::Recordset& row, const QString& file, const QString& text,
    const QString& companion)
{
    {
        QFile out(file);
        const QByteArray bytes = ToCp1252(text);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            throw Error(75, QStringLiteral("Could not write ") + file);
    }
    if (!companion.isEmpty()) {
        store::CDbBlobField blob(&browser.App().ErrorReport);
        blob.GetFileFromRecordset(row, QStringLiteral("Designer"), companion);
    }
}

QString BrowserGet::FilesFolder() const
{
    return m_files.PathIfMade();
}

void BrowserGet::Show(
    const QString& caption, const QString& title, const QString& text, int image, const QString& button)
{
    services::MessageRequest request;
    request.caption = caption;
    request.title = title;
    request.text = text;
    request.imageType = image;
    request.button2 = button;
    m_browser.ShowMessage(request);
}

void BrowserGet::Report(const Error& error, const QString& procedure)
{
    m_browser.Store().Report(error, procedure);
}

com::ComPtr<vbe::IVBProject> BrowserGet::ActiveProject()
{
    return addin::ActiveProject(m_host);
}

QString BrowserGet::GetCode(const QString& nodeKey)
{
    try {
        store::OpenDatabaseSlot* slot = IsCodeNode(nodeKey) ? m_browser.SlotOf(nodeKey) : nullptr;
        if (!slot)
            return {};
        const int index = GetIndex(nodeKey);
        QString prefix;
        if (m_browser.IsVXLib(index)
            && m_browser.App()
                   .AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("ExportVXLib"), true)
                   .ToBool())
            prefix = QStringLiteral("'BVEH: Skip") + kCrLf;

        auto row = slot->Database->OpenTable(QStringLiteral("CodeChunks"));
        row->SetIndex(QStringLiteral("PrimaryKey"));
        if (!row->Seek(QStringLiteral("="), { Variant(KeyNumber(nodeKey)) }))
            return {};
        const QString name = row->Value(QStringLiteral("Name")).SafeString();
        const int type = static_cast<int>(row->Value(QStringLiteral("Type")).ToLong());
        if (type == store::CodeType::Module || type == store::CodeType::ClassModule)
            return GetModule(name, type, row->Value(QStringLiteral("Code")).SafeString(), prefix);
        if (!Extension(type).isEmpty())
            GetFromFile(name, type, *row);
    } catch (const Error& error) {
        Report(error, kGetCode);
    }
    return {};
}

QString BrowserGet::GetModule(const QString& name, int type, const QString& code, const QString& prefix)
{
    com::ComPtr<vbe::IVBComponents> components;
    com::Check(ActiveProject()->GetVBComponents(components.ReceiveTyped()),
        QStringLiteral("VBProject.VBComponents"));
    const bool existed = Exists(*components.Get(), name);
    QString text = prefix + code;

    com::ComPtr<vbe::IVBComponent> component;
    com::Check(components->Add(type == store::CodeType::ClassModule ? vbe::ComponentType::ClassModule
                                                                    : vbe::ComponentType::StdModule,
                   component.ReceiveTyped()),
        QStringLiteral("VBComponents.Add"));
    com::ComPtr<vbe::ICodeModule> module = CodeModuleOf(*component.Get());
    com::ComPtr<vbe::IWindow> window = CodeWindow(*component.Get());
    if (window)
        Quietly(window->PutWindowState(vbe::WindowState::Minimized));
    while (LineCount(*module.Get()) >= 2)
        DeleteLine(*module.Get(), 1);
    if (window)
        Quietly(window->Close());

    com::Check(module->AddFromString(kWrapStart + kCrLf + text + kCrLf + kWrapEnd),
        QStringLiteral("CodeModule.AddFromString"));
    TrimAddedCode(*module.Get());
    m_run.push_back(component);
    if (type == store::CodeType::ClassModule)
        Quietly(component->PutProperty(QStringLiteral("Instancing"), Variant(1)));

    const QString hostName = ComponentName(*component.Get());
    const QString keep = QStringLiteral("You will have to rename the '") + hostName
        + QStringLiteral("' component manually.");
    if (!existed || !Exists(*components.Get(), name)) {
        if (com::Failed(component->PutName(name)))
            Show(QStringLiteral("Could not rename item"),
                QStringLiteral("Could not rename the newly inserted item."),
                QStringLiteral("Could not rename the newly inserted '") + hostName
                    + QStringLiteral("' component to '") + name + QStringLiteral("'.") + kCrLf + kCrLf + keep,
                services::ImageTypes::Warning, QStringLiteral("&Close"));
    } else {
        Show(QStringLiteral("Could not rename item"),
            QStringLiteral("Could not rename the newly inserted item."),
            QStringLiteral("Could not rename the newly inserted '") + hostName
                + QStringLiteral("' component to '") + name + QStringLiteral("' because ")
                + QStringLiteral("the active project already contains a component with this name.") + kCrLf
                + kCrLf + keep,
            services::ImageTypes::Warning, QStringLiteral("&Close"));
    }
    return text;
}

void BrowserGet::GetFromFile(const QString& name, int type, dao::Recordset& row)
{
    // The row's names are cut to their last path part: a database must not
    // make the get write or delete outside its own folder.
    const QString leaf = SafeLeafName(name);
    const QString storedCompanion = row.Value(QStringLiteral("DesignerFileName")).SafeString();
    const QString companionLeaf = SafeLeafName(storedCompanion);
    if (leaf.isEmpty() || (!storedCompanion.isEmpty() && companionLeaf.isEmpty())) {
        Report(Error(52,
                   QStringLiteral("Bad file name: the item '") + name
                       + QStringLiteral("' or its designer file '") + storedCompanion
                       + QStringLiteral("' names no file; it was skipped.")),
            kGetCode);
        return;
    }
    const QString folder = m_files.Path();
    const QString file = folder + leaf + Extension(type);
    const QString companion = companionLeaf.isEmpty() ? QString() : folder + companionLeaf;
    RemoveItemFile(file);
    RemoveItemFile(companion);

    com::ComPtr<vbe::IVBProject> project = ActiveProject();
    QString designer = row.Value(QStringLiteral("DesignerString")).SafeString();
    QString code = row.Value(QStringLiteral("Code")).SafeString();
    const QString source = row.Value(QStringLiteral("Special1")).SafeString();
    if (!source.isEmpty()) {
        QString target;
        com::Check(project->GetName(&target), QStringLiteral("VBProject.Name"));
        designer.replace(QStringLiteral("Begin ") + source + u'.', QStringLiteral("Begin ") + target + u'.');
        code.replace(kCrLf + QStringLiteral("Attribute "),
            kCrLf
                + QStringLiteral("' Commented by Vorlex 2000, can cause problems when importing to other "
                                 "projects: Attribute "));
    }
    WriteItemFiles(m_browser, row, file, designer + kWrapStart + kCrLf + code + kCrLf + kWrapEnd, companion);

    com::ComPtr<vbe::IVBComponents> components;
    com::Check(project->GetVBComponents(components.ReceiveTyped()), QStringLiteral("VBProject.VBComponents"));
    com::ComPtr<vbe::IVBComponent> component;
    if (com::Failed(components->Import(file, component.ReceiveTyped())) || !component) {
        Show(QStringLiteral("Could not import component"), QStringLiteral("Could not import a component."),
            QStringLiteral("The component '") + name
                + QStringLiteral("' could not be imported into the current project.") + kCrLf + kCrLf
                + QStringLiteral("Such a situation may happen if the component depends upon other components "
                                 "which do not exist in the project, when ")
                + QStringLiteral("you unmarked referred components that were automatically selected by "
                                 "Vorlex or when the dependency information ")
                + QStringLiteral("is corrupted in the Vorlex database."),
            services::ImageTypes::Warning, QStringLiteral("&Continue"));
    } else {
        CloseWindow(CodeWindow(*component.Get()));
        com::ComPtr<vbe::IWindow> designerWindow;
        if (com::Succeeded(component->GetDesignerWindow(designerWindow.ReceiveTyped())))
            CloseWindow(designerWindow);
        m_run.push_back(component);
    }
    QCoreApplication::processEvents();
    RemoveItemFile(file);
    RemoveItemFile(companion);
}

void BrowserGet::Unwrap(vbe::IVBComponent& component)
{
    com::ComPtr<vbe::ICodeModule> module = CodeModuleOf(component);
    if (LineCount(*module.Get()) > 0 && Line(*module.Get(), 1) == kWrapStart)
        com::Check(module->DeleteLines(1, 1), QStringLiteral("CodeModule.DeleteLines"));
    const std::int32_t last = LineCount(*module.Get());
    if (last > 0 && Line(*module.Get(), last) == kWrapEnd)
        com::Check(module->DeleteLines(last, 1), QStringLiteral("CodeModule.DeleteLines"));
}

void BrowserGet::InsertComponents()
{
    DependencyMarker& marker = m_browser.Marker();
    controls::TreeModel& tree = m_browser.Tree();
    try {
        if (pbrX)
            pbrX->SetMax(static_cast<int>(marker.CheckedItems().size()));
        const QStringList order = marker.InsertOrder();
        m_run.clear();
        for (const QString& key : order) {
            if (!tree.Exists(key) || !IsCodeNode(key) || !marker.IsChecked(key))
                continue;
            GetCode(key);
            if (pbrX && pbrX->Value() < pbrX->Max())
                pbrX->SetValue(pbrX->Value() + 1);
        }
        for (const com::ComPtr<vbe::IVBComponent>& component : m_run) {
            try {
                Unwrap(*component.Get());
            } catch (const Error& error) {
                Report(error, kInsert);
            }
        }
    } catch (const Error& error) {
        Report(error, kInsert);
    }
    m_run.clear();
    m_files.Remove();
    if (pbrX)
        pbrX->SetValue(pbrX->Max());
    ShowGetFinished(m_browser);
}

} // namespace vx::addin
