#include "LogUpkeep.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace store {

void KeepCommitsFromCheckpoints(sqlite3* handle)
{
    sqlite3_wal_autocheckpoint(handle, 0);
    const QByteArray limit = "PRAGMA journal_size_limit=" + QByteArray::number(kLogLimitBytes);
    sqlite3_exec(handle, limit.constData(), nullptr, nullptr, nullptr);
}

bool LogIsLarge(const QString& fileName) { return QFileInfo(fileName + QStringLiteral("-wal")).size() > kLogLimitBytes; }

bool CopyLogIntoFile(Connection& connection)
{
    sqlite3* handle = connection.handle();
    if (!handle)
        return false;
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    return rc == SQLITE_OK && logFrames >= 0 && copiedFrames == logFrames;
}

}  // namespace store
