/*
 * Builds the lock messages of error 3186 and sorts error numbers, so that a caller can tell a read
 * kept out from a refused write.
 */
#include "platform/dao/DaoError.h"

namespace vx::dao {

QString LockedText()
{
    return QStringLiteral("Couldn't save; currently locked by another user.");
}

namespace {
const QString kReadLockedStart = QStringLiteral("Couldn't read '");
const QString kReadLockedEnd = QStringLiteral("'; currently locked by another user.");
} // namespace

QString ReadLockedText(const QString& path)
{
    return kReadLockedStart + path + kReadLockedEnd;
}

bool IsReadKeptOut(long number, const QString& description)
{
    // Both lock texts carry number 3186, so the fixed start and end decide; the path between them
    // may be anything.
    return number == DaoError::LockedByOtherUser && description.startsWith(kReadLockedStart)
        && description.endsWith(kReadLockedEnd);
}

bool IsWriteRefused(long number)
{
    return number == DaoError::LockedByOtherUser || number == DaoError::ReadOnly
        || number == DaoError::DiskFull;
}

void Fail(long number, const QString& description, const QString& source)
{
    throw Error(number, description, source);
}

} // namespace vx::dao
