#pragma once
// Which copies of the ledger are kept, by the times they were taken: the
// ten newest, the newest of each day of the last 30 days (today among
// them) and the newest of each month of the last 12 months (this month
// among them), in local time. The rest are removed.
//
// A copy dated after `now` was taken while the clock was set later than it
// is now; which of the two clocks was right cannot be told, so such a copy
// is kept and takes the place of none of the ten newest. The newest copy
// not after `now` is always among the ten newest, so the copy just taken is
// never removed.
#include <QDateTime>

#include <span>
#include <vector>

namespace ledger {

inline constexpr int kNewestBackupsKept = 10;
inline constexpr int kDailyBackupDays = 30;
inline constexpr int kMonthlyBackupMonths = 12;

// For each time of `taken` (in any order), whether its copy is kept.
std::vector<bool> backupsKept(std::span<const QDateTime> taken, const QDateTime& now);

}  // namespace ledger
