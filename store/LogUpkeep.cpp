/*
 * Runs one passive checkpoint and passes its outcome on to the notes of LogCopies.h.
 */
#include "LogUpkeep.h"

#include <sqlite3.h>

namespace store {

bool copyLogIntoFile(Connection& connection)
{
    sqlite3* handle = connection.handle();
    if (!handle)
        return false;
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    // Outside write-ahead mode both counts are -1 and would compare equal, hence the test for
    // logFrames; 7 of 10 frames copied is not whole.
    const bool whole = rc == SQLITE_OK && logFrames >= 0 && copiedFrames == logFrames;
    if (whole)
        noteLogCopied(connection.fileName());
    else if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
        noteLogCopyFailed(connection.fileName(), sqlite3_extended_errcode(handle));
    return whole;
}

}  // namespace store
