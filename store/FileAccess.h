#pragma once
// What start-up checks on the ledger file before the engine opens it: what
// lies under its name, that this process can write the file and its folder,
// and that no index of the write-ahead log left behind by another program
// keeps the file from opening.
#include <QString>

namespace store {

// What lies under the ledger file's name, looked at without opening it.
enum class FileKind {
    Missing,      // nothing of that name: a new file may be made
    File,         // a file with something in it, for the engine to open
    Empty,        // a file of zero bytes: no ledger, but not missing either
    Folder,       // a folder of that name
    NotAFile,     // a device, a pipe or a socket
    BrokenLink,   // a symbolic link whose target is missing
    Unreadable,   // the name cannot be looked up (a folder on the way forbids it)
    LinkedLog,    // the log or its index beside the file is a symbolic link
    LogNotAFile,  // the log or its index beside the file is a folder or another non-file
};

struct FileLook {
    FileKind kind = FileKind::Missing;
    // For the kinds about the log: the name of the log or its index, as the
    // user finds it beside the file; for Unreadable: the system's reason.
    QString detail;
};

// Looks at what lies under `fileName` and beside it, without opening or
// changing anything. Only Missing lets a new file be made, and only File
// is for the engine to open: the engine would take an empty file for an
// empty database and write into it, and would follow a log that is a
// symbolic link and write wherever it points.
FileLook lookAtFile(const QString& fileName);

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
