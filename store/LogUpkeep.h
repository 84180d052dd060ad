#pragma once
// Keeping the write-ahead log of the file small without making anyone wait.
//
// Every commit appends its pages to the log (one disk sync). Left to
// itself the engine would copy the log back into the file (a checkpoint,
// with two more syncs and a wait for the disk) inside the commit that takes
// it past a thousand pages, that is inside some user's action. The
// program's connections never checkpoint at a commit; the log is copied
// back when it has grown large, at a moment when the program has nothing
// else to do, and when the last connection to the file closes.
//
// A log that has been copied back whole starts over from its beginning at
// the next commit, unless a reader still reads in it: the entry screen's
// grid reads one snapshot for as long as a listing is shown, and takes a
// new one when the log has been copied (LedgerGrid).
#include "Connection.h"

#include <QString>

struct sqlite3;

namespace store {

// How large the log may grow before it is copied back; when it starts
// over, a log file larger than this is cut back to it.
inline constexpr qint64 kLogLimitBytes = 4 * 1024 * 1024;

// Sets up a newly opened engine handle: no checkpoint at any commit, the
// log file cut back to kLogLimitBytes when it starts over.
void KeepCommitsFromCheckpoints(sqlite3* handle);

// Whether the log beside `fileName` has grown past kLogLimitBytes.
bool LogIsLarge(const QString& fileName);

// Copies the log back into the file as far as no other connection still
// reads it, without waiting for any of them (a reader or writer of another
// program: what is left is copied another time). The connection must be
// in no transaction. Returns whether the whole log is in the file now.
bool CopyLogIntoFile(Connection& connection);

}  // namespace store
