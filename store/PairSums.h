#pragma once
// The expense sums of the ledger by year for combinations of names of two
// or three of the columns 適用, 支出 and 支払, kept beside it in the table
// <ledger>_組集計 by three triggers on the ledger, so that a total filtered
// on two frequent names is a few rows of sums instead of hundreds of
// thousands of entries.
//
// Only frequent names are kept, so that the table stays small however
// many names the ledger has: a name is marked as frequent when it has
// kFrequentEntries expense entries or more in one year when the table is
// made, and a description and an expense name together when they share
// that many in one year. A name not marked has fewer in every year, so
// reading its entries reads at most that many a year.
// The sums of a combination are kept for the entries whose names are all
// marked (a pair of two marked names; the three names when the description
// and the expense are marked together and the payment is marked); the
// figures of any other combination come from the ledger, through the index
// of a name that is not marked, which holds few entries.
//
// The marks change only when the table is made afresh: a write keeps the
// sums of the combinations as they are marked, so every combination kept
// stays exact under every writer. A rename of a marked name drops that
// name's sums and marks the table as to be made again at the next start;
// a name become frequent in the ledger's last two years without a mark
// has it made again at the next start too.
//
// An entry is kept exactly when the sums by period keep it
// (LedgerSummary.h): the same condition, the same reason the sums are
// exact, and the sums are used only while those are.
#include "Connection.h"

#include <QString>
#include <QVariantList>

#include <optional>

namespace store {

// Expense entries in one year from which a name, or a description and an
// expense together, is frequent.
inline constexpr long long kFrequentEntries = 256;

// The combinations kept, and the column each name of one stands for.
enum class PairKind {
    DescriptionExpense = 21,         // 適用, 支出
    DescriptionPayment = 22,         // 適用, 支払
    ExpensePayment = 23,             // 支出, 支払
    DescriptionExpensePayment = 24,  // 適用, 支出, 支払
};

QString pairSumsTable(const QString& ledgerTable);

// Whether the table and its triggers are in the file in their current
// form: the sums kept are right. In place when, besides, the table is not
// marked to be made again and no name has become frequent unmarked.
bool pairSumsKept(Connection& connection, const QString& ledgerTable);
bool pairSumsInPlace(Connection& connection, const QString& ledgerTable);

// Makes the table and its triggers afresh from the ledger, inside the
// caller's transaction, after the kept sums by period, whose counts by
// name and year tell the frequent names. `everyExpenseKept`: whether the
// sums by period stand for the ledger (LedgerSummary.h summaryUsable), so
// that every expense entry is one they keep.
void buildPairSums(Connection& connection, const QString& ledgerTable, bool everyExpenseKept);
void dropPairSums(Connection& connection, const QString& ledgerTable);

// The triggers taken away and put back, for a write that moves the sums
// itself.
void dropPairSumTriggers(Connection& connection, const QString& ledgerTable);
void makePairSumTriggers(Connection& connection, const QString& ledgerTable);

// Moves the sums for a write of the ledger entries `before` selects into
// those `after` selects (FROM clauses whose rows have the ledger's column
// names, with the bound `values`), both read before the write, with the
// triggers away (LedgerSummary.h rewriteLedgerRows).
void rewritePairSums(Connection& connection, const QString& ledgerTable, const QString& before,
                     const QString& after, const QVariantList& values);

// Before a rename of `from` to `to` in `column`, with the triggers away:
// the sums of either name when one of them is marked are dropped and the
// table marked to be made again (the entries of the two names then are in
// no kept sum, and the marks stay right).
void forgetRenamedPairSums(Connection& connection, const QString& ledgerTable, const QString& column,
                           const QString& from, const QString& to);

struct PairTotal {
    long long count = 0;
    double quantity = 0;
    double amount = 0;
};

// The kept sums of the names `names` (in the order of the kind's columns)
// over the years `firstYear`..`lastYear` (four digits each), when the sums
// are kept and every name of the combination is marked; otherwise none.
std::optional<PairTotal> keptPairTotal(Connection& connection, const QString& ledgerTable, PairKind kind,
                                       const QStringList& names, const QString& firstYear,
                                       const QString& lastYear);

}  // namespace store
