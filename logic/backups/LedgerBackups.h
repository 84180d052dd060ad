#pragma once
// The backup copies of the ledger as the entry screen's menu offers them,
// without widgets: the list of copies with what each holds, the restore
// of one after a question, and a copy of the file saved where the user
// chooses.
#include "data/BackupFigures.h"
#include "data/Backups.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace ledger {

struct ListedBackup {
    data::BackupCopy copy;
    data::BackupFigures figures;
};

// The copies of the ledger file, newest first, each with its figures.
std::vector<ListedBackup> ListLedgerBackups();

// "2026年12月20日 21:30:00": the moment a copy was taken, as the list and
// the question name it.
QString BackupTakenText(const QDateTime& taken);

// "20261201〜20261231": the first and last 日付 of a copy's ledger;
// "記録なし" for a ledger without entries.
QString BackupPeriodText(const data::LedgerDates& period);

// Asks whether the ledger is to be put back to `chosen`; on OK, unless
// another program has the file open (then refused with a message): the
// copy is opened as start-up opens a ledger (checked, converted, its aids
// made) in a working copy beside the ledger, the ledger is backed up like
// any other time, and the copy's content replaces the ledger's in one
// step, without its history of steps: a restore is taken back by
// restoring the backup made before it, not by an undo. Then every screen
// is told that everything changed. True when the ledger now holds the
// copy; every refusal and failure is told, the ledger as it was.
bool RestoreLedgerBackup(const ListedBackup& chosen);

// Asks for a file in the save dialog and writes a complete copy of the
// ledger there, telling the outcome.
void SaveLedgerCopy();

}  // namespace ledger
