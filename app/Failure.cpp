#include "Failure.h"

#include "LedgerApp.h"
#include "LogNotice.h"
#include "SharedLedgerFile.h"
#include "interaction/Interaction.h"
#include "store/FileAccess.h"

#include <QLoggingCategory>

#include <exception>

namespace ledger {
namespace {

Q_LOGGING_CATEGORY(failureLog, "rubano.failure")

// A failure the user can put right without leaving the program: the file
// was in use, or the disk was full. The action's transaction has rolled
// back, so nothing of it is in the file, and it can be tried again.
bool recoverable(const store::DbError& error)
{
    return error.kind() == store::DbFailure::Busy || error.kind() == store::DbFailure::DiskFull;
}

// The sentence on the cause of a failure and what the user can do about
// it, %1 standing for the file; for the kind whose cause only the engine's
// words can tell, that the operation failed and where those words are.
QString advice(store::DbFailure kind)
{
    switch (kind) {
    case store::DbFailure::Busy:
        return QStringLiteral("%1 は他のプログラムが使用中のため、この操作は行われませんでした。"
                              "しばらくしてからもう一度操作してください。");
    case store::DbFailure::DiskFull:
        return QStringLiteral("ディスクの空き容量が足りないため、%1 に書き込めませんでした。この操作は行われていません。"
                              "不要なファイルを削除して空き容量を増やしてから、もう一度操作してください。");
    case store::DbFailure::ReadOnly:
        return QStringLiteral("%1 に書き込めません。ファイルかそのフォルダーが読み取り専用か、書き込みの権限がありません。"
                              "書き込みできるようにしてから、プログラムを起動し直してください。");
    case store::DbFailure::Damaged:
        return QStringLiteral("%1 が壊れているか、家計簿のファイルではありません。"
                              "バックアップがあれば、それと置き換えてから起動し直してください。");
    case store::DbFailure::CannotOpen:
        return QStringLiteral("%1 を開けません。ファイルとそのフォルダーがあり、読み書きできることを確かめてから、"
                              "起動し直してください。");
    case store::DbFailure::Other:
        break;
    }
    return QStringLiteral("%1 の処理に失敗しました。この操作は行われていません。"
                          "詳しい内容はプログラムのログ (標準エラー出力) に書き出しました。");
}

// A file that cannot be opened because nothing bears its name: after the
// user declined a new file at start-up, or when it was removed while the
// program ran.
QString missingFileAdvice()
{
    return QStringLiteral("%1 が見つからないため、プログラムを終了します。ファイルは作成していません。"
                          "新しい家計簿ファイルを作成するには、起動し直して、新規作成の問いで作成を選んでください。"
                          "ファイルを別のフォルダーに移した場合は、元のフォルダーに戻してから起動し直してください。");
}

}  // namespace

QString FailureMessage(const store::DbError& error)
{
    const QString fileName = SharedLedgerFile().fileName;
    const bool missing = error.kind() == store::DbFailure::CannotOpen &&
                         store::lookAtFile(fileName).kind == store::FileKind::Missing;
    return (missing ? missingFileAdvice() : advice(error.kind())).arg(fileName);
}

void LogFailureDetail(const QString& detail)
{
    if (!detail.isEmpty())
        qCWarning(failureLog).noquote() << detail;
}

namespace {

// The first failure that ends the program is the one the user is told of;
// what fails after it while the program winds down (the rest of a load
// that went on) would only repeat it.
void endWith(const QString& message)
{
    const std::optional<int> ending = ui::interaction().endRequested();
    if (!ending || *ending == 0)
        ui::interaction().message(message);
    ui::interaction().endProgram(kFailureStatus);
}

}  // namespace

void ReportFatal(const store::DbError& error)
{
    LogFailureDetail(error.text());
    endWith(FailureMessage(error));
}

QString UnexpectedFailureMessage()
{
    return QStringLiteral("予期しない障害が起きたため、プログラムを終了します。"
                          "途中だった操作は取り消され、ファイルに書きかけのものは残っていません。");
}

void ReportUnexpected(const QString& detail)
{
    LogFailureDetail(detail);
    endWith(UnexpectedFailureMessage());
}

void RunHandler(const std::function<void()>& handler)
{
    // Every exception ends here, at the edge of the event loop, after it
    // has unwound the handler: a transaction it passed has rolled back.
    try {
        handler();
    } catch (const store::DbError& error) {
        if (recoverable(error)) {
            LogFailureDetail(error.text());
            ui::interaction().message(FailureMessage(error));
        } else
            ReportFatal(error);
    } catch (const std::exception& error) {
        ReportUnexpected(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportUnexpected(QString());
    }
    // A handler that closed the file last may have left its log behind.
    TellOfLogsLeftBehind();
}

}  // namespace ledger
