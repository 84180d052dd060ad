#include "DateParts.h"

#include <QRegularExpression>

namespace data {
namespace {

// How the engine reads `sql`, step by step, without what a step searches
// for: a part searches the index the whole scans, in the same direction.
QStringList readingSteps(store::Connection& db, const QString& sql, const QVariantList& values)
{
    static const QRegularExpression searched(QStringLiteral(" \\([^()]*\\)$"));
    QStringList steps;
    store::Cursor plan(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    plan.start(values);
    while (plan.next()) {
        QString step = plan.value(3).text();
        step.remove(searched);
        if (step.startsWith(QStringLiteral("SEARCH ")))
            step.replace(0, 6, QStringLiteral("SCAN"));
        steps << step;
    }
    plan.stop();
    return steps;
}

}  // namespace

std::optional<std::vector<RowPart>> DateParts(store::Connection& db, const QString& select, const QString& table,
                                             const QString& orderClause, long long partRows)
{
    const QString whole = select + QLatin1Char(' ') + orderClause;
    const QString range = select + QStringLiteral(" WHERE 日付 <= ? AND 日付 >= ? ") + orderClause;

    // Each day's entries, latest first as the order lists them; a part
    // is cut after the day that fills it. The bounds are the stored
    // values themselves, so a range holds exactly the days between them
    // whatever their form.
    std::vector<RowPart> parts;
    long long inPart = 0;
    QVariant first;
    QVariant last;
    store::Cursor days(db, QStringLiteral("SELECT 日付, count(*) FROM ") + table +
                               QStringLiteral(" GROUP BY 日付 ORDER BY 日付 DESC"));
    days.start();
    while (days.next()) {
        // Undated entries, searched by themselves, may come in another
        // order than the whole gives them (the engine need not read an
        // equal key backwards): such a ledger is read in one piece.
        if (days.value(0).type() == store::RowValue::Type::Null) {
            days.stop();
            return std::nullopt;
        }
        const QVariant day = days.value(0).variant();
        if (inPart == 0)
            first = day;
        last = day;
        inPart += days.value(1).variant().toLongLong();
        if (inPart >= partRows) {
            parts.push_back({range, {first, last}});
            inPart = 0;
        }
    }
    days.stop();
    if (inPart > 0)
        parts.push_back({range, {first, last}});
    if (parts.size() < 2)
        return std::nullopt;

    const QStringList wholeSteps = readingSteps(db, whole, {});
    if (readingSteps(db, range, parts.front().values) != wholeSteps)
        return std::nullopt;
    return parts;
}

}  // namespace data
