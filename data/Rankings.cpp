#include "Rankings.h"

#include "PeriodQuery.h"
#include "WorkTable.h"

#include <optional>

namespace data {
namespace {

using namespace ledger;

// The groups through the statement with the conditions alone. Grouped under
// exact comparison: the collation's equality is exact, so the groups are the
// same, and only the few groups are sorted by the Japanese order instead of
// every row.
std::vector<NamedSum> groupsByStatement(store::Connection& db, const LedgerFile& file, const RankingRequest& r)
{
    const QString name = MasterTable(r.column);
    PeriodQuery q = BuildPlainPeriodQuery(QStringLiteral("SELECT ") + name + QStringLiteral(",SUM(金額) AS KINGAKU FROM ") +
                                              file.ledger(),
                                          r.start, r.end, r.filters, r.order, FieldTexts::AsTyped);
    q.sql += QStringLiteral(" AND ") + KindColumn(r.kind) + QStringLiteral("<>'' GROUP BY ") + name +
             QStringLiteral(" COLLATE BINARY ORDER BY ") + name + QStringLiteral(" ;");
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
