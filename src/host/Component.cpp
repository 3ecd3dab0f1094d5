/*
 * Holds one component's text in memory and carries it between disk, the editor and the add-in
 * interfaces. A factory function fills the component from a file, from a bare path or from
 * nothing; edits then change the text in place and set the dirty flag. Add-in calls arrive at the
 * component or at its small part objects, which refer back to it instead of keeping text of their
 * own. Failures are thrown through Fail inside Guarded bodies. Edits coming from add-ins call
 * LiveProject first, so a closed project refuses them before the text changes. Saving and
 * exporting share WriteTo, and SaveTo adopts the new paths after the writing is done.
 */
#include "host/Component.h"

#include "host/Host.h"
#include "host/Project.h"
#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vx::host {
namespace {

using com::HResult;
using vbe::ComponentType;

const QString kSource = QStringLiteral("VBComponent");

// Throws, so code after a call is not reached; being [[noreturn]], it can also end a lambda that
// must return a value.
[[noreturn]] void Fail(long number, const QString& description)
{
    throw Error(number, description, kSource);
}

// Takes a 1-based start. With 10 lines, start 8 and count 3 pass (7 + 3 = 10), while count 4
// fails. A count of 0 is accepted up to one past the end, here start 11, so an empty module allows
// start 1 with count 0.
void CheckRange(int start, int count, qsizetype size)
{
    if (start < 1 || count < 0 || start - 1 + count > size || (count > 0 && start > size))
        Fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
}

// The null check comes before value runs, and the result is assigned only once value has returned,
// so a throwing body leaves *out as it was. Callers write T out because a lambda cannot be deduced
// as a std::function.
template <typename T> HResult Out(T* out, const std::function<T()>& value)
{
    if (!out)
        return com::Result::Pointer;
    return com::Guarded([&] { *out = value(); });
}

// Instancing lives in three attributes of the class header.
struct InstancingAttributes {
    std::int32_t value;
    bool creatable;
    bool exposed;
    bool global;
};
// PutProperty looks rows up by value. Rows 3 and 5 have the same three flags, as do 4 and 6, so
// the header alone cannot tell them apart; m_instancing keeps the number that was written.
constexpr InstancingAttributes kInstancing[] = {
    { 1, false, false, false }, // private
    { 2, false, true, false }, // public, not creatable
    { 3, true, true, false }, // single use
    { 4, true, true, true }, // global single use
    { 5, true, true, false }, // multi-use
    { 6, true, true, true }, // global multi-use
};

// Rewrites the first line that sets this attribute and leaves it in its place, or appends one when
// there is none, so repeated calls do not pile up duplicates. The name goes into the pattern
// unescaped and must therefore be a plain identifier.
void SetAttribute(QStringList& header, const QString& name, bool value)
{
    const QString line = QStringLiteral("Attribute %1 = %2").arg(name, value ? u"True" : u"False");
    const QRegularExpression pattern(QStringLiteral("^\\s*Attribute\\s+%1\\s*=").arg(name));
    for (QString& existing : header) {
        if (pattern.match(existing).hasMatch()) {
            existing = line;
            return;
        }
    }
    header.append(line);
}

// The first matching line decides. A missing attribute counts as False, as does a value other than
// True.
bool Attribute(const QStringList& header, const QString& name)
{
    const QRegularExpression pattern(QStringLiteral("^\\s*Attribute\\s+%1\\s*=\\s*(\\w+)").arg(name));
    for (const QString& line : header) {
        const auto match = pattern.match(line);
        if (match.hasMatch())
            return EqualText(match.captured(1), u"True");
    }
    return false;
}

// A class gets the full preamble, other types just the name line. With VB_Exposed False, a new
// class reads back as Instancing 1.
QStringList NewHeader(ComponentType type, const QString& name)
{
    const QString nameLine = QStringLiteral("Attribute VB_Name = \"%1\"").arg(name);
    if (type != ComponentType::ClassModule)
        return { nameLine };
    return { QStringLiteral("VERSION 1.0 CLASS"), QStringLiteral("BEGIN"),
        QStringLiteral("  MultiUse = -1  'True"), QStringLiteral("END"), nameLine,
        QStringLiteral("Attribute VB_GlobalNameSpace = False"),
        QStringLiteral("Attribute VB_Creatable = False"),
        QStringLiteral("Attribute VB_PredeclaredId = False"),
        QStringLiteral("Attribute VB_Exposed = False") };
}

} // namespace

// The add-ins' view of the code lines. It keeps no text itself: each call goes to the component's
// current m_text, so edits from elsewhere show at once.
class Component::CodeModulePart final : public Part<vbe::ICodeModule> {
public:
    explicit CodeModulePart(Component& owner)
        : Part(owner)
        , m_owner(owner)
    {
    }
    HResult GetCountOfLines(std::int32_t* count) override
    {
        return Out<std::int32_t>(count, [&] {
            m_owner.LiveProject();
            return static_cast<std::int32_t>(m_owner.m_text.code.size());
        });
    }
    HResult GetLines(std::int32_t start, std::int32_t count, QString* lines) override
    {
        return Out<QString>(lines, [&] {
            m_owner.LiveProject();
            return m_owner.Lines(start, count);
        });
    }
    HResult DeleteLines(std::int32_t start, std::int32_t count) override
    {
        return com::Guarded([&] {
            m_owner.LiveProject();
            m_owner.DeleteLines(start, count);
        });
    }
    HResult AddFromString(const QString& text) override
    {
        return com::Guarded([&] {
            m_owner.LiveProject();
            m_owner.AddFromString(text);
        });
    }
    // Defined further down, because converting the pane to its interface needs the complete
    // CodePanePart class.
    HResult GetCodePane(vbe::ICodePane** pane) override;
    HResult GetParent(vbe::IVBComponent** component) override
    {
        if (!component)
            return com::Result::Pointer;
        *component = &m_owner;
        // The caller receives a reference of its own and has to release it.
        m_owner.AddRef();
        return com::Result::Ok;
    }

private:
    Component& m_owner;
};

// Serves both the code window and the designer window. m_state refers to the component's own
// WindowState, so what an add-in sets here is what Component::CodeWindow() reports.
class Component::WindowPart final : public Part<vbe::IWindow> {
public:
    WindowPart(Component& owner, WindowState& state, bool code)
        : Part(owner)
        , m_owner(owner)
        , m_state(state)
        , m_code(code)
    {
    }
    HResult GetCaption(QString* caption) override
    {
        return Out<QString>(caption, [&] {
            return QStringLiteral("%1 - %2 (%3)")
                .arg(m_owner.LiveProject().Name(), m_owner.Name(), m_code ? u"Code" : u"Designer");
        });
    }
    HResult GetVisible(bool* visible) override
    {
        return Out<bool>(visible, [&] { return m_state.visible; });
    }
    HResult PutVisible(bool visible) override
    {
        return com::Guarded([&] {
            // Fetched before the flag is set, so that a closed project leaves the window state
            // unchanged.
            Project& project = m_owner.LiveProject();
            m_state.visible = visible;
            // Only showing the code window reaches the observer. Hiding it, or showing the
            // designer window, just changes the stored flag.
            if (visible && m_code)
                project.Owner().Observer().ShowComponent(m_owner);
        });
    }
    HResult GetWindowState(vbe::WindowState* state) override
    {
        return Out<vbe::WindowState>(state, [&] { return m_state.state; });
    }
    HResult PutWindowState(vbe::WindowState state) override
    {
        return com::Guarded([&] {
            m_owner.LiveProject();
            m_state.state = state;
        });
    }
    HResult Close() override
    {
        return com::Guarded([&] {
            m_owner.LiveProject();
            m_state.visible = false;
        });
    }

private:
    Component& m_owner;
    WindowState& m_state;
    bool m_code;
};

class Component::CodePanePart final : public Part<vbe::ICodePane> {
public:
    explicit CodePanePart(Component& owner)
        : Part(owner)
        , m_owner(owner)
    {
    }
    HResult GetWindow(vbe::IWindow** window) override
    {
        if (!window)
            return com::Result::Pointer;
        *window = m_owner.m_codeWindow.get();
        (*window)->AddRef();
        return com::Result::Ok;
    }

private:
    Component& m_owner;
};

HResult Component::CodeModulePart::GetCodePane(vbe::ICodePane** pane)
{
    if (!pane)
        return com::Result::Pointer;
    *pane = m_owner.m_codePane.get();
    (*pane)->AddRef();
    return com::Result::Ok;
}

// Lists the designer's controls from a snapshot that Component::GetDesigner refills. The same part
// is handed out each time, so a later GetDesigner call also replaces the list seen by earlier
// holders.
class Component::DesignerPart final : public Part<vbe::IDesigner> {
public:
    explicit DesignerPart(Component& owner)
        : Part(owner)
    {
    }
    std::vector<DesignerControl> controls;

    HResult GetControlCount(std::int32_t* count) override
    {
        return Out<std::int32_t>(count, [&] { return static_cast<std::int32_t>(controls.size()); });
    }
    HResult GetControlProgId(std::int32_t index, QString* progId) override
    {
        return Out<QString>(progId, [&] { return At(index).progId; });
    }
    HResult GetControlName(std::int32_t index, QString* name) override
    {
        return Out<QString>(name, [&] { return At(index).name; });
    }

private:
    // Indexes are 1-based: 1 reads controls[0], and with three controls both 0 and 4 fail.
    const DesignerControl& At(std::int32_t index) const
    {
        if (index < 1 || index > static_cast<std::int32_t>(controls.size()))
            Fail(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return controls[static_cast<std::size_t>(index - 1)];
    }
};

// The parts are built once and live as long as the component; the getters hand out these same
// objects. The windows bind to the two WindowState members, which must stay declared before the
// parts in the class so that they are constructed first. The project is a plain pointer that
// Detach clears.
Component::Component(com::IUnknown* outer, Project* project, ComponentType type)
    : Object(outer)
    , m_project(project)
    , m_type(type)
    , m_codeModule(std::make_unique<CodeModulePart>(*this))
    , m_codePane(std::make_unique<CodePanePart>(*this))
    , m_codeWindow(std::make_unique<WindowPart>(*this, m_codeWindowState, true))
    , m_designerWindow(std::make_unique<WindowPart>(*this, m_designerWindowState, false))
    , m_designer(std::make_unique<DesignerPart>(*this))
{
}

// Defaulted here and not in the header, because the unique_ptr members need the complete part
// classes to destroy them.
Component::~Component() = default;

com::ComPtr<Component> Component::FromFile(
    Project& project, const QString& path, std::optional<ComponentType> type, bool keepFile)
{
    const QStringList lines = SplitLines(FromCp1252(ReadWholeFile(path)));
    ComponentText text = SplitComponentText(lines);
    // An explicit type wins; otherwise the path, the header and the kind of host decide, which is
    // why the text is split before the component is made.
    const ComponentType kind = type ? *type : TypeOfFile(path, text.header, project.Owner().IsVba());
    auto component = com::MakeObject<Component>(&project, kind);
    component->m_text = std::move(text);
    component->m_name = NameFromHeader(component->m_text.header);
    // Without a name in the header, the file name less its last extension is used: "Util.bas"
    // gives "Util".
    if (component->m_name.isEmpty())
        component->m_name = QFileInfo(FileNameOf(path)).completeBaseName();
    if (HasDesigner(kind)) {
        const QString reference = CompanionReference(component->m_text.header);
        if (!reference.isEmpty()) {
            // A companion that is named but not found is passed over without an error, leaving
            // both companion members empty.
            if (const auto found = FindPath(reference, FolderOf(path))) {
                // A file that stays the component's own is remembered by path and read when
                // needed. For a file that is only read, the bytes are taken now, since the
                // component keeps no link to that place.
                if (keepFile)
                    component->m_companionPath = *found;
                else
                    component->m_companion = ReadWholeFile(*found);
            }
        }
    }
    // Without a file of its own the component exists in memory alone, so it starts with no path
    // and counts as unsaved.
    if (keepFile)
        component->m_path = QFileInfo(path).absoluteFilePath();
    else
        component->m_dirty = true;
    return component;
}

// The file itself is not read: the text stays empty, and the name comes from the file name.
com::ComPtr<Component> Component::OfFile(Project& project, ComponentType type, const QString& path)
{
    auto component = com::MakeObject<Component>(&project, type);
    component->m_name = QFileInfo(FileNameOf(path)).completeBaseName();
    component->m_path = QFileInfo(path).absoluteFilePath();
    return component;
}

com::ComPtr<Component> Component::Empty(Project& project, ComponentType type, const QString& name)
{
    auto component = com::MakeObject<Component>(&project, type);
    component->m_name = name;
    component->m_text.header = NewHeader(type, name);
    component->m_dirty = true;
    return component;
}

// Covers both ways of losing the project: detached, where the pointer is null, and closed while
// the pointer is still set. Call it before changing anything.
Project& Component::LiveProject() const
{
    if (!m_project || m_project->IsClosed())
        Fail(ErrorNumber::ObjectVariableNotSet, QStringLiteral("The project of this component is closed"));
    return *m_project;
}

bool Component::IsIde() const
{
    return !LiveProject().Owner().IsVba();
}

// Call it once the change is in place, because the observer is handed this component and may read
// it straight away.
void Component::Changed()
{
    m_dirty = true;
    LiveProject().Owner().Observer().ComponentChanged(*this);
}

bool Component::HasCode() const
{
    return m_type != ComponentType::ResFile && m_type != ComponentType::RelatedDocument;
}

void Component::Rename(const QString& name)
{
    Project& project = LiveProject();
    if (!IsValidName(name))
        Fail(vbe::HostError::InvalidPropertyValue,
            QStringLiteral("Invalid property value: '%1' is no valid name").arg(name));
    // Finding this component itself is no conflict. All checks run before m_name or the header is
    // touched, so a refused name leaves both as they were.
    const Component* other = project.Find(name);
    if ((other && other != this) || EqualText(name, project.Name()))
        Fail(vbe::HostError::NameInUse,
            QStringLiteral("Name conflicts with existing module, project, or object library: '%1'")
                .arg(name));
    // An exact match ends here, so setting the same name again neither dirties the component nor
    // notifies the observer.
    if (name == m_name)
        return;
    m_name = name;
    RenameInHeader(m_text.header, name);
    Changed();
}

QString Component::CodeText() const
{
    return m_text.code.join(u'\n');
}

void Component::SetCodeText(const QString& text)
{
    // Splitting an empty string would give one empty line, so empty text is turned into no lines
    // at all.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    if (lines == m_text.code)
        return;
    m_text.code = lines;
    // Sets the flag directly and not through Changed, so the observer is not told of text coming
    // from the editor.
    m_dirty = true;
}

// Lines are joined with CR LF, without one after the last, unlike CodeText, which uses a bare
// "\n". From a, b, c, start 2 and count 2 give b and c.
QString Component::Lines(int start, int count) const
{
    CheckRange(start, count, m_text.code.size());
    return m_text.code.mid(start - 1, count).join(QStringLiteral("\r\n"));
}

void Component::DeleteLines(int start, int count)
{
    CheckRange(start, count, m_text.code.size());
    if (count == 0)
        return;
    m_text.code.remove(start - 1, count);
    for (HiddenLine& hidden : m_text.hidden) {
        if (hidden.after > start - 1)
            hidden.after = std::max(start - 1, hidden.after - count);
    }
    Changed();
}

// The new lines go behind the existing code, so the positions stored for hidden lines stay valid.
void Component::AddFromString(const QString& text)
{
    m_text.code.append(SplitLines(text));
    Changed();
}

QString Component::CompanionPath() const
{
    return m_companionPath;
}

// A companion held only as bytes in memory is not counted; it becomes the second file once SaveTo
// has given it a path.
int Component::FileCount() const
{
    return m_companionPath.isEmpty() ? 1 : 2;
}

std::vector<DesignerControl> Component::Controls() const
{
    if (!HasDesigner(m_type))
        return {};
    return DesignerControls(m_text.header);
}

// Bytes in memory take precedence over the file. No companion at all gives nullopt, which WriteTo
// treats differently from a companion that is empty.
std::optional<QByteArray> Component::CompanionBytes() const
{
    if (m_companion)
        return m_companion;
    if (!m_companionPath.isEmpty())
        return ReadWholeFile(m_companionPath);
    return std::nullopt;
}

void Component::WriteTo(const QString& path, bool alwaysCompanion, QString* companionWritten) const
{
    // Works on a copy, so that the companion's new name gets into the written file without
    // altering this component's header.
    ComponentText text = m_text;
    if (HasDesigner(m_type)) {
        // Read before anything is written. With no bytes, alwaysCompanion still produces an empty
        // companion file; otherwise none is written.
        std::optional<QByteArray> bytes = CompanionBytes();
        if (bytes || alwaysCompanion) {
            // The companion takes the base name of the target, so saving Form1 as Form2 also
            // renames its companion, and the reference in the copied header follows.
            const QString leaf = QFileInfo(path).completeBaseName() + CompanionExtensionOf(m_type);
            const QString target = FolderOf(path) + leaf;
            const QString reference = CompanionReference(text.header);
            if (!reference.isEmpty() && reference != leaf)
                RenameCompanion(text.header, reference, leaf);
            // Saving over its own files leaves the companion as it lies.
            if (!(m_companionPath.size() && SameFile(m_companionPath, target) && !m_companion))
                WriteWholeFile(target, bytes.value_or(QByteArray()));
            // Reported even when the write was skipped because the companion already lies there,
            // so SaveTo keeps a valid path.
            if (companionWritten)
                *companionWritten = QFileInfo(target).absoluteFilePath();
        }
    }
    WriteWholeFile(path, JoinLines(JoinComponentText(text)));
}

// Paths, header and flags are updated after WriteTo returns, so if it throws, the component still
// describes its former files.
void Component::SaveTo(const QString& path)
{
    LiveProject();
    const QString native = NativePath(path);
    QString companion;
    WriteTo(native, false, &companion);
    if (!companion.isEmpty()) {
        // WriteTo changed the reference in its copy only; the header in memory needs the same
        // change to match the saved file.
        const QString reference = CompanionReference(m_text.header);
        const QString leaf = FileNameOf(companion);
        if (!reference.isEmpty() && reference != leaf)
            RenameCompanion(m_text.header, reference, leaf);
        m_companionPath = companion;
    }
    // The bytes are on disk by now, so CompanionBytes can read them through m_companionPath.
    m_companion.reset();
    m_path = QFileInfo(native).absoluteFilePath();
    m_dirty = false;
    // Notifies directly, because Changed would set the dirty flag again.
    LiveProject().Owner().Observer().ComponentChanged(*this);
}

void Component::ExportTo(const QString& path) const
{
    LiveProject();
    WriteTo(NativePath(path), true, nullptr);
}

HResult Component::GetName(QString* name)
{
    return Out<QString>(name, [&] {
        LiveProject();
        return m_name;
    });
}

HResult Component::PutName(const QString& name)
{
    return com::Guarded([&] { Rename(name); });
}

HResult Component::GetType(ComponentType* type)
{
    return Out<ComponentType>(type, [&] {
        LiveProject();
        return m_type;
    });
}

// The out pointer is nulled before the guarded body, so a failed call leaves null and not a stale
// value. On success the reference belongs to the caller. The other getters below that return
// objects follow the same pattern.
HResult Component::GetProject(vbe::IVBProject** project)
{
    if (!project)
        return com::Result::Pointer;
    *project = nullptr;
    return com::Guarded([&] {
        *project = &LiveProject();
        (*project)->AddRef();
    });
}

HResult Component::GetCodeModule(vbe::ICodeModule** module)
{
    if (!module)
        return com::Result::Pointer;
    *module = nullptr;
    return com::Guarded([&] {
        LiveProject();
        if (!HasCode())
            Fail(ErrorNumber::ObjectVariableNotSet, QStringLiteral("This component has no code"));
        *module = m_codeModule.get();
        (*module)->AddRef();
    });
}

namespace {
// Guards the members offered only when the host is not in VBA mode. Callers pass IsIde(), which
// goes through LiveProject, so a closed project is reported before a missing member.
void RequireIde(bool ide, const char* member)
{
    if (!ide)
        Fail(vbe::HostError::NotSupported,
            QStringLiteral("Object doesn't support this property or method (%1)").arg(QLatin1String(member)));
}
} // namespace

HResult Component::GetFileCount(std::int32_t* count)
{
    return Out<std::int32_t>(count, [&] {
        RequireIde(IsIde(), "FileCount");
        return FileCount();
    });
}

// Index 1 is the component's own file, "" if never saved, and 2 is the companion when it has a
// path. Other indexes fail.
HResult Component::GetFileName(std::int32_t index, QString* path)
{
    return Out<QString>(path, [&] {
        RequireIde(IsIde(), "FileNames");
        if (index == 1)
            return m_path;
        if (index == 2 && FileCount() == 2)
            return m_companionPath;
        Fail(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    });
}

HResult Component::GetIsDirty(bool* dirty)
{
    return Out<bool>(dirty, [&] {
        RequireIde(IsIde(), "IsDirty");
        return m_dirty;
    });
}

HResult Component::SaveAs(const QString& path)
{
    return com::Guarded([&] {
        RequireIde(IsIde(), "SaveAs");
        SaveTo(path);
    });
}

HResult Component::GetDesigner(vbe::IDesigner** designer)
{
    if (!designer)
        return com::Result::Pointer;
    *designer = nullptr;
    return com::Guarded([&] {
        RequireIde(IsIde(), "Designer");
        // A component without a designer yields success with a null pointer, whereas
        // GetDesignerWindow reports an error for it.
        if (!HasDesigner(m_type))
            return;
        // Parsed anew from the header on each call, so the snapshot matches the current text.
        m_designer->controls = Controls();
        *designer = m_designer.get();
        (*designer)->AddRef();
    });
}

HResult Component::GetDesignerWindow(vbe::IWindow** window)
{
    if (!window)
        return com::Result::Pointer;
    *window = nullptr;
    return com::Guarded([&] {
        RequireIde(IsIde(), "DesignerWindow");
        if (!HasDesigner(m_type))
            Fail(ErrorNumber::ObjectVariableNotSet, QStringLiteral("This component has no designer"));
        *window = m_designerWindow.get();
        (*window)->AddRef();
    });
}

HResult Component::GetProperty(const QString& name, Variant* value)
{
    // The Variant return type is spelled out because the branches return different types, a string
    // and integers.
    return Out<Variant>(value, [&]() -> Variant {
        LiveProject();
        if (EqualText(name, u"Name"))
            return m_name;
        if (EqualText(name, u"Instancing") && m_type == ComponentType::ClassModule) {
            // The number last written wins, since the attributes would turn a written 3 into 5.
            if (m_instancing)
                return static_cast<int>(*m_instancing);
            const bool exposed = Attribute(m_text.header, QStringLiteral("VB_Exposed"));
            const bool creatable = Attribute(m_text.header, QStringLiteral("VB_Creatable"));
            const bool global = Attribute(m_text.header, QStringLiteral("VB_GlobalNameSpace"));
            // Exposure is tested first: an unexposed class is 1 whatever the other flags say.
            // Exposed and creatable gives 5, or 6 when also global; 3 and 4 cannot come from the
            // header.
            return !exposed ? 1 : !creatable ? 2 : global ? 6 : 5;
        }
        Fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("No property '%1'").arg(name));
    });
}

// Instancing of a class module is the one property written here; a name is changed through
// PutName. Writing 3 sets VB_Creatable and VB_Exposed to True and VB_GlobalNameSpace to False.
HResult Component::PutProperty(const QString& name, const Variant& value)
{
    return com::Guarded([&] {
        LiveProject();
        if (!EqualText(name, u"Instancing") || m_type != ComponentType::ClassModule)
            Fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("No property '%1' to write").arg(name));
        const std::int32_t number = value.ToLong();
        for (const InstancingAttributes& row : kInstancing) {
            if (row.value != number)
                continue;
            SetAttribute(m_text.header, QStringLiteral("VB_GlobalNameSpace"), row.global);
            SetAttribute(m_text.header, QStringLiteral("VB_Creatable"), row.creatable);
            SetAttribute(m_text.header, QStringLiteral("VB_Exposed"), row.exposed);
            m_instancing = number;
            Changed();
            return;
        }
        // Reached when no row matches, for instance with 0 or 7; the header has not been touched
        // by then.
        Fail(vbe::HostError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    });
}

HResult Component::Export(const QString& path)
{
    return com::Guarded([&] {
        // The reverse of the other guards: this member exists in VBA mode only, and passing false
        // raises the same not-supported error.
        if (IsIde())
            RequireIde(false, "Export");
        ExportTo(path);
    });
}

} // namespace vx::host
