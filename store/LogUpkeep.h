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
//
// A copy that fails (the disk full while the file grows by the log's pages,
// a failed write) loses nothing: the log keeps every entry committed until a
// later copy brings it into the file, and the engine reads the file through
// it. But until then the file alone is not whole, and a user who copies it
// for a backup must copy the log with it: the program tells the user once
// (takeLogLeftBehind, LogCopies.h), and copies the log back at later idle
// moments and at the next start.
#include "Connection.h"
#include "LogCopies.h"
#include "LogLimit.h"

namespace store {

// Copies the log back into the file as far as no other connection still
// reads it, without waiting for any of them (a reader or writer of another
// program: what is left is copied another time). The connection must be
// in no transaction. Returns whether the whole log is in the file now.
bool copyLogIntoFile(Connection& connection);

}  // namespace store
