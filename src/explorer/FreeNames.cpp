#include "explorer/FreeNames.h"

#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QSet>
#include <functional>

namespace vx::explorer {
namespace {

QString FirstFree(const QString& name, const std::function<bool(const QString&)>& taken)
{
    for (int n = 0;; ++n) {
        const QString candidate = NumberedName(name, n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace

QString NumberedName(const QString& name, int n)
{
    return n == 0 ? name : name + u' ' + QString::number(n);
}

QString FreeCategoryNameInDatabase(dao::Database& database, qint32 parent, const QString& name)
{
    return FirstFree(name, [&](const QString& candidate) {
        return !database
                    .OpenQuery(QStringLiteral("SELECT Categ FROM Categories WHERE Parent = ? AND Name = ? LIMIT 1"),
                        {Variant(parent), Variant(candidate)})
                    ->IsEOF();
    });
}

QString FreeCodeNameInDatabase(dao::Database& database, qint32 categ, const QString& name)
{
    return FirstFree(name, [&](const QString& candidate) {
        return !database
                    .OpenQuery(QStringLiteral("SELECT CodeId FROM CodeChunks WHERE Categ = ? AND Name = ? LIMIT 1"),
                        {Variant(categ), Variant(candidate)})
                    ->IsEOF();
    });
}

QString FreeChildName(const controls::TreeModel& tree, const QString& parentKey, const QString& name)
{
    if (!tree.Exists(parentKey))
        return name;
    QSet<QString> texts;
    for (const QString& child : tree.Children(parentKey))
        texts.insert(tree.Text(child));
    return FirstFree(name, [&](const QString& candidate) { return texts.contains(candidate); });
}

} // namespace vx::explorer
