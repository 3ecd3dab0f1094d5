/*
 * Opens project files, answers the IVBE interface and takes the host down again. OpenFile picks a
 * loader by file extension, and AddProject collects the results in m_projects, which owns them;
 * m_active and m_selected are plain pointers beside it and hold no count. Clients reach this state
 * through the two nested parts and the getters, which hand out counted references. Failures are
 * thrown as Error by Fail, inside com::Guarded where an interface method is the caller, while
 * ReportError takes those that should not stop the work. Changes reach the window through
 * Observer().
 */
#include "host/Host.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::host {
namespace {

using com::HResult;

const QString kSource = QStringLiteral("VBE");

// Throws, so a caller needs no return after it. Interface methods call it only inside
// com::Guarded; OpenFile lets the Error travel on to its own caller.
[[noreturn]] void Fail(long number, const QString& description)
{
    throw Error(number, description, kSource);
}

// Stores the pointer and takes one reference for the client, who must release it. A null object is
// a valid answer: the client gets null together with Ok, as when GetActiveVBProject is asked
// before a project is open.
template <typename T> HResult Hand(T** out, T* object)
{
    if (!out)
        return com::Result::Pointer;
    *out = object;
    if (object)
        object->AddRef();
    return com::Result::Ok;
}

} // namespace

// A one-based view of the host's m_projects. It keeps no list of its own, so the count and the
// indexes follow each project added and drop to zero after Shutdown.
class Host::ProjectsPart final : public Part<vbe::IVBProjects> {
public:
    explicit ProjectsPart(Host& owner)
        : Part(owner)
        , m_owner(owner)
    {
    }
    HResult GetCount(std::int32_t* count) override
    {
        if (!count)
            return com::Result::Pointer;
        *count = static_cast<std::int32_t>(m_owner.m_projects.size());
        return com::Result::Ok;
    }
    HResult GetItem(std::int32_t index, vbe::IVBProject** project) override
    {
        if (!project)
            return com::Result::Pointer;
        *project = nullptr;
        return com::Guarded([&] {
            // With two projects, 1 and 2 are valid and map to slots 0 and 1, while 0 and 3 raise
            // the error. The client's pointer was set to null beforehand, so it stays null on
            // failure.
            if (index < 1 || index > static_cast<std::int32_t>(m_owner.m_projects.size()))
                Fail(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
            Hand<vbe::IVBProject>(project, m_owner.m_projects[static_cast<std::size_t>(index - 1)].Get());
        });
    }
    HResult GetItemByName(const QString& name, vbe::IVBProject** project) override
    {
        if (!project)
            return com::Result::Pointer;
        *project = nullptr;
        return com::Guarded([&] {
            // Searches in opening order, ignoring case. Nothing keeps two open projects from
            // sharing a name; the first one opened is then returned.
            for (const auto& candidate : m_owner.m_projects) {
                if (EqualText(candidate->Name(), name)) {
                    Hand<vbe::IVBProject>(project, candidate.Get());
                    return;
                }
            }
            Fail(ErrorNumber::SubscriptOutOfRange,
                QStringLiteral("Subscript out of range: no project '%1'").arg(name));
        });
    }

private:
    Host& m_owner;
};

class Host::EventsPart final : public Part<vbe::IEvents> {
public:
    explicit EventsPart(Host& owner)
        : Part(owner)
    {
    }
    HResult GetCommandBarEvents(vbe::ICommandBarControl* control, vbe::ICommandBarEvents** events) override
    {
        if (!events)
            return com::Result::Pointer;
        *events = nullptr;
        return com::Guarded([&] {
            // The three checks build on each other: a null control, one of a foreign class and a
            // deleted one each get their own error, and IsDeleted can be asked only once the cast
            // has succeeded.
            if (!control)
                Fail(ErrorNumber::ObjectVariableNotSet,
                    QStringLiteral("Object variable or With block variable not set"));
            // Only controls of this host have events here.
            auto* ours = dynamic_cast<Control*>(control);
            if (!ours)
                Fail(ErrorNumber::InvalidProcedureCall,
                    QStringLiteral("The control is not one of this host's"));
            if (ours->IsDeleted())
                Fail(ErrorNumber::ObjectVariableNotSet, QStringLiteral("The control has been deleted"));
            Hand<vbe::ICommandBarEvents>(events, &ours->Events());
        });
    }
};

com::ComPtr<Host> Host::Create(Options options)
{
    return com::MakeObject<Host>(std::move(options));
}

// Members are built in the order the header declares them, so m_addIns comes after the bars and
// the two parts and is destroyed before them. The parts receive the host as the object that counts
// their references.
Host::Host(com::IUnknown* outer, Options options)
    : Object(outer)
    , m_options(std::move(options))
    , m_bars(std::make_unique<CommandBars>(*this, *this))
    , m_projectsPart(std::make_unique<ProjectsPart>(*this))
    , m_events(std::make_unique<EventsPart>(*this))
    , m_addIns(*this)
{
}

Host::~Host()
{
    // Projects are reference counted, so a client may still hold one when the host goes. Close
    // cuts its pointer back to the host, and later calls get an error instead of reaching a
    // destroyed object. After Shutdown the list is empty and this does nothing.
    for (const auto& project : m_projects)
        project->Close();
}

// Falls back to m_quiet, whose members do nothing, so callers can notify without testing for a
// window.
HostObserver& Host::Observer()
{
    return m_observer ? *m_observer : m_quiet;
}

// Records the line in memory and on standard error first, then in the file, and tells the window
// last. The window gets only the text; where it happened appears in the log alone.
void Host::ReportError(const QString& where, const QString& text)
{
    const QString line = where + QStringLiteral(": ") + text;
    m_log.append(line);
    qWarning("%s", qPrintable(line));
    if (!m_options.logFile.isEmpty()) {
        // The folder is created on demand, and the file is opened and closed for each entry. If it
        // cannot be opened, the entry is skipped here without a further error, and m_log and
        // standard error still have it. The file is not opened in text mode, so the line ending is
        // written out in full.
        QDir().mkpath(QFileInfo(m_options.logFile).absolutePath());
        QFile file(m_options.logFile);
        if (file.open(QIODevice::Append)) {
            const QString stamped
                = QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + line + QStringLiteral("\r\n");
            file.write(stamped.toUtf8());
        }
    }
    Observer().ShowError(text);
}

void Host::OpenFile(const QString& path)
{
    const auto found = FindPath(path, QDir::currentPath());
    if (!found)
        Fail(ErrorNumber::FileNotFound, QStringLiteral("File not found: ") + path);
    // Only the last suffix counts, and its case does not: "App.Old.VBP" gives ".vbp". A name
    // without a suffix gives just "." and is refused by either mode.
    const QString extension = QStringLiteral(".") + FoldCase(QFileInfo(*found).suffix());
    if (IsVba()) {
        if (extension != QLatin1String(kVbaProjectExtension))
            Fail(ErrorNumber::InvalidProcedureCall,
                QStringLiteral("In VBA mode VxHost opens %1 files only")
                    .arg(QLatin1String(kVbaProjectExtension)));
        AddProject(Project::Open(*this, *found));
    } else if (extension == u".vbg") {
        OpenGroup(*found);
    } else if (extension == u".vbp") {
        AddProject(Project::Open(*this, *found));
    } else {
        Fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("VxHost opens .vbp and .vbg files"));
    }
    // Sent once after everything is added, so a group with five projects causes one notification
    // and not five.
    Observer().ProjectsChanged();
}

// Reads "Key=path" lines and opens the projects they name in file order, so the first one that
// opens becomes active if none was before, whichever of the two keys named it. Relative paths are
// tried from the group file's folder.
void Host::OpenGroup(const QString& path)
{
    const QStringList lines = SplitLines(FromCp1252(ReadWholeFile(path)));
    QStringList opened;
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without an equals sign (-1) and lines with nothing before it (0), such as a
        // header line.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!EqualText(key, u"Project") && !EqualText(key, u"StartupProject"))
            continue;
        const QString value = line.mid(equals + 1).trimmed();
        const auto found = FindPath(value, FolderOf(path));
        if (!found) {
            // A missing member is reported and the loop goes on, so the rest of the group still
            // opens.
            ReportError(QStringLiteral("Open ") + FileNameOf(path),
                QStringLiteral("Could not find the project '%1'; it is left out.").arg(value));
            continue;
        }
        // A project named both as start-up and as member opens once.
        if (std::any_of(
                opened.begin(), opened.end(), [&](const QString& other) { return SameFile(other, *found); }))
            continue;
        opened.append(*found);
        AddProject(Project::Open(*this, *found));
    }
}

void Host::AddProject(const com::ComPtr<Project>& project)
{
    m_projects.push_back(project);
    // Only the first project becomes active by itself. The plain pointer stays valid because
    // m_projects holds a reference to the same object.
    if (!m_active)
        m_active = project.Get();
}

void Host::SetActiveProject(Project* project)
{
    m_active = project;
}

// Passing null clears the selection but leaves the active project as it is, and so does a
// component that has no owner.
void Host::Select(Component* component)
{
    m_selected = component;
    if (component && component->Owner())
        m_active = component->Owner();
}

void Host::BuildMenus(const Commands& commands)
{
    using vbe::ControlType;
    CommandBar& menuBar = m_bars->Add(QStringLiteral("Menu Bar"), vbe::BarPosition::Top, true);
    // The returned list belongs to the new popup, so buttons added to it land in that menu.
    auto addPopup = [&](const QString& caption) -> ControlList& {
        Control& popup = menuBar.Controls().Add(ControlType::Popup, 30002, 0);
        popup.Interface()->PutCaption(caption);
        return *popup.Children();
    };
    // The last argument marks a button as the start of a new group; it is set for Exit, Import
    // File and the toolbar's Add Module.
    auto addButton = [](ControlList& list, std::int32_t id, const QString& caption,
                         const std::function<void()>& action, bool group = false) {
        Control& button = list.Add(ControlType::Button, id, 0);
        button.Interface()->PutCaption(caption);
        button.Interface()->PutBeginGroup(group);
        button.SetAction(action);
    };
    ControlList& file = addPopup(QStringLiteral("&File"));
    addButton(file, 23, QStringLiteral("&Open Project..."), commands.open);
    addButton(file, 3, QStringLiteral("&Save Project"), commands.save);
    addButton(file, 752, QStringLiteral("E&xit"), commands.exit, true);
    ControlList& project = addPopup(QStringLiteral("&Project"));
    addButton(project, 2557, QStringLiteral("Add &Module"), commands.addModule);
    addButton(project, 2558, QStringLiteral("Add &Class Module"), commands.addClass);
    addButton(project, 2559, QStringLiteral("&Import File..."), commands.import, true);
    addButton(project, 2560, QStringLiteral("&Rename Component..."), commands.rename);
    ControlList& addIns = addPopup(QStringLiteral("&Add-Ins"));
    addButton(addIns, 2980, QStringLiteral("&Add-In Manager..."), commands.addInManager);

    CommandBar& standard = m_bars->Add(QStringLiteral("Standard"), vbe::BarPosition::Top);
    addButton(standard.Controls(), 23, QStringLiteral("&Open Project..."), commands.open);
    addButton(standard.Controls(), 3, QStringLiteral("&Save Project"), commands.save);
    addButton(standard.Controls(), 2557, QStringLiteral("Add &Module"), commands.addModule, true);
    standard.PutRowIndex(1);
    Observer().CommandBarsChanged();
}

void Host::Shutdown()
{
    // Add-ins go first, while the command bars and projects they may use are still there.
    m_addIns.DisconnectAll();
    m_bars->Clear();
    // Closing comes before clearing because a client's reference can outlive the list, and such a
    // project must no longer point to the host. The two plain pointers are reset as well, since
    // clearing may destroy what they point to.
    for (const auto& project : m_projects)
        project->Close();
    m_projects.clear();
    m_active = nullptr;
    m_selected = nullptr;
    // The window is told last, so that it finds the host already empty when it looks.
    Observer().CommandBarsChanged();
    Observer().ProjectsChanged();
}

HResult Host::GetKind(vbe::HostKind* kind)
{
    if (!kind)
        return com::Result::Pointer;
    *kind = m_options.kind;
    return com::Result::Ok;
}

HResult Host::GetCommandBars(vbe::ICommandBars** bars)
{
    return Hand<vbe::ICommandBars>(bars, m_bars.get());
}

HResult Host::GetEvents(vbe::IEvents** events)
{
    return Hand<vbe::IEvents>(events, m_events.get());
}

HResult Host::GetVBProjects(vbe::IVBProjects** projects)
{
    return Hand<vbe::IVBProjects>(projects, m_projectsPart.get());
}

HResult Host::GetActiveVBProject(vbe::IVBProject** project)
{
    return Hand<vbe::IVBProject>(project, m_active);
}

HResult Host::GetSelectedVBComponent(vbe::IVBComponent** component)
{
    return Hand<vbe::IVBComponent>(component, m_selected);
}

} // namespace vx::host
