/*
 * Reads a category master's names and remarks into a list and carries the chosen name back to a
 * field. Both loaders share readMaster and differ in the row text they build. The choice travels
 * through Shared().PickedName: TakePickedName must run while the list still holds its items,
 * WritePickedName afterwards.
 */
#include "MasterLists.h"

#include "app/LedgerApp.h"
#include "app/PickTargets.h"
#include "app/TextBytes.h"
#include "store/Connection.h"

#include <functional>

namespace ledger {
namespace {

// Runs the master's fixed query and hands each row's name and remark over
// in the query's order.
void readMaster(MasterKind kind, const std::function<void(const QString&, const QString&)>& row)
{
    store::Connection db(Shared().DbFileName);
    const QString nameColumn = MasterNameColumn(kind);
    store::Query q = db.select(QStringLiteral("SELECT ") + nameColumn + QStringLiteral(",備考 FROM ") +
                               MasterTable(kind) + QStringLiteral(" ORDER BY ") + nameColumn + QStringLiteral(" ;"));
    // A remark that holds no value (never written by this program) shows as empty.
    for (; !q.atEnd(); q.next())
        row(q.value(0).toString(), q.value(1).toString());
}

}  // namespace

// The name is padded or cut to kMasterNameBytes bytes, so the remarks line up and PickedNameOf can
// cut the name out again.
QString FormatMasterRow(const QString& name, const QString& remark)
{
    QString field = ByteLeft(name.trimmed() + QString(50, QLatin1Char(' ')), kMasterNameBytes);
    // Tops up a cut that came out short of the full width.
    field += QString(kMasterNameBytes - ByteLen(field), QLatin1Char(' '));
    return field + QLatin1Char(' ') + remark.trimmed();
}

QString PickedNameOf(const QString& rowText) { return ByteLeft(rowText, kMasterNameBytes).trimmed(); }

void TakePickedName(const ui::ListBox& list)
{
    // Without a selection the picked name becomes empty rather than keeping the previous one.
    const int index = list.selectedIndex();
    Shared().PickedName = PickedNameOf(index >= 0 ? list.item(index) : QString());
}

void LoadMasterList(ui::ListBox& list, MasterKind kind)
{
    // Cleared before the read, so a read that throws leaves no rows of an earlier master.
    list.clear();
    readMaster(kind, [&](const QString& name, const QString& remark) { list.addItem(FormatMasterRow(name, remark)); });
}

void LoadPickList(ui::ListBox& list, MasterKind kind)
{
    list.clear();
    readMaster(kind, [&](const QString& name, const QString&) { list.addItem(name.trimmed()); });
}

void WritePickedName(int requestCode)
{
    if (ui::Field* target = PickTarget(requestCode))
        target->setText(Shared().PickedName);
}

}  // namespace ledger
