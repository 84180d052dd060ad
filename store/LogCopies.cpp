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

void NoteLogCopyFailed(const QString& fileName, int resultCode)
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    const QString key = keyOf(fileName);
    if (owedCopies.contains(key))
        return;  // told already
    owedCopies.insert(key);
    const DbFailure kind = failureOfResultCode(resultCode);
    notices.push_back({fileName, kind == DbFailure::DiskFull ? kind : DbFailure::Other});
}

void NoteLogCopied(const QString& fileName)
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    const QString key = keyOf(fileName);
    if (!owedCopies.remove(key))
        return;
    // The file is whole again: a notice not yet shown has nothing to tell.
    std::erase_if(notices, [&](const LogLeftBehind& n) { return keyOf(n.fileName) == key; });
}

bool LogCopyOwed(const QString& fileName)
{
    const std::lock_guard<std::mutex> lock(copiesMutex);
    return owedCopies.contains(keyOf(fileName));
}

void NoteConnectionClosed(const QString& fileName, const FileWriteFailures& before) noexcept
{
    const FileWriteFailures after = fileWriteFailures();
    const QFileInfo log(LogFileOf(fileName));
    if (after.count != before.count) {
        if (log.exists() && log.size() > 0)
            NoteLogCopyFailed(fileName, after.lastCode);
    } else if (LogCopyOwed(fileName) && !log.exists()) {
        NoteLogCopied(fileName);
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
