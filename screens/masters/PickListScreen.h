#pragma once
// RBN_LIS2: the names of a category master in ten columns, to pick one into
// the field of the screen whose "◎" opened the list.
#include "NameListScreen.h"

namespace ledger {

class PickListScreen : public NameListScreen {
    Q_OBJECT
public:
    PickListScreen();

protected:
    QString heading(MasterKind kind) const override;
    void fill(MasterKind kind) override;
    void choose() override;
    void back() override;
};

// Sets the list request (a pick code: base + MasterKind) and shows the
// pick list of its master.
void ShowPickList(int requestCode);

}  // namespace ledger
