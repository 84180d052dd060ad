#pragma once
// A complete, consistent copy of a database file, made while this or
// another process may be writing it.
//
// The copy is read through the engine's online backup from a connection of
// its own, in steps of a few megabytes, so that a copy running on a thread
// of its own can be stopped between two steps (CopyStop). It holds what was
// committed at one moment, the writes still in the source's log among
// them, and nothing uncommitted, and it never keeps a writer waiting
// longer than a step: under the write-ahead log all steps lie in one read
// transaction, which blocks no writer, and another connection's writes
// neither show in the copy nor start it again; under the rollback journal,
// where a reader blocks the writers, each step reads on its own and a
// write between two steps starts the copy again (kCopyRestartsAllowed
// times at most). The copy is built in a
// locked temporary file beside the target (CreationFile.h), left in the
// rollback-journal mode so that it is one self-contained file, checked
// (quick_check), synced, and only then renamed into place and its folder
// synced. A failure or a kill at any moment leaves the target and the
// source as they were, and no file under the target's name that is not a
// whole, checked copy; what a kill leaves is a temporary file that the next
// copy into the same folder removes.
#include "WorkStop.h"

#include <QString>

struct sqlite3;

namespace store {

// The pages copied in one step: 8 MiB of the ledger's 4 KiB pages, some
// 15 ms of work, so that a stop is heeded at once.
inline constexpr int kCopyPagesPerStep = 2048;
// The pages copied in one step of a file in the rollback journal, during
// which its writers wait: 1 MiB, which even a slow network folder (1 MB/s)
// reads well within the busy timeout.
inline constexpr int kJournalCopyPagesPerStep = 256;

// How often a copy of a file in the rollback journal starts again because
// another connection wrote between two of its steps, before it gives up
// with a DbError of kind Busy and leaves nothing: a source written without
// a pause would keep it from ever ending.
inline constexpr int kCopyRestartsAllowed = 8;

// Asks a copy running on another thread to stop. The copy then fails with
// a DbError as any failed copy does, leaving nothing: between two steps of
// its reading, or in the middle of its check. Once it is checked, it is
// finished (the sync and the rename) rather than thrown away.
using CopyStop = WorkStop;

// Copies `sourceFile` to `targetFile` (replaced when it exists). Raises a
// DbError whose kind tells a full disk (DiskFull), a folder or file that
// may not be written (ReadOnly) or a source that was written all through
// the copy (Busy) from other failures.
void writeOnlineCopy(const QString& sourceFile, const QString& targetFile, CopyStop* stop = nullptr);

}  // namespace store
