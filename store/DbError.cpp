/*
 * Turns engine failures into a thrown DbError. Result codes are first sorted into kinds. The
 * raise() taking a QSqlError picks message and kind, then hands both to the other overload, which
 * builds the text and throws.
 */
#include "DbError.h"

#include <sqlite3.h>

namespace store {

DbError::DbError(DbFailure kind, const QString& text)
    : std::runtime_error(text.toStdString()), kind_(kind), text_(text)
{
}

DbFailure failureOfResultCode(int code)
{
    // An extended code carries its primary code in its low byte.
    switch (code & 0xff) {
    // SQLITE_BUSY_SNAPSHOT (517) masks to 5, SQLITE_BUSY, and so lands here.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbFailure::Busy;
    case SQLITE_FULL:
        return DbFailure::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return DbFailure::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DbFailure::Damaged;
    case SQLITE_CANTOPEN:
        return DbFailure::CannotOpen;
    default:
        return DbFailure::Other;
    }
}

DbFailure failureOf(const QSqlError& error)
{
    bool numeric = false;
    // An empty or non-numeric code leaves the flag false and counts as Other.
    const int code = error.nativeErrorCode().toInt(&numeric);
    return numeric ? failureOfResultCode(code) : DbFailure::Other;
}

void raise(const QString& what, const QSqlError& error)
{
    QString engine = error.databaseText();
    if (engine.isEmpty())
        engine = error.driverText();
    raise(what, engine, failureOf(error));
}

void raise(const QString& what, const QString& engineMessage, DbFailure kind)
{
    QString text = QStringLiteral("データベースの処理に失敗しました: ") + what;
    // With no engine message, the text ends after `what`, without a dangling line break.
    if (!engineMessage.isEmpty())
        text += QLatin1Char('\n') + engineMessage;
    throw DbError(kind, text);
}

}  // namespace store
