#include "LedgerBackups.h"

#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "app/OpenLedger.h"
#include "app/SharedLedgerFile.h"
#include "core/Clock.h"
#include "data/Changes.h"
#include "interaction/Interaction.h"
#include "logic/csv/ExportFolder.h"
#include "store/Connection.h"
#include "store/ContentReplacement.h"
#include "store/LedgerHistory.h"
#include "store/LedgerHold.h"
#include "store/OnlineCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace ledger {
namespace {

// What a failure of a copy made for the user comes from, in a few words;
// the engine's own words go to the log.
QString copyFailureCause(const store::DbError& error)
{
    LogFailureDetail(error.text());
    switch (error.kind()) {
    case store::DbFailure::DiskFull:
        return QStringLiteral("ディスクの空き容量が足りません");
    case store::DbFailure::ReadOnly:
        return QStringLiteral("書き込みの権限がないか、読み取り専用です");
    case store::DbFailure::Busy:
        return QStringLiteral("ほかのプログラムが使用中です");
    default:
        return QStringLiteral("詳しい内容はプログラムのログ (標準エラー出力) に書き出しました");
    }
}

// The folder of a working copy beside the ledger: its name's start, and
// the name given to QTemporaryDir.
QString workingFolderStart()
{
    return QStringLiteral(".") + QFileInfo(SharedLedgerFile().fileName).fileName() + QStringLiteral("-戻す途中-");
}

// Removes the working copies a restore that was killed left behind. Only
// while this program has the file to itself: no other restore is going on.
void removeLeftWorkingCopies()
{
    QDir folder = QFileInfo(SharedLedgerFile().fileName).absoluteDir();
    const QStringList left = folder.entryList({workingFolderStart() + QStringLiteral("*")},
                                              QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : left)
        QDir(folder.filePath(name)).removeRecursively();
}

// The chosen copy as a ledger of its own: copied into a folder made for
// it beside the ledger (the same file system, so it is opened the way the
// ledger is) and opened there as start-up opens the ledger, with the same
// checks and messages: a copy of an older layout is converted, its aids
// are made, a damaged or foreign file is refused. The folder goes with it.
class WorkingCopy {
public:
    explicit WorkingCopy(const data::BackupCopy& copy)
        : dir_(QFileInfo(SharedLedgerFile().fileName).absoluteDir().filePath(workingFolderStart() + QStringLiteral("XXXXXX")))
    {
        if (!dir_.isValid()) {
            LogFailureDetail(dir_.errorString());
            ui::interaction().message(
                QStringLiteral("%1 のあるフォルダーに作業用のフォルダーを作れないため、戻しませんでした。台帳はそのままです。")
                    .arg(SharedLedgerFile().fileName));
            return;
        }
        path_ = dir_.filePath(QFileInfo(copy.path).fileName());
        try {
            store::writeOnlineCopy(copy.path, path_);
        } catch (const store::DbError& error) {
            ui::interaction().message(QStringLiteral("%1 のバックアップを読み出せないため、戻しませんでした（%2）。")
                                          .arg(BackupTakenText(copy.taken), copyFailureCause(error)));
            path_.clear();
            return;
        }
        try {
            if (!openAsLedger())
                path_.clear();
        } catch (const store::DbError& error) {
            ui::interaction().message(QStringLiteral("%1 のバックアップを開けないため、戻しませんでした（%2）。")
                                          .arg(BackupTakenText(copy.taken), copyFailureCause(error)));
            path_.clear();
        }
    }

    // Empty when the copy could not be made or was refused (told already).
    const QString& path() const { return path_; }
    bool aidsKept() const { return aidsKept_; }

private:
    // False when the opening refused the copy, with its message.
    bool openAsLedger()
    {
        data::LedgerFile copy = SharedLedgerFile();
        copy.fileName = path_;
        const LedgerOpening opening = OpenLedgerFile(copy, AidsAtOpen::Make);
        if (!opening.opened)
            return false;
        aidsKept_ = opening.aidsKept.value_or(false);
        // The copy's steps would undo what led to it, not the restore.
        store::Connection db(path_);
        store::forgetHistory(db, copy.tables.ledger);
        return true;
    }

    QTemporaryDir dir_;
    QString path_;
    bool aidsKept_ = false;
};

// The backup of the ledger as it is before a restore, at a moment no
// earlier copy bears: a second restore in the same second must not
// replace the way back from the first.
std::optional<data::BackupCopy> backUpBeforeRestore(const QString& ledgerFile)
{
    QDateTime now = Now();
    while (QFileInfo::exists(data::backupPath(ledgerFile, now)))
        now = now.addSecs(1);
    try {
        return data::makeBackup(ledgerFile, now);
    } catch (const store::DbError& error) {
        ui::interaction().message(QStringLiteral("今の台帳のバックアップを作れないため、戻しませんでした（%1）。"
                                                 "台帳はそのままです。")
                                      .arg(copyFailureCause(error)));
        return std::nullopt;
    }
}

bool allowedAlone(const store::SoleHold& sole, const QString& ledgerFile)
{
    switch (sole.outcome()) {
    case store::SoleHold::Granted:
        return true;
    case store::SoleHold::OthersHold:
        ui::interaction().message(QStringLiteral("ほかのルバノが %1 を開いているため、バックアップから戻せません。"
                                                 "ほかのルバノを終了してから、もう一度選んでください。")
                                      .arg(ledgerFile));
        return false;
    case store::SoleHold::Unavailable:
        break;
    }
    ui::interaction().message(QStringLiteral("ほかのルバノが %1 を開いていないことを確かめられないため、"
                                             "バックアップから戻せません（%2 を作れません）。")
                                  .arg(ledgerFile, store::holdFileOf(ledgerFile)));
    return false;
}

// Everything the screens show may have changed with the file.
data::Changed everythingChanged()
{
    data::Changed changed = data::EntriesChanged();
    changed.add(data::ColourSchemeChanged());
    for (MasterKind kind : kMasterKinds)
        changed.add(data::MasterChanged(kind));
    return changed;
}

}  // namespace

std::vector<ListedBackup> ListLedgerBackups()
{
    const data::LedgerFile file = SharedLedgerFile();
    std::vector<ListedBackup> listed;
    for (data::BackupCopy& copy : data::listBackups(file.fileName)) {
        data::BackupFigures figures = data::ReadBackupFigures(copy.path, file.tables);
        listed.push_back({std::move(copy), std::move(figures)});
    }
    return listed;
}

QString BackupPeriodText(const data::LedgerDates& period)
{
    if (!period.first && !period.last)
        return QStringLiteral("記録なし");
    return QStringLiteral("%1〜%2").arg(period.first.value_or(QString()), period.last.value_or(QString()));
}

QString BackupTakenText(const QDateTime& taken) { return taken.toString(QStringLiteral("yyyy年MM月dd日 HH:mm:ss")); }

bool RestoreLedgerBackup(const ListedBackup& chosen)
{
    const QString taken = BackupTakenText(chosen.copy.taken);
    if (!chosen.figures.readable) {
        ui::interaction().message(QStringLiteral("%1 のバックアップは読めないため、戻せません。").arg(taken));
        return false;
    }
    const QString ledgerFile = SharedLedgerFile().fileName;
    if (!ui::interaction().question(
            QStringLiteral("%1 のバックアップ（%2 件、%3）に戻しますか?\n"
                           "今の台帳は先にバックアップしてから置き換えます。置き換えた後は、それまでの操作を"
                           "「元に戻す」ことはできません（戻す前の台帳は、このバックアップの一覧から戻せます）。")
                .arg(taken)
                .arg(chosen.figures.entries)
                .arg(BackupPeriodText(chosen.figures.period))))
        return false;

    std::optional<data::BackupCopy> before;
    {
        // Other programs are kept from opening the file until the content
        // is in place (their start waits), not while the outcome is told.
        const store::SoleHold sole(ledgerFile);
        if (!allowedAlone(sole, ledgerFile))
            return false;
        const ui::BusyPointer busy;
        removeLeftWorkingCopies();
        const WorkingCopy working(chosen.copy);
        if (working.path().isEmpty())
            return false;
        before = backUpBeforeRestore(ledgerFile);
        if (!before)
            return false;
        try {
            store::Connection ledger(ledgerFile);
            store::replaceContent(ledger, working.path());
        } catch (const store::DbError& error) {
            if (error.kind() == store::DbFailure::Damaged)
                throw;
            ui::interaction().message(
                QStringLiteral("%1 のバックアップに戻せませんでした（%2）。台帳はそのままです。")
                    .arg(taken, copyFailureCause(error)));
            return false;
        }
        LedgerApp& s = Shared();
        s.LedgerAidsKept = working.aidsKept();
        // The period is read again from the ledger the screens load next.
        s.LedgerMinDate.clear();
        s.LedgerMaxDate.clear();
    }
    ui::interaction().message(QStringLiteral("%1 のバックアップに戻しました。\n戻す前の台帳は %2 にあります。")
                                  .arg(taken, QDir::toNativeSeparators(before->path)));
    data::Announce(everythingChanged());
    return true;
}

void SaveLedgerCopy()
{
    const QString ledgerFile = SharedLedgerFile().fileName;
    const QString proposed = QStringLiteral("%1-%2.MDB").arg(QFileInfo(ledgerFile).completeBaseName(), TodayText());
    const std::optional<ui::SaveChoice> choice = ui::interaction().chooseSaveFile(
        QStringLiteral("ファイルのコピーを保存"), LastExportFolder(), proposed, {QStringLiteral("ルバノの台帳 (*.MDB)")});
    if (!choice || choice->path.isEmpty())
        return;
    const QString name = QFileInfo(choice->path).fileName();
    if (QFileInfo(choice->path).absoluteFilePath() == QFileInfo(ledgerFile).absoluteFilePath()) {
        ui::interaction().message(QStringLiteral("%1 は使っている台帳そのものです。別の名前か場所を選んでください。").arg(name));
        return;
    }
    RememberExportFolder(choice->path);
    const bool existed = QFileInfo::exists(choice->path);
    try {
        const ui::BusyPointer busy;
        store::writeOnlineCopy(ledgerFile, choice->path);
    } catch (const store::DbError& error) {
        ui::interaction().message(
            QStringLiteral("%1 にコピーを保存できませんでした（%2）。%3")
                .arg(name, copyFailureCause(error),
                     existed ? QStringLiteral("元のファイルはそのままです。") : QStringLiteral("ファイルは作られていません。")));
        return;
    }
    ui::interaction().message(QStringLiteral("台帳のコピーを %1 に保存しました。").arg(QDir::toNativeSeparators(choice->path)));
}

}  // namespace ledger
