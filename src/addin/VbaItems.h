// What the VBA add-in's database tree shows: only the items a VBA project can
// take. A form counts only when the VBA store wrote it (Special1 "MSForm"):
// the IDE's forms cannot be imported into a VBA project.
#pragma once

#include <QString>

namespace vx::addin {

// Special1 of a form stored from a VBA project.
inline const QString kMsFormMark = QStringLiteral("MSForm");

// The picture key of an item the VBA tree shows; "" for the ones it leaves out.
QString VbaItemPicture(int type, const QString& special1);

} // namespace vx::addin
