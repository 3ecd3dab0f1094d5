#include "VxVbaLink/wizards/VbaProjectTree.h"

#include "VxVbaLink/wizards/ProjectLabels.h"
#include "platform/com/Result.h"
#include "store/CodeDatabaseFile.h"

#include <QCoreApplication>

namespace vx::vbalink {

using controls::CheckMark;

namespace {

constexpr VbaKind kKinds[] = {
    { vbe::ComponentType::StdModule, store::CodeType::Module, "bas", "Modules" },
    { vbe::ComponentType::ClassModule, store::CodeType::ClassModule, "cls", "Class Modules" },
    { vbe::ComponentType::MSForm, store::CodeType::Form, "frm", "Forms" },
    { vbe::ComponentType::ActiveXDesigner, store::CodeType::Designer, "dsr", "ActiveX Designers" },
};

const QString kLocation = QStringLiteral("ctlVBBrowser.");

bool IsComponent(const controls::TreeModel& tree, const QString& key)
{
    return tree.Tag(key).isEmpty();
}

} // namespace

const VbaKind* KindOf(vbe::ComponentType type)
{
    for (const VbaKind& kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

VbaProjectTree::VbaProjectTree(controls::TreeModel& tree, vbe::IVBE& host, services::ErrorSink* errors)
    : m_tree(tree)
    , m_host(host)
    , m_errors(errors)
{
    // A tick only tells the wizard: this browser follows no dependencies.
    connect(&m_tree, &controls::TreeModel::UserChecked, this,
        [this](const QString&) { emit CheckChange(AtLeastOneChecked()); });
}

void VbaProjectTree::Report(const Error& error, const QString& procedure)
{
    if (m_errors)
        m_errors->ProcessError(error.Description(), kLocation + procedure, 0, error.Number());
}

void VbaProjectTree::FillTree()
{
    if (View.InsureIconExists)
        View.InsureIconExists(QStringLiteral("vbp"));
    com::ComPtr<vbe::IVBProjects> projects;
    std::int32_t count = 0;
    try {
        com::Check(m_host.GetVBProjects(projects.ReceiveTyped()), QStringLiteral("VBE.VBProjects"));
        com::Check(projects->GetCount(&count), QStringLiteral("VBProjects.Count"));
    } catch (const Error& error) {
        Report(error, QStringLiteral("FillTree"));
        return;
    }
    for (std::int32_t index = 1; index <= count; ++index) {
        try {
            com::ComPtr<vbe::IVBProject> project;
            com::Check(projects->GetItem(index, project.ReceiveTyped()), QStringLiteral("VBProjects.Item"));
            AddProject(*project.Get());
        } catch (const Error& error) {
            Report(error, QStringLiteral("FillTree"));
        }
    }
    m_tree.SortChildren(QString(), [](const controls::NodeData& a, const controls::NodeData& b) {
        return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
    });
}

void VbaProjectTree::AddProject(vbe::IVBProject& project)
{
    const bool locked = IsLocked(project);
    const QString label = CreateProjectName(project) + (locked ? kProtectedSuffix : QString());
    // Two documents whose projects read alike: the first one stands for both.
    if (label.isEmpty() || m_tree.Exists(label))
        return;
    m_tree.Add(QString(), controls::Relation::Last, label, label, QStringLiteral("vbp"));
    m_tree.SetTag(label, kProjectTag);
    if (locked)
        return;
    com::ComPtr<vbe::IVBComponents> components;
    std::int32_t count = 0;
    com::Check(project.GetVBComponents(components.ReceiveTyped()), QStringLiteral("VBProject.VBComponents"));
    com::Check(components->GetCount(&count), QStringLiteral("VBComponents.Count"));
    for (std::int32_t index = 1; index <= count; ++index) {
        com::ComPtr<vbe::IVBComponent> component;
        vbe::ComponentType type {};
        QString name;
        com::Check(components->GetItem(index, component.ReceiveTyped()), QStringLiteral("VBComponents.Item"));
        com::Check(component->GetType(&type), QStringLiteral("VBComponent.Type"));
        const VbaKind* kind = KindOf(type);
        if (!kind)
            continue;
        com::Check(component->GetName(&name), QStringLiteral("VBComponent.Name"));
        const QString picture = QString::fromLatin1(kind->picture);
        if (View.InsureIconExists)
            View.InsureIconExists(picture);
        const QString folder = label + QStringLiteral("\\#") + QString::fromLatin1(kind->folder);
        if (!m_tree.Exists(folder)) {
            m_tree.Add(
                label, controls::Relation::Child, folder, QString::fromLatin1(kind->folder), FolderImageKey);
            m_tree.SetTag(folder, kFolderTag);
            m_tree.SetSorted(folder, true);
        }
        const QString key = label + u'\\' + name;
        m_tree.Add(folder, controls::Relation::Child, key, name, picture);
        m_added.append(key);
    }
    m_tree.SetSorted(label, true);
}

void VbaProjectTree::BuildProjectTree()
{
    if (m_treeBuilt)
        return;
    m_treeBuilt = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (const QString& key : m_tree.Keys()) {
        const QString tag = m_tree.Tag(key);
        m_tree.SetCheck(
            key, tag == kProjectTag || tag == kFolderTag ? CheckMark::None : CheckMark::Unchecked);
        if (tag == kProjectTag && View.Expand)
            View.Expand(key);
    }
    if (!m_preselectKey.isEmpty() && m_tree.Exists(m_preselectKey)) {
        m_tree.SetCheck(m_preselectKey, CheckMark::Checked);
        if (View.EnsureVisible)
            View.EnsureVisible(m_preselectKey);
        if (View.Select)
            View.Select(m_preselectKey);
        emit CheckChange(AtLeastOneChecked());
    } else if (m_tree.Count() > 0 && View.Select) {
        View.Select(m_tree.FirstRoot());
    }
}

void VbaProjectTree::SelectAll(bool value)
{
    for (const QString& key : m_tree.Keys()) {
        if (IsComponent(m_tree, key))
            m_tree.SetCheck(key, value ? CheckMark::Checked : CheckMark::Unchecked);
        else if (m_tree.ChildCount(key) > 0 && View.Expand)
            View.Expand(key);
    }
    emit CheckChange(AtLeastOneChecked());
}

bool VbaProjectTree::AtLeastOneChecked() const
{
    for (const QString& key : m_added)
        if (m_tree.Exists(key) && m_tree.Data(key).Check == CheckMark::Checked)
            return true;
    return false;
}

void VbaProjectTree::TryToSelect(const QString& projectLabel, const QString& compName)
{
    // The editor's selected component is looked for under its project's
    // label, the key this browser gives it; a locked project lists nothing.
    const QString key = projectLabel + u'\\' + compName;
    if (m_added.contains(key))
        m_preselectKey = key;
}

QStringList VbaProjectTree::CheckedComponents() const
{
    QStringList checked;
    for (const QString& key : m_added)
        if (m_tree.Exists(key) && m_tree.Data(key).Check == CheckMark::Checked)
            checked.append(key);
    return checked;
}

} // namespace vx::vbalink
