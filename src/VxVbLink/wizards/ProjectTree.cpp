/*
 * Fills the tree of projects, kind folders and components from the environment and keeps the boxes
 * in step with the user controls that components place. FillTree runs first, since the other
 * methods look up the rows and the add order it leaves. A click reaches NodeCheck, which starts
 * the scan in GetAll or has Defer put the box back by timer. GetAll walks designers recursively,
 * writing referrers into node tags and placed controls into the shared DependencyRecords.
 * SelectAll and Preselect enter the same scan from code.
 */
#include "VxVbLink/wizards/ProjectTree.h"

#include "addin/DependencyMarking.h"
#include "platform/com/Result.h"
#include "services/ErrorSink.h"
#include "store/CodeDatabaseFile.h"

#include <array>

namespace vx::vblink {

using controls::CheckMark;

namespace {

const QString kLocation = QStringLiteral("ctlVBBrowser.");
const QString kCrLf = QStringLiteral("\r\n");
const QString kSettings = QStringLiteral("Settings");
constexpr auto kSeparator = u'\\';
constexpr auto kFolderMark = u'#';

const QString kUnsavedAdvice = QStringLiteral(
    "If you want to store this component to the Vorlex database then please exit the 'Store to "
    "Vorlex'dialog box and save the component, then try again.");

// A prefix test, since NoteReferrer rewrites the tag of a scanned component and it may no longer
// equal "Comp"; the "Skip" tags of projects and folders fail it.
bool IsComponentTag(const QString& tag)
{
    return tag.startsWith(NodeTag::Component);
}

QString NameOf(vbe::IVBComponent& component)
{
    QString name;
    com::Check(component.GetName(&name), QStringLiteral("VBComponent.Name"));
    return name;
}

bool TextLess(const controls::NodeData& a, const controls::NodeData& b)
{
    return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
}

} // namespace

std::optional<ComponentKind> KindOf(vbe::ComponentType type)
{
    using store::CodeType::ClassModule, store::CodeType::Designer, store::CodeType::Form,
        store::CodeType::Module, store::CodeType::PropertyPage, store::CodeType::UserControl,
        store::CodeType::UserDocument;
    using T = vbe::ComponentType;
    // The three form types share the folder name "Forms", so FillTree puts them under one folder
    // node.
    static const std::array<ComponentKind, 9> kinds { {
        { T::ActiveXDesigner, QStringLiteral("dsr"), QStringLiteral("ActiveX Designers"), Designer, true },
        { T::ClassModule, QStringLiteral("cls"), QStringLiteral("Class Modules"), ClassModule, false },
        { T::DocObject, QStringLiteral("dob"), QStringLiteral("User Documents"), UserDocument, true },
        { T::PropPage, QStringLiteral("pag"), QStringLiteral("Property Pages"), PropertyPage, true },
        { T::StdModule, QStringLiteral("bas"), QStringLiteral("Modules"), Module, false },
        { T::UserControl, QStringLiteral("ctl"), QStringLiteral("User Controls"), UserControl, true },
        // Listed with the forms, but passed over when storing, like the unlisted kinds.
        { T::MSForm, QStringLiteral("frm"), QStringLiteral("Forms"), 0, true },
        { T::VBForm, QStringLiteral("frm"), QStringLiteral("Forms"), Form, true },
        { T::VBMDIForm, QStringLiteral("frm"), QStringLiteral("Forms"), Form, true },
    } };
    for (const ComponentKind& kind : kinds)
        if (kind.type == type)
            return kind;
    return std::nullopt;
}

void DependencyRecords::Clear()
{
    DepRecordPaths.clear();
    DepRecordLists.clear();
}

QString DependencyRecords::ListOf(const QString& path) const
{
    // The two lists run in parallel, so an index found in one serves the other. GetAll blanks a
    // record on untick, after which its path finds nothing and the answer is "" again.
    const qsizetype at = DepRecordPaths.indexOf(path);
    return at < 0 ? QString() : DepRecordLists[at];
}

ProjectTree::ProjectTree(
    services::AppContext& app, vbe::IVBE& host, controls::TreeModel& tree, DependencyRecords& records)
    : m_app(app)
    , m_host(host)
    , m_tree(tree)
    , m_records(records)
{
    for (QTimer* timer : { &oTmrCheck, &oTmrUncheck }) {
        timer->setSingleShot(true);
        timer->setInterval(5);
    }
    connect(&m_tree, &controls::TreeModel::UserChecked, this, &ProjectTree::NodeCheck);
    connect(&oTmrCheck, &QTimer::timeout, this, [this] { OnDeferred(true); });
    connect(&oTmrUncheck, &QTimer::timeout, this, [this] { OnDeferred(false); });
}

QString ProjectTree::ProjectOfKey(const QString& key)
{
    // For "Alpha\Form1" this gives "Alpha". A project's own key has no separator and gives "",
    // which ComponentOf and GetAll take as no component.
    const qsizetype cut = key.indexOf(kSeparator);
    return cut < 0 ? QString() : key.left(cut);
}

QString ProjectTree::FolderKey(const QString& project, const QString& folder)
{
    return project + kSeparator + kFolderMark + folder;
}

QString ProjectTree::ComponentKey(const QString& project, const QString& component)
{
    return project + kSeparator + component;
}

void ProjectTree::Report(const QString& procedure, std::source_location where)
{
    // Must run inside a catch block, because the description comes from the exception being
    // handled. The default argument is evaluated at the call, so the logged line is the caller's.
    const services::Failure failure = services::DescribeCurrentException();
    m_app.ErrorReport.ProcessError(
        failure.description, kLocation + procedure, static_cast<long>(where.line()), failure.number);
}

void ProjectTree::Show(const services::MessageRequest& request)
{
    m_app.ShowMessage(request);
}

bool ProjectTree::AutoDepDetect(int defaultValue) const
{
    // Only the value 1 switches detection on; any other number counts as off. The default matters
    // while nothing is stored.
    return m_app.AppSettings.GetSetting(kSettings, QStringLiteral("AutoDepDetect"), Variant(defaultValue))
               .ToLong()
        == 1;
}

void ProjectTree::FillTree()
{
    com::ComPtr<vbe::IVBProjects> projects;
    std::int32_t count = 0;
    // Without the project collection there is nothing to list, so a failure here ends the fill.
    // Later failures are guarded project by project, and rows added before one stay in the tree.
    try {
        com::Check(m_host.GetVBProjects(projects.ReceiveTyped()), QStringLiteral("VBE.VBProjects"));
        com::Check(projects->GetCount(&count), QStringLiteral("VBProjects.Count"));
    } catch (...) {
        Report(QStringLiteral("FillTree"));
        return;
    }
    for (std::int32_t p = 1; p <= count; ++p) {
        QString project;
        services::Guarded(&m_app.ErrorReport, kLocation + QStringLiteral("FillTree"), [&] {
            com::ComPtr<vbe::IVBProject> item;
            com::Check(projects->GetItem(p, item.ReceiveTyped()), QStringLiteral("VBProjects.Item"));
            com::Check(item->GetName(&project), QStringLiteral("VBProject.Name"));
            // The hook is optional, and calling an empty std::function throws. It runs before Add
            // because the new row names that picture.
            if (InsureIconExists)
                InsureIconExists(QStringLiteral("vbp"));
            m_tree.Add({}, controls::Relation::Last, project, project, QStringLiteral("vbp"));
            m_tree.SetTag(project, NodeTag::Project);
            // The add order is kept apart from the tree, because sorting moves the rows while
            // CheckedInAddOrder still has to follow the order of the environment.
            m_addOrder.append(project);

            com::ComPtr<vbe::IVBComponents> components;
            com::Check(
                item->GetVBComponents(components.ReceiveTyped()), QStringLiteral("VBProject.VBComponents"));
            std::int32_t componentCount = 0;
            com::Check(components->GetCount(&componentCount), QStringLiteral("VBComponents.Count"));
            for (std::int32_t c = 1; c <= componentCount; ++c) {
                com::ComPtr<vbe::IVBComponent> component;
                com::Check(
                    components->GetItem(c, component.ReceiveTyped()), QStringLiteral("VBComponents.Item"));
                vbe::ComponentType type {};
                com::Check(component->GetType(&type), QStringLiteral("VBComponent.Type"));
                const std::optional<ComponentKind> kind = KindOf(type);
                if (!kind)
                    continue;
                const QString name = NameOf(*component.Get());
                if (InsureIconExists)
                    InsureIconExists(kind->extension);
                const QString folder = FolderKey(project, kind->folder);
                // A folder comes with its first component: the first form of project Alpha makes
                // "Alpha\#Forms", the second finds it there, and a kind without components gets no
                // folder.
                if (!m_tree.Exists(folder)) {
                    m_tree.Add(project, controls::Relation::Child, folder, kind->folder, FolderImageKey);
                    m_tree.SetTag(folder, NodeTag::KindFolder);
                    m_tree.SetSorted(folder, true);
                    m_addOrder.append(folder);
                }
                const QString key = ComponentKey(project, name);
                m_tree.Add(folder, controls::Relation::Child, key, name, kind->extension);
                m_tree.SetTag(key, NodeTag::Component);
                m_tree.SetCheck(key, CheckMark::Unchecked);
                m_addOrder.append(key);
            }
            m_tree.SetSorted(project, true);
        });
    }
    m_tree.SortChildren({}, controls::NodeLess(TextLess));
}

com::ComPtr<vbe::IVBComponent> ProjectTree::ComponentOf(const QString& key) const
{
    // Needs a component's key: a folder's key would pass these tests, and its caption would then
    // be looked up as a component name.
    const QString projectName = ProjectOfKey(key);
    if (projectName.isEmpty() || !m_tree.Exists(key))
        return {};
    com::ComPtr<vbe::IVBProjects> projects;
    com::ComPtr<vbe::IVBProject> project;
    com::ComPtr<vbe::IVBComponents> components;
    com::ComPtr<vbe::IVBComponent> component;
    // The pointers on the way are tested besides the result codes, since a call can succeed and
    // hand back nothing. The last one is not, so callers check what they get. A failed call gives
    // an empty pointer here, not an exception.
    if (com::Succeeded(m_host.GetVBProjects(projects.ReceiveTyped())) && projects
        && com::Succeeded(projects->GetItemByName(projectName, project.ReceiveTyped())) && project
        && com::Succeeded(project->GetVBComponents(components.ReceiveTyped())) && components
        && com::Succeeded(components->GetItemByName(m_tree.Text(key), component.ReceiveTyped())))
        return component;
    return {};
}

QString ProjectTree::FirstFileName(const QString& key) const
{
    // An empty path means that the component was not found or has no saved file yet, and callers
    // treat both as unsaved. A failed read of the file name throws instead.
    com::ComPtr<vbe::IVBComponent> component = ComponentOf(key);
    QString path;
    if (!component)
        return path;
    com::Check(component->GetFileName(1, &path), QStringLiteral("VBComponent.FileNames"));
    return path;
}

void ProjectTree::TryToSelect(const QString& projName, const QString& compName)
{
    try {
        const QString key = ComponentKey(projName, compName);
        if (m_tree.Exists(key) && !FirstFileName(key).isEmpty())
            m_preselectKey = key;
    } catch (...) {
        // Only a wish: without it the first project is selected.
    }
}

QString ProjectTree::Preselect()
{
    if (m_preselectKey.isEmpty() || !m_tree.Exists(m_preselectKey))
        return {};
    // GetAll leaves the box of its top node alone, so the tick is set first. That the component is
    // saved was settled in TryToSelect.
    m_tree.SetCheck(m_preselectKey, CheckMark::Checked);
    // Read with 0 as default, unlike every other reading of the setting; the
    // wizard's load has written it by now.
    if (AutoDepDetect(0))
        GetAll(m_preselectKey, true, true, QString(), false);
    emit CheckChange(AtLeastOneChecked());
    return m_preselectKey;
}

bool ProjectTree::AtLeastOneChecked() const
{
    for (const QString& key : m_addOrder)
        if (m_tree.Exists(key) && m_tree.Data(key).Check == CheckMark::Checked)
            return true;
    return false;
}

QStringList ProjectTree::CheckedInAddOrder() const
{
    QStringList checked;
    for (const QString& key : m_addOrder)
        if (m_tree.Exists(key) && m_tree.Data(key).Check == CheckMark::Checked)
            checked.append(key);
    return checked;
}

void ProjectTree::UncheckAll()
{
    // The referrer lists go with the checks, so that a later untick names
    // only components that are ticked again.
    for (const QString& key : m_addOrder) {
        if (!m_tree.Exists(key) || !IsComponentTag(m_tree.Tag(key)))
            continue;
        m_tree.SetCheck(key, CheckMark::Unchecked);
        m_tree.SetTag(key, NodeTag::Component);
    }
}

void ProjectTree::SelectAll(bool value)
{
    emit MousePointerRequest(Pointer::Hourglass);
    emit ChangeEnable(false);
    QString unsaved;
    const bool detect = value && AutoDepDetect(1);
    for (const QString& key : m_tree.Keys()) {
        if (!IsComponentTag(m_tree.Tag(key))) {
            if (m_tree.ChildCount(key) > 0)
                emit ExpandRequested(key);
            continue;
        }
        services::Guarded(&m_app.ErrorReport, kLocation + QStringLiteral("SelectAll"), [&] {
            if (!value) {
                m_tree.SetCheck(key, CheckMark::Unchecked);
                // The pass clears the components one by one, so referrers are dropped outright and
                // no scan is needed to release placed controls.
                m_tree.SetTag(key, NodeTag::Component);
                return;
            }
            if (FirstFileName(key).isEmpty()) {
                unsaved += QString(12, u' ') + m_tree.Text(key) + kCrLf;
                return;
            }
            // An earlier row's scan may have ticked this one already, as when Form1 places it.
            // Skipping it leaves its referrers as that scan wrote them.
            if (m_tree.Data(key).Check == CheckMark::Checked)
                return;
            m_tree.SetCheck(key, CheckMark::Checked);
            if (detect)
                GetAll(key, true, true, QString(), true);
        });
    }
    emit MousePointerRequest(Pointer::Default);
    if (!unsaved.isEmpty())
        Show({ QStringLiteral("Could not mark all nodes"),
            QStringLiteral("Could not mark unsaved components."),
            QStringLiteral("The following components have not been saved yet:") + kCrLf + unsaved
                + QStringLiteral("Unsaved components cannot be stored to the Vorlex database. If you want to "
                                 "store these components to the Vorlex database then please exit the 'Store "
                                 "to Vorlex'dialog box and save the components, then try again."),
            services::ImageTypes::Warning, QString(), QStringLiteral("&Close") });
    if (!value)
        m_records.Clear();
    emit CheckChange(AtLeastOneChecked());
}

void ProjectTree::NodeCheck(const QString& key)
{
    if (!m_tree.Exists(key) || !IsComponentTag(m_tree.Tag(key)))
        return;
    const QString name = m_tree.Text(key);
    try {
        if (m_tree.Data(key).Check == CheckMark::Checked) {
            QString path;
            try {
                // A failed read is reported and leaves path empty, so the tick is then refused as
                // if the component were unsaved.
                path = FirstFileName(key);
            } catch (...) {
                Report(QStringLiteral("tvwX_NodeCheck"));
            }
            if (!path.isEmpty()) {
                if (AutoDepDetect(1))
                    GetAll(key, true, true, QString(), false);
            } else {
                Defer(key, false);
                Show({ QStringLiteral("Cannot mark node"), QStringLiteral("Cannot mark unsaved components."),
                    QStringLiteral("The '") + name
                        + QStringLiteral("' component has not been saved yet. Unsaved components cannot be "
                                         "stored to the Vorlex database.")
                        + kCrLf + kCrLf + kUnsavedAdvice,
                    services::ImageTypes::Warning, QString(), QStringLiteral("&Close") });
            }
        } else if (AutoDepDetect(1) && m_tree.Tag(key).contains(u'|')) {
            const QString list = addin::Referrers::ListFromTag(m_tree.Tag(key));
            if (list.isEmpty()) {
                GetAll(key, false, true, QString(), false);
            } else {
                const services::MessageAnswer answer = m_app.ShowMessage({ QStringLiteral("Warning"),
                    QStringLiteral("Are you sure you want to uncheck this component?"),
                    QStringLiteral("The '") + name
                        + QStringLiteral("' component is referred by the following marked component(s): ")
                        + kCrLf + list + kCrLf
                        + QStringLiteral("If you unmark this component then the components that depend "
                                         "upon it will probably be unusable in other projects."),
                    services::ImageTypes::Warning, QStringLiteral("&Yes"), QStringLiteral("&No") });
                // Choice 0 is the first button, "&Yes". Closing the box counts as No whatever the
                // choice says, and the tick then comes back by timer.
                if (answer.choice == 0 && !answer.closedByUser)
                    GetAll(key, false, true, QString(), false);
                else
                    Defer(key, true);
            }
        }
    } catch (...) {
        Report(QStringLiteral("tvwX_NodeCheck"));
    }
    emit SelectRequested(key);
    emit CheckChange(AtLeastOneChecked());
}

void ProjectTree::Defer(const QString& key, bool check)
{
    m_pendingNode = key;
    (check ? oTmrCheck : oTmrUncheck).start();
}

void ProjectTree::OnDeferred(bool check)
{
    if (!m_tree.Exists(m_pendingNode))
        return;
    const CheckMark wanted = check ? CheckMark::Checked : CheckMark::Unchecked;
    m_tree.SetCheck(m_pendingNode, wanted);
    // Reads the mark back, and while it has not taken, the timer runs for another 5 ms. An untick
    // is announced again because NodeCheck may have counted the box while it was still ticked.
    if (m_tree.Data(m_pendingNode).Check != wanted)
        (check ? oTmrCheck : oTmrUncheck).start();
    else if (!check)
        emit CheckChange(AtLeastOneChecked());
}

void ProjectTree::NoteReferrer(const QString& key, bool check, const QString& referrer)
{
    bool remaining = false;
    const QString tag = m_tree.Tag(key);
    m_tree.SetTag(key,
        check ? addin::Referrers::AddToTag(tag, referrer)
              : addin::Referrers::RemoveFromTag(tag, referrer, remaining));
}

// Ticks or unticks one component together with the controls it places, calling itself for those.
// Suppose Form1 and Form2 both place Ctl1. Ticking Form1 ticks Ctl1 and notes Form1 in its tag;
// ticking Form2 adds Form2. Unticking Form1 takes that name out, but the tag still holds a "|", so
// Ctl1 stays ticked until Form2 goes as well. isTop marks the call from outside the scan, whose
// caller has already set the box.
void ProjectTree::GetAll(const QString& key, bool check, bool isTop, const QString& referrer, bool quiet)
{
    if (!m_tree.Exists(key))
        return;
    // Nested calls pass isTop as false, so the pointer changes once per click. quiet is for
    // SelectAll, which keeps its own hourglass up over many scans and would lose it after the
    // first.
    const bool pointer = isTop && !quiet;
    if (pointer) {
        emit ChangeEnable(false);
        emit MousePointerRequest(Pointer::Hourglass);
    }
    // The pointer goes back however the scan ends.
    struct Restore {
        ProjectTree& tree;
        bool active;
        ~Restore()
        {
            if (active)
                emit tree.MousePointerRequest(Pointer::Default);
        }
    } restore { *this, pointer };

    // An empty referrer means that the component was ticked for its own sake, which is noted
    // beside the components that place it.
    const QString who = referrer.isEmpty() ? addin::Referrers::Me : referrer;
    // User controls that place each other would lead the scan round for ever.
    if (m_scanPath.contains(key)) {
        NoteReferrer(key, check, who);
        return;
    }
    // Holds the nodes from the top call down to this one, not all those visited. If Ctl1 places
    // Ctl2 and Ctl2 places Ctl1, the third call finds Ctl1 here and stops; a control reached along
    // two separate branches is scanned in both.
    m_scanPath.append(key);
    // Runs on the early returns below and on an exception too; a key left behind would make later
    // scans stop at that node.
    struct Leave {
        QStringList& path;
        ~Leave() { path.removeLast(); }
    } leave { m_scanPath };

    const QString parent = m_tree.Parent(key);
    if (!parent.isEmpty() && !m_tree.IsExpanded(parent))
        emit ExpandRequested(parent);
    // Has to come before the test for "|" below, which must see the tag without the referrer that
    // is leaving.
    NoteReferrer(key, check, who);

    if (!isTop) {
        // A node that others still need returns from this block, so its record and the controls it
        // places are left untouched as well.
        const bool checked = m_tree.Data(key).Check == CheckMark::Checked;
        if (checked != check) {
            if (check)
                m_tree.SetCheck(key, CheckMark::Checked);
            else if (m_tree.Tag(key).contains(u'|'))
                return; // others still need it
            else
                m_tree.SetCheck(key, CheckMark::Unchecked);
        }
    }

    const QString path = m_tree.FullPath(key);
    const qsizetype record = m_records.DepRecordPaths.indexOf(path);
    if (!check && record >= 0) {
        // Blanked in place, not removed: DepRecordCount still counts it, and a later tick appends
        // a new record.
        m_records.DepRecordPaths[record].clear();
        m_records.DepRecordLists[record].clear();
    }

    const QString project = ProjectOfKey(key);
    if (project.isEmpty())
        return;
    com::ComPtr<vbe::IVBComponent> component = ComponentOf(key);
    if (!component)
        return;

    com::ComPtr<vbe::IDesigner> designer;
    // A failure leaves the tick as it is and writes no record, so a first tick gives "" from
    // ListOf. A null designer with a success code is no failure: the component places no controls
    // and, when ticked, gets a record with an empty list.
    if (!com::Succeeded(component->GetDesigner(designer.ReceiveTyped()))) {
        Show({ QStringLiteral("Could not load component"), QStringLiteral("Could not load component"),
            QStringLiteral("The '") + m_tree.Text(key) + QStringLiteral("' component could not be loaded.")
                + kCrLf + kCrLf
                + QStringLiteral(
                    "This component will be stored to Vorlex 2000 without dependency information "
                    "and without the user controls it depends upon (if applicable)."),
            services::ImageTypes::Warning, QString(), QStringLiteral("&Continue") });
        return;
    }

    QStringList placed;
    std::int32_t count = 0;
    if (designer && com::Succeeded(designer->GetControlCount(&count))) {
        // The dot belongs to the prefix: in project Alpha, "Alpha.Ctl1" gives "Ctl1", while
        // "AlphaTools.Ctl1" and "VB.TextBox" are passed over.
        const QString prefix = project + u'.';
        for (std::int32_t i = 1; i <= count; ++i) {
            QString progId;
            if (!com::Succeeded(designer->GetControlProgId(i, &progId)) || !progId.startsWith(prefix))
                continue;
            const QString name = progId.mid(prefix.size());
            if (placed.contains(name))
                continue;
            // Listed even when the tree has no row for it; the scan goes on only into component
            // rows that exist.
            placed.append(name);
            const QString placedKey = ComponentKey(project, name);
            if (m_tree.Exists(placedKey) && IsComponentTag(m_tree.Tag(placedKey)))
                GetAll(placedKey, check, false, m_tree.Text(key), false);
        }
    }

    // Written after the nested calls, so records new in this scan stand with placed controls
    // before the component that places them. The index was looked up before those calls and still
    // holds, because the m_scanPath test keeps them from adding a record for this same node. Two
    // placed controls give "Ctl1;Ctl2".
    if (check && record < 0) {
        m_records.DepRecordPaths.append(path);
        m_records.DepRecordLists.append(placed.join(u';'));
    }
}

} // namespace vx::vblink
