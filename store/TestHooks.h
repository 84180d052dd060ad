#pragma once
// What the tests and benchmarks steer and read of the store: statements
// and commits made to fail, the disk's work counted, the busy timeout made
// short, the file system of the ledger's folder named. Defined only in the tests' build of the store's hook points
// (TestHooks.cpp); a program that calls one does not link.
#include "BusyTimeout.h"
#include "DbError.h"
#include "TestHookPoints.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace store::testing {

// Makes the n-th statement or query from now (1 = the next one) fail with a
// DbError, to show what a failure in the middle of a group leaves behind.
// 0 switches it off.
void failAtStatement(int n, DbFailure kind = DbFailure::Other);
// Makes the next commit fail with a DbError of that kind; the transaction
// then rolls back.
void failNextCommit(DbFailure kind);

// Makes the connections opened from now on wait `ms` for another
// connection's lock instead of busyTimeoutMs.
void setBusyTimeoutMs(int ms);

// A busy timeout short enough that a test of a file held by another
// program does not wait the real one out, for as long as the scope lasts.
class ShortBusyTimeout {
public:
    explicit ShortBusyTimeout(int ms = 200) { setBusyTimeoutMs(ms); }
    ~ShortBusyTimeout() { setBusyTimeoutMs(busyTimeoutMs); }
    ShortBusyTimeout(const ShortBusyTimeout&) = delete;
    ShortBusyTimeout& operator=(const ShortBusyTimeout&) = delete;
};

// Holds back (or lets go on) the grid's reading of a listing's rowids
// while the program is idle, so that a test sees the grid before that
// reading has come, however many events it handles.
void holdReadAhead(bool held);

// The reading held back for as long as the scope lasts.
class HeldReadAhead {
public:
    HeldReadAhead() { holdReadAhead(true); }
    ~HeldReadAhead() { holdReadAhead(false); }
    HeldReadAhead(const HeldReadAhead&) = delete;
    HeldReadAhead& operator=(const HeldReadAhead&) = delete;
};

// Makes the sums by combinations of names made from now on take a name as
// frequent from `entries` expense entries on (PairSums.h); 0 gives back
// the store's own bound.
void setFrequentEntries(long long entries);

// Makes the folders of the files looked at from now on lie on a file system
// of type `type` (statfs f_type, such as 0x6969 for NFS); with nullopt, on
// the one the environment variable LEDGER_TEST_FILE_SYSTEM names (a number
// in C notation: the suite then runs as on such a folder, and so does every
// peer program it starts), or else on their own.
void setFileSystemType(std::optional<std::uint32_t> type);

// The type named for the folders (the test's, or the environment's), or
// nullopt when they lie on their own.
std::optional<std::uint32_t> namedFileSystemType();

// A folder on a file system of the given type for as long as the scope lasts.
class FileSystemAs {
public:
    explicit FileSystemAs(std::uint32_t type) : before_(setAndKeep(type)) {}
    ~FileSystemAs();
    FileSystemAs(const FileSystemAs&) = delete;
    FileSystemAs& operator=(const FileSystemAs&) = delete;

private:
    static std::optional<std::uint32_t> setAndKeep(std::uint32_t type);
    std::optional<std::uint32_t> before_;
};

// What the engine asked of the disk through the file layer since it was
// put in place: file syncs, truncations, and the folder syncs of the layer
// and, once countEngineFolderSyncs() has run, of the engine's own layer.
struct DiskCounts {
    std::int64_t fileSyncs = 0;
    std::int64_t folderSyncs = 0;
    std::int64_t truncations = 0;
    std::int64_t syncs() const { return fileSyncs + folderSyncs; }
    DiskCounts operator-(const DiskCounts& o) const
    {
        return {fileSyncs - o.fileSyncs, folderSyncs - o.folderSyncs, truncations - o.truncations};
    }
};
DiskCounts diskCounts();
// Counts the folder syncs the engine's own layer makes too (it opens a
// folder only to sync it); once per process, before the first connection.
void countEngineFolderSyncs();

// Calls `reached` at every stage of the online copies made from now on,
// with the copy's temporary file; an empty function stops the calls.
void onCopyStage(std::function<void(hookpoints::CopyStage, const QString& partFile)> reached);

}  // namespace store::testing
