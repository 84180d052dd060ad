#pragma once
// The six totals of a period as the entry and analysis screens show them:
// the sums of the expense and income entries of the period and filters,
// read from the sums the file keeps beside the ledger when they stand for
// them, otherwise by the two statements over the ledger.
#include "LedgerFile.h"
#include "PeriodQuery.h"
#include "core/Categories.h"
#include "store/Connection.h"

#include <QString>

#include <array>
#include <optional>

namespace data {

struct PeriodTotals {
    double expenseQuantity = 0;  // Q: sum of 個数 over the expense rows
    double expenseAmount = 0;    // A: sum of 金額 over the expense rows
    double incomeAmount = 0;     // I: sum of 金額 over the income rows
    // D: days of the period, both ends included; none when the start or
    // end is not a date or the end lies before the start. Left to the
    // caller: it is counted from the texts, not read from the file.
    std::optional<long long> days;

    // The six totals in label order, each in the plain decimal form: Q/D,
    // A/D, Q, A, I, I-A. Without a day count the averages show 0.
    std::array<QString, 6> texts() const;
};

// The filters of the expense sums and of the income sum, in the order
// their conditions are written.
inline constexpr ledger::MasterKind kExpenseFilterOrder[] = {ledger::Description, ledger::Expense, ledger::Payment};
inline constexpr ledger::MasterKind kIncomeFilterOrder[] = {ledger::Income};

// How the two statements over the ledger are written.
enum class TotalsStatements {
    Steered,  // telling the engine which index to read (BuildPeriodQuery)
    Plain,    // leaving it its own choice (BuildPlainPeriodQuery)
};

// The sums from what the file keeps beside the ledger, read on `db`, when
// it keeps them for this period and these filters (at most one of the
// expense filters set); otherwise none.
std::optional<PeriodTotals> KeptPeriodTotals(store::Connection& db, const LedgerFile& file, const QString& start,
                                             const QString& end, const ledger::CategoryNames& filters);

// The sums by the two statements over the ledger, read on `db`; start and
// end compare as texts. The expense sums follow the description, expense
// and payment filters, the income sum the income filter alone; an empty or
// blank filter does not filter. `ledgerRange` steers the statements.
PeriodTotals StatementPeriodTotals(store::Connection& db, const LedgerFile& file, const QString& start,
                                   const QString& end, const ledger::CategoryNames& filters,
                                   const DateRange& ledgerRange, TotalsStatements statements);

// The one place the entry screen's totals are chosen: the kept sums when
// they stand for the period and filters (their figures are those of the
// statements to the last bit, read from a few rows); when they stand for
// the period but two or more expense filters are set, the income sum from
// them and the expense sums by their statement, steered by the kept counts
// to the index of the filters that name the fewest entries (Steered only);
// otherwise the two statements written as `statements` says. Opens and closes its own
// connection to `file`.
PeriodTotals ReadPeriodTotals(const LedgerFile& file, const QString& start, const QString& end,
                              const ledger::CategoryNames& filters, const DateRange& ledgerRange,
                              TotalsStatements statements = TotalsStatements::Steered);

}  // namespace data
