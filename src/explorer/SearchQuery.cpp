#include "explorer/SearchQuery.h"

#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"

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
    QStringList parts;
    for (const QString& term : terms) {
        parts.append(QStringLiteral("VxContains(' ' || CodeChunks.Code || ' ', ?, ?)"));
        condition.Parameters.append(Variant(wholeWord ? u' ' + term + u' ' : term));
        condition.Parameters.append(Variant(matchCase ? 1 : 0));
    }
    condition.Sql = parts.join(QStringLiteral(" AND "));
    return condition;
}

std::vector<SearchHit> RunSearch(
    store::StoreContext& context, const QStringList& terms, bool wholeWord, bool matchCase)
{
    std::vector<SearchHit> hits;
    const SearchCondition condition = ConstructSQLFindString(terms, wholeWord, matchCase);
    if (condition.Sql.isEmpty())
        return hits;
    const QString sql
        = QStringLiteral(
              "SELECT Categories.Categ AS Categ, Categories.Name AS CategName, CodeChunks.CodeId AS CodeID, "
              "CodeChunks.Name AS CodeName FROM Categories INNER JOIN CodeChunks ON Categories.Categ = "
              "CodeChunks.Categ "
              "WHERE ")
        + condition.Sql + QStringLiteral(" ORDER BY CodeChunks.CodeId");
    for (int index = 1; index <= context.OpenDatabases.OpenDbCount(); ++index) {
        dao::Database* database = context.OpenDatabases.OpenDbDatabase(index);
        if (!database)
            continue;
        context.OpenDatabases.SetOpenDbSearch(index, nullptr);
        context.Guarded(QStringLiteral("ctlNavigator.BuildSearchList"), [&] {
            context.OpenDatabases.SetOpenDbSearch(index, database->OpenQuery(sql, condition.Parameters));
        });
        dao::Recordset* rows = context.OpenDatabases.OpenDbSearch(index);
        if (!rows)
            continue;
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
            hits.push_back(SearchHit { key, name, context.CodeTree.FullPath(parent) });
        }
    }
    return hits;
}

} // namespace vx::explorer
