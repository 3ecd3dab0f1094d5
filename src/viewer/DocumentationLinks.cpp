/*
 * Decides what a click on a link in the viewer does: let it load, cancel it, or cancel it and
 * select a folder, item or member instead. It changes nothing itself; the caller acts on the
 * returned decision.
 */
#include "viewer/DocumentationLinks.h"

#include <QList>

namespace vx::viewer {
namespace {

constexpr qsizetype kHtmLength = 4; // ".htm"

// The split of a page name at the "_" at position at (or none for -1).
std::pair<QString, QString> Split(const QString& page, qsizetype at)
{
    // Without a "_" the page is an item alone: "Pad.htm" gives "Pad" and no member.
    if (at < 0)
        return { page.chopped(kHtmLength), QString() };
    return { page.left(at), page.mid(at + 1).chopped(kHtmLength) };
}

} // namespace

LinkDecision DocumentationLink(
    const QString& url, bool documentationTab, bool navigatingFromTree, const ItemExists& itemExists)
{
    LinkDecision decision;
    if (url == QStringLiteral("http:///")) {
        decision.cancel = true;
        return decision;
    }
    if (!documentationTab)
        return decision;
    // Set for navigation started from the tree as well, so the flag covers one navigation only.
    decision.clearNavigatingFromTree = true;
    if (navigatingFromTree || !url.contains(QStringLiteral("LibDoc")))
        return decision;
    const QString u = QString(url).replace(QStringLiteral("%20"), QStringLiteral(" "));
    const QString marker = QStringLiteral(".chm::/");
    const qsizetype at = u.indexOf(marker);
    if (at < 0 || !u.endsWith(QStringLiteral(".htm")))
        return decision;
    const QString rest = u.mid(at + marker.size());
    if (rest == QStringLiteral("Index.htm")) {
        decision.cancel = true;
        decision.select = true;
        return decision;
    }
    const qsizetype slash = rest.indexOf(u'/');
    // A page outside any folder, other than the index handled above, is left to load.
    if (slash < 0)
        return decision;
    decision.folderName = rest.left(slash);
    const QString page = rest.mid(slash + 1);
    if (page.size() < kHtmLength)
        return decision;
    decision.cancel = true;
    decision.select = true;
    const qsizetype first = page.indexOf(u'_');
    auto [leaf, member] = Split(page, first);
    if (first >= 0 && itemExists && !itemExists(decision.folderName, leaf)) {
        // An item whose own name holds "_": the whole name, then each later "_".
        QList<qsizetype> tries { -1 };
        // For "My_Item_Run.htm" with no item "My", this tries "My_Item_Run", then "My_Item" with
        // member "Run". If none exists, the split at the first "_" stands.
        for (qsizetype next = page.indexOf(u'_', first + 1); next >= 0; next = page.indexOf(u'_', next + 1))
            tries.append(next);
        for (const qsizetype candidate : tries) {
            auto [l, m] = Split(page, candidate);
            if (itemExists(decision.folderName, l)) {
                leaf = l;
                member = m;
                break;
            }
        }
    }
    // A folder's own page: only folderName stays set.
    if (leaf == QStringLiteral("Index")) {
        decision.leafName.clear();
        decision.memberName.clear();
        return decision;
    }
    decision.leafName = leaf;
    decision.memberName = member;
    return decision;
}

} // namespace vx::viewer
