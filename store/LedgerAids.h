#pragma once
// What the file keeps beside the ledger table so that the screens answer
// at once on a large ledger: the indexes the listings read in their sort
// orders, and the sums by period kept by triggers. None of it holds
// anything the ledger does not; each part is made again from the ledger
// when it is missing or not in its current form, so a file written by an
// older version or by another program is brought up to date at the next
// start.
#include "Connection.h"
#include "ListingIndexes.h"

#include <QString>

#include <vector>

namespace store {

// Whether every part is in the file in its current form.
bool ledgerAidsInPlace(Connection& connection, const QString& ledgerTable);

// Makes every missing part from the ledger, inside the caller's
// transaction (a new or converted file, whose indexes in the Japanese
// order are all made by this version: it is marked so).
void buildLedgerAids(Connection& connection, const QString& ledgerTable);

// One step of bringing the aids up to date, each in a transaction of its
// own, so that an end between two steps keeps what the earlier ones made
// and the next start goes on from there.
struct LedgerAidStep {
    enum Kind {
        // The indexes in the Japanese order of a file not yet marked as
        // built by the sound comparison (JapaneseIndexes.h) walked, and
        // mended where found out of order; those the later steps make
        // afresh are left alone.
        MendOrder,
        ListingIndex,  // one listing index made afresh (`index`)
        Sums,          // the kept sums made from the ledger
        PairSums,      // the kept sums by combinations of names, alone
        // The file marked as holding sound indexes, once every index the
        // earlier steps did not walk is made afresh.
        MarkOrder,
    };
    Kind kind;
    IndexDefinition index;  // for ListingIndex
};

// The steps still to be taken, in their order; none when every part is in
// place. Reads only.
std::vector<LedgerAidStep> missingLedgerAids(Connection& connection, const QString& ledgerTable);

// Takes one step in a transaction of its own, looking again once it holds
// the write lock (another instance may have taken it meanwhile). Any
// failure is a DbError, the file left as the step found it.
void takeLedgerAidStep(Connection& connection, const QString& ledgerTable, const LedgerAidStep& step);

// At start-up: takes every step missingLedgerAids gives, in turn. Returns
// whether every part is in place afterwards: a file held by another
// program is left as the steps so far left it and the screens read the
// ledger the plain way (the rest waits for the next start). Any other
// failure is a DbError, the file left as the last step found it.
bool keepLedgerAids(Connection& connection, const QString& ledgerTable);

}  // namespace store
