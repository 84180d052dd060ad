/*
 * Turns the bytes of a CSV file into a plan giving a status to each row after the header that is
 * not blank, then writes the rows the plan marks. Planning stops with a refusal if the text, the
 * records or the header fail; otherwise each row is compared with the stored names and with those
 * met earlier in the file. Applying goes by the statuses alone, so a plan speaks for the master as
 * it was when planned.
 */
#include "MasterImport.h"

#include "Masters.h"
#include "core/CsvRecords.h"
#include "core/MasterChecks.h"

#include <QHash>

#include <variant>

namespace data {
namespace {

bool isBlankRecord(const ledger::CsvRecord& record)
{
    // A record of empty fields, such as a lone separator, is blank too: it is skipped, not refused
    // for its empty name.
    for (const QString& f : record.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// The header the master's export writes: its name column and 備考.
bool isOwnHeader(ledger::MasterKind kind, const QStringList& fields)
{
    // Blanks around the captions are forgiven here, while names and remarks below are kept
    // untrimmed.
    return fields.size() == 2 && fields[0].trimmed() == ledger::MasterNameColumn(kind) &&
           fields[1].trimmed() == QStringLiteral("備考");
}

// The texts of the master as stored: each name with its remark (a remark
// holding no value reads as empty, as the lists show it).
QHash<QString, QString> storedRemarks(const LedgerFile& file, ledger::MasterKind kind)
{
    QHash<QString, QString> out;
    ForEachMasterName(file, kind, [&](const QString& name, const QString& remark) { out.insert(name, remark); });
    return out;
}

}  // namespace

int MasterImportPlan::count(MasterImportStatus status) const
{
    int n = 0;
    for (const MasterImportRow& row : rows)
        n += row.status == status ? 1 : 0;
    return n;
}

MasterImportPlan PlanMasterImport(const LedgerFile& file, ledger::MasterKind kind, const QByteArray& bytes)
{
    MasterImportPlan plan;
    plan.kind = kind;
    const std::variant<ledger::CsvFileText, QString> read = ledger::ReadCsvFileText(bytes);
    if (const QString* why = std::get_if<QString>(&read)) {
        plan.refusal = *why;
        return plan;
    }
    plan.encoding = std::get<0>(read).encoding;
    const QString& text = std::get<0>(read).text;
    const ledger::CsvRecords records = ledger::ReadCsvRecords(text, ledger::DetectCsvSeparator(text));
    if (records.error) {
        plan.refusal = records.error;
        return plan;
    }
    std::size_t next = 0;
    while (next < records.records.size() && isBlankRecord(records.records[next]))
        ++next;
    if (next == records.records.size() || !isOwnHeader(kind, records.records[next].fields)) {
        plan.refusal = QStringLiteral("1行目が「%1,備考」でないため、%2に取り込めません")
                           .arg(ledger::MasterNameColumn(kind), ledger::MasterTable(kind));
        return plan;
    }
    ++next;

    // Read once, after the header is accepted, so that no row needs a query of its own.
    const QHash<QString, QString> stored = storedRemarks(file, kind);
    QHash<QString, int> firstLine;  // the names of the file so far, by the line that gave them
    for (; next < records.records.size(); ++next) {
        const ledger::CsvRecord& record = records.records[next];
        if (isBlankRecord(record))
            continue;
        MasterImportRow row;
        row.line = record.line;
        // value() gives an empty text for a missing field, so a row with too few fields can still
        // be listed with its reason.
        row.name = record.fields.value(0);
        row.remark = record.fields.value(1);
        // A row starts out as Refused, so the first three branches set only the reason; the first
        // check that fails gives it.
        if (record.fields.size() != 2) {
            row.reason = QStringLiteral("項目の数が%1個あります（2個のはずです）").arg(record.fields.size());
        } else if (auto failed = ledger::FailedMasterNameCheck(kind, row.name)) {
            row.reason = *failed;
        } else if (const auto seen = firstLine.constFind(row.name); seen != firstLine.constEnd()) {
            row.reason = QStringLiteral("%1行目と同じ%2です").arg(*seen).arg(ledger::MasterNameColumn(kind));
        } else {
            firstLine.insert(row.name, row.line);
            const auto held = stored.constFind(row.name);
            if (held == stored.constEnd()) {
                row.status = MasterImportStatus::ToAdd;
            } else if (*held == row.remark) {
                row.status = MasterImportStatus::Same;
            } else {
                row.status = MasterImportStatus::OtherRemark;
                row.storedRemark = *held;
            }
        }
        plan.rows.push_back(row);
    }
    return plan;
}

QString MasterImportStepName(ledger::MasterKind kind, int count)
{
    return QStringLiteral("%1 取込 %2件").arg(ledger::MasterTable(kind)).arg(count);
}

MasterImportOutcome ApplyMasterImport(const LedgerFile& file, const MasterImportPlan& plan, bool replaceRemarks)
{
    MasterWrites::NameRemarks added, overwritten;
    for (const MasterImportRow& row : plan.rows) {
        if (row.status == MasterImportStatus::ToAdd)
            added.emplace_back(row.name, row.remark);
        else if (row.status == MasterImportStatus::OtherRemark && replaceRemarks)
            overwritten.emplace_back(row.name, row.remark);
    }
    // Returns before anything is opened for writing, so an import with nothing to store leaves no
    // step in the history.
    if (plan.refusal || (added.empty() && overwritten.empty()))
        return {};
    MasterWrites master(file, plan.kind);
    // Three new names and one replaced remark make a step of 4件; the outcome returned takes its
    // numbers from what importNames reports.
    const MasterWrites::NamesWritten written = master.importNames(
        added, overwritten, MasterImportStepName(plan.kind, int(added.size() + overwritten.size())));
    return {written.added, written.overwritten};
}

}  // namespace data
