/*
 * Pairs each category's ledger column with its filter text in the given order; an empty filter is
 * passed on like the others.
 */
#include "Conditions.h"

namespace data {

std::vector<std::pair<QString, QString>> ColumnConditions(const ledger::CategoryNames& filters,
                                                          const CategoryOrder& order)
{
    std::vector<std::pair<QString, QString>> out;
    out.reserve(order.size());
    for (ledger::MasterKind kind : order)
        out.emplace_back(ledger::MasterTable(kind), filters[kind]);
    return out;
}

}  // namespace data
