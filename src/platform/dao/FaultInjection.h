// A failing disk for tests: the Nth write or sync of the engine, counted from
// the moment it is armed, fails with an I/O error. Every connection of the layer
// goes through this shim over the system's file layer, so it works as root,
// where no permission refuses anything. The environment variable
// VORLEX_DAO_FAULT ("write:N" or "sync:N") arms it at start, for other processes.
#pragma once

#include "platform/dao/DaoExport.h"

namespace vx::dao::faults {

VX_DAO_EXPORT void FailWrite(long long nth);
VX_DAO_EXPORT void FailSync(long long nth);
VX_DAO_EXPORT void Disarm();

// Writes and syncs seen since the last arming; a test uses them to raise N
// until the operation succeeds.
VX_DAO_EXPORT long long Writes();
VX_DAO_EXPORT long long Syncs();

// True once an armed fault has fired and not been disarmed since.
VX_DAO_EXPORT bool Fired();

// While set, a thread of the layer's own (a read ahead) cannot be started, as
// when the system has no memory for its stack: the start fails as
// std::thread's does. Qt's own threads are left alone, which a real limit
// on the process would stop too.
VX_DAO_EXPORT void RefuseThreads(bool refuse);

} // namespace vx::dao::faults

namespace vx::dao::detail {
// The name of the shim, registered on first use.
const char* FaultVfsName();
bool ThreadsRefused();
} // namespace vx::dao::detail
