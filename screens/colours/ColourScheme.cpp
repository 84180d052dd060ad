/*
 * Reads the colours from the settings row into texts shared by the whole program, and turns a
 * role's text into a colour each time one is asked for.
 */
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
    // Values are taken by position, so the first kColourRoleCount names must be the colours in
    // role order.
    store::Query q = db.select(QStringLiteral("SELECT ") + store::SettingsColumns().join(QLatin1Char(',')) +
                               QStringLiteral(" FROM 設定 ;"));
    // Without a row the colours already held stay as they are.
    if (q.atEnd()) {
        ui::interaction().message(QStringLiteral("設定ﾃｰﾌﾞﾙのﾚｺｰﾄﾞがありません"));
        return;
    }
    for (int i = 0; i < kColourRoleCount; ++i)
        s.SchemeColours[i] = q.value(i).toString().trimmed();
}

long long ColourValueFromText(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // Text that is not a number gives 0, black; the mask keeps the low 24 bits, so "-1" gives
    // 16777215, white.
    return ok ? static_cast<long long>(static_cast<quint32>(value) & 0xFFFFFFu) : 0;
}

QColor ColourFromText(const QString& text)
{
    const long long rgb = ColourValueFromText(text);
    // Red is the lowest byte: 255 is pure red, 16711680 pure blue.
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

QColor RoleColour(ColourRole role) { return ColourFromText(Shared().SchemeColours[role]); }

long long RoleColourValue(ColourRole role) { return ColourValueFromText(Shared().SchemeColours[role]); }

}  // namespace ledger
