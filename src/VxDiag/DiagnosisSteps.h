// Shared by the files of the diagnosis steps: the guard around one statement
// and the registry roots. Not for use outside the steps.
#pragma once

#include "VxDiag/Diagnosis.h"
#include "platform/basic/Error.h"
#include "services/CAppSettings.h"
#include "services/cRegistry.h"

namespace vx::diag {

template <class Step>
bool Diagnosis::Guard(const char* procedure, int row, Step&& step, std::source_location where)
{
    QString description;
    try {
        step();
        return true;
    } catch (const Error& error) {
        description = error.Description();
    } catch (const std::exception& error) {
        description = QString::fromLocal8Bit(error.what());
    }
    const QString name = QStringLiteral("FMain.") + QLatin1String(procedure);
    m_host.ShowError(description, name, static_cast<long>(where.line()));
    // A check that could not run is a problem of its own, not a clean result.
    AddProblem(QStringLiteral("NOT FIXED"), QStringLiteral("The check in '%1' ended in an error").arg(name),
        description);
    if (row >= 0)
        FailRow(row);
    return false;
}

inline constexpr std::uint32_t kLocalMachine = services::RootKeys::LocalMachine;
inline constexpr std::uint32_t kCurrentUser = services::RootKeys::CurrentUser;

} // namespace vx::diag
