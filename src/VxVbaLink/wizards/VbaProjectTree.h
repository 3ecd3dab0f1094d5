// The rows of the VBA project browser (step 1 of the store wizard): the open
// VBA projects under their labels, each with a folder per component kind and
// a box on every component the add-in can store. Locked projects stay closed
// and document modules are not listed. Works on the control's node model;
// the control (ui/ctlVBBrowser) owns one and lends it the view's actions.
//
// Keys: a project is its label, a component "label\name", a kind folder
// "label\#folder": no component name holds "#", so a module named "Modules"
// keeps a key of its own.
#pragma once

#include "platform/controls/TreeModel.h"
#include "platform/vbe/Vbe.h"
#include "services/ErrorSink.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace vx::vbalink {

// Tags of the nodes without a box.
inline const QString kProjectTag = QStringLiteral("Skip0");
inline const QString kFolderTag = QStringLiteral("Skip1");

// A VBA component kind the browser lists: the code database's item type, its
// picture and its kind folder.
struct VbaKind {
    vbe::ComponentType type;
    int itemType;
    const char* picture;
    const char* folder;
};
// Nothing for the kinds the add-in does not store.
const VbaKind* KindOf(vbe::ComponentType type);

class VbaProjectTree : public QObject {
    Q_OBJECT
public:
    // What the view does for the tree; each may be left empty.
    struct ViewActions {
        std::function<void(const QString&)> Expand;
        std::function<void(const QString&)> Select;
        std::function<void(const QString&)> EnsureVisible;
        std::function<void(const QString& picture)> InsureIconExists;
    };

    VbaProjectTree(controls::TreeModel& tree, vbe::IVBE& host, services::ErrorSink* errors);

    controls::TreeModel& m_tvwVB() { return m_tree; }
    ViewActions View;
    QString FolderImageKey = QStringLiteral("ImgCollapsed16");

    void FillTree();
    // Boxes, open projects and the preselection, once.
    void BuildProjectTree();
    void SelectAll(bool value);
    bool AtLeastOneChecked() const;
    int NodeCount() const { return m_tree.Count(); }
    // Remembers the component to tick when the tree is built, when the
    // browser lists it: projectLabel as CreateProjectName gives it.
    void TryToSelect(const QString& projectLabel, const QString& compName);

    // The ticked component nodes in the order they were added.
    QStringList CheckedComponents() const;

signals:
    void CheckChange(bool atLeastOne);

private:
    void Report(const Error& error, const QString& procedure);
    void AddProject(vbe::IVBProject& project);

    controls::TreeModel& m_tree;
    vbe::IVBE& m_host;
    services::ErrorSink* m_errors;
    QStringList m_added;
    QString m_preselectKey;
    bool m_treeBuilt = false;
};

} // namespace vx::vbalink
