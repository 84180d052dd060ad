#pragma once
// Whether the ledger file's folder lies on a file system that other
// computers reach too (a network folder), on which the write-ahead log is
// unsafe: its index is memory shared by the programs of one computer, and
// a program on another computer would neither see nor respect it, so two
// computers writing side by side would damage the file. On such a folder
// the file is kept in the rollback journal, which needs only the file
// system's locks (JournalMode.h).
#include <QString>

#include <cstdint>

namespace store {

enum class FolderReach {
    ThisComputer,   // a local disk, a USB stick, a RAM disk: the log is safe
    OtherComputers  // a network or cluster file system: rollback journal
};

// The reach of a file system by its type (statfs(2) f_type); a type not in
// the table is taken for a local one.
FolderReach reachOfFileSystem(std::uint32_t fileSystemType);

// The type of the file system of the folder that holds `fileName` (or
// would hold it, for a file not made yet), through a symbolic link to the
// folder of its target; 0 when it cannot be told. Tests name the type
// instead through the store's hook points (TestHooks.h).
std::uint32_t fileSystemTypeOf(const QString& fileName);

// The reach of the folder of `fileName`.
FolderReach folderReachOf(const QString& fileName);

}  // namespace store
