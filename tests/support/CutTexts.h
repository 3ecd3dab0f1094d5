// What a shown window gets wrong in the texts the user reads and types.
// CutTexts: what it cuts that the user must read: a label, button, check
// box, option, group title or tab whose text needs more room than it has,
// and a control that lies partly outside the widget that holds it. Only
// what the user can see counts; scroll areas' contents may run past their
// viewport.
#pragma once

#include <QStringList>

class QWidget;

namespace vx::test {

// One line per fault: the control's object name (or class), its text and
// the room it lacks. Empty when everything shows whole.
QStringList CutTexts(const QWidget& window);

// Access keys ("&x") that two controls the user can reach at once share, so
// that Alt and the letter only moves the focus between them: one line per
// letter, naming the texts. Buttons, check boxes, options, group titles,
// tabs and labels with a buddy count.
QStringList ClashingAccessKeys(const QWidget& window);
// The same for the visible entries of a menu or a menu bar.
QStringList ClashingMenuKeys(const QWidget& menu);

// A shown window as the user must see it: wholly inside the available area
// of the screen, nothing cut, no access key twice; a test failure otherwise.
void ExpectWholeOnTheScreen(const QWidget& window);

} // namespace vx::test
