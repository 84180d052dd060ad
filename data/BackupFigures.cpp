/*
 * Reads the entry count and period of a backup copy through a read-only connection. The ledger
 * table is settled first, since both figures are queried from it by name. A DbError at any step,
 * opening included, gives back the default figures, which are not readable.
 */
#include "BackupFigures.h"

#include "store/Connection.h"
#include "store/LedgerSummary.h"
#include "store/LedgerTables.h"

namespace data {
namespace {

bool holdsTable(store::Connection& db, const QString& table)
{
    return !db.select(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {table}).atEnd();
}

}  // namespace

BackupFigures ReadBackupFigures(const QString& copyFile, const store::LedgerTables& tables)
{
    BackupFigures figures;
    try {
        store::Connection db(copyFile, store::Connection::ReadOnly{});
        if (!store::holdsLedgerTables(db, tables.ledger, tables.oldLedger))
            return figures;
        const QString ledger = holdsTable(db, tables.ledger) ? tables.ledger : tables.oldLedger;
        std::optional<long long> count = store::keptEntryCount(db, ledger);
        if (!count) {
            // A copy without the sums (of an older version): the count
            // walks the smallest index of the ledger.
            store::Query q = db.select(QStringLiteral("SELECT count(*) FROM ") + ledger);
            count = q.value(0).toLongLong();
        }
        const std::optional<LedgerDates> dates = ReadLedgerDates(db, ledger);
        // The figures are filled in once both reads have gone through. A ledger without dates
        // still counts as readable and keeps the default period.
        figures.entries = *count;
        if (dates)
            figures.period = *dates;
        figures.readable = true;
    } catch (const store::DbError&) {
        figures = {};
    }
    return figures;
}

}  // namespace data
