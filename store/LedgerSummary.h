#pragma once
// The sums of the ledger by period, kept beside it in the table
// <ledger>_集計 by three triggers on the ledger, so that they stay right
// whatever writes the file: this program, a conversion, or another tool
// that has the Japanese order registered.
//
// One row per group of entries: the expense rows (支出 not empty) and the
// income rows (収入 not empty), each as a whole in one year, one month or
// one day, and by the name of one category column in one year. A period is
// then a few rows of sums; what is left of a name's period beside its
// whole years (months at most) is read from the ledger's entries of those
// days. Months of names are not kept: with thousands of names they would
// take as many rows as the ledger has entries.
//
// A sum kept here equals the engine's SUM over the same entries to the
// last bit, whatever order either adds them in, because no addition
// rounds: every amount and quantity kept is a multiple of 1/1024 below
// 2^43, and the magnitudes of the whole ledger add up to less than 2^42.
// An entry the sums cannot stand for (a date that is not a text of eight
// bytes, all digits, with a month from 01 to 12 and a day from 01 to 31, a
// number of another kind, a name that is not a text) is counted instead of
// kept; while one is in the ledger, or the magnitudes are too large, the
// sums are not to be used, and the figures come from the ledger itself.
// Writing the sums needs an engine of version 3.38 or later (json_each,
// upsert).
#include "Connection.h"
#include "RenamedRows.h"
#include "SummaryTerms.h"

#include <QString>

#include <functional>
#include <optional>

namespace store {

// The ledger column whose names a group holds (empty for the wholes), and
// the group that holds the names of a ledger column.
QString groupColumn(SumGroup group);
std::optional<SumGroup> groupOfColumn(const QString& column);

bool ledgerSummaryInPlace(Connection& connection, const QString& ledgerTable);
// Makes the table and its triggers afresh from the ledger, inside the
// caller's transaction, and then the sums by combinations of names
// (PairSums.h), which are exact only while these are.
void buildLedgerSummary(Connection& connection, const QString& ledgerTable);
// Takes the table and its triggers away, those of the sums by combinations
// of names too, so that many rows can go into the ledger at once;
// buildLedgerSummary makes them again.
void dropLedgerSummary(Connection& connection, const QString& ledgerTable);

// The number of entries of the ledger, from the kept expense counts and
// the entries without an expense (read through the index of 支出), so
// without a pass over the ledger. Nothing when the sums are not in their
// current form or hold entries they cannot stand for.
std::optional<long long> keptEntryCount(Connection& connection, const QString& ledgerTable);

// Whether the kept sums stand for the whole ledger now: no entry is only
// counted and the magnitudes are small enough (see above).
bool summaryUsable(Connection& connection, const QString& ledgerTable);

// Renames `from` to `to` in one category column of the ledger (the rows
// whose column equals `from`, and when `from` is blank also those without
// a value), with the kept sums moved along in one step instead of entry by
// entry: inside the caller's transaction, the triggers taken away
// meanwhile. The rows are written in rowid order, and a history step
// recorded on the connection keeps them as one record (RenamedRows.h).
void renameInLedger(Connection& connection, const QString& ledgerTable, const QString& column, const QString& from,
                    const QString& to);

// Gives the `named` value to the column of the rows `rows` names as
// named, and `unnamed` to those it names as without a value (a rename, or
// its undo or redo), with the kept sums moved along as rewriteLedgerRows
// moves them. Nothing is recorded in the history.
void writeRenamedRows(Connection& connection, const QString& ledgerTable, const RenamedRows& rows,
                      const QVariant& named, const QVariant& unnamed);

// Runs `write`, which turns the ledger entries `before` selects into those
// `after` selects (each a FROM clause whose rows have the ledger's column
// names, with the bound `values`: the entries as they are and as they
// will be, say from images kept elsewhere), with the kept sums moved along
// in one step instead of entry by entry: inside the caller's transaction,
// the triggers taken away meanwhile. The sums end as the triggers would
// have left them. The texts of `before` and `after` may lack the ledger's
// collation: the sums compare them only for being empty, which the
// Japanese order tells as the bytes do.
void rewriteLedgerRows(Connection& connection, const QString& ledgerTable, const QString& before, const QString& after,
                       const QVariantList& values, const std::function<void()>& write);

}  // namespace store
