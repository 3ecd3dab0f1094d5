/* A server whose registration never returns: the diagnosis must give up after its time. */
#include <unistd.h>

__attribute__((visibility("default"))) int DllRegisterServer(void)
{
    for (;;)
        pause();
}

__attribute__((visibility("default"))) int DllUnregisterServer(void)
{
    for (;;)
        pause();
}
