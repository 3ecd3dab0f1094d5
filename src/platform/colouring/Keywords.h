// The words the code pane shows in keyword colour. Visual Basic ignores case,
// so the look-up does too.
#pragma once

#include <QStringView>

namespace vx::colouring {

// A reserved word anywhere in a statement.
bool IsKeyword(QStringView word);

// Words that are reserved only in an Option statement ("Option Compare
// Text"); elsewhere they are ordinary names such as a parameter called Text.
bool IsOptionWord(QStringView word);

} // namespace vx::colouring
