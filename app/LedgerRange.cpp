#include "LedgerRange.h"

#include "LedgerApp.h"
#include "store/Connection.h"

namespace ledger {

void LoadLedgerDateRange()
{
    LedgerApp& s = Shared();
    store::Connection db(s.DbFileName);
    // Each bound in a query of its own, so that the engine answers both from
    // the date index instead of scanning the range.
    const QString range = QStringLiteral(" FROM ") + s.LedgerTable +
                          QStringLiteral(" WHERE 日付>='00000000' AND 日付<='99999999')");
    store::Query q = db.select(QStringLiteral("SELECT (SELECT MAX(日付)") + range +
                               QStringLiteral(" AS MAX_DATE,(SELECT MIN(日付)") + range +
                               QStringLiteral(" AS MIN_DATE ;"));
    if (q.atEnd()) {
        s.LedgerMinDate.clear();
        s.LedgerMaxDate.clear();
        return;
    }
    const QVariant minDate = q.value(QStringLiteral("MIN_DATE"));
    const QVariant maxDate = q.value(QStringLiteral("MAX_DATE"));
    if (!minDate.isNull())
        s.LedgerMinDate = minDate.toString().trimmed();
    if (!maxDate.isNull())
        s.LedgerMaxDate = maxDate.toString().trimmed();
}

}  // namespace ledger
