#pragma once
// Which column of a CSV file gives which value of a ledger entry. A file
// is either a ledger of its own (this program's export or a spreadsheet
// kept like it: date, income, expense, unit price, quantity, amount,
// description, payment) or a statement of a bank or card, whose rows are
// each one expense (a withdrawal) or one income (a deposit), or one signed
// amount whose sign says which. A statement names neither the income nor
// the expense category: the mapping takes it from a column (for example
// 摘要) or fixes it.
#include <QString>
#include <QStringList>

#include <optional>

namespace ledger {

struct ImportMapping {
    static constexpr int kNone = -1;

    // Columns of the file, counted from 0; kNone for a value the file lacks.
    int date = kNone;
    int income = kNone;
    int expense = kNone;
    int unitPrice = kNone;
    int quantity = kNone;
    int amount = kNone;
    int description = kNone;
    int payment = kNone;
    // A statement's columns: any of them set makes every row one expense or
    // one income of unit price = the amount and quantity 1.
    int withdrawal = kNone;    // 出金: an expense
    int deposit = kNone;       // 入金: an income
    int signedAmount = kNone;  // negative: an expense of its size; else an income
    // The column naming a statement row's expense or income; when it is
    // kNone or its field empty, the fixed name below stands.
    int categoryName = kNone;
    QString expenseName;
    QString incomeName;
    // Fixed texts for a file without a description or payment column.
    QString descriptionText;
    QString paymentText;

    bool isStatement() const { return withdrawal != kNone || deposit != kNone || signedAmount != kNone; }
    bool operator==(const ImportMapping&) const = default;
};

// The header this program's export writes.
const QStringList& OwnExportHeader();

// The mapping of this program's own export: each column to its value.
ImportMapping OwnExportMapping();

// A mapping guessed from the header's names (日付, 取引日, 出金, お引出し,
// 入金, お預入れ, 摘要, ...); columns it does not know stay unmapped. The
// own export's header gives OwnExportMapping().
ImportMapping GuessedMapping(const QStringList& header);

// The mapping as a text to keep in the file, and read back from it
// (nothing for a text that is no mapping).
QString MappingText(const ImportMapping& mapping);
std::optional<ImportMapping> MappingFromText(const QString& text);

}  // namespace ledger
