#include "KeptPairSums.h"

#include "store/PairSums.h"

#include <QStringList>

namespace data {
namespace {

using ledger::MasterKind;
using store::PairKind;

// The kind of combination the set expense filters make, with their names
// in the order of its columns.
std::optional<std::pair<PairKind, QStringList>> combination(const ledger::CategoryNames& filters)
{
    const QString d = filters.description.trimmed(), x = filters.expense.trimmed(), p = filters.payment.trimmed();
    const int set = (d.isEmpty() ? 0 : 1) | (x.isEmpty() ? 0 : 2) | (p.isEmpty() ? 0 : 4);
    switch (set) {
    case 3: return std::pair{PairKind::DescriptionExpense, QStringList{d, x}};
    case 5: return std::pair{PairKind::DescriptionPayment, QStringList{d, p}};
    case 6: return std::pair{PairKind::ExpensePayment, QStringList{x, p}};
    case 7: return std::pair{PairKind::DescriptionExpensePayment, QStringList{d, x, p}};
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<KeptSums::Total> KeptPairExpenses(store::Connection& db, const LedgerFile& file, const KeptSums& kept,
                                                const ledger::CategoryNames& filters)
{
    const auto named = combination(filters);
    if (!named)
        return std::nullopt;
    const auto& [kind, names] = *named;
    KeptSums::Total t;
    // The whole years first: when their names are not kept, nothing is
    // read from the ledger. A period with no whole year is left to the
    // statement, which reads it through the date index as this would.
    bool marked = false;
    for (const PeriodPiece& piece : kept.pieces()) {
        if (piece.level != store::YearLevel)
            continue;
        const auto years = store::keptPairTotal(db, file.ledger(), kind, names, piece.low, piece.high);
        if (!years)
            return std::nullopt;
        marked = true;
        t.count += years->count;
        t.quantity += years->quantity;
        t.amount += years->amount;
    }
    if (!marked)
        return std::nullopt;
    for (const PeriodPiece& piece : kept.pieces()) {
        if (piece.level == store::YearLevel)
            continue;
        // The months and days at the ends: through the index of 支払, which
        // goes on with the date, when the payment is set; otherwise through
        // the date index (the indexes of 適用 and 支出 put 収入 before the
        // date, so they would read the names' entries of every year).
        const auto [low, high] = PieceDates(piece);
        QString sql = QStringLiteral("SELECT count(*),SUM(個数),SUM(金額) FROM ") + file.ledger() +
                      QStringLiteral(" WHERE 日付>=? AND 日付<=? AND 支出<>''");
        QVariantList values{low, high};
        for (MasterKind k : {ledger::Description, ledger::Expense, ledger::Payment})
            if (!filters[k].trimmed().isEmpty()) {
                sql += (k == ledger::Payment ? QStringLiteral(" AND ") : QStringLiteral(" AND +")) +
                       ledger::MasterTable(k) + QStringLiteral("=?");
                values << filters[k].trimmed();
            }
        store::Query q = db.select(sql, values);
        t.count += q.value(0).toLongLong();
        t.quantity += q.value(1).toDouble();
        t.amount += q.value(2).toDouble();
    }
    return t;
}

}  // namespace data
