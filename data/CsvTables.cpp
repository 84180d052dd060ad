#include "CsvTables.h"

#include "CsvRowLines.h"
#include "OrderedParts.h"
#include "ReadingSteps.h"
#include "ListingRows.h"
#include "core/CsvFields.h"
#include "store/Connection.h"
#include "store/MappedReads.h"

#include <QByteArray>

namespace data {
namespace {

using RowVisit = std::function<bool(const QStringList&)>;
using LineVisit = std::function<bool(QByteArrayView)>;
using CursorVisit = std::function<bool(const store::Cursor&)>;

bool isNumberColumn(int column) { return column >= 3 && column <= 5; }
bool noNumberColumn(int) { return false; }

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

QStringList rowFields(const store::Cursor& row, int columns, NumberColumns isNumber)
{
    QStringList fields;
    fields.reserve(columns);
    for (int c = 0; c < columns; ++c)
        fields << fieldText(row.value(c), isNumber(c));
    return fields;
}

// The two ways a table hands its rows on, from the same cursor: as fields
// or as lines. The line is made in one buffer used again for every row.
CursorVisit asFields(const RowVisit& row, int columns, NumberColumns isNumber)
{
    return [&row, columns, isNumber](const store::Cursor& c) { return row(rowFields(c, columns, isNumber)); };
}

CursorVisit asLines(const LineVisit& line, int columns, NumberColumns isNumber)
{
    return [&line, columns, isNumber, buffer = QByteArray()](const store::Cursor& c) mutable {
        buffer.resize(0);
        AppendCsvRow(buffer, c, columns, isNumber);
        return line(buffer);
    };
}

QStringList gridHeader()
{
    QStringList header;
    for (const GridColumn& c : kGridColumns)
        header << QString::fromUtf16(c.name);
    return header;
}

QString entryName(const QStringList& fields)
{
    return QStringLiteral("%1 %2 %3").arg(fields.value(0), fields.value(6), fields.value(5));
}

// Steps the rows of `sql` (bound `values`) on `db`, each to `visit` until
// it returns false.
void stepRows(store::Connection& db, const QString& sql, const QVariantList& values, const CursorVisit& visit)
{
    store::Cursor rows(db, sql);
    rows.start(values);
    while (rows.next())
        if (!visit(rows))
            break;
    rows.stop();
}

// The same, in a snapshot of the file on a connection of its own.
void stepRowsOfFile(const QString& fileName, const QString& sql, const CursorVisit& visit)
{
    store::Connection db(fileName);
    store::readMapped(db);
    const store::ReadTransaction snapshot(db);
    stepRows(db, sql, {}, visit);
}

// The statement of a listing with the grid's columns, when the engine reads
// it in the same way as the listing's own (the same indexes in the same
// direction, the same sorts): it then gives the same rows in the same order,
// ties included, and the columns come with each row.
std::optional<ListingQuery> listingWithColumns(store::Connection& db, const LedgerFile& file,
                                               const ListingQuery& listing)
{
    ListingQuery withColumns = ListingColumnsQuery(file, listing);
    if (withColumns.sql.isEmpty() || ReadingSteps(db, withColumns.sql, withColumns.values) !=
                                           ReadingSteps(db, listing.sql, listing.values))
        return std::nullopt;
    return withColumns;
}

// The rows of a listing in its order, with their columns: read by the
// statement with the columns when it reads as the listing's own, otherwise
// each row by its rowid after the listing's own statement.
void stepListing(const LedgerFile& file, const ListingQuery& listing, const CursorVisit& visit)
{
    store::Connection db(file.fileName);
    store::readMapped(db);
    const store::ReadTransaction snapshot(db);
    if (const std::optional<ListingQuery> withColumns = listingWithColumns(db, file, listing)) {
        stepRows(db, withColumns->sql, withColumns->values, visit);
        return;
    }
    store::Cursor entry(db, ListingRowSql(file));
    stepRows(db, listing.sql, listing.values, [&](const store::Cursor& rowid) {
        entry.start({rowid.value(0).variant()});
        const bool goOn = !entry.next() || visit(entry);
        entry.stop();
        return goOn;
    });
}

// Entries in a part each when the rows are read in parts on several threads.
constexpr long long kEntriesPerPart = 20000;

// The lines of a large export are made on several threads, by parts of
// its order, when the engine reads each part as it reads the whole;
// otherwise as `inOnePiece` makes them.
void stepLines(const QString& fileName, const RowPartsPlan& plan, const LineVisit& line,
               const std::function<void()>& inOnePiece)
{
    if (!StepLinesInParts(fileName, plan, kGridColumnCount, isNumberColumn, line))
        inOnePiece();
}

}  // namespace

CsvTable ListedEntriesCsv(const LedgerFile& file, const ListingQuery& listing)
{
    return {gridHeader(),
            [file, listing](const RowVisit& row) {
                stepListing(file, listing, asFields(row, kGridColumnCount, isNumberColumn));
            },
            entryName,
            [file, listing](const LineVisit& line) {
                const RowPartsPlan parts = [&](store::Connection& db, const RowPartSink& part) {
                    const std::optional<ListingQuery> withColumns = listingWithColumns(db, file, listing);
                    return withColumns &&
                           OrderedParts(db, withColumns->sql, withColumns->values, kEntriesPerPart, part);
                };
                stepLines(file.fileName, parts, line,
                          [&] { stepListing(file, listing, asLines(line, kGridColumnCount, isNumberColumn)); });
            }};
}

CsvTable EveryEntryCsv(const LedgerFile& file)
{
    const QString fileName = file.fileName;
    const QString sql = QStringLiteral("SELECT ") + gridHeader().join(u',') + QStringLiteral(" FROM ") +
                        file.ledger() + QLatin1Char(' ') + OrderClause(ByDate);
    return {gridHeader(),
            [fileName, sql](const RowVisit& row) {
                stepRowsOfFile(fileName, sql, asFields(row, kGridColumnCount, isNumberColumn));
            },
            entryName,
            [fileName, sql](const LineVisit& line) {
                const RowPartsPlan parts = [&](store::Connection& db, const RowPartSink& part) {
                    return OrderedParts(db, sql, {}, kEntriesPerPart, part);
                };
                stepLines(fileName, parts, line,
                          [&] { stepRowsOfFile(fileName, sql, asLines(line, kGridColumnCount, isNumberColumn)); });
            }};
}

CsvTable MasterCsv(const LedgerFile& file, ledger::MasterKind kind)
{
    const QString fileName = file.fileName;
    const QString nameColumn = ledger::MasterNameColumn(kind);
    const QString sql = QStringLiteral("SELECT ") + nameColumn + QStringLiteral(",備考 FROM ") +
                        ledger::MasterTable(kind) + QStringLiteral(" ORDER BY ") + nameColumn + QStringLiteral(" ;");
    return {{nameColumn, QStringLiteral("備考")},
            [fileName, sql](const RowVisit& row) { stepRowsOfFile(fileName, sql, asFields(row, 2, noNumberColumn)); },
            [](const QStringList& fields) { return fields.value(0); },
            [fileName, sql](const LineVisit& line) {
                stepRowsOfFile(fileName, sql, asLines(line, 2, noNumberColumn));
            }};
}

}  // namespace data
