/*
 * Condenses a ledger's history table into two numbers that can be compared later.
 */
#include "WriteMark.h"

#include "store/Connection.h"
#include "store/LedgerHistory.h"

namespace data {

WriteMark writeMarkOf(const QString& file, const QString& ledgerTable)
{
    store::Connection db(file);
    if (!store::historyInFile(db, ledgerTable))
        return {};
    // The comparison yields 1 or 0, so 取消 values 0, 1, 1 sum to 2; coalesce turns an empty table's
    // NULL into 0.
    store::Query q = db.select(QStringLiteral("SELECT coalesce(max(番号),0),coalesce(sum(取消<>0),0) FROM ") +
                               store::historyTable(ledgerTable));
    return {q.value(0).toLongLong(), q.value(1).toLongLong()};
}

}  // namespace data
