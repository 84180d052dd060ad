#pragma once
// The month figures of the analysis screen's year chart: the income and the
// expense sums of each month of one year inside a period.
#include "core/Categories.h"
#include "LedgerFile.h"

#include <QString>

#include <array>

namespace data {

struct MonthSums {
    std::array<double, 12> income{};   // index 0 for January
    std::array<double, 12> expense{};
    // The largest sum of one series in one month (0 when none is above).
    double largest = 0;
};

// The sums of `year` (four digits) within `start` to `end` (compared as
// texts, by their bytes). The income filter restricts the income, the
// description, expense and payment filters the expenses; a filter counts as
// soon as its text is not empty, blanks included, and is compared as typed.
// A month wholly outside the period is passed over without a query. Each
// month of each series comes, in this order of ways:
//  1. from the sums the file keeps, when they hold the period and at most
//     one filter is set;
//  2. otherwise from the statement grouped by day over the month, read
//     through the date index, the filters off their indexes.
MonthSums YearMonthSums(const LedgerFile& file, const QString& year, const QString& start, const QString& end,
                        const ledger::CategoryNames& filters);

}  // namespace data
