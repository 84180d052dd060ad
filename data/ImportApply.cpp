#include "ImportApply.h"

#include "ImportIdentity.h"
#include "ImportMappings.h"
#include "WriteGuard.h"
#include "store/Connection.h"
#include "store/LedgerHistory.h"
#include "store/LedgerSummary.h"
#include "store/WriteCache.h"

#include <QFileInfo>
#include <QSet>

namespace data {

QString ImportStepName(const QString& fileName, int count)
{
    return QStringLiteral("取込 %1 %2件").arg(QFileInfo(fileName).fileName()).arg(count);
}

ImportOutcome ApplyImport(const LedgerFile& file, const ImportPlan& plan, const QString& fileName)
{
    ImportOutcome out;
    const int toAdd = plan.count(ImportStatus::ToAdd);
    store::Connection db(file.fileName);
    const store::LargeWriteCache cache(db);
    WriteGuard w(db, file, ImportStepName(fileName, toAdd));
    w.note(EntriesChanged());
    {
        // The ledger may have come to hold some rows since the plan was
        // made: asked again inside the transaction, before the
        // rows go in in the file's order.
        std::vector<bool> toStore(plan.rows.size(), false);
        {
            std::vector<std::size_t> asked;
            std::vector<const Entry*> entries;
            for (std::size_t i = 0; i < plan.rows.size(); ++i)
                if (plan.rows[i].status == ImportStatus::ToAdd) {
                    asked.push_back(i);
                    entries.push_back(&plan.rows[i].entry);
                }
            const std::vector<bool> held = HeldInLedger(db, file, entries);
            for (std::size_t k = 0; k < asked.size(); ++k) {
                if (held[k])
                    ++out.inLedgerSince;
                else
                    toStore[asked[k]] = true;
            }
        }
        // Each row is given its place in the ledger's rowid order here, the
        // file's order after the ledger's last row, as a plain INSERT would
        // number it; the rows then enter the ledger newest day first, the
        // order the listing indexes end in, so that rows near each other
        // in the indexes arrive together and share the pages in cache.
        const qlonglong lastBefore =
            db.select(QStringLiteral("SELECT coalesce(max(rowid),0) FROM ") + file.ledger()).value(0).toLongLong();
        // The rows go first into a table of the connection's own, which
        // keeps no sums and no indexes; from there they enter the ledger in
        // one statement, with the kept sums moved once for all of them
        // instead of by the triggers row by row.
        const QString columns = QStringLiteral("日付,収入,支出,単価,個数,金額,適用,支払");
        db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS 取込_行 ( 行 INTEGER PRIMARY KEY,") + columns +
                QStringLiteral(" ) ;"));
        db.exec(QStringLiteral("DELETE FROM temp.取込_行 ;"));
        store::Statement stage(db, QStringLiteral("INSERT INTO temp.取込_行 ( 行,") + columns +
                                       QStringLiteral(" ) VALUES ( ?,?,?,?,?,?,?,?,? );"));
        // Each master is asked once for each name, not once for each row.
        ledger::ByCategory<QSet<QString>> names;
        for (std::size_t i = 0; i < plan.rows.size(); ++i) {
            if (!toStore[i])
                continue;
            const Entry& e = plan.rows[i].entry;
            ++out.added;
            stage.exec({lastBefore + out.added, e.date, e.income, e.expense, e.unitPrice, e.quantity, e.amount,
                        e.description, e.payment});
            if (!out.earliest || e.date < *out.earliest)
                out.earliest = e.date;
            if (!out.latest || e.date > *out.latest)
                out.latest = e.date;
            names.description.insert(e.description);
            names.income.insert(e.income);
            names.expense.insert(e.expense);
            names.payment.insert(e.payment);
        }
        store::rewriteLedgerRows(db, file.ledger(), QStringLiteral("FROM temp.取込_行 WHERE 0"),
                                 QStringLiteral("FROM temp.取込_行"), {}, [&] {
                                     db.exec(QStringLiteral("INSERT INTO ") + file.ledger() + QStringLiteral(" ( rowid,") +
                                             columns + QStringLiteral(" ) SELECT 行,") + columns +
                                             QStringLiteral(" FROM temp.取込_行 ORDER BY 日付 DESC,行 ;"));
                                     store::recordInsertedRows(db, file.ledger(), lastBefore);
                                 });
        db.exec(QStringLiteral("DELETE FROM temp.取込_行 ;"));
        for (ledger::MasterKind kind : ledger::kMasterKinds)
            for (const QString& name : names[kind]) {
                ledger::CategoryNames one;
                one[kind] = name;
                w.note(AddMissingMasterNames(db, one));
            }
    }
    if (!plan.header.isEmpty())
        RememberMapping(db, file, plan.header, plan.mapping);
    w.commit();
    return out;
}

}  // namespace data
