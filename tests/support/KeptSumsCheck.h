#pragma once
// The kept sums of the shared ledger compared with the sums a fresh making
// from its entries gives, every number by its bits.
#include "app/LedgerApp.h"
#include "store/Connection.h"
#include "store/LedgerSummary.h"

#include <QStringList>
#include <QtTest>

#include <bit>
#include <utility>

namespace testing {

// Every row of the sums in key order, the numbers by their bits.
inline QStringList sumRows(store::Connection& db)
{
    const auto bits = [](const QVariant& v) { return std::bit_cast<quint64>(v.toDouble()); };
    QStringList out;
    for (store::Query q = db.select(QStringLiteral("SELECT 区分,段,期間,名前,件数,個数,金額 FROM ") +
                                    store::summaryTable(ledger::Shared().LedgerTable) +
                                    QStringLiteral(" ORDER BY 区分,段,期間,名前"));
         !q.atEnd(); q.next())
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).toInt())
                   .arg(q.value(2).toString(), q.value(3).toString())
                   .arg(q.value(4).toLongLong())
                   .arg(bits(q.value(5)), 0, 16)
                   .arg(bits(q.value(6)), 0, 16);
    return out;
}

// The sums as they are, and as a fresh making from the ledger gives them
// (made inside a transaction that is then undone).
inline std::pair<QStringList, QStringList> keptAndMadeAfresh()
{
    store::Connection db(ledger::Shared().DbFileName);
    const QStringList kept = sumRows(db);
    store::Transaction t(db);
    store::buildLedgerSummary(db, ledger::Shared().LedgerTable);
    return {kept, sumRows(db)};
}

}  // namespace testing

#define COMPARE_SUMS_WITH_LEDGER()                                \
    do {                                                          \
        const auto [kept, afresh] = testing::keptAndMadeAfresh(); \
        QVERIFY(!afresh.isEmpty());                               \
        QCOMPARE(kept, afresh);                                   \
    } while (false)
