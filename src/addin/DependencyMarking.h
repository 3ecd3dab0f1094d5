// The check boxes of the browser control's code items and what a tick does:
// the items a ticked item needs are ticked too, each remembers which marked
// items need it (its referrer list, in its tag after "|"), unticking a needed
// item asks first, and every weighed item keeps its dependency weight, by
// which the get orders its inserts. One marker per control, over its tree.
//
// Dependency names match code items only, never folders. A walk visits each
// item once, so names that form a cycle end; an item already on the path of
// a weight counts 0.
#pragma once
#include "platform/controls/TreeModel.h"
#include "services/MessageRequest.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

namespace vx::addin {

// The rows behind the tree: an item's Dependencies field (";" between; a
// missing row gives nothing) and whether a node's database is the library.
class DependencySource {
public:
    virtual ~DependencySource() = default;
    virtual std::optional<QString> Dependencies(const QString& itemKey) = 0;
    virtual bool IsLibrary(const QString& nodeKey) = 0;
};

// The referrer list in a tag: entries of a string bag after "|".
namespace Referrers {
QString AddToTag(const QString& tag, const QString& name);
// The tag without the name; remaining tells whether other referrers are left.
QString RemoveFromTag(const QString& tag, const QString& name, bool& remaining);
// The referrers other than "#Me", each after 22 blanks and ended by CR LF.
QString ListFromTag(const QString& tag);
inline const QString Me = QStringLiteral("#Me");
} // namespace Referrers

class DependencyMarker : public QObject {
    Q_OBJECT
public:
    // autoDep tells whether ticks follow dependencies (the setting, read at
    // every tick); boxes shows the uncheck warning.
    DependencyMarker(controls::TreeModel& tree, DependencySource& rows, services::MessagePresenter* boxes,
        std::function<bool()> autoDep);

    // The get inserts by weight, so a tick weighs its item; the explorer's
    // export writes in tree order and weighs nothing.
    bool WeighOnTick = true;
    // The uncheck warning's text between the item's name and the list of
    // the items that need it.
    QString ReferrersLead = QStringLiteral("' component is referred by the following marked components: ");

    // A new item node's box: empty. AddItemBox gives a node it; the count
    // of ticked items follows every change made through the marker and by
    // the user.
    static constexpr controls::CheckMark kNewItemBox = controls::CheckMark::Unchecked;
    void AddItemBox(const QString& key);
    void SetChecked(const QString& key, bool checked);
    bool IsChecked(const QString& key) const;
    int CheckedCount() const { return m_checked; }
    bool AtLeastOneChecked() const { return m_checked > 0; }
    // Every ticked item in tree order.
    QStringList CheckedItems() const;
    // The tree was cleared or rebuilt: no box is ticked any more.
    void ResetCount() { m_checked = 0; }

    // The user's click on a box (the tree's UserChecked; never code's).
    void NodeCheck(const QString& key);
    // When set, a tick runs this in place of the marking above: the VBA
    // add-in marks dependencies in a way of its own. The count and the
    // events stay the marker's.
    std::function<void(const QString& key, bool checked)> TickHandler;

    void GetAll(const QString& key, bool check, bool siblingsOnly, bool byUser);
    void CheckThis(const QString& key, bool check, const QString& name, bool siblingsOnly);
    // The weight of an item, kept for the instance from its first computing.
    qint32 ComputeWeights(const QString& key);
    // Ticked items weighed (those not yet) and ordered by weight, lightest
    // first, as the get inserts them.
    QStringList InsertOrder();
    const QList<std::pair<QString, qint32>>& Weights() const { return m_weights; }

    // Ticks or clears every item of a folder (an item stands for its folder)
    // and below, each as the user's click would.
    void SelectFolder(bool value, const QString& key);
    // Clears every box; no event, the referrer lists stay.
    void UncheckAll();

signals:
    void CheckChange(bool atLeastOne);
    // The ticked node was not the selected one: the control selects it.
    void SelectRequested(const QString& key);
    // A library item's need was ticked in another folder: the control opens
    // that folder.
    void ExpandRequested(const QString& key);

private:
    QString FindCodeSibling(const QString& key, const QString& name) const;
    QString FindInDatabase(const QString& key, const QString& name) const;
    void Mark(const QString& target, bool check, const QString& referrer);
    void WalkAll(const QString& key, bool check, bool siblingsOnly, bool byUser, QSet<QString>& visited);
    qint32 Weigh(const QString& key, QSet<QString>& path);
    void ArmRecheck();
    void ForgetNames();

    controls::TreeModel& m_tree;
    DependencySource& m_rows;
    services::MessagePresenter* m_boxes;
    std::function<bool()> m_autoDep;
    int m_checked = 0;
    QList<std::pair<QString, qint32>> m_weights;
    QHash<QString, qint32> m_weightOf;
    QString m_recheck;
    QTimer m_recheckTimer;
    // The first code item of each name, per parent and per database (key
    // prefix upper-cased), made on first use and dropped whenever nodes or
    // texts change: a dependency is not looked for by walking a folder of
    // 20,000 items, nor the whole tree.
    mutable QHash<QString, QHash<QString, QString>> m_bySiblingName;
    mutable QHash<QString, QHash<QString, QString>> m_byDatabaseName;
};

} // namespace vx::addin
