/*
 * Adds the counts kept by the program's file layer to those of a wrapper placed around SQLite's
 * openDirectory call. The totals only grow, so a stretch of work is measured by subtracting two
 * snapshots.
 */
#include "DiskSyncs.h"

#include "store/FileLayer.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

std::int64_t engineFolderSyncs = 0;

// The engine's layer opens a folder only to sync it.
int (*engineOpenDirectory)(const char*, int*) = nullptr;
int openDirectory(const char* path, int* fd)
{
    // Counted before the call, so an open that fails counts too.
    ++engineFolderSyncs;
    return engineOpenDirectory(path, fd);
}

}  // namespace

void DiskSyncs::install()
{
    // A second pass would save the wrapper as the engine's function, and openDirectory would then
    // call itself without end.
    if (engineOpenDirectory)
        return;
    sqlite3_vfs* engine = sqlite3_vfs_find("unix");
    if (engine)
        engineOpenDirectory =
            reinterpret_cast<int (*)(const char*, int*)>(engine->xGetSystemCall(engine, "openDirectory"));
    if (!engineOpenDirectory ||
        engine->xSetSystemCall(engine, "openDirectory", reinterpret_cast<sqlite3_syscall_ptr>(&openDirectory)) !=
            SQLITE_OK) {
        std::fprintf(stderr, "the engine's folder syncs cannot be counted\n");
        std::abort();
    }
    store::UseFileLayer();
}

DiskSyncs DiskSyncs::now()
{
    const store::testing::DiskCounts c = store::testing::diskCounts();
    return {c.fileSyncs, c.folderSyncs + engineFolderSyncs, c.truncations};
}

}  // namespace bench
