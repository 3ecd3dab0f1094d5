// Finding a string in a pane's exact text, as the viewer's Find, Find Next and
// search highlighting do. Positions are text positions (CR LF counts two), so
// a hit selects the same characters in the pane. Case folding follows code
// page 1252; a whole word is bounded by characters that cannot be part of a
// Visual Basic name.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace vx::viewer {

struct FindOptions {
    bool wholeWord = false;
    bool matchCase = false;
};

// The first hit at or after from; -1 when there is none (or what is empty).
qsizetype FindText(QStringView text, QStringView what, qsizetype from, FindOptions options);

// The hits that search highlighting marks: after each hit the search goes on
// one character past its end, so the second of two adjacent hits is skipped.
QList<qsizetype> HighlightHits(QStringView text, QStringView term, FindOptions options);

// What the last Find asked for, in the pane it was used in. Every pane load
// forgets it, so Find Next is offered only where Find was used.
struct FindState {
    QString sFindText;
    bool bFindMatchCase = false;
    bool bFindWholeWord = false;
    qsizetype lFindPos = 0; // the last hit; -1 after a search without one

    FindOptions Options() const { return { bFindWholeWord, bFindMatchCase }; }

    void Reset()
    {
        sFindText.clear();
        lFindPos = 0;
    }
};

} // namespace vx::viewer
