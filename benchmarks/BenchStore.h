// What the library generator and the speed rows share: a store of their own
// (a scratch registry with the colouring and parser servers registered from
// the build's program folder, a settings branch, the tree model and a host
// that plays the main window without showing anything), the timing functions
// and the one format of a row of the speed table.
#pragma once

#include "platform/controls/TreeModel.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"
#include "store/StoreContext.h"
#include "store/StoreHost.h"
#include "viewer/ViewerHost.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace vx::viewer::ui {
class ctlView;
}

namespace vx::bench {

// The main window as the store and the viewer see it; the viewer, when one
// is plugged in, gets the pane loads and answers for the changed texts.
class BenchHost : public store::QuietStoreHost, public viewer::ViewerHost {
public:
    BenchHost()
        : QuietStoreHost(0)
    {
    }
    void SelectNode(const QString& key) override { selected = key; }
    QString GetChangedCodeText() override;
    QString GetChangedNotesText() override;
    QString GetChangedExampleText() override;
    void SetChangedNotesText(const QString& text) override;
    void SetChangedExampleText(const QString& text) override;
    void LoadCodePane(const QString& text, bool isRtf) override;

    QString SelectedNodeKey() override { return selected; }
    void FocusTree() override {}
    void SetPanelText(int, const QString&) override {}
    bool ForceViewReload() override { return m_forceViewReload; }
    void SetForceViewReload(bool force) override { m_forceViewReload = force; }
    bool LibraryEditable() override { return false; }
    viewer::SearchTerms SearchTerms() override { return {}; }
    bool TakeNavigatingFromTree() override { return false; }
    void RefreshDB() override {}
    bool ViewerIsActive() override { return true; }
    void ShowEditPopup(const QPoint&) override {}
    void SetBrowserToolsEnabled(bool) override {}

    viewer::ui::ctlView* view = nullptr;
    QString selected;

private:
    bool m_forceViewReload = false;
};

// Every box the product asks for is answered with its first button and kept,
// so that a row can tell a quiet run from one that went wrong.
class RecordedBoxes : public services::BoxScript, public services::MessagePresenter {
public:
    services::MessageAnswer Answer(const services::MessageRequest& request) override;
    services::MessageAnswer ShowMessage(const services::MessageRequest& request) override { return Answer(request); }
    QStringList Shown;
};

// A store over a scratch registry and program folder. Construct it after the
// application object; the servers are registered on construction.
class BenchStore {
public:
    BenchStore();
    ~BenchStore();

    // Opens a code database; its index. A failure ends the program.
    int Open(const QString& path);
    // Whatever the error report logged and every box shown so far ("" when
    // nothing went wrong).
    QString ErrorLog() const;
    // The folder for scratch files of this run, with a trailing "/".
    QString Scratch() const { return m_scratch.path() + QStringLiteral("/"); }

    std::unique_ptr<registry::Registry> Registry;
    std::unique_ptr<services::AppContext> App;
    controls::TreeModel Tree;
    BenchHost Host;
    RecordedBoxes Boxes;
    std::unique_ptr<store::StoreContext> Store;

private:
    QTemporaryDir m_scratch;
};

// Ends the program with a message on stderr.
[[noreturn]] void Fail(const QString& message);

qint64 Median(std::vector<qint64> values);

// Runs work once and gives its time in nanoseconds.
qint64 TimeOnce(const std::function<void()>& work);

// One line of the table: work, median ms, floor median ms, ratio, budget,
// then "ok" or "over".
void PrintTimeRow(const QString& work, qint64 medianNs, qint64 floorNs, double budget);
// A memory row: work, the megabytes measured, the budget in megabytes.
// A row with no budget: what the work takes beside another floor, to compare.
void PrintReferenceRow(const QString& work, qint64 medianNs, qint64 floorNs);
void PrintMemoryRow(const QString& work, double megabytes, double budgetMegabytes);
// A row whose code is not there yet, with the reason.
void PrintNotBuilt(const QString& work, const QString& reason);

// The process's peak resident memory so far, and a reset of it, in bytes.
qint64 PeakMemory();
void ResetPeakMemory();
qint64 CurrentMemory();

} // namespace vx::bench
