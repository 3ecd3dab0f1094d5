#include "platform/dao/DaoError.h"

namespace vx::dao {

QString LockedText()
{
    return QStringLiteral("Couldn't save; currently locked by another user.");
}

void Fail(long number, const QString& description, const QString& source)
{
    throw Error(number, description, source);
}

} // namespace vx::dao
