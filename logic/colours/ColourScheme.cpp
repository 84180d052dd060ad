/*
 * Keeps the colour scheme as trimmed texts in the shared SchemeColours and turns them into colours
 * at each request. LoadColourScheme has to run first for the stored colours to be seen.
 */
#include "ColourScheme.h"

#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/Settings.h"
#include "interaction/Interaction.h"

namespace ledger {

void LoadColourScheme()
{
    const std::optional<QStringList> stored = data::ReadColourScheme(SharedLedgerFile());
    if (!stored) {
        ui::interaction().message(QStringLiteral("設定ﾃｰﾌﾞﾙのﾚｺｰﾄﾞがありません"));
        return;
    }
    LedgerApp& s = Shared();
    for (int i = 0; i < kColourRoleCount; ++i)
        s.SchemeColours[static_cast<size_t>(i)] = (*stored)[i].trimmed();
}

long long ColourValueFromText(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // Only the low 24 bits count, so "-1" gives 16777215, white, while a text that fails to parse
    // gives 0. "33023" becomes red 255, green 128, blue 0.
    return ok ? static_cast<long long>(static_cast<quint32>(value) & 0xFFFFFFu) : 0;
}

QColor ColourFromText(const QString& text)
{
    const long long rgb = ColourValueFromText(text);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

QColor RoleColour(ColourRole role) { return ColourFromText(Shared().SchemeColours[role]); }

long long RoleColourValue(ColourRole role) { return ColourValueFromText(Shared().SchemeColours[role]); }

}  // namespace ledger
