/*
 * Reads the table names in one pass over sqlite_master and tests them in memory, so the check
 * itself writes nothing.
 */
#include "LedgerTables.h"

#include <QSet>

namespace store {

bool holdsLedgerTables(Connection& connection, const QString& ledgerTable, const QString& oldLedgerTable)
{
    QSet<QString> tables;
    for (Query q = connection.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ;"));
         !q.atEnd(); q.next())
        tables.insert(q.value(0).toString());
    for (const char16_t* name : {u"設定", u"計算", u"適用", u"収入", u"支出"}) {
        if (!tables.contains(QString::fromUtf16(name)))
            return false;
    }
    const bool payments = tables.contains(QStringLiteral("支払"));
    // 支払 decides which ledger name counts: with it the old ledger alone fails, and without it the
    // current one does.
    return (tables.contains(ledgerTable) && payments) || (tables.contains(oldLedgerTable) && !payments);
}

}  // namespace store
