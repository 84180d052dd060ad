#pragma once
// The kept sums of the shared ledger compared with the sums a fresh making
// from its entries gives, every number by its bits; and the sums kept by
// combinations of names compared with those the ledger's entries give for
// the names the file marks as frequent.
#include "app/LedgerApp.h"
#include "store/Connection.h"
#include "store/LedgerSummary.h"
#include "store/PairSums.h"

#include <QStringList>
#include <QtTest>

#include <array>
#include <bit>
#include <map>
#include <set>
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

inline QString pairRow(int kind, const QStringList& names, const QString& year, long long count, double quantity,
                       double amount)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(kind)
        .arg(names.join(QLatin1Char('|')), year)
        .arg(count)
        .arg(std::bit_cast<quint64>(quantity), 0, 16)
        .arg(std::bit_cast<quint64>(amount), 0, 16);
}

// The rows of the sums by combinations of names, marks and sums, in key
// order; none when the file does not keep them.
inline QStringList pairSumRows(store::Connection& db)
{
    QStringList out;
    const QString table = ledger::Shared().LedgerTable;
    if (!store::pairSumsKept(db, table))
        return out;
    for (store::Query q = db.select(QStringLiteral("SELECT 区分,名1,名2,名3,期間,件数,個数,金額 FROM ") +
                                    store::pairSumsTable(table) + QStringLiteral(" ORDER BY 1,2,3,4,5"));
         !q.atEnd(); q.next())
        out << pairRow(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString(), q.value(3).toString()},
                       q.value(4).toString(), q.value(5).toLongLong(), q.value(6).toDouble(), q.value(7).toDouble());
    return out;
}

// The same rows as the ledger's entries give them for the marks the file
// holds: every expense entry the sums keep, added up by the combinations
// whose names are all marked.
inline QStringList pairSumRowsFromLedger(store::Connection& db)
{
    QStringList out;
    const QString table = ledger::Shared().LedgerTable;
    if (!store::pairSumsKept(db, table))
        return out;
    std::map<int, std::set<QStringList>> marks;
    std::map<QStringList, std::array<double, 3>> sums;  // kind, names, year: count, quantity, amount
    for (store::Query q = db.select(QStringLiteral("SELECT 区分,名1,名2,名3,期間 FROM ") + store::pairSumsTable(table) +
                                    QStringLiteral(" WHERE 区分<20 ORDER BY 1,2,3,4,5"));
         !q.atEnd(); q.next()) {
        out << pairRow(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString(), q.value(3).toString()},
                       q.value(4).toString(), 0, 0.0, 0.0);
        marks[q.value(0).toInt()].insert({q.value(1).toString(), q.value(2).toString()});
    }
    const auto marked = [&](int mark, const QString& a, const QString& b = QString()) {
        return marks[mark].count({a, b}) > 0;
    };
    for (store::Query q = db.select(QStringLiteral("SELECT 日付,適用,支出,支払,個数,金額 FROM ") + table +
                                    QStringLiteral(" WHERE ") + store::keptExpenseEntry(QString()));
         !q.atEnd(); q.next()) {
        const QString year = q.value(0).toString().left(4);
        const QString d = q.value(1).toString(), x = q.value(2).toString(), p = q.value(3).toString();
        const auto add = [&](int kind, const QStringList& names) {
            auto& s = sums[QStringList{QString::number(kind)} + names + QStringList{year}];
            s[0] += 1;
            s[1] += q.value(4).toDouble() + 0.0;
            s[2] += q.value(5).toDouble() + 0.0;
        };
        if (marked(1, d) && marked(2, x))
            add(21, {d, x, {}});
        if (marked(1, d) && marked(3, p))
            add(22, {d, p, {}});
        if (marked(2, x) && marked(3, p))
            add(23, {x, p, {}});
        if (marked(12, d, x) && marked(3, p))
            add(24, {d, x, p});
    }
    // In the table's key order: kinds, then the names' and year's bytes.
    std::map<std::vector<QByteArray>, QString> ordered;
    for (const auto& [key, s] : sums)
        ordered[{QByteArray::number(key[0].toInt()), key[1].toUtf8(), key[2].toUtf8(), key[3].toUtf8(), key[4].toUtf8()}] =
            pairRow(key[0].toInt(), key.mid(1, 3), key[4], static_cast<long long>(s[0]), s[1], s[2]);
    for (const auto& [key, row] : ordered)
        out << row;
    return out;
}

// The sums as they are, and as a fresh making from the ledger gives them
// (made inside a transaction that is then undone); then the sums by
// combinations of names as they are and as the ledger gives them.
inline std::pair<QStringList, QStringList> keptAndMadeAfresh()
{
    store::Connection db(ledger::Shared().DbFileName);
    const QStringList kept = sumRows(db) + pairSumRows(db);
    const QStringList fromLedger = pairSumRowsFromLedger(db);
    store::Transaction t(db);
    store::buildLedgerSummary(db, ledger::Shared().LedgerTable);
    return {kept, sumRows(db) + fromLedger};
}

}  // namespace testing

#define COMPARE_SUMS_WITH_LEDGER()                                \
    do {                                                          \
        const auto [kept, afresh] = testing::keptAndMadeAfresh(); \
        QVERIFY(!afresh.isEmpty());                               \
        QCOMPARE(kept, afresh);                                   \
    } while (false)
