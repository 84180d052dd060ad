/*
 * Applies the log settings to one engine handle, and finds the log by its name.
 */
#include "LogLimit.h"

#include <QByteArray>
#include <QFileInfo>

#include <sqlite3.h>

namespace store {

void keepCommitsFromCheckpoints(sqlite3* handle)
{
    sqlite3_wal_autocheckpoint(handle, 0);
    const QByteArray limit = "PRAGMA journal_size_limit=" + QByteArray::number(kLogLimitBytes);
    sqlite3_exec(handle, limit.constData(), nullptr, nullptr, nullptr);
}

QString logFileOf(const QString& fileName) { return fileName + QStringLiteral("-wal"); }

// QFileInfo gives size 0 for a missing file, so an absent log is not large.
bool logIsLarge(const QString& fileName) { return QFileInfo(logFileOf(fileName)).size() > kLogLimitBytes; }

}  // namespace store
