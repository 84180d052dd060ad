#pragma once
// The size the write-ahead log is kept to, and the setting of each engine
// handle that keeps the commits from copying it back (LogUpkeep.h tells
// the whole of the log's upkeep).
#include <QString>
#include <QtGlobal>

struct sqlite3;

namespace store {

// How large the log may grow before it is copied back; when it starts
// over, a log file larger than this is cut back to it.
inline constexpr qint64 kLogLimitBytes = 4 * 1024 * 1024;

// Sets up a newly opened engine handle: no checkpoint at any commit, the
// log file cut back to kLogLimitBytes when it starts over.
void keepCommitsFromCheckpoints(sqlite3* handle);

// Whether the log beside `fileName` has grown past kLogLimitBytes.
bool logIsLarge(const QString& fileName);

// The log file beside `fileName`.
QString logFileOf(const QString& fileName);

}  // namespace store
