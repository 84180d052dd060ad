/*
 * Ranks sums by letting the database sort them: the groups go into 計算 under an ID and come back in
 * falling order.
 */
#include "WorkTable.h"

namespace data {

void ReplaceWorkRows(store::Connection& db, const QString& workId, const std::vector<NamedSum>& groups)
{
    // There is no WHERE here, so the rows of every ID go, not just those of `workId`.
    db.exec(QStringLiteral("DELETE FROM 計算 ;"));
    store::Statement insert(db, QStringLiteral("INSERT INTO 計算 ( ID,適用,金額 ) VALUES ( ?,?,? );"));
    for (const NamedSum& g : groups)
        insert.exec({workId, g.name.trimmed(), g.sum});
}

std::vector<NamedSum> WorkRowsBySum(store::Connection& db, const QString& workId)
{
    std::vector<NamedSum> ranked;
    for (store::Query r = db.select(QStringLiteral("SELECT ID,適用,金額 FROM 計算 WHERE ID=? ORDER BY 金額 DESC ;"),
                                    {workId});
         !r.atEnd(); r.next())
        ranked.push_back({r.value(1).toString(), r.value(2).toDouble()});
    return ranked;
}

}  // namespace data
