#pragma once
// The copies of a ledger file the program keeps without being asked, in a
// folder beside the file named after it ("ルバノ.MDB のバックアップ"), each
// an ordinary ledger file named by the stem of the ledger's name and the
// local time it was taken ("ルバノ-20261220-213000.MDB").
#include "store/OnlineCopy.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace data {

struct BackupCopy {
    QString path;
    QDateTime taken;  // local time, to the second, as the name gives it
    qint64 size = 0;  // bytes
};

// The folder of the copies of `ledgerFile`.
QString backupFolder(const QString& ledgerFile);

// The name of the copy of `ledgerFile` taken at `taken`, in its folder.
QString backupPath(const QString& ledgerFile, const QDateTime& taken);

// The complete copies of `ledgerFile`, newest first. Temporary files of
// copies still being made (or killed part way) are not among them.
std::vector<BackupCopy> listBackups(const QString& ledgerFile);

// Takes a copy of `ledgerFile` dated `now` (the folder made when missing),
// then removes the copies its generations no longer keep
// (core/BackupGenerations.h). Raises a store::DbError when the copy cannot
// be made or was stopped by `stop`; nothing is removed then.
BackupCopy makeBackup(const QString& ledgerFile, const QDateTime& now, store::CopyStop* stop = nullptr);

}  // namespace data
