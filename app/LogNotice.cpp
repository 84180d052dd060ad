/*
 * Turns each notice of a log that could not be copied back into a message, taking the notices one
 * by one until none is left.
 */
#include "LogNotice.h"

#include "interaction/Interaction.h"

#include <QFileInfo>

namespace ledger {

QString LogLeftBehindMessage(const store::LogLeftBehind& notice)
{
    const QString file = QFileInfo(notice.fileName).fileName();
    const bool diskFull = notice.kind == store::DbFailure::DiskFull;
    // One arg call fills all four markers together, so a percent sign in the file name is not
    // taken for a marker. A marker that recurs, as %2 does, is replaced everywhere.
    return QStringLiteral("%1ため、最新の記録を %2 に書き戻せませんでした。記録は失われていません。"
                          "最新の記録は %2 と同じフォルダーの %3 に入っており、%2 だけでは記録が欠けています。"
                          "%2 をコピーしたり移したりするときは、必ず %3 も一緒にコピーしてください。"
                          "%3 を削除しないでください。"
                          "%4、次に手のすいたときか次に起動したときに %2 に書き戻します。")
        .arg(diskFull ? QStringLiteral("ディスクの空き容量が足りない") : QStringLiteral("ディスクに書き込めなかった"),
             file, file + QStringLiteral("-wal"),
             diskFull ? QStringLiteral("不要なファイルを削除して空き容量を増やすと")
                      : QStringLiteral("ディスクに書き込めるようになると"));
}

void TellOfLogsLeftBehind()
{
    while (const auto notice = store::takeLogLeftBehind())
        ui::interaction().message(LogLeftBehindMessage(*notice));
}

}  // namespace ledger
