#pragma once
// RBN_MODO: the backup copies of the ledger, newest first, with when each
// was taken, its number of entries, its period and its size. "戻す" (and
// Enter or a double click on a row) puts the ledger back to the chosen
// copy after a question; "戻る" (and Escape) goes back changing nothing.
#include "logic/backups/BackupRowsModel.h"
#include "data/Changes.h"
#include "ui/Screen.h"
#include "ui/WidgetFields.h"

#include <QPushButton>
#include <QTableView>

namespace ledger {

class BackupListScreen : public ui::Screen {
    Q_OBJECT
public:
    BackupListScreen();

    ui::Label* Label1;      // where the copies lie
    QPushButton* Command1;  // 戻す
    QPushButton* Command2;  // 戻る
    QTableView* Grid1;

    const BackupRowsModel& rows() const { return rows_; }

protected:
    void load() override;
    void unload() override;

private:
    void applyColours();
    void restoreChosen();
    void back();

    BackupRowsModel rows_;
    ::data::ChangeListening colourFollowing_;
};

// Opens the list over the entry screen; with no copy yet, says so instead.
void ShowBackupList();

}  // namespace ledger
