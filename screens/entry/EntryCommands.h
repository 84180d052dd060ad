#pragma once
// What the entry screen's load and listing buttons do, on the screen's
// fields as the logic sees them, so that each can run without the screen.
#include "LedgerListing.h"
#include "ui/Fields.h"

#include <array>

namespace ledger {

// The controls of the entry screen that the commands read and write.
struct EntryForm {
    ui::Field* Text1 = nullptr;   // entry date
    ui::Field* Text2 = nullptr;   // unit price
    ui::Field* Text3 = nullptr;   // quantity
    ui::Field* Text4 = nullptr;   // income category
    ui::Field* Text5 = nullptr;   // expense category
    ui::Field* Text6 = nullptr;   // description
    ui::Field* Text7 = nullptr;   // payment method
    ui::Field* Text8 = nullptr;   // period end
    ui::Field* Text9 = nullptr;   // period start
    ui::Field* Text10 = nullptr;  // income filter
    ui::Field* Text11 = nullptr;  // expense filter
    ui::Field* Text12 = nullptr;  // description filter
    ui::Field* Text13 = nullptr;  // payment filter
    ui::Caption* Label1 = nullptr;  // amount
    // The six totals, left to right: Label10, Label9, Label8, Label11, Label6, Label7.
    std::array<ui::Caption*, 6> totals{};
    const ui::OptionGroup* sortOrder = nullptr;  // Option2
    LedgerGrid* grid = nullptr;                  // Data1 behind DBGrid1
    const ui::OptionGroup* mode = nullptr;       // Option1: 登録, 変更, 削除
};

// Steps 3 and 5 to 7 of the screen's load: the ledger's date range, the
// fields at their start values, the listing and the totals.
void LoadEntryFields(EntryForm& form);

// The listing with the period and the four filter boxes as they stand.
void ListWithFilterBoxes(EntryForm& form);

// "計算" and a click on a sort order: check the period, list, total.
void ReListWithTotals(EntryForm& form);

// "同収入" (0), "同支出" (1), "同適用" (2), "同支払" (3): the rows of the
// period that share the entry's one category; the totals are emptied.
void ListSameCategory(EntryForm& form, int index);

}  // namespace ledger
