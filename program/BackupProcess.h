#pragma once
// The copy of the ledger taken at the end of the program (AutomaticBackup.h),
// handed to a process of its own: the program's own executable started
// with kBackupArgument and the ledger file, detached, as the window goes.
// The end then waits for no copy. The process takes the copy by itself;
// killed at any moment it leaves nothing that looks like a copy, since
// nothing is renamed into place until it is checked.
#include <QString>

#include <optional>

namespace ledger {

inline constexpr char kBackupArgument[] = "--backup-after-end";

// Starts `program` (by default this program's executable) as the copy's
// process on `ledgerFile`; when it cannot be started, the copy is taken
// here.
void StartBackupProcess(const QString& ledgerFile, const QString& program = QString());

// When the arguments ask for the copy's process, takes the copy and
// returns its exit status; nothing otherwise.
std::optional<int> RunBackupProcess(int argc, char** argv);

}  // namespace ledger
