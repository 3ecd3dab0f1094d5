/*
 * Builds the label a project is shown by, from its name and its document's file name, and finds a
 * project again from such a label. Labels are compared rather than stored with their projects, so
 * a project whose name or file has changed since is no longer found under the old one.
 */
#include "VxVbaLink/wizards/ProjectLabels.h"

#include "platform/com/Result.h"

namespace vx::vbalink {

namespace {

// The document's file name, else the first component's "Name" property; ""
// when neither can be had. A locked project refuses its components, and that
// counts as no name.
QString FileNamePart(vbe::IVBProject& project)
{
    QString path;
    if (com::Succeeded(project.GetFileName(&path)) && !path.isEmpty()) {
        // For "C:\Work\Plan.xls" the last separator is at 7 and the text from 8 on is "Plan.xls".
        // A name without a separator gives -1, and so the whole text from 0.
        const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
        return path.mid(cut + 1);
    }
    com::ComPtr<vbe::IVBComponents> components;
    com::ComPtr<vbe::IVBComponent> first;
    Variant name;
    // Components count from 1. The chain stops at the first failure, so no null pointer is
    // followed.
    if (com::Succeeded(project.GetVBComponents(components.ReceiveTyped())) && components
        && com::Succeeded(components->GetItem(1, first.ReceiveTyped())) && first
        && com::Succeeded(first->GetProperty(QStringLiteral("Name"), &name)))
        return name.SafeString();
    return {};
}

} // namespace

// Gives "Budget (Plan.xls)", or plain "Budget" without a file part; a project that refuses its
// name gets an empty label.
QString CreateProjectName(vbe::IVBProject& project)
{
    QString name;
    if (com::Failed(project.GetName(&name)))
        return {};
    const QString file = FileNamePart(project);
    return file.isEmpty() ? name : name + QStringLiteral(" (") + file + u')';
}

bool IsLocked(vbe::IVBProject& project)
{
    vbe::ProjectProtection protection = vbe::ProjectProtection::Unprotected;
    // A project whose protection cannot be read counts as not locked.
    return com::Succeeded(project.GetProtection(&protection)) && protection == vbe::ProjectProtection::Locked;
}

com::ComPtr<vbe::IVBProject> GetProjectFromName(vbe::IVBE& host, const QString& label)
{
    com::ComPtr<vbe::IVBProjects> projects;
    std::int32_t count = 0;
    if (com::Failed(host.GetVBProjects(projects.ReceiveTyped())) || !projects
        || com::Failed(projects->GetCount(&count)))
        return {};
    // Case is ignored on both sides. When two projects have the same label, the one with the lower
    // index is returned; without a match the result is null.
    const QString wanted = label.toLower();
    for (std::int32_t index = 1; index <= count; ++index) {
        com::ComPtr<vbe::IVBProject> project;
        if (com::Succeeded(projects->GetItem(index, project.ReceiveTyped())) && project
            && CreateProjectName(*project.Get()).toLower() == wanted)
            return project;
    }
    return {};
}

QString ProjectOfKey(const QString& key)
{
    // "Budget (Plan.xls)\Module1" gives "Budget (Plan.xls)"; a key without a backslash is returned
    // whole.
    const qsizetype separator = key.indexOf(u'\\');
    return separator < 0 ? key : key.left(separator);
}

} // namespace vx::vbalink
