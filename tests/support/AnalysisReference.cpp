/*
 * Computes the analysis figures straight from the ledger table. The totals and the groups share
 * periodWhere, which builds the WHERE clause and appends its values in placeholder order; the
 * chart writes its own clause. A ranking goes from referenceGroups through throughWorkTable, which
 * empties and refills 計算, so each ranking replaces the rows of the last. The chart goes from
 * referenceChart to chartFigures, which scales the bars by the largest monthly sum. Sums are
 * doubles, so the order of adding can affect their last bits.
 */
#include "AnalysisReference.h"

#include "core/DateText.h"
#include "app/LedgerApp.h"
#include "core/NumberText.h"
#include "logic/analysis/RankingLine.h"

#include <algorithm>
#include <optional>

namespace testing {
namespace {

QString ledgerTable() { return ledger::Shared().LedgerTable; }

// " WHERE 日付>=? AND 日付<=?" and " AND col=?" for each filter whose
// trimmed text is not empty, the texts bound as `trim` says.
QString periodWhere(const QString& start, const QString& end, const ColumnFilters& filters, bool trim,
                    QVariantList& values)
{
    const auto bound = [trim](const QString& t) { return trim ? t.trimmed() : t; };
    QString sql = QStringLiteral(" WHERE 日付>=? AND 日付<=?");
    // The dates go in first and each filter follows as its =? is added, because the placeholders
    // are matched by position.
    values << bound(start) << bound(end);
    for (const auto& [column, value] : filters) {
        // The blank test trims whatever `trim` says: with trim false a filter of one space is
        // still dropped, while " A" is bound with its space.
        if (value.trimmed().isEmpty())
            continue;
        sql += QStringLiteral(" AND ") + column + QStringLiteral("=?");
        values << bound(value);
    }
    return sql;
}

}  // namespace

data::PeriodTotals referenceTotals(store::Connection& db, const QString& start, const QString& end,
                                     const ledger::CategoryNames& filters)
{
    data::PeriodTotals totals;
    {
        QVariantList values;
        const QString where = periodWhere(start, end,
                                          {{QStringLiteral("適用"), filters.description},
                                           {QStringLiteral("支出"), filters.expense},
                                           {QStringLiteral("支払"), filters.payment}},
                                          true, values);
        store::Query q = db.select(QStringLiteral("SELECT SUM(個数) AS KOSU,SUM(金額) AS KINGAKU FROM ") +
                                       ledgerTable() + where + QStringLiteral(" AND 支出<>''"),
                                   values);
        // An aggregate without GROUP BY gives one row even when no entry matches, with NULL sums,
        // so the row is read without an atEnd() check. Unless both sums are present, quantity and
        // amount both keep their defaults.
        if (!q.value(0).isNull() && !q.value(1).isNull()) {
            totals.expenseQuantity = q.value(0).toDouble();
            totals.expenseAmount = q.value(1).toDouble();
        }
    }
    {
        QVariantList values;
        const QString where = periodWhere(start, end, {{QStringLiteral("収入"), filters.income}}, true, values);
        store::Query q = db.select(QStringLiteral("SELECT SUM(金額) AS KINGAKU FROM ") + ledgerTable() + where +
                                       QStringLiteral(" AND 収入<>''"),
                                   values);
        if (!q.value(0).isNull())
            totals.incomeAmount = q.value(0).toDouble();
    }
    totals.days = ledger::DayCount(start, end);
    return totals;
}

std::vector<RankedGroup> referenceGroups(store::Connection& db, const QString& column, const QString& entryKind,
                                         const QString& start, const QString& end, const ColumnFilters& filters)
{
    QVariantList values;
    const QString where = periodWhere(start, end, filters, false, values);
    std::vector<RankedGroup> groups;
    // `column` and `entryKind` go into the statement as text, since a name cannot be a bound
    // parameter; they must be columns of the ledger. ORDER BY fixes the order in which
    // throughWorkTable adds the sums up.
    for (store::Query q = db.select(QStringLiteral("SELECT ") + column + QStringLiteral(",SUM(金額) AS KINGAKU FROM ") +
                                        ledgerTable() + where + QStringLiteral(" AND ") + entryKind +
                                        QStringLiteral("<>'' GROUP BY ") + column + QStringLiteral(" ORDER BY ") +
                                        column,
                                    values);
         !q.atEnd(); q.next())
        groups.push_back({q.value(0).toString(), q.value(1).toDouble()});
    return groups;
}

Ranking throughWorkTable(store::Connection& db, const std::vector<RankedGroup>& groups)
{
    const QString id = ledger::Shared().WorkId;
    Ranking ranking;
    db.exec(QStringLiteral("DELETE FROM 計算"));
    for (const RankedGroup& g : groups) {
        // Groups are not merged after trimming: "A" and "A " arrive as two groups and each gets
        // its own INSERT under the name "A".
        db.exec(QStringLiteral("INSERT INTO 計算 ( ID,適用,金額 ) VALUES ( ?,?,? )"), {id, g.name.trimmed(), g.sum});
        ranking.total += g.sum;
    }
    // Only the sum orders the rows; groups with equal sums come back in whichever order the engine
    // picks.
    for (store::Query q = db.select(QStringLiteral("SELECT ID,適用,金額 FROM 計算 WHERE ID=? ORDER BY 金額 DESC"), {id});
         !q.atEnd(); q.next())
        ranking.rows.push_back({q.value(1).toString(), q.value(2).toDouble()});
    return ranking;
}

Ranking referenceRanking(store::Connection& db, const QString& column, const QString& entryKind, const QString& start,
                         const QString& end, const ColumnFilters& filters)
{
    return throughWorkTable(db, referenceGroups(db, column, entryKind, start, end, filters));
}

Ranking referenceIncomeRanking(store::Connection& db, const QString& start, const QString& end)
{
    return referenceRanking(db, QStringLiteral("収入"), QStringLiteral("収入"), start, end, {});
}

Ranking referenceDescriptionRanking(store::Connection& db, const QString& start, const QString& end,
                                    const QString& payment)
{
    return referenceRanking(db, QStringLiteral("適用"), QStringLiteral("支出"), start, end,
                            {{QStringLiteral("支払"), payment}});
}

Ranking referenceExpenseRanking(store::Connection& db, const QString& start, const QString& end,
                                const QString& description, const QString& expense, const QString& payment)
{
    return referenceRanking(
        db, QStringLiteral("支出"), QStringLiteral("支出"), start, end,
        {{QStringLiteral("適用"), description}, {QStringLiteral("支出"), expense}, {QStringLiteral("支払"), payment}});
}

QStringList rankingLines(const Ranking& ranking)
{
    const double total = ranking.total;
    QStringList lines;
    // A total of 0 passes no share instead of dividing by it; otherwise a sum of 250 out of 1000
    // passes 25.
    for (const RankedGroup& g : ranking.rows)
        lines << ledger::RankingLine(g.name, total != 0 ? std::optional(g.sum / total * 100) : std::nullopt, g.sum);
    return lines;
}

ChartSums referenceChart(store::Connection& db, const QString& start, const QString& end, const QString& year,
                         const ledger::CategoryNames& filters)
{
    ChartSums sums;
    // Adds one month's daily sums for one entry kind into `out`, then lets the month's total
    // compete for `largest`, which expense and income share so that both bars use one scale.
    const auto month = [&](int m, const QString& entryKind, const ColumnFilters& columns, std::array<double, 12>& out) {
        // m counts from 0: for m = 0 and year 2024 the bounds are 20240100 and 20240199, wide
        // enough for every day of January without knowing the month's length.
        const QString mm = QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0'));
        const QString low = year + mm + QStringLiteral("00");
        const QString high = year + mm + QStringLiteral("99");
        QString sql = QStringLiteral("SELECT 日付,SUM(金額) AS KINGAKU FROM ") + ledgerTable() +
                      QStringLiteral(" WHERE 日付>=? AND 日付<=? AND 日付>=? AND 日付<=? AND ") + entryKind +
                      QStringLiteral("<>''");
        QVariantList values{start, end, low, high};
        for (const auto& [column, value] : columns) {
            // Unlike periodWhere, this tests the text untrimmed, so a filter of one space does
            // narrow the sums.
            if (value.isEmpty())
                continue;
            sql += QStringLiteral(" AND ") + column + QStringLiteral("=?");
            values << value;
        }
        double total = 0;
        for (store::Query q = db.select(sql + QStringLiteral(" GROUP BY 日付 ORDER BY 日付"), values); !q.atEnd();
             q.next()) {
            out[static_cast<size_t>(m)] += q.value(1).toDouble();
            total += q.value(1).toDouble();
        }
        sums.largest = std::max(sums.largest, total);
    };
    for (int m = 0; m < 12; ++m) {
        const QString mm = QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0'));
        // A month wholly outside the period has nothing to add.
        if (end.toUtf8() < (year + mm + QStringLiteral("00")).toUtf8() ||
            (year + mm + QStringLiteral("99")).toUtf8() < start.toUtf8())
            continue;
        month(m, QStringLiteral("支出"),
              {{QStringLiteral("適用"), filters.description},
               {QStringLiteral("支出"), filters.expense},
               {QStringLiteral("支払"), filters.payment}},
              sums.expense);
        month(m, QStringLiteral("収入"), {{QStringLiteral("収入"), filters.income}}, sums.income);
    }
    return sums;
}

ledger::ChartFigures chartFigures(const QString& year, const ChartSums& sums, double barFullWidth)
{
    ledger::ChartFigures figures;
    figures.caption = year + QStringLiteral("年度　収支月別推移");
    // Also guards the divisions below: with no positive month the figures carry only the caption
    // and their defaults.
    if (sums.largest > 0) {
        for (size_t i = 0; i < 12; ++i) {
            // With a full width of 200 and a largest of 5000, a sum of 1250 gives 50. A negative
            // sum is held at width 0, while its text below is still made from the sum itself.
            figures.expenseWidth[i] = std::max(0.0, barFullWidth * sums.expense[i] / sums.largest);
            figures.incomeWidth[i] = std::max(0.0, barFullWidth * sums.income[i] / sums.largest);
            figures.expenseValue[i] = QLatin1Char(' ') + ledger::FixedDecimal(sums.expense[i], 0);
            figures.incomeValue[i] = QLatin1Char(' ') + ledger::FixedDecimal(sums.income[i], 0);
        }
    }
    return figures;
}

}  // namespace testing
