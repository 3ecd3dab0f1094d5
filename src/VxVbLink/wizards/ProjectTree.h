// The rows behind the project component browser: the projects open in the
// environment and their components as a tree of kind folders, the boxes of
// the components, and, while dependency detection is on, the user controls
// that a ticked component places, kept ticked with it. Each component node's
// tag names who needs it; the dependency records hold, for every component
// ticked through the scan, the user controls it places. Works on a node model
// and links no widgets; ctlVBBrowser owns one and shows it.
//
// Keys: a project is its name, a component "project\name", a kind folder
// "project\#folder". No component name holds "#", so a component named like
// a kind folder ("Modules") keeps a key of its own.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/controls/TreeModel.h"
#include "platform/vbe/Vbe.h"
#include "services/AppContext.h"
#include "services/BusyPointer.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

namespace vx::vblink {

// The pointers the control asks its form for.
namespace Pointer = services::mGlobals::MousePointers;

// What each kind of component is stored as and where the tree lists it.
struct ComponentKind {
    vbe::ComponentType type;
    QString extension; // the node's picture key
    QString folder; // the kind folder of the tree and of the store
    int codeType; // the stored item's type; 0 for kinds that are not stored
    bool fileBased; // stored from its saved files, not from its code lines
};
// Nothing for kinds that have no node (resource files, related documents).
std::optional<ComponentKind> KindOf(vbe::ComponentType type);

// For each component ticked through the dependency scan: its node's full path
// and the user controls of its project that its designer places, ";" between,
// each once, in the designer's order. The store wizard owns them and empties
// them when it loads.
struct DependencyRecords {
    QStringList DepRecordPaths;
    QStringList DepRecordLists;

    int DepRecordCount() const { return int(DepRecordPaths.size()); }
    void Clear();
    // The list of the first record for the path; "" when there is none.
    QString ListOf(const QString& path) const;
};

namespace NodeTag {
inline const QString Project = QStringLiteral("Skip0");
inline const QString KindFolder = QStringLiteral("Skip1");
inline const QString Component = QStringLiteral("Comp");
} // namespace NodeTag

class ProjectTree : public QObject {
    Q_OBJECT
public:
    ProjectTree(
        services::AppContext& app, vbe::IVBE& host, controls::TreeModel& tree, DependencyRecords& records);

    controls::TreeModel& Tree() { return m_tree; }
    DependencyRecords& Records() { return m_records; }

    QString FolderImageKey = QStringLiteral("ImgCollapsed16");
    QString FolderExpandedImageKey = QStringLiteral("ImgExpanded16");
    // Called with an extension ("vbp", "frm") before a node shows it.
    std::function<void(const QString& extension)> InsureIconExists;

    // Adds the environment's projects and their components; the tree is not
    // emptied first.
    void FillTree();
    // Remembers the component to tick when the tree is first shown, when its
    // node exists and it has been saved.
    void TryToSelect(const QString& projName, const QString& compName);
    const QString& PreselectKey() const { return m_preselectKey; }
    // Ticks the remembered component, as the first showing does; its key, ""
    // when there is none.
    QString Preselect();

    void SelectAll(bool value);
    // Clears every box; raises nothing, and the records stay.
    void UncheckAll();
    bool AtLeastOneChecked() const;
    int NodeCount() const { return m_tree.Count(); }
    // The ticked component nodes in the order they were added.
    QStringList CheckedInAddOrder() const;

    // The user ticked or cleared a component's box (the tree's UserChecked).
    void NodeCheck(const QString& key);
    // The dependency scan of one component node.
    void GetAll(const QString& key, bool check, bool isTop, const QString& referrer, bool quiet);

    // The component a node stands for: project by the key up to the first
    // "\", component by the node's text. Nothing when either is gone.
    com::ComPtr<vbe::IVBComponent> ComponentOf(const QString& key) const;
    static QString ProjectOfKey(const QString& key);
    static QString FolderKey(const QString& project, const QString& folder);
    static QString ComponentKey(const QString& project, const QString& component);

    // A refused tick is cleared, and a kept one restored, 5 ms after the
    // click that the box answered: true until then.
    bool DeferredPending() const { return oTmrCheck.isActive() || oTmrUncheck.isActive(); }

signals:
    void CheckChange(bool atLeastOne);
    void ChangeEnable(bool value);
    void MousePointerRequest(int pointer);
    void SelectRequested(const QString& key);
    void ExpandRequested(const QString& key);

private:
    bool AutoDepDetect(int defaultValue) const;
    QString FirstFileName(const QString& key) const;
    void Defer(const QString& key, bool check);
    void OnDeferred(bool check);
    // The scan of a node that the current scan passes again: its referrer is
    // noted, its designer is not walked twice.
    void NoteReferrer(const QString& key, bool check, const QString& referrer);
    void Show(const services::MessageRequest& request);
    void Report(const QString& procedure, std::source_location where = std::source_location::current());

    services::AppContext& m_app;
    vbe::IVBE& m_host;
    controls::TreeModel& m_tree;
    DependencyRecords& m_records;
    QStringList m_addOrder;
    QString m_preselectKey;
    QString m_pendingNode;
    // Each puts PendingNode's box back after the click that a box answered.
    QTimer oTmrCheck;
    QTimer oTmrUncheck;
    QStringList m_scanPath;
};

} // namespace vx::vblink
