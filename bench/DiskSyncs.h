#pragma once
// Counts what the engine asks of the disk in this process: the syncs of
// files (the database, its log), the syncs of their folder, which the
// engine makes after creating a log or journal, and the truncations of
// files. A thin layer over the engine's own file layer, made the default
// for every connection opened afterwards; install() before the first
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

    // Puts the counting layer in place (once per process).
    static void install();
    // The counts since the layer was put in place.
    static DiskSyncs now();
};

}  // namespace bench
