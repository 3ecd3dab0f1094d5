// The code that vx_store_worker saves as version n, and how a test reads the
// version back from stored code.
#pragma once

#include <QString>

namespace vx::test {

inline QString WorkerVersion(int version)
{
    // Long enough that a save takes a while, so kills land inside it too.
    return QStringLiteral("Public Sub Version%1()\r\n").arg(version)
        + QStringLiteral("    ' a line of the body that makes the module longer\r\n").repeated(400)
        + QStringLiteral("End Sub\r\n");
}

} // namespace vx::test
