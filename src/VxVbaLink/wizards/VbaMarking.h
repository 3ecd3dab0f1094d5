// How the VBA add-in's database tree marks what a ticked item needs: the
// names of its Dependencies field are looked for among the item's folder,
// then the rest of its database, and ticked with it; each remembers the
// referrer after "|" in its tag. No recursion and no weights: a referred
// item's own dependencies are not followed. An item that the active project
// already has a component of is not ticked, and the user is told so.
// Installed on the browser's marker, whose count and events it keeps.
#pragma once

#include "platform/controls/TreeModel.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace vx::addin {
class BrowserDatabases;
}

namespace vx::vbalink {

// The referrers in a VBA item tag: one "|name" each, in order, repeats kept.
namespace VbaReferrers {
QStringList Of(const QString& tag);
QString Add(const QString& tag, const QString& name);
// The tag without the first entry equal to name; a longer name that only
// begins like it stays.
QString RemoveFirst(const QString& tag, const QString& name);
} // namespace VbaReferrers

class VbaDependencyMarking : public QObject {
    Q_OBJECT
public:
    // nameTaken: whether the active project has a component of that name.
    VbaDependencyMarking(addin::BrowserDatabases& browser, std::function<bool(const QString&)> nameTaken);
    ~VbaDependencyMarking() override;

    // What the view does; each may be left empty.
    std::function<void(const QString&)> ExpandNode;
    std::function<void(const QString&)> EnsureVisible;

    // The tree's tick handling (also run by SelectFolder for each item).
    void OnTick(const QString& key, bool checked);
    // The item's Dependencies split at ";", empty parts kept; none when the
    // row cannot be read.
    QStringList GetDependencies(const QString& key);
    void CheckDependecies(const QString& key, bool check, const QStringList& names);

private:
    void Handle(const QString& node, const QString& item, bool check, bool secondPass);

    addin::BrowserDatabases& m_browser;
    controls::TreeModel& m_tree;
    std::function<bool(const QString&)> m_nameTaken;
    QString m_recheck;
    QTimer m_recheckTimer;
};

} // namespace vx::vbalink
