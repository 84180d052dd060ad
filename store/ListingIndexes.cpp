#include "ListingIndexes.h"

#include "IndexName.h"
#include "QuotedName.h"

#include <QHash>

namespace store {
namespace {

// The stored definitions of the ledger's indexes by name.
QHash<QString, QString> storedIndexes(Connection& c, const QString& ledgerTable)
{
    QHash<QString, QString> stored;
    for (Query q = c.select(QStringLiteral("SELECT name,sql FROM sqlite_master WHERE type='index' AND tbl_name=? ;"),
                            {ledgerTable});
         !q.atEnd(); q.next())
        stored.insert(q.value(0).toString(), q.value(1).toString());
    return stored;
}

IndexDefinition listingIndex(const QString& table, const QString& leading, const QString& keys)
{
    const QString name = indexName(table, leading);
    return {name, QStringLiteral("CREATE INDEX ") + name + QStringLiteral(" ON ") + table + QStringLiteral(" ( ") +
                      keys + QStringLiteral(" )")};
}

}  // namespace

std::vector<IndexDefinition> listingIndexDefinitions(const QString& table)
{
    // 適用順: ORDER BY 適用,支出,収入,日付 DESC,支払
    // 支出順: ORDER BY 支出,収入,日付 DESC,支払
    // 支払順: ORDER BY 支払,日付 DESC,支出,収入
    // Each index holds its order's keys with every direction turned round,
    // and the engine reads it backwards: the same order, but an entry newer
    // than the others of its names goes at the end of their run, where the
    // entries of a household's file mostly come, and the pages it fills
    // stay full; at the front of the run, as the keys in the order's own
    // directions would put it, the page splits leave half-empty pages
    // behind (grown entry by entry, the three indexes took 1.7 times the
    // pages).
    // 日付順 reads the single-column index of 日付 backwards and sorts the
    // rows of one day.
    return {
        listingIndex(table, QStringLiteral("支出"), QStringLiteral("支出 DESC,収入 DESC,日付")),
        listingIndex(table, QStringLiteral("適用"), QStringLiteral("適用 DESC,支出 DESC,収入 DESC,日付")),
        listingIndex(table, QStringLiteral("支払"), QStringLiteral("支払 DESC,日付")),
    };
}

std::vector<IndexDefinition> missingListingIndexes(Connection& c, const QString& ledgerTable)
{
    const QHash<QString, QString> stored = storedIndexes(c, ledgerTable);
    std::vector<IndexDefinition> missing;
    for (IndexDefinition& index : listingIndexDefinitions(ledgerTable))
        if (stored.value(index.name) != index.sql)
            missing.push_back(std::move(index));
    return missing;
}

bool listingIndexesInPlace(Connection& c, const QString& ledgerTable)
{
    return missingListingIndexes(c, ledgerTable).empty();
}

void buildListingIndex(Connection& c, const IndexDefinition& index)
{
    c.exec(QStringLiteral("DROP INDEX IF EXISTS ") + quotedName(index.name) + QStringLiteral(" ;"));
    c.exec(index.sql + QStringLiteral(";"));
}

void buildListingIndexes(Connection& c, const QString& ledgerTable)
{
    for (const IndexDefinition& index : missingListingIndexes(c, ledgerTable))
        buildListingIndex(c, index);
}

}  // namespace store
