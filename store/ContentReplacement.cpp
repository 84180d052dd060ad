#include "ContentReplacement.h"

#include "StatementFailure.h"

#include <sqlite3.h>

namespace store {
namespace {

qlonglong pageSize(Connection& c)
{
    Query q = c.select(QStringLiteral("PRAGMA page_size"));
    return q.atEnd() ? 0 : q.value(0).toLongLong();
}

// Gives the source's pages the size of the destination's: out of the
// write-ahead log, where the page size is fixed, and rebuilt.
void matchPageSize(Connection& source, qlonglong size)
{
    if (pageSize(source) == size)
        return;
    source.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    source.exec(QStringLiteral("PRAGMA page_size=%1").arg(size));
    source.exec(QStringLiteral("VACUUM"));
}

}  // namespace

void replaceContent(Connection& destination, const QString& sourceFile)
{
    Connection source(sourceFile);
    matchPageSize(source, pageSize(destination));
    const QString what = QStringLiteral("%1 の内容で %2 を置き換え").arg(sourceFile, destination.fileName());
    sqlite3* to = destination.handle();
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", source.handle(), "main");
    if (!backup)
        engineFailure(to, what);
    // Every page in one step: one write transaction on the destination.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        engineFailure(to, what);
}

}  // namespace store
