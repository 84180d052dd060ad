#pragma once
// The texts each category master gives its screens: captions, headings and
// messages. All of them are made from the master's word (適用, 収入, 支出,
// 支払).
#include "core/Categories.h"

#include <QString>

namespace ledger {

// The caption of both list screens: "適用一覧選択".
QString MasterListCaption(MasterKind kind);
// The heading of the master list: the name column's caption, then blanks up
// to the 31st byte where "備考" begins, as the remark does in every row.
QString MasterListHeading(MasterKind kind);
// The heading of the pick list and the caption of the maintenance screen's
// name field: "適用名".
QString MasterNameCaption(MasterKind kind);
// The maintenance screen's caption "適用設定" and new-name caption "変更適用名".
QString MasterEditCaption(MasterKind kind);
QString MasterNewNameCaption(MasterKind kind);
// "適用名を入力してください", "変更適用名を入力してください", "適用名がありません".
QString EmptyNameMessage(MasterKind kind);
QString EmptyNewNameMessage(MasterKind kind);
QString NotRegisteredMessage(MasterKind kind);

}  // namespace ledger
