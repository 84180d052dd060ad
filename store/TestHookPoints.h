#pragma once
// The points at which the store lets the tests in: a statement or a commit
// made to fail, the disk's work counted, the wait for a lock made short,
// the file system of the ledger's folder named.
//
// The store calls each point where the thing happens. Which definitions
// a program gets is chosen when it is linked (store/CMakeLists.txt): the
// two programs get ones that do nothing and give the store's own values
// (NoTestHooks.cpp), the tests, their peer program and the benchmarks the
// ones that the hooks of TestHooks.h steer (TestHooks.cpp). So nothing of
// the hooks is in the programs.
#include <QString>

#include <cstdint>

namespace store::hookpoints {

// Before a statement or query of an operation runs; may raise a DbError.
void beforeStatement(const QString& sql);
// Before a transaction commits; may raise a DbError.
void beforeCommit();

// How long a connection waits for another connection's lock
// (busyTimeoutMs unless a test shortened it).
int busyTimeoutMs();

// From how many expense entries on a name is frequent for the sums by
// combinations of names (PairSums.h): `own` unless a test named another,
// so that a small ledger has names on both sides of the bound.
long long frequentEntries(long long own);

// The type of the file system of a ledger's folder (statfs f_type):
// `measured` unless a test named another (FolderFileSystem.h).
std::uint32_t fileSystemType(std::uint32_t measured);

// Whether the grid's reading of a listing's rowids while the program is
// idle is held back (false unless a test holds it, to show what the grid
// does before that reading has come).
bool readAheadHeld();

// What the file layer asked of the disk.
void fileSynced();
void folderSynced();
void fileTruncated();

// The stages an online copy (OnlineCopy.h) passes, with its temporary file:
// made (empty), stepped (after each step of its pages), copied (the pages
// copied, not yet checked), checked (found
// whole, not yet synced), synced (about to be renamed into place). A test
// may fill the disk for the file, raise a DbError or stop the process
// there; a benchmark times the stages.
enum class CopyStage { Made, Stepped, Copied, Checked, Synced };
void copyReached(CopyStage stage, const QString& partFile);

}  // namespace store::hookpoints
