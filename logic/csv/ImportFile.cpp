/*
 * Gets an import's file from the dialog into memory and words the messages when that fails. The
 * result of ReadImportFile holds either bytes or a message.
 */
#include "ImportFile.h"

#include "ExportFolder.h"
#include "interaction/Interaction.h"

#include <QFile>
#include <QFileInfo>

namespace ledger {

std::optional<QString> ChooseImportFile()
{
    const std::optional<QString> path = ui::interaction().chooseOpenFile(
        QStringLiteral("CSV から取り込む"), LastExportFolder(),
        {QStringLiteral("CSV (*.csv *.txt)"), QStringLiteral("すべてのファイル (*)")});
    if (!path || path->isEmpty())
        return std::nullopt;
    RememberExportFolder(*path);
    return path;
}

std::variant<QByteArray, QString> ReadImportFile(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // readAll alone cannot tell a failed read from an empty file, so the error state is asked too;
    // an empty file gives empty bytes, not a message.
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        return QStringLiteral("%1 を読み込めませんでした（%2）。").arg(QFileInfo(path).fileName(), file.errorString());
    return bytes;
}

QString ImportFileRefusedText(const QString& path, const QString& reason)
{
    return QStringLiteral("%1 は取り込めません。\n%2").arg(QFileInfo(path).fileName(), reason);
}

}  // namespace ledger
