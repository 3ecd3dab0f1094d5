/*
 * Maps an item's type to its picture key, the empty key meaning that the tree leaves the item out.
 */
#include "addin/VbaItems.h"

#include "store/CodeDatabaseFile.h"

namespace vx::addin {

QString VbaItemPicture(int type, const QString& special1)
{
    switch (type) {
    case store::CodeType::Form:
        // A form without the mark is treated like an unlisted type.
        return special1 == kMsFormMark ? QStringLiteral("frm") : QString();
    case store::CodeType::Module:
        return QStringLiteral("bas");
    case store::CodeType::ClassModule:
        return QStringLiteral("cls");
    case store::CodeType::Designer:
        return QStringLiteral("dsr");
    default:
        return {};
    }
}

} // namespace vx::addin
