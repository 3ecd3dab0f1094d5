/*
 * Registers a SQLite VFS that forwards to the system's default VFS, but can make one chosen write
 * or sync return an I/O error instead. The engine opens a file through ShimOpen, which puts the
 * real file object behind a ShimFile and hands back a method table that forwards to it. ShimWrite
 * and ShimSync first ask Strikes, which compares process-wide counters with the targets set by the
 * faults functions. The counters are shared by the files opened through the shim, so N runs across
 * databases, journals and connections alike. FaultVfsName has to run before such an open, because
 * it fills g_real.
 */
#include "platform/dao/FaultInjection.h"

#include <QByteArray>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

namespace vx::dao {
namespace {

// Zero means nothing is armed. These are atomic because connections on several threads count
// through them at once.
std::atomic<long long> g_writeTarget { 0 };
std::atomic<long long> g_syncTarget { 0 };
std::atomic<long long> g_writes { 0 };
std::atomic<long long> g_syncs { 0 };
std::atomic<bool> g_fired { false };
std::atomic<bool> g_refuseThreads { false };

// Counts an operation; true when it is the one armed to fail.
bool Strikes(std::atomic<long long>& count, std::atomic<long long>& target)
{
    // The increment gives each caller a number of its own, so two threads writing at once cannot
    // both match. After FailWrite(3), writes 1 and 2 pass, the third fails and clears the target,
    // and the fourth passes again.
    const long long n = ++count;
    const long long armed = target.load();
    if (armed > 0 && n == armed) {
        target = 0;
        g_fired = true;
        return true;
    }
    return false;
}

// The engine allocates the block and treats it as a sqlite3_file, so base must stay the first
// member for the casts to hold.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real; // allocated right behind this struct
};

sqlite3_vfs* g_real = nullptr;

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file)->real;
}

int ShimClose(sqlite3_file* f)
{
    sqlite3_file* real = Real(f);
    // A file whose open failed has no methods and needs no closing. Nothing is freed, since the
    // real object lies in the engine's own block.
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    return rc;
}
int ShimRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    return Real(f)->pMethods->xRead(Real(f), b, n, o);
}
int ShimWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    // A struck write returns before the real layer is reached, so none of its bytes land in the
    // file.
    if (Strikes(g_writes, g_writeTarget))
        return SQLITE_IOERR_WRITE;
    return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int ShimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int ShimSync(sqlite3_file* f, int flags)
{
    // The writes before a struck sync have already gone to the real file; just the flush is left
    // out.
    if (Strikes(g_syncs, g_syncTarget))
        return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int ShimFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int ShimLock(sqlite3_file* f, int level)
{
    return Real(f)->pMethods->xLock(Real(f), level);
}
int ShimUnlock(sqlite3_file* f, int level)
{
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int ShimCheckReserved(sqlite3_file* f, int* out)
{
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int ShimFileControl(sqlite3_file* f, int op, void* arg)
{
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int ShimSectorSize(sqlite3_file* f)
{
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int ShimDeviceCharacteristics(sqlite3_file* f)
{
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// The engine changes the WAL index in place through this mapping, so those changes do not count as
// writes.
int ShimShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShimShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShimShmBarrier(sqlite3_file* f)
{
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShimShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int ShimFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out)
{
    return Real(f)->pMethods->xFetch(Real(f), o, n, out);
}
int ShimUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return Real(f)->pMethods->xUnfetch(Real(f), o, p);
}

const sqlite3_io_methods* MethodsFor(const sqlite3_io_methods* real)
{
    // One table per version the real layer offers, so the engine never calls a
    // member the real file lacks.
    static sqlite3_io_methods tables[4];
    // Connections on several threads may open their first files together; the tables are filled
    // once and only read afterwards. The index is the version itself, so slot 0 stays unused.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int version = 1; version <= 3; ++version) {
            sqlite3_io_methods& m = tables[version];
            m.iVersion = version;
            m.xClose = ShimClose;
            m.xRead = ShimRead;
            m.xWrite = ShimWrite;
            m.xTruncate = ShimTruncate;
            m.xSync = ShimSync;
            m.xFileSize = ShimFileSize;
            m.xLock = ShimLock;
            m.xUnlock = ShimUnlock;
            m.xCheckReservedLock = ShimCheckReserved;
            m.xFileControl = ShimFileControl;
            m.xSectorSize = ShimSectorSize;
            m.xDeviceCharacteristics = ShimDeviceCharacteristics;
            if (version >= 2) {
                m.xShmMap = ShimShmMap;
                m.xShmLock = ShimShmLock;
                m.xShmBarrier = ShimShmBarrier;
                m.xShmUnmap = ShimShmUnmap;
            }
            if (version >= 3) {
                m.xFetch = ShimFetch;
                m.xUnfetch = ShimUnfetch;
            }
        }
    });
    // A real layer reporting version 4 gets table 3, and one reporting 0 gets table 1.
    const int version = real->iVersion < 1 ? 1 : (real->iVersion > 3 ? 3 : real->iVersion);
    return &tables[version];
}

// The name must go on as the same pointer: SQLite keeps URI parameters in the memory around it,
// which a copy would lose.
int ShimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* shim = reinterpret_cast<ShimFile*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->base.pMethods = nullptr;
    std::memset(shim->real, 0, static_cast<size_t>(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even if the open returned an error. Following
    // the real object here means that the engine closes exactly what the real layer wants closed.
    if (shim->real->pMethods)
        shim->base.pMethods = MethodsFor(shim->real->pMethods);
    return rc;
}

int ShimDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return g_real->xDelete(g_real, name, syncDir);
}
int ShimAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int ShimFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return g_real->xFullPathname(g_real, name, n, out);
}
void* ShimDlOpen(sqlite3_vfs*, const char* name)
{
    return g_real->xDlOpen(g_real, name);
}
void ShimDlError(sqlite3_vfs*, int n, char* out)
{
    g_real->xDlError(g_real, n, out);
}
void (*ShimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return g_real->xDlSym(g_real, handle, symbol);
}
void ShimDlClose(sqlite3_vfs*, void* handle)
{
    g_real->xDlClose(g_real, handle);
}
int ShimRandomness(sqlite3_vfs*, int n, char* out)
{
    return g_real->xRandomness(g_real, n, out);
}
int ShimSleep(sqlite3_vfs*, int micro)
{
    return g_real->xSleep(g_real, micro);
}
int ShimCurrentTime(sqlite3_vfs*, double* out)
{
    return g_real->xCurrentTime(g_real, out);
}
int ShimGetLastError(sqlite3_vfs*, int n, char* out)
{
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, out) : 0;
}
int ShimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return g_real->xCurrentTimeInt64(g_real, out);
}

// "write:5" makes the fifth write fail. A setting without a colon is ignored, and a number that
// cannot be parsed becomes 0, which arms nothing.
void ArmFromEnvironment()
{
    const QByteArray setting = qgetenv("VORLEX_DAO_FAULT");
    const int colon = setting.indexOf(':');
    if (colon < 0)
        return;
    const long long n = setting.mid(colon + 1).toLongLong();
    if (setting.startsWith("write"))
        faults::FailWrite(n);
    else if (setting.startsWith("sync"))
        faults::FailSync(n);
}

} // namespace

namespace faults {

void FailWrite(long long nth)
{
    // The count is reset before the target is stored. In the other order, an old count of 4 and a
    // new target of 5 would let another thread's next write strike at once.
    g_writes = 0;
    g_fired = false;
    g_writeTarget = nth;
}

// A write and a sync can be armed together, but they share g_fired, so arming either one forgets
// that the other has fired.
void FailSync(long long nth)
{
    g_syncs = 0;
    g_fired = false;
    g_syncTarget = nth;
}

// The counts are left alone, so Writes and Syncs still answer afterwards.
void Disarm()
{
    g_writeTarget = 0;
    g_syncTarget = 0;
    g_fired = false;
}

long long Writes()
{
    return g_writes;
}
long long Syncs()
{
    return g_syncs;
}
bool Fired()
{
    return g_fired;
}

// Disarm does not touch this switch; it stays set until it is called with false.
void RefuseThreads(bool refuse)
{
    g_refuseThreads = refuse;
}

} // namespace faults

namespace detail {

bool ThreadsRefused()
{
    return g_refuseThreads;
}

const char* FaultVfsName()
{
    // SQLite keeps the pointer it is given at registration, so the object has to live as long as
    // the process.
    static sqlite3_vfs vfs;
    static std::once_flag once;
    std::call_once(once, [] {
        g_real = sqlite3_vfs_find(nullptr);
        vfs = sqlite3_vfs {};
        // Version 2 is what makes the engine use xCurrentTimeInt64; the system call members of
        // version 3 are not offered.
        vfs.iVersion = 2;
        // The engine reserves this many bytes for each file: the shim's struct and, right behind
        // it, the real layer's own object.
        vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
        vfs.mxPathname = g_real->mxPathname;
        vfs.zName = "vorlex-fault";
        vfs.xOpen = ShimOpen;
        vfs.xDelete = ShimDelete;
        vfs.xAccess = ShimAccess;
        vfs.xFullPathname = ShimFullPathname;
        vfs.xDlOpen = ShimDlOpen;
        vfs.xDlError = ShimDlError;
        vfs.xDlSym = ShimDlSym;
        vfs.xDlClose = ShimDlClose;
        vfs.xRandomness = ShimRandomness;
        vfs.xSleep = ShimSleep;
        vfs.xCurrentTime = ShimCurrentTime;
        vfs.xGetLastError = ShimGetLastError;
        vfs.xCurrentTimeInt64 = ShimCurrentTimeInt64;
        // Zero leaves the system's VFS as the default, so a connection goes through the shim only
        // when it asks for it by name.
        sqlite3_vfs_register(&vfs, 0);
        ArmFromEnvironment();
    });
    return vfs.zName;
}

} // namespace detail
} // namespace vx::dao
