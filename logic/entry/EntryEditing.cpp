#include "EntryEditing.h"

#include "app/LedgerApp.h"
#include "app/Period.h"
#include "core/NumberText.h"
#include "app/SharedLedgerFile.h"
#include "core/Clock.h"
#include "core/EntryChecks.h"
#include "core/TypedDate.h"
#include "core/TypedNumber.h"
#include "interaction/Interaction.h"

namespace ledger {
namespace {

const QString kNumbersOnly = QStringLiteral("数値のみ入力可能です");
const QString kDateBad = QStringLiteral("日付が誤っています");

// The date field's text as its 8-digit date, or nothing when it names no
// real day.
std::optional<QString> typedDate(const EntryForm& f) { return ReadDateText(f.Text1->text(), Today()); }

// The first check of the entry row that fails, as its message.
std::optional<QString> failedCheck(const EntryForm& f)
{
    return FailedEntryCheck({.income = f.names.income->text(),
                             .expense = f.names.expense->text(),
                             .unitPrice = f.Text2->text(),
                             .quantity = f.Text3->text(),
                             .amount = f.Label1->text(),
                             .description = f.names.description->text()});
}

// A delete names rows by the fields as they stand: a row chosen from the
// grid brings its date as stored, whatever its form. When no row has the
// date as it stands, a typed date of another form names the rows of its
// 8-digit text: that entry, when the ledger holds it.
std::optional<EntryValues> tidiedEntryToDelete(data::EntryWrites& db, const EntryValues& asTyped,
                                               const std::optional<QString>& date)
{
    if (!date || *date == asTyped.date)
        return std::nullopt;
    EntryValues tidied = asTyped;
    tidied.date = *date;
    if (!db.exists(tidied))
        return std::nullopt;
    return tidied;
}

// The words the entry row's steps begin with, one per mode. A master's
// step begins with the master's name, the colour scheme's with "配色".
constexpr const char16_t* kStepWords[] = {u"登録", u"変更", u"削除"};

// The name the history gives the action on the entry of `texts`: its word,
// then the date, description and amount as the entry row shows them.
QString stepName(EntryMode mode, const std::array<QString, 8>& texts)
{
    return QString::fromUtf16(kStepWords[mode]) + QLatin1Char(' ') + texts[0] + QLatin1Char(' ') + texts[6] +
           QLatin1Char(' ') + texts[5];
}

}  // namespace

EntryValues EntryValuesFromTexts(const std::array<QString, 8>& t)
{
    EntryValues e;
    e.date = t[0].trimmed();
    e.income = t[1].trimmed();
    e.expense = t[2].trimmed();
    e.unitPrice = TypedLeadingNumber(t[3]);
    e.quantity = TypedLeadingNumber(t[4]);
    e.amount = TypedLeadingNumber(t[5]);
    e.description = t[6].trimmed();
    e.payment = t[7].trimmed();
    return e;
}

std::array<QString, 8> EntryTexts(const EntryForm& f)
{
    return {f.Text1->text().trimmed(),        f.names.income->text().trimmed(), f.names.expense->text().trimmed(),
            f.Text2->text().trimmed(),        f.Text3->text().trimmed(),        f.Label1->text().trimmed(),
            f.names.description->text().trimmed(), f.names.payment->text().trimmed()};
}

void WidenPeriod(EntryForm& f, const QString& date)
{
    LedgerApp& s = Shared();
    if (date < f.Text9->text()) {
        f.Text9->setText(date);
        s.LedgerMinDate = date;
    }
    if (date > f.Text8->text()) {
        f.Text8->setText(date);
        s.LedgerMaxDate = date;
    }
}

bool IsEntryRowStep(const QString& name)
{
    for (const char16_t* word : kStepWords)
        if (name.startsWith(QString::fromUtf16(word) + QLatin1Char(' ')))
            return true;
    return false;
}

void ListAfterEntryRowStep(EntryForm& f)
{
    EmptyTotals(f);
    ListWithFilterBoxes(f);
}

void ApplyEntryAction(EntryForm& f)
{
    EmptyTotals(f);
    // A date to be stored must be a real day: an unchecked one would sort,
    // total and chart wrongly. The refusal comes before every other check,
    // and the focus goes back to the date as typed, to be mended there.
    const bool storing = f.mode->current() != Delete;
    if (storing && !typedDate(f)) {
        ui::interaction().message(kDateBad);
        f.Text1->setFocus();
        return;
    }
    if (const auto message = failedCheck(f)) {
        ui::interaction().message(*message);
        return;
    }
    LedgerApp& s = Shared();
    if (storing)
        TidyDateField(*f.Text1);
    auto texts = EntryTexts(f);
    EntryValues entry = EntryValuesFromTexts(texts);
    {
        data::EntryWrites db(SharedLedgerFile());
        bool exists = db.exists(entry);
        if (!storing && !exists) {
            if (const auto tidied = tidiedEntryToDelete(db, entry, typedDate(f))) {
                entry = *tidied;
                texts[0] = entry.date;
                f.Text1->setText(entry.date);
                exists = true;
            }
        }
        switch (f.mode->current()) {
        case Register:
            if (exists) {
                ui::interaction().message(QStringLiteral("同一ﾚｺｰﾄﾞが存在します､登録できません"));
            } else {
                // The period is widened only once the entry is in the file,
                // so a write that fails (a full disk, a file in use) leaves
                // the period as it was.
                db.insert(entry, stepName(Register, texts));
                WidenPeriod(f, entry.date);
            }
            break;
        case Change: {
            const EntryValues selected = EntryValuesFromTexts(s.SelectedEntry);
            if (exists) {
                ui::interaction().message(QStringLiteral("同一ﾚｺｰﾄﾞが存在します､登録できません"));
            } else if (!db.exists(selected)) {
                ui::interaction().message(QStringLiteral("変更するするﾃﾞｰﾀがﾘｽﾄにありません"));
            } else if (ui::interaction().question(QStringLiteral("変更してよろしいですか?"))) {
                db.replace(selected, entry, stepName(Change, texts));
                WidenPeriod(f, entry.date);
            }
            break;
        }
        case Delete:
            s.SelectedEntry = texts;
            if (!exists) {
                ui::interaction().message(QStringLiteral("削除するするﾃﾞｰﾀがﾘｽﾄにありません"));
            } else if (ui::interaction().question(QStringLiteral("削除してよろしいですか?"))) {
                db.remove(entry, stepName(Delete, texts));
            }
            break;
        }
    }
    ListWithFilterBoxes(f);
    if (!f.names.income->text().isEmpty())
        f.names.income->setFocus();
    else
        f.names.expense->setFocus();
}

void LoadSelectedRow(EntryForm& f, const QStringList& row)
{
    if (row.size() < 8)
        return;
    std::array<QString, 8> values;
    for (int i = 0; i < 8; ++i)
        values[i] = row[i].trimmed();
    if (f.mode->current() == Register)
        values[0] = f.Text1->text().trimmed();
    Shared().SelectedEntry = values;
    f.Text1->setText(values[0]);
    f.names.income->setText(values[1]);
    f.names.expense->setText(values[2]);
    f.Text2->setText(values[3]);
    f.Text3->setText(values[4]);
    f.Label1->setText(values[5]);
    f.names.description->setText(values[6]);
    f.names.payment->setText(values[7]);
}

bool NormaliseNumberText(ui::Field& field)
{
    if (field.text().trimmed().isEmpty())
        return false;
    const auto value = TypedNumber(field.text());
    if (!value) {
        ui::interaction().message(kNumbersOnly);
        field.setFocus();
        return false;
    }
    QString text = PlainDecimal(*value);
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    field.setText(text);
    return true;
}

bool DateFieldLeft(EntryForm& f, ui::Field& field)
{
    // In mode 削除 the action reads the date (as it stands, then tidied);
    // a stored date of another form brought from the grid stays intact.
    if (f.mode->current() == Delete || field.text().trimmed().isEmpty())
        return true;
    if (ReadDateText(field.text(), Today())) {
        TidyDateField(field);
        return true;
    }
    ui::interaction().message(kDateBad);
    field.setFocus();
    return false;
}

void UpdateAmount(EntryForm& f)
{
    f.Label1->setText(PlainDecimal(TypedLeadingNumber(f.Text2->text()) * TypedLeadingNumber(f.Text3->text())));
}

bool NumberFieldLeft(EntryForm& f, ui::Field& field)
{
    if (field.text().trimmed().isEmpty())
        return true;
    if (!NormaliseNumberText(field))
        return false;
    UpdateAmount(f);
    // Two numbers may multiply beyond the double range; the action refuses
    // such an amount, and the field that caused it says so at once.
    if (!TypedNumber(f.Label1->text())) {
        ui::interaction().message(kNumbersOnly);
        field.setFocus();
        return false;
    }
    return true;
}

}  // namespace ledger
