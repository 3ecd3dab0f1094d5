/*
 * Searches a copy of the text, folded unless case matters, and checks word bounds on the original
 * text. HighlightHits repeats FindText until it returns -1, which an empty term does at once.
 */
#include "viewer/TextFind.h"

#include "platform/basic/Text.h"

namespace vx::viewer {
namespace {

bool IsNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool IsWholeWord(QStringView text, qsizetype at, qsizetype length)
{
    if (at > 0 && IsNameCharacter(text[at - 1]))
        return false;
    const qsizetype end = at + length;
    return end >= text.size() || !IsNameCharacter(text[end]);
}

} // namespace

qsizetype FindText(QStringView text, QStringView what, qsizetype from, FindOptions options)
{
    if (what.isEmpty() || from < 0)
        return -1;
    // Folding keeps the length of every character, so positions stay the text's.
    const QString haystack = options.matchCase ? text.toString() : FoldCase(text);
    const QString needle = options.matchCase ? what.toString() : FoldCase(what);
    // A hit inside a longer word is passed over by one character only, so overlapping candidates
    // are still tried: "cat" as a whole word in "cats cat" is refused at 0 and found at 5.
    for (qsizetype at = haystack.indexOf(needle, from); at >= 0; at = haystack.indexOf(needle, at + 1)) {
        if (!options.wholeWord || IsWholeWord(text, at, needle.size()))
            return at;
    }
    return -1;
}

QList<qsizetype> HighlightHits(QStringView text, QStringView term, FindOptions options)
{
    QList<qsizetype> hits;
    for (qsizetype at = FindText(text, term, 0, options); at >= 0;
         at = FindText(text, term, at + term.size() + 1, options))
        hits.append(at);
    return hits;
}

} // namespace vx::viewer
