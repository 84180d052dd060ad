#pragma once
// The rankings of the analysis screen: a period's groups of one category
// column among its income or expense entries, summed through the work table
// 計算 and read back from the largest sum down.
#include "core/Categories.h"
#include "KeptSums.h"
#include "PeriodQuery.h"
#include "EntryKind.h"
#include "LedgerFile.h"
#include "LedgerSession.h"
#include "PeriodRows.h"

#include <QString>

#include <vector>

namespace data {

struct RankingRequest {
    ledger::MasterKind column;  // the names ranked
    EntryKind kind;     // the rows they are taken from
    ledger::CategoryNames filters;
    CategoryList order;  // the categories of `filters` that count, in the order of the conditions
    QString start;        // the period as typed
    QString end;
    QString workId;  // the ID of the rows written to 計算
};

struct Ranking {
    std::vector<NamedSum> rows;  // the largest sum first
    double total = 0;                    // of every group, added in the order of the names
};

// One ranking. Its groups come, in this order of ways:
//  1. with the period's rows (`rows`, inside a computation that read them),
//     from the sums the file keeps, for a ranking without filters, or
//     filtered only on its own column, or with filters whose rarest name
//     has few entries (PeriodRows::groups);
//  2. from the one pass over those rows, when its sums are exact;
//  3. otherwise, and without rows, from the statement with the conditions
//     alone (texts as typed, a blank filter none): the engine picks the
//     index as it does for the plainest form of the statement, and so adds
//     each group's rows up in that order.
// Inside a session (`session`) the statement and the writes to 計算 go on
// its connection in its write transaction, left for the session to commit;
// without one, on a connection of the ranking's own, the writes in a
// transaction of their own: either way one write to the disk however many
// groups there are.
Ranking Rank(const LedgerFile& file, LedgerSession* session, const PeriodRows* rows, const RankingRequest& request);

}  // namespace data
