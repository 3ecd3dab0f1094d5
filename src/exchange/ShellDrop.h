// Files and folders dropped from the desktop onto a folder of the tree: each
// file whose extension names an item type becomes an item, each folder a
// folder of the same name, filled with its subfolders and the component and
// script files it holds. One transaction per file, one per folder. The tree's
// drag handlers (highlight, expand timer) hand the drop in here.
#pragma once

#include "exchange/ImportOptions.h"
#include "exchange/ImportTarget.h"
#include "services/AppContext.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <utility>

namespace vx::exchange {

// The local files and folders of a drop, in its order; other addresses are
// left out.
QStringList DroppedPaths(const QList<QUrl>& urls);

class ShellDrop {
public:
    ShellDrop(services::AppContext& context, ImportTarget& target);

    // The drop on a folder: refused (false, nothing imported) on a folder of a
    // library. The import options are read from the settings, without asking.
    bool ImportDrop(const QString& folderKey, const QStringList& paths);

    // One file into a folder in a transaction of its own; a file of no item
    // type is left alone. True when an item was written. After a full disk
    // the drop stops: this and every later file write nothing.
    bool ImportFileEx(const QString& folderKey, const QString& fileName);

    // The folder at path as a new folder named name below parentKey, with its
    // subfolders in name order. A link to a folder above it on the walk is
    // not followed. The new folder, or nothing.
    std::optional<QString> ImportFolderRecursive(
        const QString& parentKey, const QString& name, const QString& path);

    // The folder made for the last folder of the drop, which the drop leaves
    // selected; "" when the drop held no folder.
    const QString& LastFolder() const { return m_lastFolder; }

private:
    services::AppContext& m_context;
    ImportTarget& m_target;
    ImportOptions m_options;
    QSet<std::pair<quint64, quint64>> m_walked;
    QString m_lastFolder;
    // A write the disk would not take ended its transaction: every further
    // file would meet the same, each with a box of its own, so the drop
    // stops there and keeps the files written before, each whole.
    bool m_stopped = false;
};

} // namespace vx::exchange
