/*
 * Turns a chosen file into changes to one master list, with the user's consent. The path gives the
 * file's bytes, the bytes give a plan made against the shared ledger file, and the questions and
 * the write all work from that one plan. The two helpers just put the plan into words. Returning
 * before ApplyMasterImport means that nothing has been applied.
 */
#include "MasterImportCommand.h"

#include "ImportFile.h"
#include "app/SharedLedgerFile.h"
#include "data/MasterImport.h"
#include "interaction/Interaction.h"

#include <QFileInfo>

#include <variant>

namespace ledger {
namespace {

using data::MasterImportStatus;

// The refused lines, each with its reason, the first few of them.
QString refusedLines(const data::MasterImportPlan& plan)
{
    QString out;
    int listed = 0;
    const int refused = plan.count(MasterImportStatus::Refused);
    for (const data::MasterImportRow& row : plan.rows) {
        if (row.status != MasterImportStatus::Refused)
            continue;
        // With 13 refused rows, ten are listed and the eleventh ends the loop with 13 - 10 = 3
        // further lines. With exactly ten, the loop runs out first and no such line is added.
        if (listed == kListedRefusals) {
            out += QStringLiteral("\n　ほか %1 行").arg(refused - listed);
            break;
        }
        out += QStringLiteral("\n　%1行目: %2").arg(row.line).arg(row.reason);
        ++listed;
    }
    return out;
}

QString summary(const data::MasterImportPlan& plan, const QString& fileName)
{
    QString text = QStringLiteral("%1 を%2に取り込みます。\n追加する名前: %3 件\n備考の異なる名前: %4 件\n"
                                  "登録済みで同じ備考の名前: %5 件")
                       .arg(fileName, MasterTable(plan.kind))
                       .arg(plan.count(MasterImportStatus::ToAdd))
                       .arg(plan.count(MasterImportStatus::OtherRemark))
                       .arg(plan.count(MasterImportStatus::Same));
    const int refused = plan.count(MasterImportStatus::Refused);
    if (refused > 0)
        text += QStringLiteral("\n取り込めない行: %1 件").arg(refused) + refusedLines(plan);
    return text;
}

}  // namespace

void ImportMasterCsv(MasterKind kind)
{
    const std::optional<QString> path = ChooseImportFile();
    if (!path)
        return;
    std::variant<QByteArray, QString> read = ReadImportFile(*path);
    // The string alternative carries the reason for a failed read. Past this return the variant
    // holds the bytes, so the std::get below finds them.
    if (const QString* why = std::get_if<QString>(&read)) {
        ui::interaction().message(*why);
        return;
    }
    const QString fileName = QFileInfo(*path).fileName();
    const data::MasterImportPlan plan = data::PlanMasterImport(SharedLedgerFile(), kind, std::get<QByteArray>(read));
    // A refusal of the file as a whole ends the import here, whereas refused rows are listed in
    // the summary and do not stop the others.
    if (plan.refusal) {
        ui::interaction().message(ImportFileRefusedText(*path, *plan.refusal));
        return;
    }
    const int toAdd = plan.count(MasterImportStatus::ToAdd);
    const int other = plan.count(MasterImportStatus::OtherRemark);
    // Rows already registered with the same remark and refused rows give nothing to write, so the
    // summary is shown as a message and no question is asked.
    if (toAdd == 0 && other == 0) {
        ui::interaction().message(summary(plan, fileName) + QStringLiteral("\n\n取り込む名前はありません。"));
        return;
    }
    if (!ui::interaction().question(summary(plan, fileName) + QStringLiteral("\n\nよろしいですか?")))
        return;
    // Left as they are unless the user asks: a remark kept in the master is
    // not given up for the file's without a word.
    const bool replace =
        other > 0 &&
        ui::interaction().question(
            QStringLiteral("備考の異なる %1 件の備考をファイルの備考で上書してよろしいですか?\n"
                           "（キャンセルすると今の備考のままにします）")
                .arg(other));
    // Reached with, say, no names to add and 4 differing remarks when the second question is
    // declined: the first consent then has nothing left to act on.
    if (toAdd == 0 && !replace) {
        ui::interaction().message(QStringLiteral("何も取り込みませんでした。"));
        return;
    }
    // The one answer covers all the differing remarks together. The closing message takes its
    // numbers from the outcome, not from the plan.
    const data::MasterImportOutcome done = data::ApplyMasterImport(SharedLedgerFile(), plan, replace);
    ui::interaction().message(QStringLiteral("%1に %2 件を追加し、%3 件の備考を上書しました。")
                                  .arg(MasterTable(kind))
                                  .arg(done.added)
                                  .arg(done.replaced));
}

}  // namespace ledger
