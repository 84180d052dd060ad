#pragma once
// The copies of the ledger the program takes without being asked
// (data/Backups.h): at its end when anything was written since the newest
// copy, and at most once more a day while it runs, on a thread of its own
// so that typing goes on meanwhile.
//
// Anything written means: by this program since its start or its last
// copy (every write it commits announces what it changed, data/Changes.h),
// or by another (the ledger's write mark, data/WriteMark.h, differs from
// the newest copy's, or from the one at the start when there is no copy).
//
// A copy that fails is told once, in Japanese, and the work goes on (one
// that gave up because the file was written all through it is not told,
// and is taken at the next look); a
// copy taken after the end that fails is noted beside the ledger and told
// at the next start (BackupFailure.h).
#include <QDateTime>
#include <QString>

#include <functional>

namespace ledger {

// How often the program looks whether the day's copy is due.
inline constexpr int kDailyBackupLookMs = 60 * 60 * 1000;

// Begins for this run, once the ledger file is open: notes its write mark,
// listens to the program's writes, tells of a copy that failed after the
// last run had ended, and starts the look for the day's copy.
void StartAutomaticBackups();

// Whether anything was written since the newest copy.
bool BackupDue();

// The day's look (the timer's work; tests call it themselves): takes a
// copy on a thread of its own when one is due and none was taken today
// (the day of core/Clock's Now()).
void TakeDailyBackup();

// Waits until the day's copy, if one runs, has ended, and tells what
// became of it. For the tests, which wait for nothing else.
void FinishDailyBackup();

// The end of the program, once its windows are gone: stops the day's copy
// if one still runs (it leaves nothing), then, when a copy is due, hands
// it to `takeCopy` (by default TakeBackupAfterEnd, here and now). Returns
// whether a copy was due.
bool BackUpAtEnd(const std::function<void(const QString& ledgerFile)>& takeCopy = {});

// How often the copy after the end is tried when the file was written all
// through it (store/OnlineCopy.h, kCopyRestartsAllowed).
inline constexpr int kBackupAttemptsAfterEnd = 4;

// Takes the copy of `ledgerFile` dated now after the program's end; a
// failure is logged and noted for the next start. Returns the exit status
// of a process that does only this: 0, or 1 after a failure.
int TakeBackupAfterEnd(const QString& ledgerFile);

}  // namespace ledger
