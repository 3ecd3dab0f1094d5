#include "platform/com/Object.h"

namespace vx::com::Module {
namespace {

std::atomic<long> g_objects { 0 };
std::atomic<long> g_locks { 0 };

} // namespace

void ObjectCreated() noexcept
{
    ++g_objects;
}
void ObjectDestroyed() noexcept
{
    --g_objects;
}
void Lock() noexcept
{
    ++g_locks;
}
void Unlock() noexcept
{
    --g_locks;
}
long Objects() noexcept
{
    return g_objects;
}
long Locks() noexcept
{
    return g_locks;
}

} // namespace vx::com::Module
