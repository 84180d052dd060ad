#pragma once
// The exports the screens' menus offer, without widgets: each asks for the
// file and its encoding in the save dialog, writes it with a progress that
// can be cancelled, and tells the outcome in Japanese.
#include "core/Categories.h"
#include "data/Listing.h"

#include <QString>

namespace ledger {

// The save dialog's file types, in the order offered; the first is the default.
inline constexpr const char16_t* kCsvFileTypes[] = {u"CSV UTF-8 (*.csv)", u"CSV Shift_JIS (*.csv)"};

// The entry screen's listing as last listed (its period, filters and sort
// order), every row of it.
void ExportListingCsv(const data::ListingQuery& listing);
// Every entry of the ledger in 日付順.
void ExportLedgerCsv();
// A master's names and remarks.
void ExportMasterCsv(MasterKind kind);

}  // namespace ledger
