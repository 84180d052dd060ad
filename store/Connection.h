#pragma once
// A connection to the ledger file (DbConnection.h) with what works on one:
// its result sets and row values, cursors, transactions, the creation of a
// file, its creation locale and journal, and the busy timeout, so that
// one include serves their users.
#include "BoundValue.h"
#include "BusyTimeout.h"
#include "Creation.h"
#include "CreationLocale.h"
#include "Cursor.h"
#include "DbConnection.h"
#include "DbError.h"
#include "Query.h"
#include "RowValue.h"
#include "Transaction.h"
#include "JournalMode.h"
