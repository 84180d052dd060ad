/*
 * Collects one master's names and remarks, in the order the query yields them, and moves them into
 * a matcher.
 */
#include "MasterNameMatcher.h"

#include "Masters.h"

namespace data {

ledger::NameMatcher MasterNameMatcher(const LedgerFile& file, ledger::MasterKind kind)
{
    std::vector<ledger::MatchableName> names;
    ForEachMasterName(file, kind, [&](const QString& name, const QString& remark) { names.push_back({name, remark}); });
    return ledger::NameMatcher(std::move(names));
}

}  // namespace data
