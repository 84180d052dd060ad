#pragma once
// The listing as the sort table gives it, for holding the grid to: the
// eight columns of the rows of the period and of each filter that is set,
// in the sort order's clause, with nothing said to the engine on which
// index to read.
#include "core/Categories.h"
#include "app/LedgerApp.h"
#include "data/PeriodQuery.h"
#include "logic/entry/LedgerListing.h"
#include "store/Connection.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace testing {

inline data::PeriodQuery PlainListingQuery(const QString& start, const QString& end,
                                             const ledger::CategoryNames& filters, int sortOrder)
{
    // The conditions in the order the statement names them.
    static constexpr ledger::MasterKind order[] = {ledger::Description, ledger::Expense, ledger::Income,
                                                   ledger::Payment};
    data::PeriodQuery q = data::BuildPlainPeriodQuery(
        "SELECT 日付,収入,支出,単価,個数,金額,適用,支払 FROM " + ledger::Shared().LedgerTable, start, end, filters,
        order);
    // The sort table's clauses as they stand.
    const char* const clauses[] = {
        "ORDER BY 日付 DESC,支出,支払 ;",
        "ORDER BY 適用,支出,収入,日付 DESC,支払 ;",
        "ORDER BY 支出,収入,日付 DESC,支払 ;",
        "ORDER BY 支払,日付 DESC,支出,収入 ;",
    };
    q.sql += " " + QString::fromUtf8(clauses[sortOrder]);
    return q;
}

// The rows of a statement on the eight columns as the grid shows them, at
// most `limit` of them.
inline std::vector<QStringList> RowTexts(store::Connection& db, const data::PeriodQuery& q,
                                         size_t limit = SIZE_MAX)
{
    std::vector<QStringList> rows;
    for (store::Query r = db.select(q.sql, q.values); !r.atEnd() && rows.size() < limit; r.next()) {
        QStringList row;
        for (int c = 0; c < data::kGridColumnCount; ++c)
            row << data::DisplayText(r.value(c), c);
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<QStringList> RowTexts(const data::PeriodQuery& q)
{
    store::Connection db(ledger::Shared().DbFileName);
    return RowTexts(db, q);
}

// Every row of the grid's listing, as it shows them once the idle moments
// have read its rowids to the end.
inline std::vector<QStringList> ListedRows(ledger::LedgerGrid& grid)
{
    ledger::LedgerGridModel* m = grid.model();
    while (m->listing() && !m->listing()->complete())
        m->readAhead(ledger::LedgerGridModel::kFirstRows);
    std::vector<QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->displayText(r, c);
        rows.push_back(row);
    }
    return rows;
}

// The grid's columns that a sort order sorts by, in its clause's order.
inline std::vector<int> SortKeyColumns(int sortOrder)
{
    switch (sortOrder) {
    case data::ByDescription: return {6, 2, 1, 0, 7};
    case data::ByExpense: return {2, 1, 0, 7};
    case data::ByPayment: return {7, 0, 2, 1};
    default: return {0, 2, 7};
    }
}

// A row's texts in the columns `keys`.
inline QStringList KeysOf(const QStringList& row, const std::vector<int>& keys)
{
    QStringList out;
    for (int k : keys)
        out << row.value(k);
    return out;
}

}  // namespace testing
