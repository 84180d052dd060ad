/*
 * Removes a kept table with its triggers, which it finds by name in the schema.
 */
#include "KeptTable.h"

#include "Connection.h"
#include "QuotedName.h"

#include <QStringList>

namespace store {

void dropKeptTable(Connection& c, const QString& table)
{
    // Compared through substr, since in a LIKE pattern the '_' would match any character.
    const QString prefix = table + QLatin1Char('_');
    // The names are gathered first, so no trigger is dropped while sqlite_master is being read.
    QStringList triggers;
    for (Query q = c.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger' AND substr(name,1,length(?))=?"),
                            {prefix, prefix});
         !q.atEnd(); q.next())
        triggers << q.value(0).toString();
    for (const QString& name : triggers)
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + quotedName(name));
    c.exec(QStringLiteral("DROP TABLE IF EXISTS ") + quotedName(table));
}

}  // namespace store
