#pragma once
// RBN_MENT: one name of a category master with its remark, to register,
// rename with all its ledger entries, or delete. Opened over the master list.
#include "logic/masters/MasterEditing.h"
#include "data/Changes.h"
#include "ui/Screen.h"
#include "ui/WidgetFields.h"

#include <QPushButton>

namespace ledger {

class MasterEditScreen : public ui::Screen {
    Q_OBJECT
public:
    MasterEditScreen();

    ui::Label *Label1, *Label2, *Label3;
    ui::TextBox *Text1, *Text2, *Text3;
    QPushButton* Command2;  // 登録
    QPushButton* Command4;  // 変更
    QPushButton* Command3;  // 削除
    QPushButton* Command1;  // 戻る

protected:
    void load() override;

private:
    void applyColours();
    // What follows an operation: what it wrote told to the screens that
    // follow the file, then nothing more, or the master list loaded afresh
    // and this screen closed.
    void finish(MasterOutcome outcome, data::ChangeHold& written);

    MasterForm form_;
    ::data::ChangeListening colourFollowing_;
};

}  // namespace ledger
