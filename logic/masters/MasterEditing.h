#pragma once
// Maintaining one name of a category master: registering it with its
// remark, overwriting the remark of a registered name, moving every ledger
// entry of a name to a new one, deleting a name.
//
// Each operation opens the file, writes what it writes as one (all of it or
// nothing) and closes the file again. It shows its messages and questions
// itself and tells the screen what follows.
#include "core/Categories.h"
#include "interaction/Fields.h"

namespace ledger {

// The maintenance screen's fields: the current name, its remark, the new name.
struct MasterForm {
    ui::Field* Text1 = nullptr;
    ui::Field* Text2 = nullptr;
    ui::Field* Text3 = nullptr;
};

enum class MasterOutcome {
    Stay,                // a message or Cancel: the screen stays as it is
    ReloadList,          // a master written: its list follows (data/Changes.h), this screen closes
    ReloadEntryAndList,  // entries moved too: the entry screen follows first, before the list
};

// The fields as the screen opens: the picked name, its stored remark (empty
// when the name is not registered), an empty new name.
void LoadMasterForm(const MasterForm& form, MasterKind kind);

// Text2 takes the stored remark of the trimmed name in Text1, or the empty
// text when it is not registered.
void LoadMasterRemark(const MasterForm& form, MasterKind kind);

// "登録": registers the trimmed name with the remark (trimmed for an income
// name, as typed for the others); a registered name has its remark replaced
// by the trimmed remark after "上書してよろしいですか?".
MasterOutcome RegisterMasterName(const MasterForm& form, MasterKind kind);

// "変更": the new name, as typed, is registered with the remark or has its
// remark replaced; every ledger entry of the current name (as typed) takes
// the new name, and with an empty current name so does every entry without
// a name of this master. The current name stays in the master.
MasterOutcome ChangeMasterName(const MasterForm& form, MasterKind kind);

// "削除": after "削除してよろしいですか?", removes the trimmed name from the
// master; the ledger entries that carry it keep it.
MasterOutcome DeleteMasterName(const MasterForm& form, MasterKind kind);

}  // namespace ledger
