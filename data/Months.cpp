#include "Months.h"

#include "KeptSums.h"
#include "core/TextBytes.h"
#include "Totals.h"
#include "EntryKind.h"
#include "store/Connection.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace data {
namespace {

using namespace ledger;

// Texts compared as the database compares 日付: by their bytes.
bool before(const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); }

// The sum of one series within [low, high] (one month or part of it) from
// the sums kept beside the ledger, when they hold it: with at most one
// filter set.
std::optional<double> keptMonth(store::Connection& db, const LedgerFile& file, EntryKind kind, const QString& low, const QString& high,
                                const std::vector<std::pair<QString, QString>>& filters)
{
    using store::SumGroup;
    std::optional<std::pair<SumGroup, QString>> only;
    for (const auto& [column, value] : filters) {
        if (value.isEmpty())
            continue;
        const auto group = store::groupOfColumn(column);
        if (only || !group)
            return std::nullopt;
        only.emplace(*group, value);
    }
    const auto kept = KeptSums::of(db, file, low, high);
    if (!kept)
        return std::nullopt;
    if (!only)
        return kept->total(kind == EntryKind::Expense ? SumGroup::Expenses : SumGroup::Incomes).amount;
    return kept->total(only->first, only->second).amount;
}

// The sums of one series by day within [low, high], added up by the month
// each 日付 names. Returns the total of the month.
double addMonth(store::Connection& db, const LedgerFile& file, const QString& head, EntryKind kind, const QString& low, const QString& high,
                const std::vector<std::pair<QString, QString>>& filters, std::array<double, 12>& sums)
{
    // One range on 日付: the tighter bound of the period's and the month's
    // at each end selects the same rows as both pairs, and lets the date
    // index read the month only. A month is a narrow slice of any ledger,
    // so the filters stay off their indexes (+column).
    if (const auto kept = keptMonth(db, file, kind, low, high, filters)) {
        const int month = ByteMid(low, 5, 2).toInt() - 1;
        if (month >= 0 && month < 12)
            sums[static_cast<size_t>(month)] += *kept;
        return *kept;
    }
    QString sql = head + QStringLiteral(" WHERE 日付>=? AND 日付<=? AND ") + KindColumn(kind) + QStringLiteral("<>''");
    QVariantList values{low, high};
    for (const auto& [column, value] : filters) {
        if (value.isEmpty())
            continue;
        sql += QStringLiteral(" AND +") + column + QStringLiteral("=?");
        values << value;
    }
    sql += QStringLiteral(" GROUP BY 日付 ORDER BY 日付 ;");
    double total = 0;
    for (store::Query q = db.select(sql, values); !q.atEnd(); q.next()) {
        const int month = ByteMid(q.value(0).toString(), 5, 2).toInt() - 1;
        const double sum = q.value(1).toDouble();
        if (month >= 0 && month < 12)
            sums[static_cast<size_t>(month)] += sum;
        total += sum;
    }
    return total;
}

}  // namespace

MonthSums YearMonthSums(const LedgerFile& file, const QString& year, const QString& start, const QString& end,
                        const CategoryNames& filters)
{
    const QString head = QStringLiteral("SELECT 日付,SUM(金額) AS KINGAKU FROM ") + file.ledger();
    const auto expenseFilters = FiltersInOrder(filters, kExpenseFilterOrder);
    const auto incomeFilters = FiltersInOrder(filters, kIncomeFilterOrder);

    MonthSums out;
    store::Connection db(file.fileName);
    for (int i = 0; i < 12; ++i) {
        const QString mm = ByteRight(QLatin1Char('0') + QString::number(i + 1), 2);
        const QString low = year + mm + QStringLiteral("00");
        const QString high = year + mm + QStringLiteral("99");
        if (before(end, low) || before(high, start))
            continue;
        const QString from = before(start, low) ? low : start;
        const QString to = before(high, end) ? high : end;
        out.largest =
            std::max(out.largest, addMonth(db, file, head, EntryKind::Expense, from, to, expenseFilters, out.expense));
        out.largest = std::max(out.largest, addMonth(db, file, head, EntryKind::Income, from, to, incomeFilters, out.income));
    }
    return out;
}

}  // namespace data
