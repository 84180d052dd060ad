/*
 * Reads the locale recorded at creation, or gives an empty text when the query fails or finds no
 * row.
 */
#include "CreationLocale.h"

#include "DbConnection.h"

namespace store {

QString creationLocale(Connection& connection)
{
    try {
        Query q = connection.select(QStringLiteral("SELECT locale FROM db_locale ;"));
        return q.atEnd() ? QString() : q.value(0).toString();
    } catch (const DbError&) {
        return {};
    }
}

}  // namespace store
