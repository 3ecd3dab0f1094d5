/*
 * Imports Visual Basic projects and project groups as folders and items below a key in the target.
 * The two entry methods ask for the options, count the components for the progress display and
 * hand each file to a loader; the group loader in turn calls the project loader for its projects.
 * Each project's items are written in a transaction of their own, so one that fails does not take
 * the others with it. Files that are not found are collected in the object, and a nesting counter
 * makes sure they are shown once, when the outermost call ends.
 */
#include "exchange/ProjectImport.h"

#include "exchange/ComponentFile.h"
#include "exchange/ItemTypes.h"
#include "exchange/ProjectFiles.h"
#include "platform/basic/Path.h"
#include "services/FileHelpers.h"

#include <QFileInfo>

namespace vx::exchange {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

ProjectDialogText ProjectsDialog()
{
    return { QStringLiteral("Import Visual Basic Projects"),
        QStringLiteral("Visual Basic Project (*.vbp)|*.vbp"),
        services::mGlobals::LastPathKeys::ImportProjects };
}

ProjectDialogText GroupsDialog()
{
    return { QStringLiteral("Import Visual Basic Project Groups"),
        QStringLiteral("Visual Basic Project Groups (*.vbg)|*.vbg"),
        services::mGlobals::LastPathKeys::ImportGroups };
}

// The stored options are read here so that the two loaders also work when called directly, without
// an entry method that asks for them.
ProjectImport::ProjectImport(
    services::AppContext& context, services::MessagePresenter& boxes, ImportTarget& target)
    : m_context(context)
    , m_boxes(boxes)
    , m_target(target)
    , m_options(ReadImportOptions(context.AppSettings))
{
}

bool ProjectImport::ImportProjects(
    const QStringList& projectFiles, const QString& targetKey, ImportOptionsQuestion* question)
{
    // Declared before anything else, so it is destroyed last and every return below still passes
    // through the report of missing files.
    const Run run(*this);
    if (projectFiles.isEmpty())
        return false;
    // No value means the import is not to go on. False is then returned before any folder has been
    // made.
    const auto options = GetImportSettings(m_context.AppSettings, question, projectFiles.size() > 1);
    if (!options)
        return false;
    m_options = *options;
    // Each project is read once here just to count. Two projects with 3 and 5 components give a
    // maximum of 8 for one display across both.
    int max = 0;
    for (const QString& file : projectFiles)
        max += ProjectItemsCount(file);
    StartProgress(max);
    for (const QString& file : projectFiles)
        ImportLoadVBProject(file, targetKey);
    m_context.Progress.StopProgress(false);
    return true;
}

bool ProjectImport::ImportGroups(
    const QStringList& groupFiles, const QString& targetKey, ImportOptionsQuestion* question)
{
    const Run run(*this);
    if (groupFiles.isEmpty())
        return false;
    const auto options = GetImportSettings(m_context.AppSettings, question, true);
    // Takes the place of the options read at construction for the rest of this object's use,
    // including the projects loaded below each group.
    if (!options)
        return false;
    m_options = *options;
    int max = 0;
    for (const QString& file : groupFiles)
        max += GroupItemsCount(file);
    StartProgress(max);
    for (const QString& file : groupFiles)
        ImportLoadVBGroup(file, targetKey);
    m_context.Progress.StopProgress(false);
    return true;
}

// The error is reported inside the guard and the result then stays empty, so callers need only
// test for a value and must not report it again.
std::optional<QString> ProjectImport::NewFolder(const QString& parentKey, const QString& name)
{
    std::optional<QString> folder;
    services::Guarded(&m_context.ErrorReport, QStringLiteral("ctlNavigator.OnNewFolderEx"),
        [&] { folder = m_target.NewFolder(parentKey, name, m_options.ReuseSameNamedFolders()); });
    return folder;
}

void ProjectImport::FileNotFound(const QString& caption, const QString& title, const QString& text)
{
    // A project may name thousands of missing files: they are told in one
    // box when the import ends, and every one of them goes to the log.
    if (m_missing.isEmpty()) {
        m_missingCaption = caption;
        m_missingTitle = title;
    }
    m_missing.append(text);
    m_context.ErrorReport.DbgWriteToLog(text);
}

// Counts how deeply the import methods are nested. A group import reaches depth 3: the entry
// method, the group loader and the project loader.
ProjectImport::Run::Run(ProjectImport& import)
    : m_import(import)
{
    ++m_import.m_runDepth;
}

ProjectImport::Run::~Run()
{
    // Only the outermost call shows the box, so inner loaders can end without interrupting the
    // import.
    if (--m_import.m_runDepth == 0)
        m_import.ShowMissing();
}

void ProjectImport::ShowMissing()
{
    if (m_missing.isEmpty())
        return;
    services::MessageRequest request;
    request.caption = m_missingCaption;
    request.imageType = services::ImageTypes::Critical;
    request.button2 = QStringLiteral("&Close");
    if (m_missing.size() == 1) {
        request.title = m_missingTitle;
        request.text = m_missing.first();
    } else {
        constexpr qsizetype kNamed = 15;
        request.title = QStringLiteral("Files not found.");
        request.text = QStringLiteral("%1 files could not be found; everything else was imported.")
                           .arg(m_missing.size());
        // With 20 files missing, 15 are named and the closing line says "... and 5 more".
        for (qsizetype i = 0; i < m_missing.size() && i < kNamed; ++i)
            request.text += kCrLf + kCrLf + m_missing[i];
        if (m_missing.size() > kNamed)
            request.text += kCrLf + kCrLf
                + QStringLiteral("... and %1 more, all listed in the log.").arg(m_missing.size() - kNamed);
    }
    // Emptied before the box opens, as the request already holds the text. Whatever runs while the
    // box is up starts with an empty list, and the same files are not shown twice.
    m_missing.clear();
    m_boxes.ShowMessage(request);
}

// Has three outcomes: no value when the file does not exist, after a box has said so; an empty
// list when it exists but cannot be read; otherwise its lines. Callers therefore treat an
// unreadable file like one with no entries.
std::optional<QStringList> ProjectImport::ReadListFile(
    const QString& path, const QString& title, const QString& notFound, const QString& reader)
{
    if (!QFileInfo(path).isFile()) {
        services::MessageRequest request;
        request.caption = QStringLiteral("Import error");
        request.title = title;
        request.text = QStringLiteral("The '") + path + notFound + kCrLf + kCrLf
            + QStringLiteral("Make sure the file exists. If it is located on a network drive then")
            + QStringLiteral(" please make sure that you have enough rights to access it.");
        request.imageType = services::ImageTypes::Warning;
        request.button2 = QStringLiteral("&Close");
        m_boxes.ShowMessage(request);
        return std::nullopt;
    }
    std::optional<QStringList> lines = ReadLines(path);
    if (!lines) {
        // Counts as empty, with its error reported once.
        m_context.ErrorReport.ProcessError(QStringLiteral("The file '%1' could not be read.").arg(path),
            reader, 0, ErrorNumber::PathFileAccessError);
        return QStringList();
    }
    return lines;
}

void ProjectImport::StartProgress(int max)
{
    m_progressMax = max;
    m_progressDone = 0;
    m_context.Progress.StartProgress(max);
}

void ProjectImport::StepProgress()
{
    // Never past the maximum counted before the first project.
    if (m_progressDone < m_progressMax) {
        ++m_progressDone;
        m_context.Progress.Step();
    }
}

void ProjectImport::Status(const QString& text)
{
    m_context.Progress.SetStatusText(text);
}

// Returns the folder the project went into, or nothing if there was no input or no folder could be
// made. A returned folder does not prove that the items were stored: it is also returned when the
// file was missing or the transaction failed.
std::optional<QString> ProjectImport::ImportLoadVBProject(
    const QString& projectFile, const QString& parentKey)
{
    const Run run(*this);
    if (parentKey.isEmpty() || projectFile.isEmpty())
        return std::nullopt;
    const QString projectName = ItemNameOf(projectFile);
    const QString projectFolderPath = FolderOf(projectFile);

    // Made before the project file is read and outside the transaction begun below. Without the
    // option for a project folder, the items go directly under the parent.
    std::optional<QString> projectFolder
        = m_options.createName ? NewFolder(parentKey, projectName) : parentKey;
    if (!projectFolder)
        return std::nullopt;

    const std::optional<QStringList> lines = ReadListFile(projectFile,
        QStringLiteral("Project file not found."), QStringLiteral("' project file was not found."),
        QStringLiteral("mSupport.GetVBProjectComponents"));
    // A failure to begin, or anywhere outside the steps that report their
    // own, ends this project; the next one goes on.
    bool committed = false;
    if (lines) {
        services::Guarded(&m_context.ErrorReport, QStringLiteral("ctlNavigator.ImportLoadVBProject"), [&] {
            const ProjectComponents components = ParseProjectLines(*lines);
            // Lives inside the guarded block, so an exception or an early return destroys it
            // before Commit is reached.
            ImportTransaction transaction(m_target);
            for (const KindInfo& kind : ComponentKinds()) {
                const QStringList& entries = components.Of(kind.kind);
                // Made with its first item, so that a kind whose files are all
                // missing leaves no empty folder.
                std::optional<QString> kindFolder;
                // Remembers that the folder could not be made. Without it, each further item of
                // the kind would try again and report the same error.
                bool kindFailed = false;
                for (const QString& entry : entries) {
                    const std::optional<QString> path = ResolveEntry(projectFolderPath, entry);
                    if (!path) {
                        FileNotFound(QStringLiteral("Error importing file"),
                            QStringLiteral("File not found."),
                            QStringLiteral("Could not find the file '")
                                + JoinedEntry(projectFolderPath, entry) + kind.messageMiddle + projectFile
                                + QStringLiteral("'."));
                        // A missing file does not advance the progress, although it was counted in
                        // the maximum.
                        continue;
                    }
                    Status(QStringLiteral("Project: ") + projectName + kind.statusMiddle + entry + u')');
                    std::optional<ImportedItem> item
                        = ReadComponentFile(*path, kind.type, &m_context.ErrorReport);
                    // Named as the project names it, whatever letter case the disk has.
                    if (item)
                        item->name = ItemNameOf(entry);
                    // The folder waits for an item that was really read, so files that exist but
                    // cannot be read do not create one either.
                    if (item && !kindFolder && !kindFailed) {
                        kindFolder = m_options.createFolders ? NewFolder(*projectFolder, kind.folderName)
                                                             : projectFolder;
                        kindFailed = !kindFolder;
                    }
                    if (item && kindFolder) {
                        // Guarded one by one: an item that cannot be added is reported, and the
                        // project goes on with the next.
                        services::Guarded(&m_context.ErrorReport,
                            QStringLiteral("ctlNavigator.AddCodeItemToDb"),
                            [&] { m_target.AddCodeItem(*kindFolder, *item); });
                        // Once the transaction is gone, later items would no longer belong to it.
                        // The return leaves the guarded block without a commit, so the flag stays
                        // false.
                        if (m_target.TransactionLost())
                            return;
                    }
                    // Also reached when the file could not be read or added, since the progress
                    // counts files dealt with and not items stored.
                    StepProgress();
                    LetMessagesRun();
                }
                if (!entries.isEmpty())
                    Status({});
            }
            Status(QStringLiteral("Flushing to disk..."));
            transaction.Commit();
            // Set only after Commit has returned, so a commit that throws is not shown as done.
            committed = true;
        });
    }
    // A project whose transaction failed was reported and rolled back: it is not done.
    Status(committed || !lines ? QStringLiteral("Importing - done.") : QString());
    m_lastFolder = *projectFolder;
    return projectFolder;
}

std::optional<QString> ProjectImport::ImportLoadVBGroup(const QString& groupFile, const QString& parentKey)
{
    const Run run(*this);
    if (parentKey.isEmpty() || groupFile.isEmpty())
        return std::nullopt;
    // A group gets its own folder whatever the createName option says; that option decides only
    // about the project folders inside it.
    std::optional<QString> groupFolder = NewFolder(parentKey, ItemNameOf(groupFile));
    if (!groupFolder)
        return std::nullopt;
    const std::optional<QStringList> lines = ReadListFile(groupFile,
        QStringLiteral("Project group file not found."),
        QStringLiteral("' project group file was not found."), QStringLiteral("mSupport.GetVBGroupProjects"));
    if (!lines) {
        m_lastFolder = *groupFolder;
        return groupFolder;
    }
    const QString groupFolderPath = FolderOf(groupFile);
    for (const QString& entry : ParseGroupLines(*lines)) {
        if (const std::optional<QString> project = ResolveEntry(groupFolderPath, entry)) {
            // The result is not needed: a project that could not be loaded has been reported
            // already, and the loop goes on to the next.
            ImportLoadVBProject(*project, *groupFolder);
        } else {
            FileNotFound(QStringLiteral("Error importing project"), QStringLiteral("File not found."),
                QStringLiteral("Could not find the project file '") + JoinedEntry(groupFolderPath, entry)
                    + QStringLiteral("' referenced in the project group file '") + groupFile
                    + QStringLiteral("'."));
        }
    }
    // Each project loaded above has set this to its own folder, so it must be set again after the
    // loop for the group's folder to be the last one.
    m_lastFolder = *groupFolder;
    return groupFolder;
}

} // namespace vx::exchange
