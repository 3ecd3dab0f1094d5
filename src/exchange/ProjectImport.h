// Imports Visual Basic projects and project groups into a folder: a folder
// per group, per project and per kind of component as the import options
// say, one transaction per project, one message at the end for the files that
// are missing, and the main progress bar moved per component. The file dialogs and the
// options dialog belong to the navigator, which hands in what they gave.
#pragma once

#include "exchange/ImportOptions.h"
#include "exchange/ImportTarget.h"
#include "services/AppContext.h"
#include "services/MessageRequest.h"

#include <QString>
#include <QStringList>

namespace vx::exchange {

// The open dialog of each import: title, filter and its LastPaths key.
struct ProjectDialogText {
    QString title;
    QString filter;
    QString lastPathKey;
};
ProjectDialogText ProjectsDialog();
ProjectDialogText GroupsDialog();

class ProjectImport {
public:
    ProjectImport(services::AppContext& context, services::MessagePresenter& boxes, ImportTarget& target);

    // The options in force; GetImportSettings gives them.
    void SetOptions(const ImportOptions& options) { m_options = options; }
    const ImportOptions& Options() const { return m_options; }

    // ImportGetVBProjects and ImportGetVBGroups after their dialog: settles the
    // options (a project folder forced for several projects and for groups),
    // runs the progress over every component and imports each file below the
    // target folder. False when the options were cancelled.
    bool ImportProjects(
        const QStringList& projectFiles, const QString& targetKey, ImportOptionsQuestion* question);
    bool ImportGroups(
        const QStringList& groupFiles, const QString& targetKey, ImportOptionsQuestion* question);

    // The folder the run leaves selected: the last project's folder, or the
    // last group's folder; "" when none was made.
    const QString& LastFolder() const { return m_lastFolder; }
    // Every component counted before the run was imported.
    bool ProgressComplete() const { return m_progressDone >= m_progressMax; }

    // One project below parentKey; the folder its items went into, or nothing.
    std::optional<QString> ImportLoadVBProject(const QString& projectFile, const QString& parentKey);
    // One group below parentKey; the group's folder, or nothing.
    std::optional<QString> ImportLoadVBGroup(const QString& groupFile, const QString& parentKey);

private:
    // While the outermost import call runs; as it ends, the missing files
    // are shown.
    class Run {
    public:
        explicit Run(ProjectImport& import);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        ProjectImport& m_import;
    };

    std::optional<QString> NewFolder(const QString& parentKey, const QString& name);
    // Kept for ShowMissing, which tells them all in one box.
    void FileNotFound(const QString& caption, const QString& title, const QString& text);
    void ShowMissing();
    // The lines of a project or group file; nothing (and the box) when it is
    // missing. A file that cannot be read counts as empty, reported under
    // the reader's name.
    std::optional<QStringList> ReadListFile(
        const QString& path, const QString& title, const QString& notFound, const QString& reader);
    void Status(const QString& text);
    void StartProgress(int max);
    void StepProgress();

    services::AppContext& m_context;
    services::MessagePresenter& m_boxes;
    ImportTarget& m_target;
    ImportOptions m_options;
    int m_progressMax = 0;
    int m_progressDone = 0;
    QString m_lastFolder;
    int m_runDepth = 0;
    QStringList m_missing;
    QString m_missingCaption;
    QString m_missingTitle;
};

} // namespace vx::exchange
