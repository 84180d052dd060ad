#pragma once
// The conditions every query over a period of the ledger shares: 日付 from
// the start to the end (both included, compared as texts) and each category
// filter that is set, every value bound.
#include <QString>
#include <QVariantList>

#include <utility>
#include <vector>

namespace ledger {

struct PeriodQuery {
    QString sql;
    QVariantList values;
};

// `head` (a SELECT ... FROM the ledger) followed by " WHERE 日付>=? AND
// 日付<=?" and " AND <column>=?" for each filter whose trimmed value is not
// empty, in the order given. The caller appends the rest of the statement.
PeriodQuery BuildPeriodQuery(const QString& head, const QString& start, const QString& end,
                             const std::vector<std::pair<QString, QString>>& filters);

// Whether the period covers at most a twentieth of the ledger's date range
// (LedgerMinDate to LedgerMaxDate). The engine keeps no statistics and, with
// a filter set, would read every row of the category name through its index;
// over such a period the date index reads far fewer rows, so the filter
// columns are then written +column, which keeps their indexes out of the
// plan and changes nothing else (the column's collation still applies).
bool IsNarrowPeriod(const QString& start, const QString& end);

}  // namespace ledger
