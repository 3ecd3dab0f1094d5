// The Search tab's query: the terms of a search text (quoted phrases first,
// then single words), the condition that every term's literal text is in an
// item's code, and the hits of every open database with the location the tree
// shows for them. Characters such as % _ * ? # [ are plain text to it; every
// term reaches the engine as a parameter.
#pragma once

#include "platform/basic/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace vx::store {
class StoreContext;
}

namespace vx::explorer {

// The phrases between pairs of double quotes, in order, then the words of the
// rest split at blanks; an unclosed quote's text counts as words. No term
// holds a double quote; an empty list when the text gives none.
QStringList SplitSearchTerms(const QString& text);

struct SearchCondition {
    QString Sql; // the part after WHERE; empty for no terms
    QList<Variant> Parameters;
};

// Every term in the code with a blank added at each end; with whole words
// the term must have a blank on each side. Match case compares character
// codes, else letter case is ignored as everywhere in the program.
SearchCondition ConstructSQLFindString(const QStringList& terms, bool wholeWord, bool matchCase);

struct SearchHit {
    QString Key; // the item's node key
    QString Name;
    QString Location; // the full path of its folder's node
};

// Runs the search over every open database, in database order, and keeps
// each one's result as its OpenDbSearch. An item in no folder is found with
// the database as its location.
// A database whose query fails is reported and adds no hits, and clears
// allSearched when given; a hit whose item has no node (another user added
// it since the branch was built) is logged and not listed.
std::vector<SearchHit> RunSearch(store::StoreContext& context, const QStringList& terms, bool wholeWord,
    bool matchCase, bool* allSearched = nullptr);

} // namespace vx::explorer
