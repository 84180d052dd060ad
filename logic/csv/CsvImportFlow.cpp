/*
 * Takes a CSV import from the chosen file to stored entries. OpenCsvImport reads the bytes and
 * makes the first plan; the CsvImport it returns holds bytes, choices and plan together. Its
 * setters record a choice and call replan, which works from the bytes held and does not read the
 * file again. ApplyCsvImport stores the plan as it then stands and refreshes the entry form. Row
 * states are found against the shared ledger file when planning, so they describe the ledger as of
 * the last plan.
 */
#include "CsvImportFlow.h"

#include "ImportFile.h"
#include "app/SharedLedgerFile.h"
#include "data/ImportApply.h"
#include "interaction/Interaction.h"
#include "logic/entry/EntryEditing.h"

#include <QFileInfo>

#include <utility>
#include <variant>

namespace ledger {
namespace {

const QString kProgressText = QStringLiteral("CSV を取り込んでいます…");

bool isUtf8Mark(const QByteArray& bytes) { return bytes.startsWith("\xEF\xBB\xBF"); }

// What the import did, as the message after it says it.
QString outcomeText(const data::ImportOutcome& outcome, const ImportCounts& counts)
{
    QString text = QStringLiteral("%1件を取り込みました。").arg(outcome.added);
    QStringList skipped;
    if (counts.refused)
        skipped << QStringLiteral("取り込めない行 %1件").arg(counts.refused);
    // Rows the plan found registered and those found only while storing are told as one number: 3
    // and 1 give 登録済の行 4件. A kind whose count is zero is left out.
    if (counts.inLedger + outcome.inLedgerSince)
        skipped << QStringLiteral("登録済の行 %1件").arg(counts.inLedger + outcome.inLedgerSince);
    if (counts.repeated)
        skipped << QStringLiteral("重複する行 %1件").arg(counts.repeated);
    if (counts.combined)
        skipped << QStringLiteral("まとめた行 %1件").arg(counts.combined);
    if (!skipped.isEmpty())
        text += QStringLiteral("\n取り込まなかった行: ") + skipped.join(QStringLiteral("、"));
    return text;
}

}  // namespace

// The encoding and separator the first plan settled on become the current choices, so choosing the
// same ones again plans nothing. The mapping is not copied: an empty settings_.mapping is how the
// other methods know that the plan found it by itself.
CsvImport::CsvImport(QString path, QByteArray bytes, data::ImportPlan plan)
    : path_(std::move(path)), bytes_(std::move(bytes)), plan_(std::move(plan))
{
    settings_.encoding = plan_.encoding;
    settings_.separator = plan_.separator;
}

QString CsvImport::fileName() const { return QFileInfo(path_).fileName(); }

ImportCounts CsvImport::counts() const
{
    ImportCounts c;
    for (const data::ImportRow& row : plan_.rows) {
        switch (row.status) {
        case data::ImportStatus::ToAdd: ++c.toAdd; break;
        case data::ImportStatus::Refused: ++c.refused; break;
        case data::ImportStatus::InLedger: ++c.inLedger; break;
        case data::ImportStatus::Repeated: ++c.repeated; break;
        case data::ImportStatus::Combined: ++c.combined; break;
        }
    }
    return c;
}

bool CsvImport::mappedByItself() const
{
    // A mapping in the settings counts as given by the user, including the one
    // setFirstLineIsHeader carries over.
    if (settings_.mapping)
        return false;
    // For an own export both must agree: the header alone is not enough if the plan maps its
    // columns otherwise.
    return plan_.mappingRemembered || (plan_.header == OwnExportHeader() && plan_.mapping == OwnExportMapping());
}

QString CsvImport::mappingOrigin() const
{
    if (settings_.mapping)
        return QStringLiteral("対応: 指定");
    // Must be tested before mappedByItself, which is true for a remembered header as well.
    if (plan_.mappingRemembered)
        return QStringLiteral("対応: 自動（前回と同じ見出し）");
    if (mappedByItself())
        return QStringLiteral("対応: 自動（ルバノの書き出し）");
    // Equal to a default mapping means that no column was recognised and no text is fixed.
    if (plan_.mapping == ImportMapping{})
        return QStringLiteral("対応: 未設定（各項目の列を選んでください）");
    return QStringLiteral("対応: 見出しから推定（確かめてください）");
}

void CsvImport::setEncoding(CsvEncoding encoding)
{
    // The UTF-8 of a file with the mark is read after the mark.
    if (encoding != CsvEncoding::CodePage932)
        encoding = isUtf8Mark(bytes_) ? CsvEncoding::Utf8WithMark : CsvEncoding::Utf8;
    // Compared after the UTF-8 kinds are brought into line with the bytes: Utf8 asked for a file
    // with the mark becomes Utf8WithMark, so it is no change if that is already in force.
    if (settings_.encoding == encoding)
        return;
    settings_.encoding = encoding;
    settings_.mapping.reset();
    replan();
}

void CsvImport::setSeparator(QChar separator)
{
    if (settings_.separator == separator)
        return;
    settings_.separator = separator;
    settings_.mapping.reset();
    replan();
}

void CsvImport::setFirstLineIsHeader(bool header)
{
    if (settings_.firstLineIsHeader == header)
        return;
    settings_.firstLineIsHeader = header;
    // The columns stay where they are: the mapping in force goes on.
    settings_.mapping = plan_.mapping;
    replan();
}

void CsvImport::setColumn(int mappedColumn, int fileColumn)
{
    if (mappedColumn < 0 || mappedColumn >= static_cast<int>(std::size(kMappedColumns)))
        return;
    // Starts from the mapping in force, since settings_.mapping may be empty. Changing one column
    // thereby fixes all the others as they are now, and later plans no longer look for them.
    ImportMapping mapping = plan_.mapping;
    // The table holds pointers to members, so mappedColumn 1 sets mapping.income.
    mapping.*kMappedColumns[mappedColumn].column = fileColumn;
    if (mapping == plan_.mapping)
        return;
    settings_.mapping = mapping;
    replan();
}

void CsvImport::setFixedText(int fixedText, const QString& text)
{
    if (fixedText < 0 || fixedText >= static_cast<int>(std::size(kFixedTexts)))
        return;
    ImportMapping mapping = plan_.mapping;
    mapping.*kFixedTexts[fixedText].text = text;
    if (mapping == plan_.mapping)
        return;
    settings_.mapping = mapping;
    replan();
}

void CsvImport::combineRepeated()
{
    // Set even when nothing is repeated now: another separator or column may bring repeated rows,
    // and replan then combines them.
    combined_ = true;
    if (plan_.count(data::ImportStatus::Repeated) > 0)
        data::CombineRepeatedRows(SharedLedgerFile(), plan_);
}

// Refused rows do not stand in the way: 5 rows to add and 2 refused can be applied, and the 2 are
// left out.
bool CsvImport::canApply() const { return !plan_.refusal && plan_.count(data::ImportStatus::ToAdd) > 0; }

void CsvImport::replan()
{
    const ui::BusyPointer busy;
    // The plan is replaced whole, which undoes any combining, hence the step after it. References
    // to rows taken from plan() must not be kept across this call.
    plan_ = data::PlanImport(SharedLedgerFile(), bytes_, settings_);
    if (combined_ && plan_.count(data::ImportStatus::Repeated) > 0)
        data::CombineRepeatedRows(SharedLedgerFile(), plan_);
}

std::optional<CsvImport> OpenCsvImport()
{
    const std::optional<QString> path = ChooseImportFile();
    if (!path)
        return std::nullopt;
    std::variant<QByteArray, QString> read;
    data::ImportPlan plan;
    {
        const ui::BusyPointer busy;
        const std::unique_ptr<ui::Progress> progress = ui::interaction().startProgress(kProgressText);
        read = ReadImportFile(*path);
        // Index 0 holds the bytes, index 1 the message of a failed read, which is shown only after
        // the progress has gone.
        if (read.index() == 0) {
            if (!progress->advance(1))
                return std::nullopt;
            plan = data::PlanImport(SharedLedgerFile(), std::get<0>(read));
            if (!progress->advance(2))
                return std::nullopt;
        }
    }
    if (read.index() == 1) {
        ui::interaction().message(std::get<1>(read));
        return std::nullopt;
    }
    const QString name = QFileInfo(*path).fileName();
    // A refusal that still comes with rows goes on to the preview, where canApply keeps it from
    // being stored.
    if (plan.refusal && plan.rows.empty()) {
        ui::interaction().message(ImportFileRefusedText(*path, *plan.refusal));
        return std::nullopt;
    }
    // A file of one line is shown all the same: that line may be a row
    // rather than a header, which the preview lets the user say.
    if (plan.rows.empty() && plan.header.isEmpty() && !plan.refusal) {
        ui::interaction().message(QStringLiteral("%1 には取り込む行がありません。").arg(name));
        return std::nullopt;
    }
    // The bytes are certain to be there, as a failed read has returned above. They move into the
    // import for its later plans.
    return CsvImport(*path, std::move(std::get<0>(read)), std::move(plan));
}

bool ApplyCsvImport(EntryForm& form, const CsvImport& import)
{
    if (!import.canApply())
        return false;
    data::ImportOutcome outcome;
    {
        const ui::BusyPointer busy;
        const std::unique_ptr<ui::Progress> progress = ui::interaction().startProgress(kProgressText);
        // The last moment a cancel is heard: the write is one transaction.
        if (!progress->advance(0))
            return false;
        outcome = data::ApplyImport(SharedLedgerFile(), import.plan(), import.fileName());
        // The answer is ignored because the entries are already stored and a cancel could no
        // longer be obeyed.
        progress->advance(1);
    }
    // As after a register: the period reaches the new dates, once they are in the file.
    if (outcome.earliest)
        WidenPeriod(form, *outcome.earliest);
    // Both ends are widened separately, since the added dates may reach beyond the period on
    // either side.
    if (outcome.latest)
        WidenPeriod(form, *outcome.latest);
    ListAfterEntryRowStep(form);
    ui::interaction().message(outcomeText(outcome, import.counts()));
    return true;
}

// The blank belongs to the test: "取込 a.csv 5件" matches, a name going on directly after 取込 does
// not.
bool IsImportStep(const QString& stepName)
{
    // The import names its steps "取込 <file> <n>件" (data/ImportApply.h).
    return stepName.startsWith(QStringLiteral("取込 "));
}

}  // namespace ledger
