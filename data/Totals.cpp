/*
 * Finds a period's expense quantity, expense amount and income amount, trying the file's kept sums
 * before reading the ledger. ReadPeriodTotals first asks for all three from the kept sums, then
 * for the kept income with the expenses worked out separately, and last runs two SUM statements.
 * The statement helpers receive a function that builds the query, so the same code serves the
 * steered and the plain form. Each helper fills only its own fields of the PeriodTotals passed to
 * it.
 */
#include "Totals.h"

#include "KeptPairSums.h"
#include "KeptSums.h"
#include "core/NumberText.h"

#include <functional>
#include <utility>
#include <vector>

namespace data {

using ledger::CategoryNames;
using ledger::MasterKind;

// Without a day count both per-day figures are 0 and no division is made. With 30 days, expenses
// of 3000 and an income of 5000, the daily amount is 100 and the last text, the balance, is 2000.
std::array<QString, 6> PeriodTotals::texts() const
{
    using ledger::PlainDecimal;
    const double d = days ? static_cast<double>(*days) : 0;
    const double quantityPerDay = days ? expenseQuantity / d : 0;
    const double amountPerDay = days ? expenseAmount / d : 0;
    return {PlainDecimal(quantityPerDay), PlainDecimal(amountPerDay), PlainDecimal(expenseQuantity),
            PlainDecimal(expenseAmount),  PlainDecimal(incomeAmount), PlainDecimal(incomeAmount - expenseAmount)};
}

std::optional<PeriodTotals> KeptPeriodTotals(store::Connection& db, const LedgerFile& file, const QString& start,
                                             const QString& end, const CategoryNames& filters)
{
    using store::SumGroup;
    std::vector<std::pair<SumGroup, QString>> expenseFilters;
    for (MasterKind kind : kExpenseFilterOrder)
        if (!filters[kind].trimmed().isEmpty())
            expenseFilters.emplace_back(NameGroup(kind), filters[kind].trimmed());
    // A kept total is looked up by one name at most. Two filters ask for the entries that carry
    // both names, which cannot be worked out from the two separate sums, so the caller has to find
    // another way.
    if (expenseFilters.size() > 1)
        return std::nullopt;
    const auto kept = KeptSums::of(db, file, start.trimmed(), end.trimmed());
    if (!kept)
        return std::nullopt;
    const KeptSums::Total expense = expenseFilters.empty()
                                        ? kept->total(SumGroup::Expenses)
                                        : kept->total(expenseFilters[0].first, expenseFilters[0].second);
    const QString income = filters.income.trimmed();
    const KeptSums::Total incomes =
        income.isEmpty() ? kept->total(SumGroup::Incomes) : kept->total(SumGroup::IncomesByIncome, income);
    PeriodTotals totals;
    totals.expenseQuantity = expense.quantity;
    totals.expenseAmount = expense.amount;
    totals.incomeAmount = incomes.amount;
    return totals;
}

namespace {

// The statement over the ledger for a head and the filters of `order`.
using StatementOf = std::function<PeriodQuery(const QString& head, CategoryOrder order)>;

void addExpenseSums(store::Connection& db, const LedgerFile& file, const StatementOf& query, PeriodTotals& totals)
{
    PeriodQuery q = query(QStringLiteral("SELECT SUM(個数) AS KOSU,SUM(金額) AS KINGAKU FROM ") + file.ledger(),
                          kExpenseFilterOrder);
    // The condition is appended as text, so the built query must end inside its WHERE clause and
    // without a semicolon.
    store::Query rows = db.select(q.sql + QStringLiteral(" AND 支出<>'' ;"), q.values);
    const QVariant kosu = rows.value(QStringLiteral("KOSU"));
    const QVariant kingaku = rows.value(QStringLiteral("KINGAKU"));
    // SUM over no rows gives one row holding null. The two fields are set together or not at all:
    // a null in either leaves both as they were.
    if (!kosu.isNull() && !kingaku.isNull()) {
        totals.expenseQuantity = kosu.toDouble();
        totals.expenseAmount = kingaku.toDouble();
    }
}

void addIncomeSum(store::Connection& db, const LedgerFile& file, const StatementOf& query, PeriodTotals& totals)
{
    PeriodQuery q = query(QStringLiteral("SELECT SUM(金額) AS KINGAKU FROM ") + file.ledger(), kIncomeFilterOrder);
    store::Query rows = db.select(q.sql + QStringLiteral(" AND 収入<>'' ;"), q.values);
    const QVariant kingaku = rows.value(QStringLiteral("KINGAKU"));
    if (!kingaku.isNull())
        totals.incomeAmount = kingaku.toDouble();
}

// The totals when the file keeps sums for the period but not for each
// expense filter alone: the income sum from the kept sums, the expense sums
// from the sums kept by combinations of names when it keeps the filters'
// names, otherwise by their statement read through the index of the filters that name
// the fewest of the period's entries (by the kept counts) when that visits
// fewer rows than the period's. The kept sums are exact, so the order the
// statement adds the rows in does not tell in the sums.
PeriodTotals keptIncomeWithExpenseStatement(store::Connection& db, const LedgerFile& file, const KeptSums& kept,
                                            const QString& start, const QString& end, const CategoryNames& filters,
                                            const DateRange& ledgerRange)
{
    PeriodTotals totals;
    const QString income = filters.income.trimmed();
    totals.incomeAmount = (income.isEmpty() ? kept.total(store::SumGroup::Incomes)
                                            : kept.total(store::SumGroup::IncomesByIncome, income))
                              .amount;
    // The pair sums are tried first because they spare reading any ledger rows; the income is
    // already in place, so this return is complete.
    if (const auto pairs = KeptPairExpenses(db, file, kept, filters)) {
        totals.expenseQuantity = pairs->quantity;
        totals.expenseAmount = pairs->amount;
        return totals;
    }
    const PeriodCounts counts = kept.counts(filters);
    const StatementOf steered = [&](const QString& head, CategoryOrder order) {
        // A narrow period goes straight to BuildPeriodQuery. Otherwise the filter index must
        // promise strictly fewer rows than the period has: with 1000 entries, an index visiting 40
        // is taken, while one visiting 1000 is not.
        if (!IsNarrowPeriod(start, end, ledgerRange)) {
            const auto index = ChooseFilterIndex(filters, order, counts);
            if (index && index->rows < static_cast<double>(counts.entries))
                return BuildFilterIndexPeriodQuery(head, start, end, filters, order, *index);
        }
        return BuildPeriodQuery(head, start, end, filters, order, ledgerRange);
    };
    addExpenseSums(db, file, steered, totals);
    return totals;
}

}  // namespace

PeriodTotals StatementPeriodTotals(store::Connection& db, const LedgerFile& file, const QString& start,
                                   const QString& end, const CategoryNames& filters, const DateRange& ledgerRange,
                                   TotalsStatements statements)
{
    // Captures by reference, which holds because both helpers call it before this function
    // returns.
    const StatementOf query = [&](const QString& head, CategoryOrder order) {
        return statements == TotalsStatements::Steered
                   ? BuildPeriodQuery(head, start, end, filters, order, ledgerRange)
                   : BuildPlainPeriodQuery(head, start, end, filters, order);
    };
    PeriodTotals totals;
    addExpenseSums(db, file, query, totals);
    addIncomeSum(db, file, query, totals);
    return totals;
}

PeriodTotals ReadPeriodTotals(const LedgerFile& file, const QString& start, const QString& end,
                              const CategoryNames& filters, const DateRange& ledgerRange, TotalsStatements statements)
{
    store::Connection db(file.fileName);
    if (auto kept = KeptPeriodTotals(db, file, start, end, filters))
        return *kept;
    // Kept sums found here mean that the first attempt failed over several expense filters, not
    // over the period, so the income can still come from them. The plain form skips this step and
    // goes on to its own statements.
    if (statements == TotalsStatements::Steered) {
        if (const auto kept = KeptSums::of(db, file, start.trimmed(), end.trimmed()))
            return keptIncomeWithExpenseStatement(db, file, *kept, start, end, filters, ledgerRange);
    }
    return StatementPeriodTotals(db, file, start, end, filters, ledgerRange, statements);
}

}  // namespace data
