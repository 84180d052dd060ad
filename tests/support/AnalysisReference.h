#pragma once
// The analysis screen's figures as the plainest statements give them, run
// directly on the file: what the screen's own queries are held to, in the
// tests and beside the benchmarks.
//
//   totals   SELECT SUM(個数) AS KOSU,SUM(金額) AS KINGAKU FROM ルバノ3
//            WHERE 日付>=? AND 日付<=? [AND 適用=?][AND 支出=?][AND 支払=?]
//            AND 支出<>'', and SELECT SUM(金額) ... [AND 収入=?] AND
//            収入<>'' (dates and filters trimmed, a blank filter none)
//   ranking  SELECT col,SUM(金額) AS KINGAKU FROM ルバノ3 WHERE 日付>=? AND
//            日付<=? [filters] AND kind<>'' GROUP BY col ORDER BY col (dates
//            and filters as typed, a blank filter none), then DELETE FROM
//            計算, one INSERT per group (its name trimmed), each on its own,
//            and SELECT ID,適用,金額 FROM 計算 WHERE ID=? ORDER BY 金額 DESC
//   chart    per month of the year that the period reaches, SELECT
//            日付,SUM(金額) AS KINGAKU FROM ルバノ3 WHERE 日付>=? AND 日付<=?
//            AND 日付>=? AND 日付<=? AND kind<>'' [filters] GROUP BY 日付
//            ORDER BY 日付 with the period's pair and the month's pair
//            (yyyymm00..yyyymm99), the days' sums added up in that order
//            (filters as typed, one counts when its text is not empty)
#include "core/Categories.h"
#include "app/Period.h"
#include "logic/analysis/AnalysisForm.h"
#include "store/Connection.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

namespace testing {

using ColumnFilters = std::vector<std::pair<QString, QString>>;

data::PeriodTotals referenceTotals(store::Connection& db, const QString& start, const QString& end,
                                     const ledger::CategoryNames& filters);

// One row of 計算 as read back.
struct RankedGroup {
    QString name;
    double sum = 0;
};

// The groups of `column` over the rows whose `entryKind` column is not
// empty, in the order of the names.
std::vector<RankedGroup> referenceGroups(store::Connection& db, const QString& column, const QString& entryKind,
                                         const QString& start, const QString& end, const ColumnFilters& filters);
// A ranking list: the rows of 計算 read back, the largest sum first, and
// the total of the sums added up in the order of the names, as the groups
// went into 計算.
struct Ranking {
    std::vector<RankedGroup> rows;
    double total = 0;
};

// The groups through 計算 and read back.
Ranking throughWorkTable(store::Connection& db, const std::vector<RankedGroup>& groups);

// Both of the above.
Ranking referenceRanking(store::Connection& db, const QString& column, const QString& entryKind, const QString& start,
                         const QString& end, const ColumnFilters& filters);

// The three rankings with the filters the screen gives each.
Ranking referenceIncomeRanking(store::Connection& db, const QString& start, const QString& end);
Ranking referenceDescriptionRanking(store::Connection& db, const QString& start, const QString& end,
                                    const QString& payment);
Ranking referenceExpenseRanking(store::Connection& db, const QString& start, const QString& end,
                                const QString& description, const QString& expense, const QString& payment);

// The rows of a ranking list, with their shares.
QStringList rankingLines(const Ranking& ranking);

// The monthly sums of the chart of `year`, index 0 for January.
struct ChartSums {
    std::array<double, 12> income{};
    std::array<double, 12> expense{};
    double largest = 0;
};

ChartSums referenceChart(store::Connection& db, const QString& start, const QString& end, const QString& year,
                         const ledger::CategoryNames& filters);

// What the chart shows for those sums.
ledger::ChartFigures chartFigures(const QString& year, const ChartSums& sums,
                                  double barFullWidth = ledger::kBarFullWidth);

}  // namespace testing
