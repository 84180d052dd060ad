#include "DiskSyncs.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {
namespace {

DiskSyncs counts;

sqlite3_vfs* real = nullptr;
sqlite3_vfs counting;

// A file of the counting layer: the real file of the engine's own layer
// lies right behind it.
struct File {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* realOf(sqlite3_file* f) { return of(f)->real(); }

int xClose(sqlite3_file* f) { return realOf(f)->pMethods ? realOf(f)->pMethods->xClose(realOf(f)) : SQLITE_OK; }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    ++counts.truncations;
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    ++counts.fileSyncs;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int xLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int xUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int xShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** p)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), i, sz, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return realOf(f)->pMethods->xFetch(realOf(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), o, p); }

const sqlite3_io_methods methods = {
    3,         xClose,      xRead,       xWrite,      xTruncate,          xSync,     xFileSize, xLock, xUnlock,
    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
    xShmUnmap, xFetch,      xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    std::memset(f, 0, sizeof(File));
    const int rc = real->xOpen(real, name, of(f)->real(), flags, outFlags);
    // A file the engine's layer did not open has no methods, and is not
    // closed; one it opened gets this layer's methods.
    f->pMethods = of(f)->real()->pMethods ? &methods : nullptr;
    return rc;
}

// The engine's layer opens a folder only to sync it.
int openDirectory(const char* path, int* fd);
int (*realOpenDirectory)(const char*, int*) = nullptr;
int openDirectory(const char* path, int* fd)
{
    ++counts.folderSyncs;
    return realOpenDirectory(path, fd);
}

}  // namespace

void DiskSyncs::install()
{
    if (real)
        return;
    real = sqlite3_vfs_find(nullptr);
    counting = *real;
    counting.zName = "counting";
    counting.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    counting.xOpen = &xOpen;
    realOpenDirectory = reinterpret_cast<int (*)(const char*, int*)>(real->xGetSystemCall(real, "openDirectory"));
    if (!realOpenDirectory ||
        real->xSetSystemCall(real, "openDirectory", reinterpret_cast<sqlite3_syscall_ptr>(&openDirectory)) !=
            SQLITE_OK ||
        sqlite3_vfs_register(&counting, 1) != SQLITE_OK) {
        std::fprintf(stderr, "the counting file layer could not be put in place\n");
        std::abort();
    }
}

DiskSyncs DiskSyncs::now() { return counts; }

}  // namespace bench
