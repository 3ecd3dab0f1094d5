// The instruction texts of the add-ins' "Store to" wizard (steps 1 and 2) and
// "Get from" dialog, as the dialogs' read-only text boxes show them: black
// Tahoma of 8 points with the key words in bold. Both add-ins use them.
#pragma once

#include <QString>

namespace vx::addin {

QString StoreStep1Text(); // string 101
QString StoreStep2Text(); // string 102
QString GetFromText(); // string 103

} // namespace vx::addin
