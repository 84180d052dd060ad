#pragma once
// Editing the ledger one entry at a time from the entry row: registering the
// entry of the fields, replacing the chosen entry by it, deleting it; copying
// a chosen grid row into the fields; tidying the typed numbers and keeping
// the amount up to date.
//
// An entry has no key: two rows are the same entry when they agree in 日付,
// 収入, 支出, 単価, 個数, 適用 and 支払 (金額 takes no part).
#include "EntryCommands.h"
#include "data/Entries.h"

#include <QStringList>

namespace ledger {

enum EntryMode { Register = 0, Change = 1, Delete = 2 };

// The values of one entry as they go to the database.
using EntryValues = data::Entry;

// The values of eight texts in the order 日付, 収入, 支出, 単価, 個数, 金額,
// 適用, 支払 (as SelectedEntry holds them), each trimmed; numbers read from
// the start of their texts.
EntryValues EntryValuesFromTexts(const std::array<QString, 8>& texts);

// The eight trimmed texts of the entry row: the fields and the amount label.
std::array<QString, 8> EntryTexts(const EntryForm& form);

// Moves the period fields, and LedgerMinDate or LedgerMaxDate with them, out
// to the date when it lies outside the period.
void WidenPeriod(EntryForm& form, const QString& date);

// The action button: checks the fields (the date first: a date to be
// stored must be a real day, and is stored as its 8-digit text), then registers, changes or deletes
// by the mode that is on; lists again and moves the focus after every outcome.
void ApplyEntryAction(EntryForm& form);

// Whether the history's step of this name is one of the entry row's own
// actions (a register, change or delete of an entry), as ApplyEntryAction
// names them; a master's or the colour scheme's step is not.
bool IsEntryRowStep(const QString& stepName);

// What the screen shows once one of the entry row's steps is taken back or
// made again, as after the action itself: the totals emptied, the listing
// made again with the period and the filter boxes as they stand, the fields
// and the focus left as they are.
void ListAfterEntryRowStep(EntryForm& form);

// A row chosen in the grid, given by its eight display texts: copied into the
// fields and SelectedEntry. In mode "登録" the typed date stays.
void LoadSelectedRow(EntryForm& form, const QStringList& rowTexts);

// When a unit price or quantity field loses the focus: tidies its number
// into the plain decimal form (0.5 for one half). Returns whether the amount
// is to be recomputed: false for an empty field, and for a text that is no
// number (after "数値のみ入力可能です", the focus back in the field).
bool NormaliseNumberText(ui::Field& field);

// What leaving the date field runs: a typed date (core/TypedDate.h) is
// rewritten as its 8-digit text. Returns whether the field may be left:
// false after "日付が誤っています" for a text that names no real day, with
// the focus put back and the text as typed. In mode "削除" the field only
// names the rows to remove, which another program may have stored with a
// date of another form: leaving it changes nothing and refuses nothing;
// the action looks for the date as it stands, then for its 8-digit text.
bool DateFieldLeft(EntryForm& form, ui::Field& field);

// The amount label: unit price times quantity in the plain decimal form.
void UpdateAmount(EntryForm& form);

// What leaving the unit price or quantity field runs: the number tidied
// and the amount recomputed. Returns whether the field may be left: false
// after "数値のみ入力可能です", with the focus put back into the field.
bool NumberFieldLeft(EntryForm& form, ui::Field& field);

}  // namespace ledger
