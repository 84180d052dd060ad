#include "Entries.h"

#include "Changes.h"
#include "WriteGuard.h"
#include "store/Connection.h"
#include "store/LedgerHistory.h"

namespace data {
namespace {

// The identity of an entry as conditions and their bound values.
//
// The rows of one entry are looked up through the index on 日付: a day holds
// a handful of entries. The file keeps no statistics, so the engine rates an
// equality on every indexed column alike and would otherwise take the last
// such index, 支払, which leads it through a third of the ledger for a
// common payment method. The unary + keeps the category columns' indexes out
// of the plan and changes nothing else: the column's collation still applies,
// and the bound values are texts, which the column's text affinity would
// leave as they are anyway.
const QString kIdentity =
    QStringLiteral("日付=? AND +収入=? AND +支出=? AND 単価=? AND 個数=? AND +適用=? AND +支払=?");
const QString kIdentityColumns = QStringLiteral("日付,収入,支出,単価,個数,適用,支払");

QVariantList identityValues(const Entry& e)
{
    return {e.date, e.income, e.expense, e.unitPrice, e.quantity, e.description, e.payment};
}

void insertEntry(store::Connection& db, const QString& ledger, const Entry& e)
{
    db.exec(QStringLiteral("INSERT INTO ") + ledger +
                QStringLiteral(" ( 日付,収入,支出,単価,個数,金額,適用,支払 ) VALUES ( ?,?,?,?,?,?,?,? );"),
            {e.date, e.income, e.expense, e.unitPrice, e.quantity, e.amount, e.description, e.payment});
    store::recordInsertedRow(db, ledger);
}

void deleteEntry(store::Connection& db, const QString& ledger, const Entry& e)
{
    store::recordRowsBefore(db, ledger, kIdentity, identityValues(e));
    db.exec(QStringLiteral("DELETE FROM ") + ledger + QStringLiteral(" WHERE ") + kIdentity + QStringLiteral(" ;"),
            identityValues(e));
}

// The entry and the names its masters lack, inside the guard's transaction.
void insertWithNames(store::Connection& db, WriteGuard& w, const QString& ledger, const Entry& e)
{
    insertEntry(db, ledger, e);
    w.note(AddMissingMasterNames(
        db, {.description = e.description, .income = e.income, .expense = e.expense, .payment = e.payment}));
}

}  // namespace

EntryWrites::EntryWrites(const LedgerFile& file) : file_(file), db_(std::make_unique<store::Connection>(file.fileName)) {}

EntryWrites::~EntryWrites() = default;

bool EntryWrites::exists(const Entry& e)
{
    store::Query q = db_->select(QStringLiteral("SELECT COUNT(*) AS CNT FROM ") + file_.ledger() +
                                     QStringLiteral(" WHERE ") + kIdentity + QStringLiteral(" GROUP BY ") +
                                     kIdentityColumns + QStringLiteral(" ORDER BY ") + kIdentityColumns +
                                     QStringLiteral(" ;"),
                                 identityValues(e));
    return !q.atEnd();
}

void EntryWrites::insert(const Entry& e, const QString& step)
{
    WriteGuard w(*db_, file_, step);
    w.note(EntriesChanged());
    insertWithNames(*db_, w, file_.ledger(), e);
    w.commit();
}

void EntryWrites::replace(const Entry& old, const Entry& e, const QString& step)
{
    WriteGuard w(*db_, file_, step);
    w.note(EntriesChanged());
    deleteEntry(*db_, file_.ledger(), old);
    insertWithNames(*db_, w, file_.ledger(), e);
    w.commit();
}

void EntryWrites::remove(const Entry& e, const QString& step)
{
    WriteGuard w(*db_, file_, step);
    w.note(EntriesChanged());
    deleteEntry(*db_, file_.ledger(), e);
    w.commit();
}

const QString& EntryIdentityCondition() { return kIdentity; }

QVariantList EntryIdentityValues(const Entry& e) { return identityValues(e); }

Changed AddMissingMasterNames(store::Connection& db, const ledger::CategoryNames& names)
{
    Changed added;
    for (ledger::MasterKind kind : {ledger::Income, ledger::Expense, ledger::Description, ledger::Payment}) {
        const QString& value = names[kind];
        if (value.isEmpty())
            continue;
        const QString master = ledger::MasterTable(kind);
        const QString nameColumn = ledger::MasterNameColumn(kind);
        const bool present = !db.select(QStringLiteral("SELECT ") + nameColumn + QStringLiteral(" FROM ") + master +
                                            QStringLiteral(" WHERE ") + nameColumn + QStringLiteral("=? ;"),
                                        {value})
                                  .atEnd();
        if (!present) {
            db.exec(QStringLiteral("INSERT INTO ") + master + QStringLiteral(" ( ") + nameColumn +
                        QStringLiteral(",備考 ) VALUES ( ?,? );"),
                    {value, QStringLiteral("")});
            store::recordInsertedRow(db, master);
            added.add(MasterChanged(kind));
        }
    }
    return added;
}

}  // namespace data
