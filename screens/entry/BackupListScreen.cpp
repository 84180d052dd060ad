/*
 * Lists the ledger's backup copies in a table and puts the ledger back to the one chosen.
 * ShowBackupList opens the screen only when there is a copy; load then fills rows_, the model the
 * table shows, and unload empties it again. The button and the table's activation both end in
 * restoreChosen, which finds the copy by the current row's number, so the table must show the rows
 * in the model's own order.
 */
#include "BackupListScreen.h"

#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/Backups.h"
#include "interaction/Interaction.h"
#include "screens/ColourFollowing.h"
#include "screens/RoleColours.h"
#include "screens/ScreenCommands.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"
#include "ui/TabOrder.h"

#include <QDir>

namespace ledger {
namespace {

// The widths of the table's columns in twips.
constexpr int kColumnWidths[BackupRowsModel::kColumns] = {2700, 1500, 3000, 1500};

}  // namespace

BackupListScreen::BackupListScreen()
    : ui::Screen(QStringLiteral("RBN_MODO"), QStringLiteral("バックアップから戻す"),
                 {Shared().CentreOffsetX, Shared().CentreOffsetY}, Stacking::OverOthers)
{
    QWidget* p = Picture1;
    Label1 = ui::makeLabel(p, QStringLiteral("Label1"), QString());
    Label1->setFont(ui::gothicFont(9));
    place(Label1, 0, 60, 7560, 255);
    Command1 = ui::makeButton(p, QStringLiteral("Command1"), QStringLiteral("戻す"));
    Command1->setAccessibleDescription(QStringLiteral("選んだバックアップで台帳を置き換えます"));
    place(Command1, 7680, 0, 735, 375);
    Command2 = ui::makeButton(p, QStringLiteral("Command2"), QStringLiteral("戻る"));
    place(Command2, 8880, 0, 735, 375);

    Grid1 = ui::makeRowTable(p, QStringLiteral("Grid1"), QStringLiteral("バックアップ"), ui::gothicFont(9.75), &rows_);
    // The width array is sized by kColumns, so a column added to the model without a width here
    // gets 0.
    for (int c = 0; c < BackupRowsModel::kColumns; ++c)
        Grid1->setColumnWidth(c, ui::toPixels(kColumnWidths[c]));
    place(Grid1, 0, 420, 9615, 6555);

    ui::setTabOrder({Grid1, Command1, Command2});
    setBackButton(Command2);
    OfferScreenCommands(*this);
    // Runs again whenever the colour scheme changes while the screen exists; load sets the colours
    // for each opening.
    colourFollowing_ = FollowColourScheme(*this, [this] { applyColours(); });

    OnEvent(Command1, &QPushButton::clicked, this, [this] { restoreChosen(); });
    OnEvent(Command2, &QPushButton::clicked, this, [this] { back(); });
    OnEvent(this, &ui::Screen::closeRequested, this, [this] { back(); });
    // Enter on a row and a double click choose it as "戻す" does.
    OnEvent(Grid1, &QAbstractItemView::activated, this, [this] { restoreChosen(); });
}

void BackupListScreen::applyColours()
{
    ApplyRoleColours({
        {{this, Picture1}, ScreenBackground, std::nullopt},
        {{Label1}, ScreenBackground, GuidanceText},
        {{Grid1}, ListBackground, ListText},
    });
}

void BackupListScreen::restoreChosen()
{
    const QModelIndex current = Grid1->currentIndex();
    // The table can be activated or empty with no current row, and at() needs a real row number.
    if (!current.isValid())
        return;
    const ListedBackup chosen = rows_.copies().at(static_cast<std::size_t>(current.row()));
    // The screens follow the restore once this one is gone, so that the
    // entry screen loaded anew comes up on top.
    data::ChangeHold hold;
    // On false the screen stays open, so another copy can be chosen.
    if (!RestoreLedgerBackup(chosen))
        return;
    // From here on only the local hold is used, nothing of the screen, whose rows are emptied by
    // the unload.
    ui::UnloadScreen<BackupListScreen>();
    hold.release();
}

void BackupListScreen::back() { ui::UnloadScreen<BackupListScreen>(); }

void BackupListScreen::load()
{
    applyColours();
    Label1->setText(QStringLiteral("バックアップの場所: %1")
                        .arg(QDir::toNativeSeparators(data::backupFolder(SharedLedgerFile().fileName))));
    {
        const ui::BusyPointer busy;
        // Listed anew at each load, so copies made or removed since the last opening show up; the
        // block ends the busy pointer once the rows are in.
        rows_.show(ListLedgerBackups());
    }
    // The list can still come out empty here, as it is read separately from the check in
    // ShowBackupList.
    Command1->setEnabled(rows_.rowCount() > 0);
    Grid1->setFocus();
    // Selecting the row also makes it the current one, which restoreChosen reads, so the first
    // copy can be restored without a click.
    if (rows_.rowCount() > 0)
        Grid1->selectRow(0);
}

void BackupListScreen::unload() { rows_.show({}); }

void ShowBackupList()
{
    // Checked before the screen is opened, so with no copy the user stays where they were and is
    // told the folder.
    if (data::listBackups(SharedLedgerFile().fileName).empty()) {
        ui::interaction().message(QStringLiteral("%1 のバックアップはまだありません。バックアップは %2 に作られます。")
                                      .arg(SharedLedgerFile().fileName,
                                           QDir::toNativeSeparators(data::backupFolder(SharedLedgerFile().fileName))));
        return;
    }
    ui::ShowScreen<BackupListScreen>();
}

}  // namespace ledger
