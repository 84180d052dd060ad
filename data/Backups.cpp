/*
 * Names, lists, makes and thins out the copies of a ledger file. The file name is the sole record
 * of when a copy was taken: backupPath writes the time into it and listBackups reads it back, so
 * both must use the same stem, time format and suffix. makeBackup writes the new copy first and
 * lists the folder afterwards, so that the choice of what to keep includes it.
 */
#include "Backups.h"

#include "core/BackupGenerations.h"
#include "store/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace data {
namespace {

const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString suffixOf(const QFileInfo& ledger)
{
    // The dot belongs to the suffix, so a ledger without one gets names that end right after the
    // time.
    return ledger.suffix().isEmpty() ? QString() : QLatin1Char('.') + ledger.suffix();
}

}  // namespace

QString backupFolder(const QString& ledgerFile)
{
    const QFileInfo ledger(ledgerFile);
    return ledger.absoluteDir().filePath(ledger.fileName() + QStringLiteral(" のバックアップ"));
}

QString backupPath(const QString& ledgerFile, const QDateTime& taken)
{
    const QFileInfo ledger(ledgerFile);
    return QDir(backupFolder(ledgerFile))
        .filePath(ledger.completeBaseName() + QLatin1Char('-') + taken.toString(kTimeFormat) + suffixOf(ledger));
}

std::vector<BackupCopy> listBackups(const QString& ledgerFile)
{
    const QFileInfo ledger(ledgerFile);
    // The stem and suffix are escaped because a ledger's name may hold characters with a meaning
    // in a pattern, and the anchors keep out names with anything before or after.
    const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(ledger.completeBaseName()) +
                                  QStringLiteral("-(\\d{8}-\\d{6})") +
                                  QRegularExpression::escape(suffixOf(ledger)) + QStringLiteral("$"));
    std::vector<BackupCopy> copies;
    const QDir folder(backupFolder(ledgerFile));
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
        const QRegularExpressionMatch match = name.match(file.fileName());
        if (!match.hasMatch())
            continue;
        // The right number of digits may still spell no real time: 20261301-000000 matches the
        // pattern but has a month 13 and is passed over.
        QDateTime taken = QDateTime::fromString(match.captured(1), kTimeFormat);
        if (!taken.isValid())
            continue;
        copies.push_back({file.absoluteFilePath(), taken, file.size()});
    }
    std::sort(copies.begin(), copies.end(),
              [](const BackupCopy& a, const BackupCopy& b) { return a.taken > b.taken; });
    return copies;
}

BackupCopy makeBackup(const QString& ledgerFile, const QDateTime& now, store::CopyStop* stop)
{
    const QString folder = backupFolder(ledgerFile);
    if (!QDir().mkpath(folder))
        store::raise(QStringLiteral("%1を作成できません").arg(folder), QString(), store::DbFailure::ReadOnly);
    // Names hold whole seconds, so 21:30:00.750 becomes 21:30:00 here; `taken` then equals the
    // time listBackups reads back.
    const QDateTime taken = now.addMSecs(-now.time().msec());
    const QString path = backupPath(ledgerFile, taken);
    store::writeOnlineCopy(ledgerFile, path, stop);

    const std::vector<BackupCopy> copies = listBackups(ledgerFile);
    std::vector<QDateTime> times;
    for (const BackupCopy& c : copies)
        times.push_back(c.taken);
    const std::vector<bool> kept = ledger::backupsKept(times, taken);
    // `kept` runs parallel to `copies`. The path comparison spares the copy just made, whatever
    // the generations decide.
    for (size_t i = 0; i < copies.size(); ++i)
        if (!kept[i] && copies[i].path != QFileInfo(path).absoluteFilePath())
            QFile::remove(copies[i].path);
    return {QFileInfo(path).absoluteFilePath(), taken, QFileInfo(path).size()};
}

}  // namespace data
