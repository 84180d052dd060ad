#include "LogUpkeep.h"

#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

#include <deque>
#include <mutex>

namespace store {
namespace {

std::mutex copiesMutex;
// The files (by absolute path) whose log a copy failed to bring back.
QSet<QString> owedCopies;
std::deque<LogLeftBehind> notices;

QString keyOf(const QString& fileName) { return QFileInfo(fileName).absoluteFilePath(); }

QString logOf(const QString& fileName) { return fileName + QStringLiteral("-wal"); }

void noteCopyFailed(const QString& fileName, int resultCode)
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    const QString key = keyOf(fileName);
    if (owedCopies.contains(key))
        return;  // told already
    owedCopies.insert(key);
    const DbFailure kind = failureOfResultCode(resultCode);
    notices.push_back({fileName, kind == DbFailure::DiskFull ? kind : DbFailure::Other});
}

void noteCopied(const QString& fileName)
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    const QString key = keyOf(fileName);
    if (!owedCopies.remove(key))
        return;
    // The file is whole again: a notice not yet shown has nothing to tell.
    std::erase_if(notices, [&](const LogLeftBehind& n) { return keyOf(n.fileName) == key; });
}

}  // namespace

void KeepCommitsFromCheckpoints(sqlite3* handle)
{
    sqlite3_wal_autocheckpoint(handle, 0);
    const QByteArray limit = "PRAGMA journal_size_limit=" + QByteArray::number(kLogLimitBytes);
    sqlite3_exec(handle, limit.constData(), nullptr, nullptr, nullptr);
}

bool LogIsLarge(const QString& fileName) { return QFileInfo(logOf(fileName)).size() > kLogLimitBytes; }

bool CopyLogIntoFile(Connection& connection)
{
    sqlite3* handle = connection.handle();
    if (!handle)
        return false;
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    const bool whole = rc == SQLITE_OK && logFrames >= 0 && copiedFrames == logFrames;
    if (whole)
        noteCopied(connection.fileName());
    else if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
        noteCopyFailed(connection.fileName(), sqlite3_extended_errcode(handle));
    return whole;
}

bool LogCopyOwed(const QString& fileName)
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    return owedCopies.contains(keyOf(fileName));
}

void NoteConnectionClosed(const QString& fileName, const FileWriteFailures& before) noexcept
{
    const FileWriteFailures after = fileWriteFailures();
    const QFileInfo log(logOf(fileName));
    if (after.count != before.count) {
        if (log.exists() && log.size() > 0)
            noteCopyFailed(fileName, after.lastCode);
    } else if (LogCopyOwed(fileName) && !log.exists()) {
        noteCopied(fileName);
    }
}

std::optional<LogLeftBehind> TakeLogLeftBehind()
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    if (notices.empty())
        return std::nullopt;
    LogLeftBehind first = notices.front();
    notices.pop_front();
    return first;
}

}  // namespace store
