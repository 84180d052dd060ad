#include "FileLayer.h"

#include "TestHookPoints.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace store {
namespace {

std::atomic<std::int64_t> fileWriteFailureCount{0};
std::atomic<int> lastFileWriteFailure{SQLITE_OK};

sqlite3_vfs* engineLayer = nullptr;
sqlite3_vfs layer;

// A log file by device and inode.
using LogKey = std::pair<dev_t, ino_t>;

// The logs open in this process: the number of handles open on each, and
// whether its folder has been synced since the first of them opened it.
struct OpenLog {
    int handles = 0;
    bool folderSynced = false;
    std::string path;
};
std::mutex logsMutex;
std::map<LogKey, OpenLog> openLogs;

// A file of this layer: the engine's own file lies right behind it.
struct File {
    sqlite3_file base;
    bool isLog;
    bool isMainFile;  // a database file itself, not its log or journal
    LogKey log;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* innerOf(sqlite3_file* f) { return of(f)->inner(); }
const sqlite3_io_methods* m(sqlite3_file* f) { return innerOf(f)->pMethods; }

bool keyOf(const char* path, LogKey* key)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return false;
    *key = {st.st_dev, st.st_ino};
    return true;
}

bool syncFolderOf(const char* path)
{
    std::string folder(path);
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : folder.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    hookpoints::folderSynced();
    return ok;
}

int xClose(sqlite3_file* f)
{
    const int rc = m(f) ? m(f)->xClose(innerOf(f)) : SQLITE_OK;
    if (of(f)->isLog) {
        const std::lock_guard<std::mutex> lock(logsMutex);
        const auto it = openLogs.find(of(f)->log);
        if (it != openLogs.end() && --it->second.handles == 0)
            openLogs.erase(it);
    }
    return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return m(f)->xRead(innerOf(f), b, n, o); }
// What a write into a database file itself ended with: a failure is noted.
int noted(sqlite3_file* f, int rc)
{
    if (rc != SQLITE_OK && of(f)->isMainFile) {
        lastFileWriteFailure = rc;
        ++fileWriteFailureCount;
    }
    return rc;
}

int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    return noted(f, m(f)->xWrite(innerOf(f), b, n, o));
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    hookpoints::fileTruncated();
    return noted(f, m(f)->xTruncate(innerOf(f), size));
}
// The folder of a log is synced after the log's first sync in this
// process, that of the first commit written into it, once for as long as
// the log stays open: a log that is only read, or made and removed again
// with nothing written into it, has its folder left alone.
int syncedLog(sqlite3_file* f, int rc)
{
    if (rc != SQLITE_OK || !of(f)->isLog)
        return rc;
    std::string path;
    {
        const std::lock_guard<std::mutex> lock(logsMutex);
        const auto it = openLogs.find(of(f)->log);
        if (it == openLogs.end() || it->second.folderSynced)
            return rc;
        path = it->second.path;
    }
    // A folder that cannot be synced is tried again at the next sync; the
    // commit stands, as the engine's own layer lets it.
    if (!syncFolderOf(path.c_str()))
        return rc;
    const std::lock_guard<std::mutex> lock(logsMutex);
    if (const auto it = openLogs.find(of(f)->log); it != openLogs.end())
        it->second.folderSynced = true;
    return rc;
}
int xSync(sqlite3_file* f, int flags)
{
    hookpoints::fileSynced();
    return syncedLog(f, noted(f, m(f)->xSync(innerOf(f), flags)));
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return m(f)->xFileSize(innerOf(f), size); }
int xLock(sqlite3_file* f, int l) { return m(f)->xLock(innerOf(f), l); }
int xUnlock(sqlite3_file* f, int l) { return m(f)->xUnlock(innerOf(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return m(f)->xCheckReservedLock(innerOf(f), r); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return m(f)->xFileControl(innerOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return m(f)->xSectorSize(innerOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return m(f)->xDeviceCharacteristics(innerOf(f)); }
int xShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** p)
{
    return m(f)->xShmMap(innerOf(f), i, sz, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return m(f)->xShmLock(innerOf(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { m(f)->xShmBarrier(innerOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return m(f)->xShmUnmap(innerOf(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return m(f)->xFetch(innerOf(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return m(f)->xUnfetch(innerOf(f), o, p); }

const sqlite3_io_methods methods = {
    3,        xClose,    xRead,      xWrite,     xTruncate,          xSync,
    xFileSize, xLock,    xUnlock,    xCheckReservedLock, xFileControl, xSectorSize,
    xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch,
    xUnfetch,
};

int openInner(sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    const int rc = engineLayer->xOpen(engineLayer, name, of(f)->inner(), flags, outFlags);
    // A file the engine's layer did not open has no methods and is not
    // closed; one it opened gets this layer's methods.
    f->pMethods = of(f)->inner()->pMethods ? &methods : nullptr;
    return rc;
}

// A log is opened as an existing file, for which the engine syncs no
// folder: made first when missing. Its folder is synced at its first sync
// (syncedLog) unless that was done since a handle of this process first
// opened it: while one is open, the file cannot have been removed and made
// anew.
int openLog(sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    const std::lock_guard<std::mutex> lock(logsMutex);
    LogKey key;
    if (!keyOf(name, &key) || !openLogs.count(key)) {
        int rc = openInner(name, f, flags, outFlags);
        if (rc != SQLITE_OK)
            return rc;
        if (!keyOf(name, &key))
            return SQLITE_OK;  // the engine's handle as it is, which syncs the folder itself
        xClose(f);
        f->pMethods = nullptr;
    }
    const int rc = openInner(name, f, flags & ~SQLITE_OPEN_CREATE, outFlags);
    if (rc == SQLITE_OK) {
        of(f)->isLog = true;
        of(f)->log = key;
        OpenLog& open = openLogs[key];
        if (open.handles++ == 0)
            open = {.handles = 1, .folderSynced = false, .path = name};
        return rc;
    }
    // Gone meanwhile (another program's last connection removed it).
    f->pMethods = nullptr;
    return openInner(name, f, flags, outFlags);
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    std::memset(f, 0, sizeof(File));
    if (name && (flags & SQLITE_OPEN_WAL) && (flags & SQLITE_OPEN_CREATE))
        return openLog(name, f, flags, outFlags);
    const int rc = openInner(name, f, flags, outFlags);
    of(f)->isMainFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    return rc;
}

}  // namespace

void useFileLayer()
{
    static const bool inPlace = [] {
        engineLayer = sqlite3_vfs_find(nullptr);
        if (!engineLayer)
            return false;
        layer = *engineLayer;
        layer.zName = "ledger";
        layer.szOsFile = static_cast<int>(sizeof(File)) + engineLayer->szOsFile;
        layer.xOpen = &xOpen;
        return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
    }();
    (void)inPlace;
}

FileWriteFailures fileWriteFailures() { return {fileWriteFailureCount.load(), lastFileWriteFailure.load()}; }

sqlite3_vfs* engineFileLayer() { return engineLayer; }

}  // namespace store
