#include "CsvTables.h"

#include "ListingRows.h"
#include "core/CsvFields.h"
#include "store/Connection.h"

namespace data {
namespace {

using RowVisit = std::function<bool(const QStringList&)>;

bool isNumberColumn(int column) { return column >= 3 && column <= 5; }

// A stored value as its field: numbers in the form that reads back
// exactly, a null as the empty field.
QString fieldText(const store::RowValue& value, bool numberColumn)
{
    switch (value.type()) {
    case store::RowValue::Type::Null:
        return QString();
    case store::RowValue::Type::Real:
        return numberColumn ? ledger::CsvNumber(value.real()) : value.text();
    default:
        return value.text();
    }
}

QStringList entryFields(const store::Cursor& row)
{
    QStringList fields;
    fields.reserve(kGridColumnCount);
    for (int c = 0; c < kGridColumnCount; ++c)
        fields << fieldText(row.value(c), isNumberColumn(c));
    return fields;
}

QStringList gridHeader()
{
    QStringList header;
    for (const GridColumn& c : kGridColumns)
        header << QString::fromUtf16(c.name);
    return header;
}

QString gridColumnList() { return gridHeader().join(u','); }

QString entryName(const QStringList& fields)
{
    return QStringLiteral("%1 %2 %3").arg(fields.value(0), fields.value(6), fields.value(5));
}

// Steps `sql`'s rows, in a snapshot of the file, each row's fields to `row`.
void forEachSelectedRow(const QString& fileName, const QString& sql, const RowVisit& row,
                        const std::function<QStringList(const store::Cursor&)>& fieldsOf)
{
    store::Connection db(fileName);
    const store::ReadTransaction snapshot(db);
    store::Cursor rows(db, sql);
    rows.start();
    while (rows.next())
        if (!row(fieldsOf(rows)))
            break;
    rows.stop();
}

}  // namespace

CsvTable ListedEntriesCsv(const LedgerFile& file, const ListingQuery& listing)
{
    const QString fileName = file.fileName;
    const QString rowSql = ListingRowSql(file);
    return {gridHeader(),
            [fileName, rowSql, listing](const RowVisit& row) {
                store::Connection db(fileName);
                const store::ReadTransaction snapshot(db);
                store::Cursor rowids(db, listing.sql);
                store::Cursor entry(db, rowSql);
                rowids.start(listing.values);
                while (rowids.next()) {
                    entry.start({rowids.value(0).variant()});
                    if (!entry.next())
                        continue;
                    const QStringList fields = entryFields(entry);
                    entry.stop();
                    if (!row(fields))
                        break;
                }
                rowids.stop();
            },
            entryName};
}

CsvTable EveryEntryCsv(const LedgerFile& file)
{
    const QString fileName = file.fileName;
    const QString sql = QStringLiteral("SELECT ") + gridColumnList() + QStringLiteral(" FROM ") + file.ledger() +
                        QLatin1Char(' ') + OrderClause(ByDate);
    return {gridHeader(),
            [fileName, sql](const RowVisit& row) {
                forEachSelectedRow(fileName, sql, row, entryFields);
            },
            entryName};
}

CsvTable MasterCsv(const LedgerFile& file, ledger::MasterKind kind)
{
    const QString fileName = file.fileName;
    const QString nameColumn = ledger::MasterNameColumn(kind);
    const QString sql = QStringLiteral("SELECT ") + nameColumn + QStringLiteral(",備考 FROM ") +
                        ledger::MasterTable(kind) + QStringLiteral(" ORDER BY ") + nameColumn + QStringLiteral(" ;");
    return {{nameColumn, QStringLiteral("備考")},
            [fileName, sql](const RowVisit& row) {
                forEachSelectedRow(fileName, sql, row, [](const store::Cursor& r) {
                    return QStringList{fieldText(r.value(0), false), fieldText(r.value(1), false)};
                });
            },
            [](const QStringList& fields) { return fields.value(0); }};
}

}  // namespace data
