// The "Store to Vorlex" wizard of both add-ins: step 1 ticks components of
// the open projects in the add-in's project browser, step 2 picks or makes a
// folder of a code database in the database browser, and Finish stores the
// ticked components there, a folder per kind when asked. Each add-in derives
// its own: its project browser, the options of its first step, when the
// folder structure counts, and the store itself. Modal; the "Store to"
// command makes a new one each time.
#pragma once

#include "addin/AddinTexts.h"
#include "addin/ui/WizardDialog.h"
#include "linkcore/ui/WizardContext.h"
#include "services/ErrorSink.h"
#include "services/Progress.h"

#include <QLabel>

class QCheckBox;
class QFrame;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace vx::link::ui {

// A label whose click toggles its check box and gives it the focus.
class BoxLabel : public QLabel {
public:
    BoxLabel(const QString& text, QCheckBox& box, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCheckBox& m_box;
};

class StoreToWizard : public addin::ui::WizardDialog {
    Q_OBJECT
public:
    ~StoreToWizard() override;

    addin::ui::ctlVXBrowser& ctlVXBrowser1() { return *m_vxBrowser; }
    const QString& SelectedFolderNode() const { return m_selectedFolderNode; }
    // The wizard's step is whether "<< &Back" can be pressed.
    bool IsStep2() const;
    int Step() const { return IsStep2() ? 2 : 1; }

    void cmdNext_Click();
    void cmdBack_Click();
    void StoreToVX(bool createFolders);

protected:
    // labelToggles: a click on the folder option's label toggles the box.
    StoreToWizard(WizardContext context, addin::AddinKind kind, bool labelToggles, QWidget* parent);

    // Places the add-in's project browser in step 1; the derived wizard
    // calls it once, after adding its first step's options.
    void SetProjectBrowser(QWidget* browser);
    // The load both share: the environment's selected component ticked, the
    // database browser without the library and with folders only, the first
    // step shown. Called last by the derived constructor, once its project
    // browser is filled.
    void Load();

    // The project browser's CheckChange: Next follows it in step 1.
    void ProjectsCheckChange(bool atLeastOne);

    // The project browser's members.
    virtual void SelectAll(bool value) = 0;
    virtual bool AtLeastOneChecked() const = 0;
    virtual int ProjectNodeCount() const = 0;
    virtual void FocusProjects() = 0;
    // Ticks the environment's selected component, of project, when the
    // browser lists it.
    virtual void TryToSelect(vbe::IVBProject& project, const QString& name) = 0;
    // Whether the folder structure option counts.
    virtual bool CreateFoldersOffered() const { return true; }
    // The first step's own options, shown only there.
    virtual void ShowStep1Options(bool) { }
    // Stores the ticked components under folder; the bar is the wizard's.
    virtual void Store(const QString& folder, bool createFolders, services::mGlobals::ProgressBar& bar) = 0;

    // One step under the wizard's name; what it throws is reported.
    template <class Step> void Guarded(const char* procedure, Step&& step)
    {
        services::Guarded(&m_context.app.ErrorReport,
            QStringLiteral("fStoreToVX.") + QString::fromLatin1(procedure), std::forward<Step>(step));
    }

    WizardContext m_context;
    // Where the derived wizard adds its first step's options.
    QVBoxLayout* m_options;
    QPushButton* m_cmdNext;

private:
    void ShowStep(bool step2);
    void OnClickOnNode(int iNode, const QString& key);
    void FocusDatabases();

    QString m_selectedFolderNode;
    QVBoxLayout* m_frames;
    QFrame* m_frame2 = nullptr;
    QFrame* m_frame3;
    addin::ui::ctlVXBrowser* m_vxBrowser;
    QCheckBox* m_chkCreateFolders;
    QLabel* m_lblCreateFolders;
    QPushButton* m_cmdSpecific1;
    QPushButton* m_cmdSpecific2;
    QPushButton* m_cmdSelectDb;
    QPushButton* m_cmdOpenDb;
    QPushButton* m_cmdRunVX;
    QPushButton* m_cmdHelp;
    QPushButton* m_cmdBack;
    QPushButton* m_cmdCancel;
    QProgressBar* m_pbrX;
};

} // namespace vx::link::ui
