#include "DbError.h"

#include "app/LedgerApp.h"

#include <sqlite3.h>

namespace store {

DbError::DbError(DbFailure kind, const QString& text)
    : std::runtime_error(text.toStdString()), kind_(kind), text_(text)
{
}

DbFailure failureOfResultCode(int code)
{
    // An extended code carries its primary code in its low byte.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbFailure::Busy;
    case SQLITE_FULL:
        return DbFailure::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return DbFailure::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DbFailure::Damaged;
    case SQLITE_CANTOPEN:
        return DbFailure::CannotOpen;
    default:
        return DbFailure::Other;
    }
}

QString failureAdvice(DbFailure kind)
{
    const QString& file = ledger::Shared().DbFileName;
    switch (kind) {
    case DbFailure::Busy:
        return QStringLiteral("%1 は他のプログラムが使用中のため、この操作は行われませんでした。"
                              "しばらくしてからもう一度操作してください。")
            .arg(file);
    case DbFailure::DiskFull:
        return QStringLiteral("ディスクの空き容量が足りないため、%1 に書き込めませんでした。この操作は行われていません。"
                              "不要なファイルを削除して空き容量を増やしてから、もう一度操作してください。")
            .arg(file);
    case DbFailure::ReadOnly:
        return QStringLiteral("%1 に書き込めません。ファイルかそのフォルダーが読み取り専用か、書き込みの権限がありません。"
                              "書き込みできるようにしてから、プログラムを起動し直してください。")
            .arg(file);
    case DbFailure::Damaged:
        return QStringLiteral("%1 が壊れているか、家計簿のファイルではありません。"
                              "バックアップがあれば、それと置き換えてから起動し直してください。")
            .arg(file);
    case DbFailure::CannotOpen:
        return QStringLiteral("%1 を開けません。ファイルとそのフォルダーがあり、読み書きできることを確かめてから、"
                              "起動し直してください。")
            .arg(file);
    case DbFailure::Other:
        break;
    }
    return {};
}

void raise(const QString& what, const QSqlError& error)
{
    QString engine = error.databaseText();
    if (engine.isEmpty())
        engine = error.driverText();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    raise(what, engine, numeric ? failureOfResultCode(code) : DbFailure::Other);
}

void raise(const QString& what, const QString& engineMessage, DbFailure kind)
{
    QString text;
    if (const QString advice = failureAdvice(kind); !advice.isEmpty())
        text = advice + QLatin1Char('\n');
    text += QStringLiteral("データベースの処理に失敗しました: ") + what;
    if (!engineMessage.isEmpty())
        text += QLatin1Char('\n') + engineMessage;
    throw DbError(kind, text);
}

}  // namespace store
