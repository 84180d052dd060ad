/*
 * Keeps one folder path in the user's settings, shared by the export and import dialogs.
 */
#include "ExportFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace ledger {
namespace {

const QString kFolderKey = QStringLiteral("export/folder");

QSettings userSettings() { return QSettings(QSettings::UserScope, QStringLiteral("rubano"), QStringLiteral("rubano")); }

}  // namespace

QString LastExportFolder()
{
    const QString kept = userSettings().value(kFolderKey).toString();
    // Checked at each call, so a folder since deleted gives the working directory instead of a
    // dead path.
    return !kept.isEmpty() && QFileInfo(kept).isDir() ? kept : QDir::currentPath();
}

void RememberExportFolder(const QString& path)
{
    userSettings().setValue(kFolderKey, QFileInfo(path).absolutePath());
}

}  // namespace ledger
