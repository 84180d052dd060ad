/*
 * Looks up a category's table name and derives its name column from it.
 */
#include "Categories.h"

namespace ledger {

QString MasterTable(MasterKind kind)
{
    // Built at the first call and kept; callers get a copy of the entry.
    static const ByCategory<QString> tables = {.description = QStringLiteral("適用"),
                                               .income = QStringLiteral("収入"),
                                               .expense = QStringLiteral("支出"),
                                               .payment = QStringLiteral("支払")};
    return tables[kind];
}

QString MasterNameColumn(MasterKind kind) { return MasterTable(kind) + QStringLiteral("名"); }

}  // namespace ledger
