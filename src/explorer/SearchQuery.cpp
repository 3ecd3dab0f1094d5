#include "explorer/SearchQuery.h"

#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"

#include <QHash>
#include <algorithm>
#include <thread>

namespace vx::explorer {

QStringList SplitSearchTerms(const QString& text)
{
    const QStringList pieces = text.split(u'"');
    QStringList phrases;
    QStringList words;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString piece = pieces[i].trimmed();
        if (piece.isEmpty())
            continue;
        // Between an opening and a closing quote; the text after the last
        // quote is words even when that quote was never closed.
        if (i % 2 == 1 && i < pieces.size() - 1) {
            phrases.append(piece);
            continue;
        }
        for (const QString& word : piece.split(u' ')) {
            const QString trimmed = word.trimmed();
            if (!trimmed.isEmpty())
                words.append(trimmed);
        }
    }
    return phrases + words;
}

SearchCondition ConstructSQLFindString(const QStringList& terms, bool wholeWord, bool matchCase)
{
    SearchCondition condition;
    if (terms.isEmpty())
        return condition;
    // The blanks around the code only matter to a term that begins or ends
    // with one; without such a term the code is searched as it is stored,
    // which spares a copy of every item's code. All terms go to one call, so
    // that each item's code is read from the file once.
    bool padded = false;
    QStringList marks;
    condition.Parameters.append(Variant(matchCase ? 1 : 0));
    for (const QString& term : terms) {
        const QString part = wholeWord ? u' ' + term + u' ' : term;
        padded = padded || part.startsWith(u' ') || part.endsWith(u' ');
        condition.Parameters.append(Variant(part));
        marks.append(QStringLiteral("?"));
    }
    condition.Sql = (padded ? QStringLiteral("VxContainsAll(' ' || CodeChunks.Code || ' ', ?, ")
                            : QStringLiteral("VxContainsAll(CodeChunks.Code, ?, "))
        + marks.join(QStringLiteral(", ")) + u')';
    return condition;
}

std::vector<SearchHit> RunSearch(
    store::StoreContext& context, const QStringList& terms, bool wholeWord, bool matchCase, bool* allSearched)
{
    if (allSearched)
        *allSearched = true;
    std::vector<SearchHit> hits;
    const SearchCondition condition = ConstructSQLFindString(terms, wholeWord, matchCase);
    if (condition.Sql.isEmpty())
        return hits;
    // An item directly under the database node lies in no folder (Categ 0):
    // it is found too, its folder columns empty. One whose folder row is
    // missing has no node in the tree, and is left out as before.
    const QString sql
        = QStringLiteral(
              "SELECT CodeChunks.Categ AS Categ, Categories.Name AS CategName, CodeChunks.CodeId AS CodeID, "
              "CodeChunks.Name AS CodeName FROM CodeChunks LEFT JOIN Categories ON Categories.Categ = "
              "CodeChunks.Categ "
              "WHERE (CodeChunks.Categ = 0 OR Categories.Categ IS NOT NULL) AND ")
        + condition.Sql + QStringLiteral(" AND CodeChunks.CodeId BETWEEN ? AND ? ORDER BY CodeChunks.CodeId");
    // The scan waits on reading each item's code from the file: slices of
    // the items are read at once, and come back in the order of their ids.
    const int slices = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 4U));
    for (int index = 1; index <= context.OpenDatabases.OpenDbCount(); ++index) {
        dao::Database* database = context.OpenDatabases.OpenDbDatabase(index);
        if (!database)
            continue;
        context.OpenDatabases.SetOpenDbSearch(index, nullptr);
        const bool searched = context.Guarded(QStringLiteral("ctlNavigator.BuildSearchList"), [&] {
            context.OpenDatabases.SetOpenDbSearch(index,
                database->OpenQueryInSlices(sql, condition.Parameters, QStringLiteral("CodeChunks"),
                    QStringLiteral("CodeId"), slices));
        });
        if (!searched && allSearched)
            *allSearched = false;
        dao::Recordset* rows = context.OpenDatabases.OpenDbSearch(index);
        if (!rows)
            continue;
        // Hits come many to a folder: each folder's path is made once.
        QHash<QString, QString> paths;
        for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext()) {
            const QString key
                = services::mGlobals::CodeNodeKey(index, rows->Value(QStringLiteral("CodeID")).ToLong());
            const QString name = rows->Value(QStringLiteral("CodeName")).SafeString();
            const QString parent = context.CodeTree.Exists(key) ? context.CodeTree.Parent(key) : QString();
            if (parent.isEmpty()) {
                context.App.ErrorReport.DbgWriteToLog(
                    QStringLiteral("Search hit without a node in the tree, node: ") + key
                    + QStringLiteral(" / ") + name + QStringLiteral(", ") + database->Name());
                continue;
            }
            auto path = paths.find(parent);
            if (path == paths.end())
                path = paths.insert(parent, context.CodeTree.FullPath(parent));
            hits.push_back(SearchHit { key, name, path.value() });
        }
    }
    return hits;
}

} // namespace vx::explorer
