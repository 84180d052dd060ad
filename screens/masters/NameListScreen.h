#pragma once
// What the two list screens of a category master share: the heading, the
// buttons "選択" and "戻る" and the list itself, the colours, the captions
// of the master of the list request, and choosing by the button, a double
// click or Enter in the list.
#include "core/Categories.h"
#include "data/Changes.h"
#include "ui/CommandMenu.h"
#include "ui/ListBox.h"
#include "ui/Screen.h"
#include "ui/WidgetFields.h"

#include <QPushButton>

#include <vector>

namespace ledger {

class NameListScreen : public ui::Screen {
    Q_OBJECT
public:
    ui::Label* Label1;
    QPushButton* Command2;  // 選択
    QPushButton* Command1;  // 戻る
    ui::ListBoxWidget* List1;

protected:
    // `commands`: the list's own commands in its menu, after every screen's.
    NameListScreen(const QString& name, int columns, std::vector<ui::Command> commands = {});

    void load() override;
    void unload() override;

    // The heading over the list and the list's items for the master.
    virtual QString heading(MasterKind kind) const = 0;
    virtual void fill(MasterKind kind) = 0;
    // "選択" and "戻る".
    virtual void choose() = 0;
    virtual void back() = 0;

private:
    void applyColours();

    ::data::ChangeListening colourFollowing_;
};

}  // namespace ledger
