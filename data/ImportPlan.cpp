#include "ImportPlan.h"

#include "ImportIdentity.h"
#include "ImportMappings.h"
#include "core/CsvRecords.h"
#include "core/EntryChecks.h"
#include "core/ImportValues.h"
#include "core/NumberText.h"
#include "store/Connection.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace data {
namespace {

using ledger::ImportMapping;

QString fieldAt(const QStringList& fields, int column)
{
    if (column == ImportMapping::kNone || column >= fields.size())
        return {};
    return fields[column].trimmed();
}

// A text of the entry. This program's own export writes the texts as
// stored, quoting those with blanks at either end so that they survive:
// they are taken as they stand. Any other file's are trimmed, as the
// entry row trims what is typed.
QString textAt(const QStringList& fields, int column, bool asStored)
{
    if (!asStored)
        return fieldAt(fields, column);
    if (column == ImportMapping::kNone || column >= fields.size())
        return {};
    return fields[column];
}

// A number field read for the checks: the text the checks see (empty for
// an empty field, the number's exact form once read, the field itself when
// it is no number, so that the checks refuse it in their own order) and
// its value.
struct NumberField {
    QString checked;
    double value = 0;
    bool bad = false;  // the field holds no number
};

NumberField readNumber(const QString& text)
{
    if (text.isEmpty())
        return {};
    const auto read = ledger::ReadImportedAmount(text);
    if (!read.value)
        return {text, 0, true};
    return {ledger::ExactDecimal(*read.value), *read.value};
}

// A statement's row: one expense or one income of quantity 1.
std::optional<QString> readStatementRow(const ImportMapping& m, const QStringList& fields, Entry& e,
                                        NumberField& price, NumberField& quantity)
{
    NumberField out = readNumber(fieldAt(fields, m.withdrawal));
    NumberField in = readNumber(fieldAt(fields, m.deposit));
    const NumberField signedAmount = readNumber(fieldAt(fields, m.signedAmount));
    if (out.bad || in.bad || signedAmount.bad)
        return QStringLiteral("数値のみ入力可能です");
    if (!signedAmount.checked.isEmpty()) {
        if (signedAmount.value < 0)
            out = {ledger::ExactDecimal(-signedAmount.value), -signedAmount.value};
        else
            in = signedAmount;
    }
    // Statements write 0 in the column that does not apply.
    const bool isOut = !out.checked.isEmpty() && !(out.value == 0 && !in.checked.isEmpty() && in.value != 0);
    const bool isIn = !in.checked.isEmpty() && !(in.value == 0 && isOut);
    const QString named = fieldAt(fields, m.categoryName);
    if (isOut && isIn)
        return QStringLiteral("収入か支出のいずれかを入力して下さい");
    if (isOut)
        e.expense = named.isEmpty() ? m.expenseName.trimmed() : named;
    else if (isIn)
        e.income = named.isEmpty() ? m.incomeName.trimmed() : named;
    price = isOut ? out : isIn ? in : NumberField{};
    quantity = {QStringLiteral("1"), 1};
    return std::nullopt;
}

// A row of a file kept like the ledger. An amount alone stands for the
// unit price of quantity 1.
void readLedgerRow(const ImportMapping& m, const QStringList& fields, bool asStored, Entry& e, NumberField& price,
                   NumberField& quantity, NumberField& amount)
{
    e.income = textAt(fields, m.income, asStored);
    e.expense = textAt(fields, m.expense, asStored);
    amount = readNumber(fieldAt(fields, m.amount));
    if (m.unitPrice == ImportMapping::kNone && m.quantity == ImportMapping::kNone && m.amount != ImportMapping::kNone) {
        price = amount;
        quantity = {QStringLiteral("1"), 1};
        return;
    }
    price = readNumber(fieldAt(fields, m.unitPrice));
    quantity = readNumber(fieldAt(fields, m.quantity));
}

// The entry a record gives, checked as the entry row checks one.
ImportRow readRow(const ImportMapping& m, const ledger::CsvRecord& record, qsizetype expectedFields, bool asStored)
{
    ImportRow row;
    row.line = record.line;
    row.fields = record.fields;
    if (expectedFields > 0 && record.fields.size() != expectedFields) {
        row.reason = QStringLiteral("項目の数が%1個あります（%2個のはずです）").arg(record.fields.size()).arg(expectedFields);
        return row;
    }
    Entry& e = row.entry;
    const auto date = ledger::ReadImportedDate(fieldAt(record.fields, m.date));
    if (!date.value) {
        row.reason = date.reason;
        return row;
    }
    e.date = *date.value;
    e.description = m.description == ImportMapping::kNone ? m.descriptionText.trimmed()
                                                          : textAt(record.fields, m.description, asStored);
    e.payment = m.payment == ImportMapping::kNone ? m.paymentText.trimmed() : textAt(record.fields, m.payment, asStored);
    NumberField price, quantity, amount;
    if (m.isStatement()) {
        if (auto reason = readStatementRow(m, record.fields, e, price, quantity)) {
            row.reason = *reason;
            return row;
        }
    } else {
        readLedgerRow(m, record.fields, asStored, e, price, quantity, amount);
    }
    e.unitPrice = price.value;
    e.quantity = quantity.value;
    // The file's amount stands as written (the stored one of an export);
    // without one it is the product, as the entry row computes it.
    e.amount = amount.checked.isEmpty() ? e.unitPrice * e.quantity : amount.value;
    const QString amountChecked = amount.checked.isEmpty() ? ledger::ExactDecimal(e.amount) : amount.checked;
    if (auto failed = ledger::FailedEntryCheck({.income = e.income,
                                                .expense = e.expense,
                                                .unitPrice = price.checked,
                                                .quantity = quantity.checked,
                                                .amount = amountChecked,
                                                .description = e.description})) {
        row.reason = *failed;
        return row;
    }
    row.status = ImportStatus::ToAdd;
    return row;
}

bool isBlankRecord(const ledger::CsvRecord& record)
{
    for (const QString& f : record.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// Marks every row that passed the checks: in the ledger, repeated within
// the file, or to add. The rows are taken in the file's order, so the first
// row of an identity is its earliest line.
void markRows(store::Connection& db, const LedgerFile& file, std::vector<ImportRow>& rows)
{
    std::vector<std::size_t> asked;
    std::vector<const Entry*> entries;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].status == ImportStatus::Refused || rows[i].status == ImportStatus::Combined)
            continue;
        asked.push_back(i);
        entries.push_back(&rows[i].entry);
    }
    const std::vector<bool> held = HeldInLedger(db, file, entries);
    struct Hash {
        std::size_t operator()(const Entry* e) const { return IdentityHash(*e); }
    };
    struct Same {
        bool operator()(const Entry* a, const Entry* b) const { return SameIdentity(*a, *b); }
    };
    std::unordered_map<const Entry*, int, Hash, Same> firstLine;
    firstLine.reserve(asked.size());
    for (std::size_t k = 0; k < asked.size(); ++k) {
        ImportRow& row = rows[asked[k]];
        row.sameAs = 0;
        if (held[k]) {
            row.status = ImportStatus::InLedger;
            continue;
        }
        const auto [seen, first] = firstLine.try_emplace(&row.entry, row.line);
        if (first) {
            row.status = ImportStatus::ToAdd;
        } else {
            row.status = ImportStatus::Repeated;
            row.sameAs = seen->second;
        }
    }
}

}  // namespace

std::vector<std::size_t> RowsByDate(const std::vector<ImportRow>& rows)
{
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rows[a].entry.date < rows[b].entry.date; });
    return order;
}

int ImportPlan::count(ImportStatus status) const
{
    int n = 0;
    for (const ImportRow& row : rows)
        n += row.status == status ? 1 : 0;
    return n;
}

ImportPlan PlanImport(const LedgerFile& file, const QByteArray& bytes, const ImportSettings& settings)
{
    ImportPlan plan;
    const std::variant<ledger::CsvFileText, QString> read = ledger::ReadCsvFileText(bytes, settings.encoding);
    if (const QString* why = std::get_if<QString>(&read)) {
        plan.refusal = *why;
        if (settings.encoding)
            plan.encoding = *settings.encoding;
        return plan;
    }
    plan.encoding = std::get<0>(read).encoding;
    const QString& text = std::get<0>(read).text;
    plan.separator = settings.separator ? *settings.separator : ledger::DetectCsvSeparator(text);
    ledger::CsvRecords records = ledger::ReadCsvRecords(text, plan.separator);
    plan.refusal = records.error;

    std::size_t first = 0;
    while (first < records.records.size() && isBlankRecord(records.records[first]))
        ++first;
    store::Connection db(file.fileName);
    if (settings.firstLineIsHeader && first < records.records.size())
        plan.header = records.records[first++].fields;
    if (settings.mapping) {
        plan.mapping = *settings.mapping;
    } else if (auto remembered = RememberedMapping(db, file, plan.header); remembered && !plan.header.isEmpty()) {
        plan.mapping = *remembered;
        plan.mappingRemembered = true;
    } else {
        plan.mapping = ledger::GuessedMapping(plan.header);
    }
    // Every row has as many fields as the header names; without a header,
    // as many as the first row.
    const qsizetype expected = !plan.header.isEmpty()                 ? plan.header.size()
                               : first < records.records.size() ? records.records[first].fields.size()
                                                                     : 0;
    const bool ownExport = plan.header == ledger::OwnExportHeader() && plan.mapping == ledger::OwnExportMapping();
    plan.rows.reserve(records.records.size() - first);
    for (std::size_t i = first; i < records.records.size(); ++i)
        if (!isBlankRecord(records.records[i]))
            plan.rows.push_back(readRow(plan.mapping, records.records[i], expected, ownExport));
    markRows(db, file, plan.rows);
    return plan;
}

void CombineRepeatedRows(const LedgerFile& file, ImportPlan& plan)
{
    QHash<int, std::size_t> byLine;
    for (std::size_t i = 0; i < plan.rows.size(); ++i)
        byLine.insert(plan.rows[i].line, i);
    for (ImportRow& row : plan.rows) {
        if (row.status != ImportStatus::Repeated)
            continue;
        ImportRow& into = plan.rows[byLine.value(row.sameAs)];
        into.entry.quantity += row.entry.quantity;
        into.entry.amount += row.entry.amount;
        row.status = ImportStatus::Combined;
    }
    store::Connection db(file.fileName);
    markRows(db, file, plan.rows);
}

}  // namespace data
