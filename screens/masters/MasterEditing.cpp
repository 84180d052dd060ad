#include "MasterEditing.h"

#include "MasterTexts.h"
#include "app/LedgerApp.h"
#include "store/Connection.h"
#include "store/LedgerSummary.h"
#include "ui/Interaction.h"

namespace ledger {
namespace {

// The statements on one master, with the names and remarks always bound.
class Master {
public:
    Master(store::Connection& db, MasterKind kind)
        : db_(db), table_(MasterTable(kind)), name_(MasterNameColumn(kind))
    {
    }

    // The existence query: the master's rows of the name, counted per name.
    bool isRegistered(const QString& name)
    {
        return !db_.select(QStringLiteral("SELECT ") + name_ + QStringLiteral(",COUNT(*) AS CNT FROM ") + table_ +
                               QStringLiteral(" WHERE ") + name_ + QStringLiteral("=? GROUP BY ") + name_ +
                               QStringLiteral(" ORDER BY ") + name_ + QStringLiteral(" ;"),
                           {name})
                    .atEnd();
    }

    QString remark(const QString& name)
    {
        store::Query q = db_.select(QStringLiteral("SELECT ") + name_ + QStringLiteral(",備考 FROM ") + table_ +
                                        QStringLiteral(" WHERE ") + name_ + QStringLiteral("=? ;"),
                                    {name});
        return q.atEnd() ? QString() : q.value(1).toString();
    }

    void insert(const QString& name, const QString& remark)
    {
        db_.exec(QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" ( ") + name_ +
                     QStringLiteral(",備考 ) VALUES ( ?,? );"),
                 {name, remark});
    }

    void setRemark(const QString& name, const QString& remark)
    {
        db_.exec(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + name_ + QStringLiteral("=?,備考=? WHERE ") +
                     name_ + QStringLiteral("=? ;"),
                 {name, remark, name});
    }

    void remove(const QString& name)
    {
        db_.exec(QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE ") + name_ + QStringLiteral("=? ;"),
                 {name});
    }

    // Every ledger entry of `from` takes `to`; with an empty `from` (trimmed)
    // the entries holding no value in the column as well.
    void moveLedgerEntries(const QString& from, const QString& to)
    {
        // The ledger column bears the master's name.
        store::RenameInLedger(db_, Shared().LedgerTable, table_, from, to);
    }

private:
    store::Connection& db_;
    QString table_;
    QString name_;
};

}  // namespace

void LoadMasterForm(const MasterForm& f, MasterKind kind)
{
    f.Text1->setText(Shared().PickedName);
    LoadMasterRemark(f, kind);
    f.Text3->setText(QString());
}

void LoadMasterRemark(const MasterForm& f, MasterKind kind)
{
    store::Connection db(Shared().DbFileName);
    f.Text2->setText(Master(db, kind).remark(f.Text1->text().trimmed()));
}

MasterOutcome RegisterMasterName(const MasterForm& f, MasterKind kind)
{
    const QString name = f.Text1->text().trimmed();
    if (name.isEmpty()) {
        ui::interaction().message(EmptyNameMessage(kind));
        return MasterOutcome::Stay;
    }
    store::Connection db(Shared().DbFileName);
    Master master(db, kind);
    {
        // The check and the insert as one, so that another program adding
        // the same name in between cannot make the insert fail.
        store::Transaction t(db);
        if (!master.isRegistered(name)) {
            master.insert(name, kind == Income ? f.Text2->text().trimmed() : f.Text2->text());
            t.commit();
            return MasterOutcome::ReloadList;
        }
    }
    // No lock is held while the question waits for the user.
    if (!ui::interaction().question(QStringLiteral("上書してよろしいですか?")))
        return MasterOutcome::Stay;
    master.setRemark(name, f.Text2->text().trimmed());
    return MasterOutcome::ReloadList;
}

MasterOutcome ChangeMasterName(const MasterForm& f, MasterKind kind)
{
    const QString newName = f.Text3->text();
    if (newName.trimmed().isEmpty()) {
        ui::interaction().message(EmptyNewNameMessage(kind));
        return MasterOutcome::Stay;
    }
    // Moving the entries of a common name through a large ledger takes a
    // moment.
    ui::BusyPointer busy;
    store::Connection db(Shared().DbFileName);
    Master master(db, kind);
    store::Transaction t(db);
    if (master.isRegistered(newName))
        master.setRemark(newName, f.Text2->text());
    else
        master.insert(newName, f.Text2->text());
    master.moveLedgerEntries(f.Text1->text(), newName);
    t.commit();
    return MasterOutcome::ReloadEntryAndList;
}

MasterOutcome DeleteMasterName(const MasterForm& f, MasterKind kind)
{
    if (!ui::interaction().question(QStringLiteral("削除してよろしいですか?")))
        return MasterOutcome::Stay;
    const QString name = f.Text1->text().trimmed();
    store::Connection db(Shared().DbFileName);
    Master master(db, kind);
    if (!master.isRegistered(name)) {
        ui::interaction().message(NotRegisteredMessage(kind));
        return MasterOutcome::Stay;
    }
    master.remove(name);
    return MasterOutcome::ReloadList;
}

}  // namespace ledger
