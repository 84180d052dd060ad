#pragma once
// What this process knows of the copies of each file's log back into the
// file: which ones failed and are owed, and the notices of a log left
// behind that the user is yet to be told of (LogUpkeep.h tells why).
#include "DbError.h"
#include "FileLayer.h"

#include <QString>

#include <optional>

namespace store {

// Notes that a copy brought the whole log of `fileName` into the file.
void noteLogCopied(const QString& fileName);

// Notes that a copy of the log of `fileName` failed with the engine's
// result code `resultCode`.
void noteLogCopyFailed(const QString& fileName, int resultCode);

// Whether a copy of the log beside `fileName` failed in this process and
// none has brought the whole log into the file since.
bool logCopyOwed(const QString& fileName);

// Notes what the close of a connection to `fileName` left: the last
// connection to close copies the log back and removes it, and when that
// copy failed (the file layer's failures grew since `before`, taken just
// before the close) the log is left behind. Called by the connection.
void noteConnectionClosed(const QString& fileName, const FileWriteFailures& before) noexcept;

// A file whose newest entries are in its log alone, since the log could
// not be copied back into it.
struct LogLeftBehind {
    QString fileName;  // the file, as the connection was given it
    DbFailure kind;    // DiskFull, or another failure of the write
};

// The oldest notice of a log left behind not yet taken. A failed copy
// gives one notice; the copies that fail after it give none, until a copy
// has succeeded.
std::optional<LogLeftBehind> takeLogLeftBehind();

}  // namespace store
