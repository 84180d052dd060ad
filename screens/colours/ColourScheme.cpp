#include "ColourScheme.h"

#include "app/LedgerApp.h"
#include "store/Connection.h"
#include "store/Schema.h"
#include "ui/Interaction.h"

namespace ledger {

void LoadColourScheme()
{
    LedgerApp& s = Shared();
    store::Connection db(s.DbFileName);
    store::Query q = db.select(QStringLiteral("SELECT ") + store::SettingsColumns().join(QLatin1Char(',')) +
                               QStringLiteral(" FROM 設定 ;"));
    if (q.atEnd()) {
        ui::interaction().message(QStringLiteral("設定ﾃｰﾌﾞﾙのﾚｺｰﾄﾞがありません"));
        return;
    }
    for (int i = 0; i < kColourRoleCount; ++i)
        s.SchemeColours[i] = q.value(i).toString().trimmed();
}

QColor ColourFromText(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    const quint32 rgb = ok ? static_cast<quint32>(value) : 0u;
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QColor RoleColour(ColourRole role) { return ColourFromText(Shared().SchemeColours[role]); }

}  // namespace ledger
