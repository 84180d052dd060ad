#pragma once
// What start-up checks on the ledger file before the engine opens it: that
// this process can write the file and its folder, and that no index of the
// write-ahead log left behind by another program keeps the file from
// opening.
#include <QString>

namespace store {

enum class WriteAccess { Writable, FileNotWritable, FolderNotWritable };

// Whether the effective user can read and write the existing file `fileName`
// and make files in its folder, where the engine keeps the write-ahead log
// and its index. A read-only file opens without a word, and only the first
// write would fail; a folder that cannot be written fails the opening of a
// file in write-ahead logging.
WriteAccess writeAccess(const QString& fileName);

// Removes the index of the write-ahead log (the file's "-shm") when it is
// stale: this process cannot write it while it can write the file, the log
// beside it is missing or empty, and no program has the index open. A
// program that opened the file read-only leaves such an index (and an empty
// log that cannot be written either, removed with it), and they would make
// every later opening for writing fail. The engine makes new ones.
void removeStaleLogFiles(const QString& fileName);

}  // namespace store
