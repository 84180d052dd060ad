#pragma once
// Counts what the engine asks of the disk in this process: the syncs of
// files (the database, its log), the syncs of their folder, and the
// truncations of files. The program's own file layer (store/FileLayer.h)
// counts the file syncs, the truncations and the folder syncs it makes
// itself; the folder syncs the engine's layer makes on its own are counted
// where it opens the folder to sync it. install() before the first
// connection.
#include <cstdint>

namespace bench {

struct DiskSyncs {
    std::int64_t fileSyncs = 0;
    std::int64_t folderSyncs = 0;
    std::int64_t truncations = 0;
    std::int64_t syncs() const { return fileSyncs + folderSyncs; }
    DiskSyncs operator-(const DiskSyncs& o) const
    {
        return {fileSyncs - o.fileSyncs, folderSyncs - o.folderSyncs, truncations - o.truncations};
    }

    // Puts the counting of the engine's folder syncs in place (once per
    // process).
    static void install();
    // The counts so far.
    static DiskSyncs now();
};

}  // namespace bench
