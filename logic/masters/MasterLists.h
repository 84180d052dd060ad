#pragma once
// The two lists of a category master's names: the master list, which shows
// each name with its remark for maintenance, and the pick list, which shows
// the names alone for picking one into a field.
#include "core/Categories.h"
#include "interaction/Fields.h"

#include <QString>

namespace ledger {

// Width in code page 932 bytes of the name column of the master list; the
// remark begins one byte after it, under "備考" of the heading.
inline constexpr int kMasterNameBytes = 30;

// One row of the master list: the trimmed name filled up with blanks or cut
// to 30 bytes, one blank, the trimmed remark uncut. A cut that falls inside
// a full-width character drops it and fills its first byte with a blank, so
// the remark stays in line with the other rows.
QString FormatMasterRow(const QString& name, const QString& remark);

// The name a chosen row stands for: its first 30 bytes, trimmed. For a
// master list row that is its name (never any of its remark), for a pick
// list item the name cut to 30 bytes.
QString PickedNameOf(const QString& rowText);

// Sets PickedName from the selected item of `list`; with none selected it
// is the empty text.
void TakePickedName(const ui::ListBox& list);

// Fills `list` afresh with the rows of the master list or the names of the
// pick list, in the Japanese order of the names.
void LoadMasterList(ui::ListBox& list, MasterKind kind);
void LoadPickList(ui::ListBox& list, MasterKind kind);

// Writes PickedName into the field of the request code, when a loaded
// screen offers one.
void WritePickedName(int requestCode);

}  // namespace ledger
