/*
 * Sorts the copies not after now newest first, then walks them once, keeping each by its rank or
 * as the first met of its day or month.
 */
#include "BackupGenerations.h"

#include <algorithm>
#include <set>

namespace ledger {
namespace {

// Counts months across years, so 11 before 2024-01 (24288) is 24277, 2023-02.
int monthIndex(const QDate& d) { return d.year() * 12 + d.month() - 1; }

}  // namespace

std::vector<bool> backupsKept(std::span<const QDateTime> taken, const QDateTime& now)
{
    std::vector<bool> kept(taken.size(), false);
    std::vector<size_t> past;
    for (size_t i = 0; i < taken.size(); ++i) {
        if (taken[i] > now)
            kept[i] = true;
        else
            past.push_back(i);
    }
    // Newest first; the first of a day or a month met is its newest.
    std::stable_sort(past.begin(), past.end(), [&](size_t a, size_t b) { return taken[a] > taken[b]; });

    const QDate today = now.date();
    const QDate firstDay = today.addDays(-(kDailyBackupDays - 1));
    const int firstMonth = monthIndex(today) - (kMonthlyBackupMonths - 1);
    std::set<QDate> days;
    std::set<int> months;
    for (size_t rank = 0; rank < past.size(); ++rank) {
        const size_t i = past[rank];
        const QDate day = taken[i].date();
        // The insert runs even for a copy kept by rank, so an older one of that day cannot count
        // as its newest.
        const bool newestOfDay = day >= firstDay && days.insert(day).second;
        const bool newestOfMonth = monthIndex(day) >= firstMonth && months.insert(monthIndex(day)).second;
        kept[i] = rank < static_cast<size_t>(kNewestBackupsKept) || newestOfDay || newestOfMonth;
    }
    return kept;
}

}  // namespace ledger
