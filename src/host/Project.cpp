/*
 * Reads a project file into components and writes changes back line by line. Read keeps the whole
 * text in m_lines and ties each loaded component to its line through an Entry; Save compares the
 * entries with what the file had, replaces or inserts only the lines that need it, and leaves the
 * others alone. AddComponent and Import append entries that have no line until the next Save.
 * Operations that need the host call Owner() first, which throws once Close has cut the link.
 * Clients see the components through the nested ComponentsPart, which shares the project's
 * reference count.
 */
#include "host/Project.h"

#include "host/Host.h"
#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"

#include <QDir>
#include <QFileInfo>

namespace vx::host {
namespace {

using com::HResult;
using vbe::ComponentType;

const QString kSource = QStringLiteral("VBProject");

[[noreturn]] void Fail(long number, const QString& description)
{
    throw Error(number, description, kSource);
}

// One row of the tables below: how a key in the project file maps to a component. FindKind uses
// the rows for reading, KeyOf for choosing the key of a new component.
struct EntryKind {
    const char16_t* key;
    std::optional<ComponentType> type; // nothing: by the file
    bool named; // "Name; path"
    bool code; // a file with code of its own
};

// The component lines of a .vbp file and of ours. Every other line is no component.
constexpr EntryKind kIdeKinds[] = {
    { u"Module", ComponentType::StdModule, true, true },
    { u"Class", ComponentType::ClassModule, true, true },
    { u"Form", std::nullopt, false, true },
    { u"UserControl", ComponentType::UserControl, false, true },
    { u"PropertyPage", ComponentType::PropPage, false, true },
    { u"UserDocument", ComponentType::DocObject, false, true },
    { u"Designer", ComponentType::ActiveXDesigner, false, true },
    { u"ResFile32", ComponentType::ResFile, false, false },
    { u"RelatedDoc", ComponentType::RelatedDocument, false, false },
};
// No row here is named, so each component line of a VBA project is plain "Key=path".
constexpr EntryKind kVbaKinds[] = {
    { u"DocumentModule", ComponentType::Document, false, true },
    { u"Module", ComponentType::StdModule, false, true },
    { u"Class", ComponentType::ClassModule, false, true },
    { u"Form", ComponentType::MSForm, false, true },
    { u"Designer", ComponentType::ActiveXDesigner, false, true },
};

std::span<const EntryKind> KindsFor(bool vba)
{
    if (vba)
        return kVbaKinds;
    return kIdeKinds;
}

// Ignores the case of the key. Null means that the line is no component, and Read then leaves it
// alone.
const EntryKind* FindKind(bool vba, QStringView key)
{
    for (const EntryKind& kind : KindsFor(vba)) {
        if (EqualText(key, QStringView(kind.key)))
            return &kind;
    }
    return nullptr;
}

QString Unquoted(QString value)
{
    value = value.trimmed();
    // The size test keeps a single quote character from counting as both the opening and the
    // closing one. Spaces inside the quotes survive, as trimming happens before they are removed.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

// The first section ends the component part: Read stops there and Save inserts new lines before
// it.
bool IsSection(const QString& line)
{
    return line.trimmed().startsWith(u'[');
}

} // namespace

// The collection that clients see. It reads the project's own list, so it follows additions at
// once. Apart from GetParent, each of its methods calls Owner() first and so fails on a closed
// project.
class Project::ComponentsPart final : public Part<vbe::IVBComponents> {
public:
    explicit ComponentsPart(Project& owner)
        : Part(owner)
        , m_owner(owner)
    {
    }
    HResult GetCount(std::int32_t* count) override
    {
        if (!count)
            return com::Result::Pointer;
        return com::Guarded([&] {
            // Called only for its exception on a closed project; the host itself is not needed
            // here.
            m_owner.Owner();
            *count = static_cast<std::int32_t>(m_owner.m_components.size());
        });
    }
    HResult GetItem(std::int32_t index, vbe::IVBComponent** component) override
    {
        return Hand(component, [&]() -> Component* {
            // Indexes start at 1: with three components, 3 gives slot 2, while 0 and 4 raise the
            // error.
            if (index < 1 || index > static_cast<std::int32_t>(m_owner.m_components.size()))
                Fail(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
            return m_owner.m_components[static_cast<std::size_t>(index - 1)].Get();
        });
    }
    HResult GetItemByName(const QString& name, vbe::IVBComponent** component) override
    {
        return Hand(component, [&]() -> Component* {
            Component* found = m_owner.Find(name);
            if (!found)
                Fail(ErrorNumber::SubscriptOutOfRange,
                    QStringLiteral("Subscript out of range: no component '%1'").arg(name));
            return found;
        });
    }
    HResult Add(ComponentType type, vbe::IVBComponent** component) override
    {
        return Hand(component, [&] { return &m_owner.AddComponent(type); });
    }
    HResult Import(const QString& path, vbe::IVBComponent** component) override
    {
        return Hand(component, [&] { return &m_owner.Import(path); });
    }
    HResult GetParent(vbe::IVBProject** project) override
    {
        if (!project)
            return com::Result::Pointer;
        *project = &m_owner;
        m_owner.AddRef();
        return com::Result::Ok;
    }

private:
    // The common path of the methods that return a component: clear the result, check that the
    // project is open, then run the lookup. The lookup must return a component or throw, because
    // its result is used without a null test. The client's pointer is set only after the reference
    // is taken, so it stays null on failure.
    HResult Hand(vbe::IVBComponent** out, const std::function<Component*()>& find)
    {
        if (!out)
            return com::Result::Pointer;
        *out = nullptr;
        return com::Guarded([&] {
            m_owner.Owner();
            Component* found = find();
            found->AddRef();
            *out = found;
        });
    }

    Project& m_owner;
};

Project::Project(com::IUnknown* outer, Host* host)
    : Object(outer)
    , m_host(host)
    , m_collection(std::make_unique<ComponentsPart>(*this))
{
}

Project::~Project() = default;

// The gate for work that needs an open project. Call it before using m_host, which is null after
// Close.
Host& Project::Owner() const
{
    if (!m_host)
        Fail(ErrorNumber::ObjectVariableNotSet, QStringLiteral("The project is closed"));
    return *m_host;
}

// Detaches the components before dropping the host. The lists are kept, so a client that still
// holds the project has a valid object whose guarded methods answer with an error.
void Project::Close()
{
    for (const auto& component : m_components)
        component->Detach();
    m_host = nullptr;
}

com::ComPtr<Project> Project::Open(Host& host, const QString& path)
{
    // The smart pointer owns the project during Read, so an exception there releases the half-read
    // object and nothing reaches the host's list.
    auto project = com::MakeObject<Project>(&host);
    project->Read(path);
    return project;
}

QString Project::FolderPath() const
{
    return FolderOf(m_path);
}

void Project::Read(const QString& path)
{
    // Made absolute so that the folder for relative component paths does not depend on the current
    // directory later on.
    m_path = QFileInfo(path).absoluteFilePath();
    m_vba = m_host->IsVba();
    m_lines = SplitLines(FromCp1252(ReadWholeFile(m_path)));
    // The names used when the file has no Name line; such a line replaces them below.
    m_name = m_vba ? QStringLiteral("VBAProject") : QStringLiteral("Project1");
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines[i];
        if (IsSection(line))
            break;
        // Splits at the first equals sign, so a path may contain another one: "Form=a=b.frm" gives
        // the value "a=b.frm".
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        QString value = line.mid(equals + 1).trimmed();
        if (EqualText(key, u"Name")) {
            m_name = Unquoted(value);
            continue;
        }
        // Document and Locked have a meaning in VBA projects only. In an IDE project they fall
        // through to FindKind, match no row and stay in the file as they are.
        if (m_vba && EqualText(key, u"Document")) {
            m_document = Unquoted(value);
            continue;
        }
        if (m_vba && EqualText(key, u"Locked")) {
            m_locked = value == u"1" || EqualText(value, u"True");
            continue;
        }
        const EntryKind* kind = FindKind(m_vba, key);
        if (!kind)
            continue;
        // "Module1; Module1.bas" becomes "Module1.bas". Without a semicolon indexOf gives -1, so
        // mid starts at 0 and the whole value is taken as the path. The name in the line is not
        // used; the component supplies its own.
        if (kind->named)
            value = value.mid(value.indexOf(u';') + 1).trimmed();
        value = Unquoted(value);
        const auto found = FindPath(value, FolderPath());
        if (!found) {
            // No entry is made, so Save has nothing to change on this line and it survives
            // unaltered.
            m_host->ReportError(QStringLiteral("Open ") + FileNameOf(m_path),
                QStringLiteral("Could not find the file '%1'; the component is left out.").arg(value));
            continue;
        }
        // Contains an Error to the one component: it is reported and the remaining lines still
        // load. A row without a type, as for an IDE form, passes none on, and the file decides.
        try {
            // A kind without code of its own always names its type.
            auto component = kind->code || !kind->type ? Component::FromFile(*this, *found, kind->type, true)
                                                       : Component::OfFile(*this, *kind->type, *found);
            Append(component, i, QString::fromUtf16(kind->key));
        } catch (const Error& error) {
            m_host->ReportError(QStringLiteral("Open ") + FileNameOf(m_path),
                QStringLiteral("Could not load '%1': %2").arg(value, error.Description()));
        }
    }
}

// Keeps both lists in step: m_components is what clients see, m_entries is what Save works from.
// The name and path are noted as they are now, so that Save can tell a later rename or move. A
// line of -1 means the project file does not mention the component yet.
void Project::Append(const com::ComPtr<Component>& component, qsizetype line, const QString& key)
{
    m_components.push_back(component);
    m_entries.push_back({ line, key, component, component->Name(), component->FilePath() });
}

QString Project::DocumentPath() const
{
    if (m_document.isEmpty())
        return {};
    return ResolvePath(m_document, FolderPath());
}

Component* Project::Find(const QString& name) const
{
    for (const auto& component : m_components) {
        if (EqualText(component->Name(), name))
            return component.Get();
    }
    return nullptr;
}

// The first row with the type wins. The IDE row for forms has no type and so never matches, which
// is why form types of an IDE project get their key from the fallback.
QString Project::KeyOf(ComponentType type) const
{
    for (const EntryKind& kind : KindsFor(m_vba)) {
        if (kind.type == type)
            return QString::fromUtf16(kind.key);
    }
    return QStringLiteral("Form");
}

Component& Project::AddComponent(ComponentType type)
{
    Owner();
    if (type != ComponentType::StdModule && type != ComponentType::ClassModule)
        Fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("Only modules and classes can be added"));
    const QString stem
        = type == ComponentType::StdModule ? QStringLiteral("Module") : QStringLiteral("Class");
    int number = 1;
    // Takes the lowest free number: with Module1 and Module3 present, the new one becomes Module2.
    while (Find(stem + QString::number(number)))
        ++number;
    auto component = Component::Empty(*this, type, stem + QString::number(number));
    Append(component, -1, KeyOf(type));
    m_host->Observer().ProjectsChanged();
    return *component.Get();
}

// All checks run before Append, so a refused file leaves the project unchanged.
Component& Project::Import(const QString& path)
{
    Owner();
    const auto found = FindPath(path);
    if (!found)
        Fail(ErrorNumber::FileNotFound, QStringLiteral("File not found: ") + path);
    auto component = Component::FromFile(*this, *found, std::nullopt, false);
    // The project's own name counts as taken too, and case makes no difference.
    if (Find(component->Name()) || EqualText(component->Name(), m_name))
        Fail(vbe::HostError::NameInUse,
            QStringLiteral("The name '%1' is already in use in this project").arg(component->Name()));
    for (const DesignerControl& control : component->Controls()) {
        const qsizetype dot = control.progId.indexOf(u'.');
        // In a project named Project1, a control "Project1.Widget" needs a component Widget here.
        // Controls with another prefix are not checked, since they do not come from this project.
        if (dot > 0 && EqualText(control.progId.left(dot), m_name) && !Find(control.progId.mid(dot + 1)))
            Fail(vbe::HostError::MissingControl,
                QStringLiteral("'%1' places the control '%2', which this project lacks")
                    .arg(component->Name(), control.progId));
    }
    Append(component, -1, KeyOf(component->Type()));
    m_host->Observer().ProjectsChanged();
    return *component.Get();
}

// Builds the line from the component's current name and path, for example "Module=Module1;
// src\Module1.bas" for a named kind and "Form=Main.frm" otherwise. Qt returns forward slashes; an
// IDE project file gets backslashes, a VBA one keeps them as they are.
QString Project::EntryLine(const Entry& entry) const
{
    const Component& component = *entry.component.Get();
    QString relative = QDir(FolderPath()).relativeFilePath(component.FilePath());
    if (!m_vba)
        relative.replace(u'/', u'\\');
    const EntryKind* kind = FindKind(m_vba, entry.key);
    if (kind && kind->named)
        return QStringLiteral("%1=%2; %3").arg(entry.key, component.Name(), relative);
    return QStringLiteral("%1=%2").arg(entry.key, relative);
}

// Works in two stages: component files first, since new ones get their path there, then the
// project lines that contain these paths. A locked project is left as it is, without an error.
void Project::Save()
{
    Owner();
    if (m_locked)
        return;
    for (const auto& component : m_components) {
        if (!component->HasCode())
            continue;
        if (component->FilePath().isEmpty()) {
            const QString extension = ExtensionOf(component->Type());
            QString path = FolderPath() + component->Name() + extension;
            // Avoids writing over a file already in the folder: if Module1.bas exists,
            // Module11.bas is tried next, then Module12.bas. The parts are simply joined, so
            // FolderPath must end with a separator.
            for (int number = 1; QFileInfo::exists(path); ++number)
                path = FolderPath() + component->Name() + QString::number(number) + extension;
            component->SaveTo(path);
        } else if (component->IsDirty()) {
            component->SaveTo(component->FilePath());
        }
    }

    // The lines of the components read from the file change only when their name or file did.
    QStringList lines = m_lines;
    for (Entry& entry : m_entries) {
        if (entry.line < 0)
            continue;
        if (entry.component->Name() != entry.savedName || entry.component->FilePath() != entry.savedPath)
            lines[entry.line] = EntryLine(entry);
    }
    // Finds the place for new lines: the first section, or the end of the file if there is none.
    // With two key lines, a blank line and a section at index 3, it stops at 3 and steps back to
    // 2.
    qsizetype insertAt = 0;
    while (insertAt < lines.size() && !IsSection(lines[insertAt]))
        ++insertAt;
    // Before the blank lines that end the component part, if any.
    while (insertAt > 0 && lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    for (Entry& entry : m_entries) {
        if (entry.line >= 0)
            continue;
        // Inserting pushes later lines down by one, so an index at or past this point must move
        // along to keep naming its own line.
        for (Entry& other : m_entries) {
            if (other.line >= insertAt)
                ++other.line;
        }
        lines.insert(insertAt, EntryLine(entry));
        // Moving the insertion point on keeps new components in the order they were added.
        entry.line = insertAt++;
    }
    // From here on the entries describe the lines just built, so the next Save rewrites only what
    // changes after this one.
    for (Entry& entry : m_entries) {
        entry.savedName = entry.component->Name();
        entry.savedPath = entry.component->FilePath();
    }
    if (lines != m_lines) {
        WriteWholeFile(m_path, JoinLines(lines));
        m_lines = lines;
    }
    m_host->Observer().ProjectsChanged();
}

HResult Project::GetName(QString* name)
{
    if (!name)
        return com::Result::Pointer;
    return com::Guarded([&] {
        Owner();
        *name = m_name;
    });
}

// An IDE project answers with its project file, a VBA project with its document and not with the
// .vbaproj file. A VBA project that names no document gives an error instead of an empty path.
HResult Project::GetFileName(QString* path)
{
    if (!path)
        return com::Result::Pointer;
    return com::Guarded([&] {
        Owner();
        const QString file = m_vba ? DocumentPath() : m_path;
        if (file.isEmpty())
            Fail(
                ErrorNumber::PathNotFound, QStringLiteral("Path not found: the project has no document yet"));
        *path = file;
    });
}

// Answers for a locked project as well, so a client can ask here before GetVBComponents refuses.
HResult Project::GetProtection(vbe::ProjectProtection* protection)
{
    if (!protection)
        return com::Result::Pointer;
    return com::Guarded([&] {
        Owner();
        *protection = m_locked ? vbe::ProjectProtection::Locked : vbe::ProjectProtection::Unprotected;
    });
}

HResult Project::GetVBComponents(vbe::IVBComponents** components)
{
    if (!components)
        return com::Result::Pointer;
    *components = nullptr;
    return com::Guarded([&] {
        Owner();
        // The lock is checked only here, on the way to the collection, and not again in the
        // collection's methods. Read is the one place that sets it.
        if (m_locked)
            Fail(vbe::HostError::ProjectLocked,
                QStringLiteral("Can't perform operation since the project is protected."));
        *components = m_collection.get();
        (*components)->AddRef();
    });
}

} // namespace vx::host
