// Finding line ends fast in long texts, for the scans that go line by line.
#pragma once

#include <QStringView>

namespace vx {

// Where the next CR or LF stands at or after from; text.size() when none does.
qsizetype NextLineBreak(QStringView text, qsizetype from);

} // namespace vx
