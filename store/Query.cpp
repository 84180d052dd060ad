/*
 * Keeps the result set stepped onto its current row, so that atEnd() is known without a read and a
 * failed step raises instead of passing for the end.
 */
#include "Query.h"

#include "DbError.h"

#include <QSqlRecord>

#include <utility>

namespace store {

Query::Query(QSqlQuery query, QString what) : query_(std::move(query)), what_(std::move(what))
{
    atEnd_ = !query_.next();
    // A false next() means no more rows or an error; only lastError() tells which.
    if (atEnd_ && query_.lastError().isValid())
        raise(what_, query_.lastError());
}

void Query::next()
{
    if (atEnd_)
        return;
    atEnd_ = !query_.next();
    if (atEnd_ && query_.lastError().isValid())
        raise(what_, query_.lastError());
}

QVariant Query::value(const QString& column) const { return atEnd_ ? QVariant() : query_.value(column); }

QVariant Query::value(int column) const { return atEnd_ ? QVariant() : query_.value(column); }

int Query::columnCount() const { return query_.record().count(); }

}  // namespace store
