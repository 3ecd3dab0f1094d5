#include "VxVbaLink/wizards/VbaMarking.h"

#include "addin/BrowserDatabases.h"
#include "addin/TreeKeys.h"

#include <QCoreApplication>
#include <QSet>

namespace vx::vbalink {

namespace {

constexpr auto kBar = u'|';
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

namespace VbaReferrers {

QStringList Of(const QString& tag)
{
    const qsizetype bar = tag.indexOf(kBar);
    return bar < 0 ? QStringList() : tag.mid(bar + 1).split(kBar);
}

QString Add(const QString& tag, const QString& name)
{
    return tag + kBar + name;
}

QString RemoveFirst(const QString& tag, const QString& name)
{
    const qsizetype bar = tag.indexOf(kBar);
    if (bar < 0)
        return tag;
    QStringList referrers = Of(tag);
    referrers.removeOne(name);
    return referrers.isEmpty() ? tag.left(bar) : tag.left(bar) + kBar + referrers.join(kBar);
}

} // namespace VbaReferrers

VbaDependencyMarking::VbaDependencyMarking(
    addin::BrowserDatabases& browser, std::function<bool(const QString&)> nameTaken)
    : m_browser(browser)
    , m_tree(browser.Tree())
    , m_nameTaken(std::move(nameTaken))
{
    m_browser.Marker().TickHandler = [this](const QString& key, bool checked) { OnTick(key, checked); };
    // "&No" gives the box its tick back once the click is over.
    m_recheckTimer.setInterval(5);
    m_recheckTimer.setSingleShot(true);
    connect(&m_recheckTimer, &QTimer::timeout, this, [this] {
        addin::DependencyMarker& marker = m_browser.Marker();
        if (m_recheck.isEmpty() || !m_tree.Exists(m_recheck))
            return;
        marker.SetChecked(m_recheck, true);
        m_recheck.clear();
        emit marker.CheckChange(marker.AtLeastOneChecked());
    });
}

VbaDependencyMarking::~VbaDependencyMarking()
{
    m_browser.Marker().TickHandler = nullptr;
}

void VbaDependencyMarking::OnTick(const QString& key, bool checked)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!m_tree.Exists(key))
        return;
    const QString tag = m_tree.Tag(key);
    if (!tag.contains(kBar)) {
        CheckDependecies(key, checked, GetDependencies(key));
        return;
    }
    if (checked)
        return;
    const QString blanks(22, u' ');
    QString list;
    for (const QString& referrer : VbaReferrers::Of(tag))
        list += kCrLf + blanks + referrer;
    services::MessageRequest warning;
    warning.caption = QStringLiteral("Warning");
    warning.title = QStringLiteral(
        "This component is referred by other marked components. Are you sure you wat to uncheck it?");
    warning.text = QStringLiteral("The '") + m_tree.Text(key)
        + QStringLiteral("' component is refered by the following marked components: ") + blanks + list
        + kCrLf + kCrLf
        + QStringLiteral("You should unmark it only if you already have a similar component in your project. "
                         "Please note that in this case you will have to modify the inserted components' "
                         "code too.");
    warning.imageType = services::ImageTypes::Warning;
    warning.button1 = QStringLiteral("&Yes");
    warning.button2 = QStringLiteral("&No");
    if (m_browser.ShowMessage(warning).choice != 0) {
        m_recheck = key;
        m_recheckTimer.start();
    }
}

QStringList VbaDependencyMarking::GetDependencies(const QString& key)
{
    const std::optional<QString> field = m_browser.Dependencies(key);
    return field ? field->split(u';') : QStringList();
}

void VbaDependencyMarking::CheckDependecies(const QString& key, bool check, const QStringList& names)
{
    if (names.isEmpty())
        return;
    // Each name is sought until it is found once: an item of the folder
    // settles its name for the whole database.
    QSet<QString> missing;
    for (const QString& name : names)
        if (!name.isEmpty())
            missing.insert(name);
    const auto seek = [&](const QString& item, bool secondPass) {
        if (!addin::IsCodeNode(item) || !missing.contains(m_tree.Text(item)))
            return;
        missing.remove(m_tree.Text(item));
        Handle(key, item, check, secondPass);
    };
    for (const QString& sibling : m_tree.Children(m_tree.Parent(key))) {
        if (missing.isEmpty())
            break;
        seek(sibling, false);
    }
    if (missing.isEmpty())
        return;
    const QString database = key.left(5);
    for (const QString& item : m_tree.Keys()) {
        if (missing.isEmpty())
            break;
        if (item.startsWith(database, Qt::CaseInsensitive))
            seek(item, true);
    }
    if (EnsureVisible)
        EnsureVisible(key);
}

void VbaDependencyMarking::Handle(const QString& node, const QString& item, bool check, bool secondPass)
{
    addin::DependencyMarker& marker = m_browser.Marker();
    const QString nodeName = m_tree.Text(node);
    const QString itemName = m_tree.Text(item);
    if (!check) {
        const QString tag = VbaReferrers::RemoveFirst(m_tree.Tag(item), nodeName);
        if (!tag.contains(kBar))
            marker.SetChecked(item, false);
        m_tree.SetTag(item, tag);
        return;
    }
    if (m_nameTaken && m_nameTaken(itemName)) {
        services::MessageRequest box;
        box.caption = QStringLiteral("Could not mark node");
        box.title = QStringLiteral("Could not mark a referred component.");
        box.text = QStringLiteral("The component '") + nodeName
            + QStringLiteral("' you have just marked depends on '") + itemName
            + QStringLiteral("'. Vorlex was not able to mark the '") + itemName
            + QStringLiteral("' component for insertion because a component with that name already exists in "
                             "the active project.")
            + kCrLf + kCrLf + QStringLiteral("Please make sure the existing '") + itemName
            + QStringLiteral("' component is the correct version expected by the '") + nodeName
            + QStringLiteral("' component or your project may not run.");
        box.imageType = services::ImageTypes::Warning;
        box.button2 = QStringLiteral("&Close");
        m_browser.ShowMessage(box);
        return;
    }
    marker.SetChecked(item, true);
    m_tree.SetTag(item, VbaReferrers::Add(m_tree.Tag(item), nodeName));
    if (secondPass && ExpandNode)
        ExpandNode(m_tree.Parent(item));
}

} // namespace vx::vbalink
