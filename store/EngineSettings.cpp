#include "EngineSettings.h"

#include <sqlite3.h>

namespace store {

void applyEngineSettings()
{
    static const bool applied = [] {
        // The engine's count of the memory it holds takes one lock of the
        // whole process at every allocation: connections reading on
        // several threads at once (the exports) would wait on each other
        // there. Nothing here reads the count.
        return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    }();
    (void)applied;
}

}  // namespace store
