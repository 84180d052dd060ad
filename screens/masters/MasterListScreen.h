#pragma once
// RBN_LIST: every name of a category master with its remark, to choose the
// one to maintain on RBN_MENT.
#include "NameListScreen.h"

namespace ledger {

class MasterListScreen : public NameListScreen {
    Q_OBJECT
public:
    MasterListScreen();

protected:
    QString heading(MasterKind kind) const override;
    void fill(MasterKind kind) override;
    void choose() override;
    void back() override;
};

// Sets the list request for maintaining the master and shows its list.
void ShowMasterList(MasterKind kind);

}  // namespace ledger
