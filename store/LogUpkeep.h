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
// (TakeLogLeftBehind), and copies the log back at later idle moments and at
// the next start.
#include "Connection.h"
#include "FileLayer.h"

#include <QString>

#include <optional>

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

// Whether a copy of the log beside `fileName` failed in this process and
// none has brought the whole log into the file since.
bool LogCopyOwed(const QString& fileName);

// Notes what the close of a connection to `fileName` left: the last
// connection to close copies the log back and removes it, and when that
// copy failed (the file layer's failures grew since `before`, taken just
// before the close) the log is left behind. Called by the connection.
void NoteConnectionClosed(const QString& fileName, const FileWriteFailures& before) noexcept;

// A file whose newest entries are in its log alone, since the log could
// not be copied back into it.
struct LogLeftBehind {
    QString fileName;  // the file, as the connection was given it
    DbFailure kind;    // DiskFull, or another failure of the write
};

// The oldest notice of a log left behind not yet taken. A failed copy
// gives one notice; the copies that fail after it give none, until a copy
// has succeeded.
std::optional<LogLeftBehind> TakeLogLeftBehind();

}  // namespace store
