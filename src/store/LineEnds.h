// Line ends of stored code as the routine parser reads them: a LF ends a line,
// together with the CR before it when there is one. Imports write CR LF, but
// code written by older versions or by other programs may hold LF alone, or
// both in one text; a lone CR ends no line.
#pragma once

#include <QString>

namespace vx::store::LineEnds {

// The length of the line end that starts at position at: 2 for CR LF, 1 for
// a lone LF, 0 when none starts there.
inline qsizetype LengthAt(const QString& text, qsizetype at)
{
    if (at < 0 || at >= text.size())
        return 0;
    if (text.at(at) == u'\n')
        return 1;
    return text.at(at) == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n' ? 2 : 0;
}

// Where the line end that ends directly before position at begins; at itself
// when no line end ends there.
inline qsizetype Before(const QString& text, qsizetype at)
{
    if (at < 1 || at > text.size() || text.at(at - 1) != u'\n')
        return at;
    return at >= 2 && text.at(at - 2) == u'\r' ? at - 2 : at - 1;
}

// True when the text ends with a line end.
inline bool AtEnd(const QString& text)
{
    return text.endsWith(u'\n');
}

} // namespace vx::store::LineEnds
