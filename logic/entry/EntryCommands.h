#pragma once
// What the entry screen's load and listing buttons do, on the screen's
// fields as the logic sees them, so that each can run without the screen.
#include "LedgerListing.h"
#include "core/Categories.h"
#include "interaction/Fields.h"

#include <array>
#include <memory>

namespace ledger {

// The controls of the entry screen that the commands read and write. The
// screen fills it with designated initialisers.
struct EntryForm {
    // The entry row.
    ui::Field* Text1 = nullptr;  // date
    ui::Field* Text2 = nullptr;  // unit price
    ui::Field* Text3 = nullptr;  // quantity
    // Text6, Text4, Text5, Text7: the entry's description, income, expense
    // and payment method.
    ByCategory<ui::Field*> names{};
    ui::Caption* Label1 = nullptr;  // amount
    // The period and the filter boxes Text12, Text10, Text11, Text13.
    ui::Field* Text9 = nullptr;  // period start
    ui::Field* Text8 = nullptr;  // period end
    ByCategory<ui::Field*> filters{};
    // The six totals, left to right: Label10, Label9, Label8, Label11, Label6, Label7.
    std::array<ui::Caption*, 6> totals{};
    const ui::OptionGroup* sortOrder = nullptr;  // Option2
    const ui::OptionGroup* mode = nullptr;       // Option1: 登録, 変更, 削除
    LedgerGrid* grid = nullptr;                  // Data1 behind DBGrid1
    // While the load's totals wait for the build of the sums: held here,
    // let go as soon as anything else writes or empties the totals, so
    // that the waiting totals are then never shown.
    std::shared_ptr<const void> waitingTotals;
};

// The texts of four category fields, trimmed or as they stand.
CategoryNames TextsOf(const ByCategory<ui::Field*>& fields, bool trimmed);

// What the screen's load fills in: the ledger's date range, the fields at
// their start values, the listing and the totals; while the sums are still
// to be made at this start, the totals once they are (AfterLedgerAidsBuild).
// The listing's rows are counted once its first screen has been drawn
// (LedgerGridModel.h).
void LoadEntryFields(EntryForm& form);

// The listing with the period and the four filter boxes as they stand,
// counted as `counting` says.
void ListWithFilterBoxes(EntryForm& form, data::Counting counting = data::Counting::BeforeRows);

// Empties the six totals (after an edit, or for a listing that shows none).
void EmptyTotals(EntryForm& form);

// "計算" and a click on a sort order: check the period, list, total.
void ReListWithTotals(EntryForm& form);

// "同収入" (0), "同支出" (1), "同適用" (2), "同支払" (3): the rows of the
// period that share the entry's one category; the totals are emptied.
void ListSameCategory(EntryForm& form, int index);

}  // namespace ledger
