#pragma once
// The ledger rows a rename moves from one name to another in one category
// column, found and written in one pass each, and kept by the history as
// one record instead of every row's values before and after: the rowids,
// and of each row a digest of its other columns, from which an undo or a
// redo tells whether the rows are still as the step left them.
//
// The digest is FNV-1a over each value's type and bytes (a number's eight
// bytes, a text's or blob's length and bytes), in the order of the columns:
// the same values always give the same digest, whichever program reads
// them, and any change of a value, of its type or of a REAL's last bit
// gives another one but by a chance of one in 2^64.
#include "Connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace store {

struct RenamedRows {
    QString column;
    // The rows that held the name (the old one for a rename, the new one
    // for its undo) and those that held no value, each in rowid order.
    std::vector<qlonglong> named;
    std::vector<qlonglong> unnamed;
    // Of each row of `named`, then of `unnamed`: the digest of its other
    // columns, which the rename leaves as they are.
    std::vector<quint64> digests;

    bool empty() const { return named.empty() && unnamed.empty(); }
};

// The digest of a row's values but the one at `skipped`.
quint64 rowDigest(std::span<const RowValue> row, size_t skipped);

// The rows of `ledgerTable` (whose columns are `columns`, in their order)
// whose `column` is to change from `from` to `to`: those holding `from`
// (none when it is `to` itself), and when `withNull` those holding no
// value, with their digests. One pass.
RenamedRows findRenamedRows(Connection& connection, const QString& ledgerTable, const QStringList& columns,
                            const QString& column, const QString& from, const QString& to, bool withNull);

// A list of rowids as the history keeps it: a JSON array of the numbers,
// which the engine reads back with json_each; and the digests as eight
// bytes each, the lowest first.
QString rowidList(const std::vector<qlonglong>& rowids);
std::vector<qlonglong> rowidsOfList(const QString& list);
QByteArray digestBytes(const std::vector<quint64>& digests);
std::vector<quint64> digestsOfBytes(const QByteArray& bytes);

// The temporary table of one connection that names the rows a rename or
// its undo writes: 行 the rowid, 値 the value the row's column takes.
// Emptied before each write, then given its rows.
QString renamedRowsTable();
void clearRenamedRowsTable(Connection& connection);
void addRenamedRows(Connection& connection, const std::vector<qlonglong>& rowids, const QVariant& value);

}  // namespace store
