#pragma once
// What the sums kept beside the ledger (LedgerSummary.h) and the sums by
// combinations of names (PairSums.h) share: the groups and levels of the
// sums, their table's name, and the conditions on an entry that tell
// whether the sums keep it.
#include <QString>

namespace store {

// The groups of the sums. The wholes have the empty name.
enum class SumGroup {
    Expenses = 0,
    ExpensesByDescription = 1,  // 適用
    ExpensesByExpense = 2,      // 支出
    ExpensesByPayment = 3,      // 支払
    Incomes = 4,
    IncomesByIncome = 5,        // 収入
};

// The length of the period texts of each level: a year 'YYYY', a month
// 'YYYYMM' and a day 'YYYYMMDD' (the wholes only).
enum SumLevel { YearLevel = 4, MonthLevel = 6, DayLevel = 8 };

inline QString summaryTable(const QString& ledgerTable) { return ledgerTable + QStringLiteral("_集計"); }

// The conditions on one entry, `r` naming it ("NEW.", "OLD." or nothing).
struct EntryTerms {
    QString r;
    QString col(const char16_t* name) const { return r + QString::fromUtf16(name); }
    // Rows of the expense and of the income figures, as WHERE 支出<>'' and
    // WHERE 収入<>'' take them.
    QString expense() const { return QStringLiteral("((") + col(u"支出") + QStringLiteral("<>'') IS 1)"); }
    QString income() const { return QStringLiteral("((") + col(u"収入") + QStringLiteral("<>'') IS 1)"); }
    // A multiple of 1/1024 below 2^43.
    QString steps(const char16_t* name) const
    {
        const QString c = col(name);
        return QStringLiteral("typeof(") + c + QStringLiteral(")='real' AND abs(") + c +
               QStringLiteral(")<8796093022208.0 AND ") + c + QStringLiteral("*1024=round(") + c + QStringLiteral("*1024)");
    }
    QString text(const char16_t* name) const { return QStringLiteral("typeof(") + col(name) + QStringLiteral(")='text'"); }
    // An entry the sums can stand for; always true or false, never null.
    // The date is a text of exactly eight bytes, all digits, with a month
    // from 01 to 12 and a day from 01 to 31, so that a year's dates all lie
    // from its 0101 to its 1231 and a month's from its 01 to its 31, as
    // the period conditions compare them: byte by byte over the whole text.
    // The length is that of the bytes: GLOB, length() and substr() read a
    // text only up to a NUL in it, which the comparisons do not, so
    // '20240101' followed by a NUL and more is no date of the sums. (Of a
    // text of eight bytes, GLOB then matches only eight one-byte digits.)
    QString regular() const
    {
        const QString date = col(u"日付");
        return QStringLiteral("((") + text(u"日付") + QStringLiteral(" AND length(CAST(") + date +
               QStringLiteral(" AS BLOB))=8 AND ") + date +
               QStringLiteral(" GLOB '[0-9][0-9][0-9][0-9][01][0-9][0-3][0-9]' AND substr(") + date +
               QStringLiteral(",5,2) BETWEEN '01' AND '12' AND substr(") + date +
               QStringLiteral(",7,2) BETWEEN '01' AND '31' AND ") + steps(u"金額") +
               QStringLiteral(" AND (NOT ") + expense() + QStringLiteral(" OR (") + text(u"支出") +
               QStringLiteral(" AND ") + text(u"適用") + QStringLiteral(" AND ") + text(u"支払") +
               QStringLiteral(" AND ") + steps(u"個数") + QStringLiteral(")) AND (NOT ") + income() +
               QStringLiteral(" OR ") + text(u"収入") + QStringLiteral(")) IS 1)");
    }
};

// The condition that an entry (`entry` naming it: "NEW.", "OLD." or
// nothing) is an expense entry the sums keep: always true or false, never
// null. The sums by combinations of names keep the same entries.
inline QString keptExpenseEntry(const QString& entry)
{
    const EntryTerms e{entry};
    return QStringLiteral("(") + e.regular() + QStringLiteral(" AND ") + e.expense() + QStringLiteral(")");
}

}  // namespace store
