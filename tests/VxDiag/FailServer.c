/* A server whose registration returns a failure at once and writes nothing. */
__attribute__((visibility("default"))) int DllRegisterServer(void)
{
    return (int)0x80004005u;
}

__attribute__((visibility("default"))) int DllUnregisterServer(void)
{
    return (int)0x80004005u;
}
