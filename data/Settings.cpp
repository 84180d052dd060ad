/*
 * Reads and overwrites the colour texts of 設定, both ways taking the columns from
 * store::settingsColumns(), so that a list read can be stored back position by position.
 */
#include "Settings.h"

#include "WriteGuard.h"
#include "store/Connection.h"
#include "store/LedgerHistory.h"
#include "store/Schema.h"

namespace data {

const QStringList& ColourRoleNames() { return store::settingsColumns(); }

std::optional<QStringList> ReadColourScheme(const LedgerFile& file)
{
    store::Connection db(file.fileName);
    const QStringList& columns = store::settingsColumns();
    store::Query q = db.select(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM 設定 ;"));
    if (q.atEnd())
        return std::nullopt;
    QStringList texts;
    for (int i = 0; i < columns.size(); ++i)
        texts << q.value(i).toString();
    return texts;
}

void StoreColourScheme(const LedgerFile& file, const QStringList& values, const QString& step)
{
    // One placeholder is made per column while the bound texts come from `values`, so `values`
    // must hold one text for each column, in column order.
    QStringList assignments;
    for (const QString& column : store::settingsColumns())
        assignments << column + QStringLiteral("=?");
    const QVariantList bound(values.begin(), values.end());
    // The screens follow the new scheme once the file is closed again, as
    // after any other action on it.
    ChangeHold hold;
    {
        store::Connection db(file.fileName);
        WriteGuard w(db, file, step);
        w.note(ColourSchemeChanged());
        // Recorded ahead of the UPDATE, while the old texts are still in the table.
        store::recordRowsBefore(db, QStringLiteral("設定"), QString());
        db.exec(QStringLiteral("UPDATE 設定 SET ") + assignments.join(QLatin1Char(',')) + QStringLiteral(" ;"), bound);
        w.commit();
    }
    hold.release();
}

}  // namespace data
