/*
 * Writes the listing, the whole ledger or a master to a CSV file. The three public functions
 * differ only in the table and the proposed file name; exportTable takes both through the save
 * dialog, the writing and the closing message.
 */
#include "CsvExportCommands.h"

#include "ExportFolder.h"
#include "app/SharedLedgerFile.h"
#include "data/CsvFile.h"
#include "data/CsvTables.h"
#include "interaction/Interaction.h"

#include <QFileInfo>

namespace ledger {
namespace {

QStringList fileTypes()
{
    QStringList types;
    for (const char16_t* t : kCsvFileTypes)
        types << QString::fromUtf16(t);
    return types;
}

// An empty text means there is nothing to tell, which is the case after a cancel; exportTable then
// shows no message.
QString outcomeMessage(const data::CsvWritten& written, const QString& path, bool existed)
{
    const QString name = QFileInfo(path).fileName();
    switch (written.outcome) {
    case data::CsvWritten::Written:
        return QStringLiteral("%1 件を %2 に書き出しました。").arg(written.rows).arg(name);
    case data::CsvWritten::NotEncodable:
        return QStringLiteral("「%1」に Shift_JIS で表せない文字があるため、書き出しませんでした。\n"
                              "UTF-8 で書き出してください。")
            .arg(written.detail);
    case data::CsvWritten::Failed:
        return QStringLiteral("%1 に書き出せませんでした（%2）。\n%3")
            .arg(name, written.detail,
                 existed ? QStringLiteral("元のファイルはそのままです。") : QStringLiteral("ファイルは作られていません。"));
    case data::CsvWritten::Cancelled:
        break;
    }
    return QString();
}

void exportTable(const data::CsvTable& table, const QString& proposedName)
{
    const std::optional<ui::SaveChoice> choice =
        ui::interaction().chooseSaveFile(QStringLiteral("CSV に書き出す"), LastExportFolder(), proposedName, fileTypes());
    // A cancelled dialog leaves before the folder is remembered, so the next export starts where
    // this one did.
    if (!choice || choice->path.isEmpty())
        return;
    RememberExportFolder(choice->path);
    // fileType is compared as an index into kCsvFileTypes, where 1 is the Shift_JIS entry. A
    // change to the order of that array must be matched here.
    const auto encoding = choice->fileType == 1 ? data::CsvEncoding::CodePage932 : data::CsvEncoding::Utf8;
    // Asked before the writing, since afterwards the file may exist because of this export. The
    // failure message needs the earlier state to say whether an old file was kept or none was
    // made.
    const bool existed = QFileInfo::exists(choice->path);
    data::CsvWritten written;
    {
        // The block ends the busy pointer and the progress before the outcome message is shown.
        const ui::BusyPointer busy;
        const std::unique_ptr<ui::Progress> progress =
            ui::interaction().startProgress(QStringLiteral("CSV に書き出しています…"));
        written = data::WriteCsvFile(table, choice->path, encoding,
                                     [&](long long rows) { return progress->advance(rows); });
    }
    const QString text = outcomeMessage(written, choice->path, existed);
    if (!text.isEmpty())
        ui::interaction().message(text);
}

}  // namespace

void ExportListingCsv(const data::ListingQuery& listing)
{
    // An empty statement means nothing has been listed yet, so there are no rows to name.
    if (listing.sql.isEmpty()) {
        ui::interaction().message(QStringLiteral("一覧が表示されていません。"));
        return;
    }
    exportTable(data::ListedEntriesCsv(SharedLedgerFile(), listing), QStringLiteral("一覧.csv"));
}

void ExportLedgerCsv() { exportTable(data::EveryEntryCsv(SharedLedgerFile()), QStringLiteral("全件.csv")); }

void ExportMasterCsv(MasterKind kind)
{
    exportTable(data::MasterCsv(SharedLedgerFile(), kind), MasterNameColumn(kind) + QStringLiteral(".csv"));
}

}  // namespace ledger
