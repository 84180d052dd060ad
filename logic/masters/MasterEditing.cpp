#include "MasterEditing.h"

#include "MasterTexts.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "core/MasterChecks.h"
#include "data/Masters.h"
#include "interaction/Interaction.h"

namespace ledger {
namespace {

// The name the history gives an action on a master: the master, the
// action's word, the name (and for a change the new name).
QString stepName(MasterKind kind, const char16_t* word, const QString& name)
{
    return MasterTable(kind) + QLatin1Char(' ') + QString::fromUtf16(word) + QLatin1Char(' ') + name;
}

}  // namespace

void LoadMasterForm(const MasterForm& f, MasterKind kind)
{
    f.Text1->setText(Shared().PickedName);
    LoadMasterRemark(f, kind);
    f.Text3->setText(QString());
}

void LoadMasterRemark(const MasterForm& f, MasterKind kind)
{
    f.Text2->setText(data::MasterRemark(SharedLedgerFile(), kind, f.Text1->text().trimmed()));
}

MasterOutcome RegisterMasterName(const MasterForm& f, MasterKind kind)
{
    const QString name = f.Text1->text().trimmed();
    if (const auto failed = FailedMasterNameCheck(kind, name)) {
        ui::interaction().message(*failed);
        return MasterOutcome::Stay;
    }
    data::MasterWrites master(SharedLedgerFile(), kind);
    if (master.registerIfNew(name, kind == Income ? f.Text2->text().trimmed() : f.Text2->text(),
                            stepName(kind, u"登録", name)))
        return MasterOutcome::ReloadList;
    // No lock is held while the question waits for the user.
    if (!ui::interaction().question(QStringLiteral("上書してよろしいですか?")))
        return MasterOutcome::Stay;
    master.overwriteRemark(name, f.Text2->text().trimmed(), stepName(kind, u"上書", name));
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
    data::MasterWrites master(SharedLedgerFile(), kind);
    master.rename(f.Text1->text(), newName, f.Text2->text(),
                  stepName(kind, u"変更", f.Text1->text().trimmed() + QStringLiteral(" → ") + newName.trimmed()));
    return MasterOutcome::ReloadEntryAndList;
}

MasterOutcome DeleteMasterName(const MasterForm& f, MasterKind kind)
{
    if (!ui::interaction().question(QStringLiteral("削除してよろしいですか?")))
        return MasterOutcome::Stay;
    const QString name = f.Text1->text().trimmed();
    data::MasterWrites master(SharedLedgerFile(), kind);
    if (!master.isRegistered(name)) {
        ui::interaction().message(NotRegisteredMessage(kind));
        return MasterOutcome::Stay;
    }
    master.remove(name, stepName(kind, u"削除", name));
    return MasterOutcome::ReloadList;
}

}  // namespace ledger
