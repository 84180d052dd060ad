/*
 * Fills the list boxes from a master and carries a chosen name to a field. Both loaders pass
 * readMaster a callback that turns each row into a list item. The choice travels through
 * Shared().PickedName, so TakePickedName has to run before WritePickedName.
 */
#include "MasterLists.h"

#include "app/LedgerApp.h"
#include "app/PickTargets.h"
#include "core/TextBytes.h"
#include "app/SharedLedgerFile.h"
#include "data/Masters.h"

#include <functional>

namespace ledger {
namespace {

// The master's rows, name and remark, in the order of the names.
void readMaster(MasterKind kind, const std::function<void(const QString&, const QString&)>& row)
{
    data::ForEachMasterName(SharedLedgerFile(), kind, row);
}

}  // namespace

QString FormatMasterRow(const QString& name, const QString& remark)
{
    // The 50 extra blanks bring even an empty name past 30 bytes, so the cut always has enough
    // text to work on.
    QString field = ByteLeft(name.trimmed() + QString(50, QLatin1Char(' ')), kMasterNameBytes);
    // One half-width and 15 full-width characters make 31 bytes: the cut leaves 29, and one blank
    // is added here.
    field += QString(kMasterNameBytes - ByteLen(field), QLatin1Char(' '));
    return field + QLatin1Char(' ') + remark.trimmed();
}

QString PickedNameOf(const QString& rowText) { return ByteLeft(rowText, kMasterNameBytes).trimmed(); }

void TakePickedName(const ui::ListBox& list)
{
    const int index = list.selectedIndex();
    Shared().PickedName = PickedNameOf(index >= 0 ? list.item(index) : QString());
}

void LoadMasterList(ui::ListBox& list, MasterKind kind)
{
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
