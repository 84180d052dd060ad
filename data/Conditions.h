#pragma once
// The category conditions of a statement over a period: the filters of a
// figure, taken in the order the figure names its categories, since the
// order of the conditions in the text is part of what the engine plans from.
#include "app/Categories.h"

#include <QString>

#include <utility>
#include <vector>

namespace data {

// The categories a figure filters by, in the order of its conditions.
using CategoryOrder = std::vector<ledger::MasterKind>;

// The ledger column and the filter text of each category of `order`, in
// that order, as the period statements take them.
std::vector<std::pair<QString, QString>> ColumnConditions(const ledger::CategoryNames& filters,
                                                          const CategoryOrder& order);

}  // namespace data
