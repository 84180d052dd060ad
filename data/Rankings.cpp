#include "Rankings.h"

#include "PeriodQuery.h"
#include "WorkTable.h"

#include <optional>

namespace data {
namespace {

using namespace ledger;

// The groups through the statement with the conditions alone, in the form
// of the plain statement: the engine then reads the rows through the same
// index in the same direction (the listing indexes are read backwards for
// the Japanese order of their names), and adds up each group's values in
// the same order, which tells in the last bit of a sum of fractions.
std::vector<NamedSum> groupsByStatement(store::Connection& db, const LedgerFile& file, const RankingRequest& r)
{
    const QString name = MasterTable(r.column);
    PeriodQuery q = BuildPlainPeriodQuery(QStringLiteral("SELECT ") + name + QStringLiteral(",SUM(金額) AS KINGAKU FROM ") +
                                              file.ledger(),
                                          r.start, r.end, r.filters, r.order, FieldTexts::AsTyped);
    q.sql += QStringLiteral(" AND ") + KindColumn(r.kind) + QStringLiteral("<>'' GROUP BY ") + name +
             QStringLiteral(" ORDER BY ") + name + QStringLiteral(" ;");
    std::vector<NamedSum> groups;
    for (store::Query g = db.select(q.sql, q.values); !g.atEnd(); g.next())
        groups.push_back({g.value(0).toString(), g.value(1).toDouble()});
    return groups;
}

}  // namespace

Ranking Rank(const LedgerFile& file, LedgerSession* session, const PeriodRows* rows, const RankingRequest& request)
{
    std::optional<std::vector<NamedSum>> groups;
    if (rows)
        groups = rows->groups(request.column, request.kind, request.filters, request.order);
    std::optional<store::Connection> own;
    if (!session)
        own.emplace(file.fileName);
    store::Connection& db = session ? session->work() : *own;
    if (!groups)
        groups = groupsByStatement(db, file, request);

    Ranking out;
    {
        std::optional<store::Transaction> t;
        if (!session)
            t.emplace(db);
        ReplaceWorkRows(db, request.workId, *groups);
        if (t)
            t->commit();
    }
    for (const NamedSum& g : *groups)
        out.total += g.sum;
    out.rows = WorkRowsBySum(db, request.workId);
    return out;
}

}  // namespace data
