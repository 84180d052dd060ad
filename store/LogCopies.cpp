/*
 * Keeps, by absolute path, the files whose log copy failed, and beside them a queue of notices,
 * both shared by the whole process under one mutex. A first failure adds to both, and a success
 * clears the file from both. Taking a notice leaves the file owed, so later failures stay silent
 * until a copy succeeds.
 */
#include "LogCopies.h"

#include "LogLimit.h"

#include <QFileInfo>
#include <QSet>

#include <deque>
#include <mutex>

namespace store {
namespace {

std::mutex copiesMutex;
// The files (by absolute path) whose log a copy failed to bring back.
QSet<QString> owedCopies;
std::deque<LogLeftBehind> notices;

QString keyOf(const QString& fileName) { return QFileInfo(fileName).absoluteFilePath(); }

}  // namespace

void noteLogCopyFailed(const QString& fileName, int resultCode)
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    const QString key = keyOf(fileName);
    if (owedCopies.contains(key))
        return;  // told already
    owedCopies.insert(key);
    const DbFailure kind = failureOfResultCode(resultCode);
    // Only a full disk keeps its own kind; every other failure, a read-only file say, is told as
    // Other.
    notices.push_back({fileName, kind == DbFailure::DiskFull ? kind : DbFailure::Other});
}

void noteLogCopied(const QString& fileName)
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    const QString key = keyOf(fileName);
    if (!owedCopies.remove(key))
        return;
    // The file is whole again: a notice not yet shown has nothing to tell.
    std::erase_if(notices, [&](const LogLeftBehind& n) { return keyOf(n.fileName) == key; });
}

bool logCopyOwed(const QString& fileName)
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    return owedCopies.contains(keyOf(fileName));
}

// Must not hold copiesMutex here: the functions called below lock it themselves, and it is not
// recursive.
void noteConnectionClosed(const QString& fileName, const FileWriteFailures& before) noexcept
{
    const FileWriteFailures after = fileWriteFailures();
    const QFileInfo log(logFileOf(fileName));
    if (after.count != before.count) {
        // With no log or an empty one, nothing was left behind, even though a write failed
        // meanwhile.
        if (log.exists() && log.size() > 0)
            noteLogCopyFailed(fileName, after.lastCode);
    } else if (logCopyOwed(fileName) && !log.exists()) {
        noteLogCopied(fileName);
    }
}

std::optional<LogLeftBehind> takeLogLeftBehind()
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    if (notices.empty())
        return std::nullopt;
    LogLeftBehind first = notices.front();
    notices.pop_front();
    return first;
}

}  // namespace store
