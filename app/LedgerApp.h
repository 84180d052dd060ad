#pragma once
// The state that every screen shares. It lives from start-up to the end of
// the process; no screen resets it when it unloads or reloads.
#include "core/Categories.h"

#include <QString>

#include <array>
#include <optional>

namespace ledger {

// Request codes: base + MasterKind. Below 10 asks for maintenance of a name,
// every other code for a name picked into a field.
enum RequestBase { MaintainMaster = 0, PickIntoEntry = 10, PickIntoEntryFilter = 100, PickIntoAnalysisFilter = 200 };

constexpr int RequestCode(RequestBase base, MasterKind kind) { return static_cast<int>(base) + static_cast<int>(kind); }

inline constexpr int kColourRoleCount = 10;
inline constexpr int kEntryValueCount = 8;

struct LedgerApp {
    QString DbFileName;
    QString LedgerTable;
    QString OldLedgerTable;
    QString WorkId;
    double CentreOffsetX = 0;  // twips
    double CentreOffsetY = 0;  // twips
    std::array<QString, kColourRoleCount> SchemeColours;
    QString LedgerMinDate;
    QString LedgerMaxDate;
    std::optional<int> ListRequest;
    QString PickedName;
    // 日付, 収入, 支出, 単価, 個数, 金額, 適用, 支払
    std::array<QString, kEntryValueCount> SelectedEntry;
    // The locale text written into a database file this program creates.
    QString CreationLocale;
    // Whether the file keeps its indexes and sums beside the ledger in their
    // current form (set when the file is opened at start-up); without them
    // every figure is read from the ledger itself.
    bool LedgerAidsKept = false;
    // Whether the aids missing at this start are yet to be made once the
    // first screen shows (KeepLedgerAidsInView).
    bool LedgerAidsToBuild = false;
};

// The one instance of the shared state.
LedgerApp& Shared();

// The master of the list request: the request code modulo 10.
MasterKind RequestedMaster();

// The start values: the file and table names and the centring offsets;
// everything else empty.
void SetStartValues(const QString& creationLocale);

}  // namespace ledger
