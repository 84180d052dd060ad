#pragma once
// What the user is told when a copy of the ledger taken without being
// asked (AutomaticBackup.h) failed: the ledger itself is as it was and the
// work goes on; the cause, and what the user can do, or where the details
// went. A copy that failed after the program had ended is noted in a
// hidden file beside the ledger (".<name>.backup-failed") and told at the
// next start.
#include "store/DbError.h"

#include <QString>

#include <optional>

namespace ledger {

QString BackupFailureMessage(const QString& ledgerFile, store::DbFailure kind);
// The same for a copy taken after the last run had ended.
QString BackupFailureAfterEndMessage(const QString& ledgerFile, store::DbFailure kind);

// Notes that a copy of `ledgerFile` failed with `kind`, for the next start.
void NoteBackupFailure(const QString& ledgerFile, store::DbFailure kind);
// The failure noted, if any; the note is removed.
std::optional<store::DbFailure> TakeNotedBackupFailure(const QString& ledgerFile);

}  // namespace ledger
