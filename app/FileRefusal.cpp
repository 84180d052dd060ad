/*
 * Chooses and fills in the Japanese text for each reason start-up has to refuse the ledger file.
 * The functions only build strings from what the caller has already found out: they neither look
 * at the file nor show or log anything. Where a text says that the file was left untouched, or
 * that details went to the log, it is the caller who must make that true. UnusableFileMessage
 * hands the two kinds that concern a log to logMessage; the other functions stand alone.
 */
#include "FileRefusal.h"

namespace ledger {
namespace {

// The sentence on a log or its index (%2) that the engine would not open,
// or would follow to somewhere else.
QString logMessage(const QString& fileName, const QString& log, const QString& what)
{
    // All three values go in with one arg call, so a "%2" inside a file name is not taken for a
    // placeholder, as it would be with chained calls.
    return QStringLiteral("%2 が%3ため、%1 を開けません。%2 はこのプログラムが家計簿ファイルの横に作る"
                          "作業用のファイルで、ふつうのファイルでなければなりません。どのファイルにも手を加えていません。"
                          "%2 を削除するか別のフォルダーに移してから起動し直してください。")
        .arg(fileName, log, what);
}

}  // namespace

QString UnusableFileMessage(const QString& fileName, const store::FileLook& look)
{
    switch (look.kind) {
    case store::FileKind::Empty:
        return QStringLiteral("%1 は空のファイル (0 バイト) で、家計簿のデータが入っていません。ファイルには手を加えていません。"
                              "バックアップがあれば、それと置き換えてから起動し直してください。"
                              "新しい家計簿ファイルを作成するには、このファイルを削除するか別の名前に変えてから起動し直してください。")
            .arg(fileName);
    case store::FileKind::Folder:
        return QStringLiteral("%1 という名前のフォルダーがあるため、家計簿ファイルを開けません。フォルダーには手を加えていません。"
                              "フォルダーの名前を変えるか別の場所に移してから起動し直すと、新しい家計簿ファイルを作成できます。")
            .arg(fileName);
    case store::FileKind::NotAFile:
        return QStringLiteral("%1 はふつうのファイルではない (デバイスやパイプなど) ため、家計簿ファイルとして開けません。"
                              "何も変更していません。名前を変えるか別の場所に移してから起動し直してください。")
            .arg(fileName);
    case store::FileKind::BrokenLink:
        return QStringLiteral("%1 はシンボリックリンクですが、リンク先のファイルが見つかりません。リンクには手を加えていません。"
                              "リンク先のファイルを元の場所に戻すか、リンクを削除してから起動し直してください。")
            .arg(fileName);
    case store::FileKind::Unreadable:
        return QStringLiteral("%1 を調べられません。ファイルのあるフォルダーか、そこに至るフォルダーを開く権限がありません。"
                              "ファイルには手を加えていません。"
                              "ファイルとそのフォルダーの権限を確かめてから起動し直してください。")
            .arg(fileName);
    // For this kind and the next, look.detail names the log at fault, which the user has to move,
    // while fileName stays the ledger's.
    case store::FileKind::LinkedLog:
        return logMessage(fileName, look.detail, QStringLiteral("シンボリックリンクになっている"));
    case store::FileKind::LogNotAFile:
        return logMessage(fileName, look.detail, QStringLiteral("フォルダーなど、ふつうのファイルではない"));
    // Neither kind is a reason to refuse, so both end in the empty string below. With no default
    // here, a compiler that checks switches over enums can point out a kind added later.
    case store::FileKind::Missing:
    case store::FileKind::File:
        break;
    }
    return {};
}

QString NotWritableMessage(const QString& fileName, store::WriteAccess access)
{
    if (access == store::WriteAccess::FolderNotWritable)
        return QStringLiteral("%1 のあるフォルダーに書き込めません。このプログラムは家計簿ファイルと同じフォルダーに"
                              "作業用のファイルを作ります。フォルダーに書き込みできるようにするか、"
                              "書き込みできるフォルダーにファイルをコピーしてから起動し直してください。")
            .arg(fileName);
    // Every access value other than FolderNotWritable gets this text, so call this only once
    // writing is known to be impossible.
    return QStringLiteral("%1 に書き込めません。ファイルが読み取り専用になっているか、このユーザーに読み書きの権限がありません。"
                          "ファイルの読み取り専用を外すか、書き込みできるフォルダーにコピーしてから起動し直してください。")
        .arg(fileName);
}

QString OpeningFailureMessage(const QString& fileName, const store::DbError& error)
{
    QString cause;
    switch (error.kind()) {
    case store::DbFailure::Damaged:
        cause = QStringLiteral("%1 が壊れているか、家計簿のファイルではないため開けません。ファイルには手を加えていません。"
                               "バックアップがあれば、それと置き換えてから起動し直してください。");
        break;
    case store::DbFailure::Busy:
        cause = QStringLiteral("%1 は他のプログラムが使用中のため開けません。ファイルには手を加えていません。"
                               "そのプログラムを終えてから起動し直してください。");
        break;
    // The remaining kinds, a full disk among them, share this general advice.
    default:
        cause = QStringLiteral("%1 を開けません。ファイルには手を加えていません。"
                               "ファイルとそのフォルダーを読み書きできることを確かめてから起動し直してください。");
        break;
    }
    // Each template above names the file as %1 and is filled here, so a new case needs no arg of
    // its own.
    return cause.arg(fileName);
}

QString NotALedgerMessage(const QString& fileName)
{
    return QStringLiteral("%1 はこのプログラムの家計簿ファイルではありません。ファイルには手を加えていません。"
                          "別の名前に変えるか別のフォルダーに移してから起動し直すと、"
                          "新しい家計簿ファイルを作成できます。")
        .arg(fileName);
}

QString SharedFolderInUseMessage(const QString& fileName)
{
    return QStringLiteral("%1 はネットワーク上の共有フォルダーにあります。このプログラムは、別のコンピューターと"
                          "同時に使ってもファイルが壊れない記録方式に切り替えてから開きますが、"
                          "いまは他のプログラム (以前の版のこのプログラムや、ファイルを読むほかのプログラム。"
                          "別のコンピューターで動いていることもあります) がファイルを開いているため切り替えられません。ファイルには手を加えていません。"
                          "ファイルを開いているプログラムをすべて終えてから起動し直してください。")
        .arg(fileName);
}

QString DamageFoundMessage(const QString& fileName)
{
    // One arg call replaces both places of %1.
    QString text = QStringLiteral("%1 が壊れています。このまま使うと記録が失われるおそれがあるため、"
                                  "ファイルには手を加えずに終了します。"
                                  "バックアップ (以前にとった %1 のコピー) があれば、それと置き換えてから起動し直してください。"
                                  "壊れたファイルは、置き換える前に別の名前で残しておいてください。")
                       .arg(fileName);
    // Added after arg has run, so this sentence cannot take a placeholder.
    text += QLatin1Char('\n') + QStringLiteral("見つかった問題は、プログラムのログ (標準エラー出力) に書き出しました。");
    return text;
}

}  // namespace ledger
