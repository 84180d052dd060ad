/*
 * Reads and writes the name and remark columns of one master table, both chosen by the kind. The
 * two free functions open a connection of their own for each call, while MasterWrites keeps one
 * for its lifetime. Its public writes share one shape: open a WriteGuard, note what changes, run
 * the statements, commit last. The private insert and setRemark open no guard themselves, so they
 * belong inside a caller's; both also record the rows they touch for the history.
 */
#include "Masters.h"

#include "WriteGuard.h"
#include "store/Connection.h"
#include "store/LedgerHistory.h"
#include "store/LedgerSummary.h"
#include "store/WriteCache.h"

namespace data {

void ForEachMasterName(const LedgerFile& file, ledger::MasterKind kind,
                       const std::function<void(const QString& name, const QString& remark)>& row)
{
    store::Connection db(file.fileName);
    const QString nameColumn = ledger::MasterNameColumn(kind);
    store::Query q = db.select(QStringLiteral("SELECT ") + nameColumn + QStringLiteral(",備考 FROM ") +
                               ledger::MasterTable(kind) + QStringLiteral(" ORDER BY ") + nameColumn +
                               QStringLiteral(" ;"));
    for (; !q.atEnd(); q.next())
        row(q.value(0).toString(), q.value(1).toString());
}

QString MasterRemark(const LedgerFile& file, ledger::MasterKind kind, const QString& name)
{
    store::Connection db(file.fileName);
    const QString nameColumn = ledger::MasterNameColumn(kind);
    store::Query q = db.select(QStringLiteral("SELECT ") + nameColumn + QStringLiteral(",備考 FROM ") +
                                   ledger::MasterTable(kind) + QStringLiteral(" WHERE ") + nameColumn +
                                   QStringLiteral("=? ;"),
                               {name});
    return q.atEnd() ? QString() : q.value(1).toString();
}

MasterWrites::MasterWrites(const LedgerFile& file, ledger::MasterKind kind)
    : file_(file),
      kind_(kind),
      table_(ledger::MasterTable(kind)),
      name_(ledger::MasterNameColumn(kind)),
      db_(std::make_unique<store::Connection>(file.fileName))
{
}

// Defaulted here because the header only forward-declares Connection, and unique_ptr needs the
// complete type to delete it.
MasterWrites::~MasterWrites() = default;

bool MasterWrites::isRegistered(const QString& name)
{
    // GROUP BY decides the answer: an unregistered name forms no group and yields no row, whereas
    // a bare COUNT(*) would return one row holding 0 and atEnd() would be false.
    return !db_->select(QStringLiteral("SELECT ") + name_ + QStringLiteral(",COUNT(*) AS CNT FROM ") + table_ +
                            QStringLiteral(" WHERE ") + name_ + QStringLiteral("=? GROUP BY ") + name_ +
                            QStringLiteral(" ORDER BY ") + name_ + QStringLiteral(" ;"),
                        {name})
                .atEnd();
}

void MasterWrites::insert(const QString& name, const QString& remark)
{
    db_->exec(QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" ( ") + name_ +
                  QStringLiteral(",備考 ) VALUES ( ?,? );"),
              {name, remark});
    store::recordInsertedRow(*db_, table_);
}

void MasterWrites::setRemark(const QString& name, const QString& remark)
{
    // The old values have to be recorded first, since the UPDATE overwrites them.
    store::recordRowsBefore(*db_, table_, name_ + QStringLiteral("=?"), {name});
    db_->exec(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + name_ + QStringLiteral("=?,備考=? WHERE ") +
                  name_ + QStringLiteral("=? ;"),
              {name, remark, name});
}

bool MasterWrites::registerIfNew(const QString& name, const QString& remark, const QString& step)
{
    WriteGuard w(*db_, file_, step);
    // Checked inside the guard; a registered name leaves before the note and the commit, with its
    // stored remark untouched.
    if (isRegistered(name))
        return false;
    w.note(MasterChanged(kind_));
    insert(name, remark);
    w.commit();
    return true;
}

void MasterWrites::overwriteRemark(const QString& name, const QString& remark, const QString& step)
{
    WriteGuard w(*db_, file_, step);
    w.note(MasterChanged(kind_));
    setRemark(name, remark);
    w.commit();
}

void MasterWrites::rename(const QString& from, const QString& to, const QString& remark, const QString& step)
{
    // A common name is carried by entries on nearly every page of a large
    // ledger: the pages written stay in the cache until the commit.
    const store::LargeWriteCache cache(*db_);
    // Declared after the cache, so the guard is destroyed first and the cache outlasts it, on an
    // exception as well.
    WriteGuard w(*db_, file_, step);
    w.note(MasterChanged(kind_));
    w.note(EntriesChanged());
    if (isRegistered(to))
        setRemark(to, remark);
    else
        insert(to, remark);
    // The ledger column bears the master's name.
    store::renameInLedger(*db_, file_.ledger(), table_, from, to);
    w.commit();
}

MasterWrites::NamesWritten MasterWrites::importNames(const NameRemarks& added, const NameRemarks& overwritten,
                                                    const QString& step)
{
    NamesWritten written;
    WriteGuard w(*db_, file_, step);
    w.note(MasterChanged(kind_));
    for (const auto& [name, remark] : added)
        if (!isRegistered(name)) {
            // Each insert is seen by the next check: with (A, x) and then (A, y) in the list, the
            // second A is already registered, so x stays and added is 1.
            insert(name, remark);
            ++written.added;
        }
    for (const auto& [name, remark] : overwritten)
        if (isRegistered(name)) {
            // This pass runs second, so a name just added above and listed here too ends with this
            // remark and counts in both totals.
            setRemark(name, remark);
            ++written.overwritten;
        }
    w.commit();
    return written;
}

void MasterWrites::remove(const QString& name, const QString& step)
{
    WriteGuard w(*db_, file_, step);
    w.note(MasterChanged(kind_));
    // The rows can be recorded only while they still exist, so this comes before the DELETE.
    store::recordRowsBefore(*db_, table_, name_ + QStringLiteral("=?"), {name});
    db_->exec(QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE ") + name_ + QStringLiteral("=? ;"),
              {name});
    w.commit();
}

}  // namespace data
