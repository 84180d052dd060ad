/*
 * Words the message for a failed backup and carries the failure's kind over to the next run. The
 * kind is stored as a bare number in a small note beside the ledger: NoteBackupFailure writes it,
 * TakeNotedBackupFailure reads and removes it, and both find it through notePath.
 */
#include "BackupFailure.h"

#include "data/Backups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ledger {
namespace {

// A ledger at /a/b.db has its note at /a/.b.db.backup-failed.
QString notePath(const QString& ledgerFile)
{
    const QFileInfo ledger(ledgerFile);
    return ledger.absoluteDir().filePath(QLatin1Char('.') + ledger.fileName() + QStringLiteral(".backup-failed"));
}

}  // namespace

QString BackupFailureMessage(const QString& ledgerFile, store::DbFailure kind)
{
    const QString file = QFileInfo(ledgerFile).fileName();
    const QString folder = QFileInfo(data::backupFolder(ledgerFile)).fileName();
    QString cause;
    QString remedy;
    switch (kind) {
    case store::DbFailure::DiskFull:
        cause = QStringLiteral("ディスクの空き容量が足りないため、");
        remedy = QStringLiteral("不要なファイルを削除して空き容量を増やすと、次の機会にバックアップを作成します。");
        break;
    case store::DbFailure::ReadOnly:
        cause = QStringLiteral("%1 と同じフォルダーの「%2」フォルダーに書き込めないため、").arg(file, folder);
        remedy = QStringLiteral("そのフォルダー (まだなければ %1 のあるフォルダー) に書き込みできるようにすると、"
                                "次の機会にバックアップを作成します。")
                     .arg(file);
        break;
    // Without a cause the message starts at the file's name; the caller must have logged the
    // details this points to.
    default:
        remedy = QStringLiteral("詳しい内容はプログラムのログ (標準エラー出力) に書き出しました。");
        break;
    }
    // arg fills this literal only: cause and remedy already hold names, in which a "%1" must stay
    // as it is.
    return cause + QStringLiteral("%1 のバックアップを作成できませんでした。%1 はそのままで、これまでどおり使えます。")
                       .arg(file) +
           remedy;
}

QString BackupFailureAfterEndMessage(const QString& ledgerFile, store::DbFailure kind)
{
    return QStringLiteral("前回プログラムを終了したときに、") + BackupFailureMessage(ledgerFile, kind);
}

void NoteBackupFailure(const QString& ledgerFile, store::DbFailure kind)
{
    QFile note(notePath(ledgerFile));
    if (note.open(QIODevice::WriteOnly | QIODevice::Truncate))
        note.write(QByteArray::number(static_cast<int>(kind)));
}

std::optional<store::DbFailure> TakeNotedBackupFailure(const QString& ledgerFile)
{
    QFile note(notePath(ledgerFile));
    if (!note.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty, garbled or out-of-range note still proves that a copy failed, so it counts as
    // Other.
    bool numeric = false;
    const int kind = note.readAll().trimmed().toInt(&numeric);
    note.close();
    note.remove();
    const bool known = numeric && kind >= 0 && kind <= static_cast<int>(store::DbFailure::Other);
    return known ? static_cast<store::DbFailure>(kind) : store::DbFailure::Other;
}

}  // namespace ledger
