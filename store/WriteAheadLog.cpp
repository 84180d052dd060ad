/*
 * Asks for the file's journal mode first and requests the switch only when the answer is not WAL
 * or cannot be read.
 */
#include "WriteAheadLog.h"

#include "DbConnection.h"

#include <QSqlQuery>

namespace store {

void useWriteAheadLog(Connection& connection)
{
    QSqlQuery query(connection.database());
    if (query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next() &&
        query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return;
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

}  // namespace store
