#include "DamageCheck.h"

#include "TestHookPoints.h"

#include <QSqlQuery>

#include <sqlite3.h>

namespace store {
namespace {

// The most problems the engine is asked to list: enough to say what is
// wrong, and the check ends sooner on a badly damaged file.
constexpr int kProblemsListed = 20;

// These statements keep the program's books and are not part of any
// operation: they run beside the statements an operation counts.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values = {})
{
    if (!query.prepare(sql))
        return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

}  // namespace

QStringList findDamage(Connection& connection)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    QStringList problems;
    if (run(query, QStringLiteral("PRAGMA quick_check(%1)").arg(kProblemsListed))) {
        // A row may hold several problems, one to a line, under a heading
        // naming the database.
        while (query.next()) {
            for (const QString& line : query.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (line != QLatin1String("ok") && !line.startsWith(QLatin1String("*** ")))
                    problems << line;
            }
        }
    }
    const QSqlError error = query.lastError();
    if (!error.isValid())
        return problems;
    if (failureOf(error) == DbFailure::Damaged)
        return problems << (error.databaseText().isEmpty() ? error.text() : error.databaseText());
    raise(QStringLiteral("ファイルの点検ができません"), error);
}

QString lastSoundCheck(Connection& connection)
{
    QSqlQuery query(connection.database());
    // A file that never had its look, or one made by another program, has
    // no record: the query fails and the look is due.
    if (!run(query, QStringLiteral("SELECT max(日付) FROM 点検")) || !query.next())
        return {};
    return query.value(0).toString();
}

namespace {

bool writeRecord(QSqlQuery& query, const QString& day)
{
    return run(query, QStringLiteral("CREATE TABLE IF NOT EXISTS 点検 ( 日付 TEXT ) ;")) &&
           run(query, QStringLiteral("DELETE FROM 点検 ;")) &&
           run(query, QStringLiteral("INSERT INTO 点検 ( 日付 ) VALUES ( ? ) ;"), {day});
}

}  // namespace

void recordSoundCheck(Connection& connection, const QString& day)
{
    sqlite3* handle = connection.handle();
    if (!handle)
        return;
    // Only a moment is waited for another program's write: the record is
    // worth no delay of the start.
    sqlite3_busy_timeout(handle, 0);
    {
        QSqlQuery query(connection.database());
        if (!(run(query, QStringLiteral("BEGIN IMMEDIATE")) && writeRecord(query, day) &&
              run(query, QStringLiteral("COMMIT"))))
            run(query, QStringLiteral("ROLLBACK"));
    }
    sqlite3_busy_timeout(handle, hookpoints::busyTimeoutMs());
}

void keepSoundCheckRecord(Connection& connection, const QString& day)
{
    QSqlQuery query(connection.database());
    if (!writeRecord(query, day))
        raise(QStringLiteral("点検の記録を書けません"), query.lastError());
}

}  // namespace store
