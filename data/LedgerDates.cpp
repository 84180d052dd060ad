#include "LedgerDates.h"

#include "store/Connection.h"

namespace data {

std::optional<LedgerDates> ReadLedgerDates(const LedgerFile& file)
{
    store::Connection db(file.fileName);
    return ReadLedgerDates(db, file.ledger());
}

std::optional<LedgerDates> ReadLedgerDates(store::Connection& db, const QString& ledgerTable)
{
    // Each bound in a query of its own, so that the engine answers both from
    // the date index instead of scanning the range.
    const QString range = QStringLiteral(" FROM ") + ledgerTable +
                          QStringLiteral(" WHERE 日付>='00000000' AND 日付<='99999999')");
    store::Query q = db.select(QStringLiteral("SELECT (SELECT MAX(日付)") + range +
                               QStringLiteral(" AS MAX_DATE,(SELECT MIN(日付)") + range +
                               QStringLiteral(" AS MIN_DATE ;"));
    if (q.atEnd())
        return std::nullopt;
    LedgerDates dates;
    const QVariant minDate = q.value(QStringLiteral("MIN_DATE"));
    const QVariant maxDate = q.value(QStringLiteral("MAX_DATE"));
    if (!minDate.isNull())
        dates.first = minDate.toString().trimmed();
    if (!maxDate.isNull())
        dates.last = maxDate.toString().trimmed();
    return dates;
}

}  // namespace data
