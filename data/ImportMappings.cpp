/*
 * Keeps one mapping text per CSV header in a table of the ledger file; saving and looking up build
 * the table name and key through the same helpers, so they must change together.
 */
#include "ImportMappings.h"

#include "store/Connection.h"
#include "store/QuotedName.h"

namespace data {
namespace {

// Fields " 日付" and "支出 " give the key "日付\n支出", so blanks around a name do not matter but the
// order of columns does.
QString headerKey(const QStringList& header)
{
    QStringList names;
    for (const QString& h : header)
        names << h.trimmed();
    return names.join(QLatin1Char('\n'));
}

bool tableInFile(store::Connection& db, const QString& table)
{
    return !db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? ;"), {table}).atEnd();
}

}  // namespace

QString ImportMappingsTable(const LedgerFile& file) { return file.ledger() + QStringLiteral("_取込対応"); }

std::optional<ledger::ImportMapping> RememberedMapping(store::Connection& db, const LedgerFile& file,
                                                       const QStringList& header)
{
    const QString table = ImportMappingsTable(file);
    // Selecting from a missing table is an SQL error, so a ledger without one answers "none" here.
    if (!tableInFile(db, table))
        return std::nullopt;
    store::Query q = db.select(QStringLiteral("SELECT 対応 FROM ") + store::quotedName(table) +
                                   QStringLiteral(" WHERE 見出し=? ;"),
                               {headerKey(header)});
    if (q.atEnd())
        return std::nullopt;
    return ledger::MappingFromText(q.value(0).toString());
}

void RememberMapping(store::Connection& db, const LedgerFile& file, const QStringList& header,
                     const ledger::ImportMapping& mapping)
{
    const QString table = store::quotedName(ImportMappingsTable(file));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + table +
            QStringLiteral(" ( 見出し TEXT PRIMARY KEY,対応 TEXT ) ;"));
    // The primary key on 見出し makes this replace the header's earlier mapping instead of adding a
    // second row.
    db.exec(QStringLiteral("INSERT OR REPLACE INTO ") + table + QStringLiteral(" ( 見出し,対応 ) VALUES ( ?,? ) ;"),
            {headerKey(header), ledger::MappingText(mapping)});
}

}  // namespace data
