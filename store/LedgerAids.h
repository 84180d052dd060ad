#pragma once
// What the file keeps beside the ledger table so that the screens answer
// at once on a large ledger: the indexes the listings read in their sort
// orders, and the sums by period kept by triggers. None of it holds
// anything the ledger does not; each part is made again from the ledger
// when it is missing or not in its current form, so a file written by an
// older version or by another program is brought up to date at the next
// start.
#include "Connection.h"

#include <QString>

namespace store {

// Whether every part is in the file in its current form.
bool ledgerAidsInPlace(Connection& connection, const QString& ledgerTable);

// Makes every missing part from the ledger, inside the caller's
// transaction (a new or converted file, whose indexes in the Japanese
// order are all made by this version: it is marked so).
void buildLedgerAids(Connection& connection, const QString& ledgerTable);

// At start-up: looks at the file without writing; makes what is missing
// in a transaction of its own, mending first the indexes in the
// Japanese order of a file not yet marked as built by the sound comparison
// (JapaneseIndexes.h), looking again once it holds the write lock
// (another instance may have done it meanwhile). Returns whether every
// part is in place afterwards: a file held by another program is left as
// it is and the screens read the ledger the plain way (the mending waits
// for the next start). Any other failure is a DbError, the file left as
// it was.
bool keepLedgerAids(Connection& connection, const QString& ledgerTable);

}  // namespace store
