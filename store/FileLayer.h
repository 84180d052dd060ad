#pragma once
// The program's layer over the engine's own file layer, the default for
// every connection.
//
// It notes the failed writes into the file itself (fileWriteFailures), and
// tells the tests' hook points of every sync and truncation it passes on
// (TestHookPoints.h).
//
// It spares each commit a sync of the file's folder. The engine syncs the
// folder of the write-ahead log at the first sync of every handle it opens
// on the log, since it cannot tell whether it has just created the file,
// and every action opens a connection of its own: one more disk sync per
// action. Here the log is always opened as an existing file, for which the
// engine syncs no folder (made first when missing), and its folder is
// synced at the first sync of the log in this process, that is at the
// first commit written into it, once while any connection of the process
// still holds the log open (so the file cannot have been removed and made
// anew meanwhile). The entry screen's grid holds it for as long as the
// screen is loaded. A connection that only reads syncs nothing.
#include <cstdint>

struct sqlite3_vfs;

namespace store {

// Puts the layer in place; done by the first connection, before it opens.
void useFileLayer();

// The writes into database files themselves (not into their logs or
// journals) that failed in this process: how many, and the engine's result
// code of the last one. Under the write-ahead log nothing but the copying
// back of the log writes into the file, so a count grown across the close
// of a connection tells that the copy made at the close failed.
struct FileWriteFailures {
    std::int64_t count = 0;
    int lastCode = 0;
};
FileWriteFailures fileWriteFailures();

// The engine's own layer behind this one (null before useFileLayer() or
// when the engine has none).
sqlite3_vfs* engineFileLayer();

}  // namespace store
