// The rule for links clicked on a library's documentation page: a link to
// another page of the documentation is not followed in the browser but
// becomes a selection in the explorer tree (folder, item and routine by their
// tree texts), so that tree and page stay in step. Comparisons are
// case-sensitive, as the texts of the pages' names are.
#pragma once

#include <QString>
#include <functional>

namespace vx::viewer {

struct LinkDecision {
    bool cancel = false; // the browser does not follow the link
    bool select = false; // the tree is to select FolderName/LeafName/MemberName
    QString folderName;
    QString leafName;
    QString memberName;
    bool clearNavigatingFromTree = false;
};

// Whether folderName holds an item named leafName (the split of a page name).
using ItemExists = std::function<bool(const QString& folderName, const QString& leafName)>;

// url as the browser gives it; documentationTab when the active tab is
// "Documentation"; navigatingFromTree the tree's flag (the decision says
// whether to clear it). A page "Item_Routine.htm" is split at the first "_"
// unless that names no item, when the whole name and then each later "_"
// are tried.
LinkDecision DocumentationLink(
    const QString& url, bool documentationTab, bool navigatingFromTree, const ItemExists& itemExists);

} // namespace vx::viewer
