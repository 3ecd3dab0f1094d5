// The explorer's store, navigator and exchange over one scene of code
// databases, for the fault runs: each operation that can lose code (save,
// import, delete, move between databases, compact, conversion, library update,
// export) is run through the same classes and entry points as the explorer's
// commands, with every box answered by its first button and recorded. The
// kill driver, the shared-file driver and the failing-disk test own one each.
#pragma once

#include "explorer/ExplorerFlags.h"
#include "explorer/ui/NavigatorHost.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"
#include "services/CHistoryList.h"
#include "store/StoreContext.h"
#include "store/StoreHost.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vx::test {

// The operations of the kill and failing-disk runs, by name.
QStringList SceneOperations();
// Operations that change more than one file; a move may leave a copy.
bool IsMove(const QString& operation);

// The files of the scene, relative to its folder.
inline const QString kMain = QStringLiteral("Main.vxb");
inline const QString kOther = QStringLiteral("Other.vxb");
inline const QString kLibrary = QStringLiteral("Library.vxb");
inline const QString kPackage = QStringLiteral("Package.vxb");
inline const QString kTeam = QStringLiteral("Team.vxb");
inline const QString kExportFolder = QStringLiteral("Export");

// The code of the module "M" as version n; long enough that a save takes a while.
QString ModuleVersion(int version);

// Every box and error report, answered with its first button.
class RecordedBoxes : public services::BoxScript, public services::MessagePresenter {
public:
    services::MessageAnswer Answer(const services::MessageRequest& request) override;
    services::MessageAnswer ShowMessage(const services::MessageRequest& request) override
    {
        return Answer(request);
    }
    QList<services::MessageRequest> shown;
};

// The main window's side of the store, with its status bar and progress bar.
class BenchHost : public store::QuietStoreHost,
                  public services::mGlobals::StatusDisplay,
                  public services::mGlobals::ProgressBar {
public:
    BenchHost()
        : QuietStoreHost(0)
    {
    }
    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    QRect PanelRect(int) override { return QRect(0, 0, 100, 20); }
    void SetPanelText(int, const QString& text) override { statusTexts.append(text); }
    void AdoptProgressBar() override { }
    void PlaceProgressBar(const QRect&) override { }
    services::mGlobals::ProgressBar& MainProgressBar() override { return *this; }
    int Value() const override { return m_value; }
    void SetValue(int value) override { m_value = value; }
    int Max() const override { return m_max; }
    void SetMax(int max) override { m_max = max; }
    void SetMin(int) override { }
    void SetVisible(bool) override { }
    QString GetChangedCodeText() override { return code; }
    QString GetChangedNotesText() override { return notes; }
    void SetChangedNotesText(const QString& text) override { notes = text; }

    QString code, notes;
    QStringList statusTexts;

private:
    int m_value = 0;
    int m_max = 100;
};

// What one operation gave: whether the program reported it done, and what it
// showed meanwhile.
struct Outcome {
    bool done = false;
    QStringList boxes; // "caption | title" of each box and error report
    QStringList statusTexts;
    bool ShowedError() const;
    bool ShowedSuccess() const;
};

class Bench {
public:
    // Opens the scene's Main, Other and Library databases, each with its
    // branch built, as the explorer shows them. privateFolder holds this
    // bench's registry file and program folder.
    Bench(const QString& sceneFolder, const QString& privateFolder);
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Writes a fresh scene into folder: the databases made through the store,
    // the files to import, and the Jet database when one is given.
    static void MakeScene(const QString& folder, const std::optional<QString>& jetDatabase);

    // Runs one of SceneOperations(); argument is the version a save writes.
    Outcome Run(const QString& operation, int argument = 1);
    // True when the last save left its edit pending.
    bool EditPending() const;

    // The shared-file run's steps in the Main database, each through the
    // explorer's own path; the new node's key, or "" when it was not done.
    QString AddItem(const QString& folderKey, const QString& sourceFile);
    bool SaveCode(const QString& itemKey, const QString& code);
    bool MoveNode(const QString& sourceKey, const QString& targetKey);
    bool DeleteNode(const QString& key);
    QString AddFolder(const QString& parentKey, const QString& name);

    // The node of a child with that text; "" for none.
    QString Child(const QString& parentKey, const QString& text);
    QString MainKey() const;
    store::StoreContext& Store() { return *m_store; }
    RecordedBoxes& Boxes() { return m_boxes; }

private:
    int IndexOf(const QString& file) const;
    bool Save(int version);
    bool SaveNotes(int version);
    bool Import();
    bool DeleteBranch();
    bool MoveBranch();
    bool Compact();
    bool Convert();
    bool Update();
    bool Export();

    QString m_scene;
    std::unique_ptr<registry::Registry> m_registry;
    std::unique_ptr<services::AppContext> m_app;
    RecordedBoxes m_boxes;
    explorer::ExplorerFlags m_flags;
    services::CHistoryList m_history;
    BenchHost m_host;
    explorer::ui::NavigatorHost m_mainWindow;
    std::unique_ptr<explorer::ui::ctlNavigator> m_navigator;
    std::unique_ptr<store::StoreContext> m_store;
};

} // namespace vx::test
