#pragma once
// The colour scheme kept in the one row of 設定: its ten colour texts,
// read and stored, in the order of the colour roles (store::settingsColumns).
#include "LedgerFile.h"

#include <QStringList>

#include <optional>

namespace data {

// The names of the ten colour roles, which are the columns of 設定, in
// their order.
const QStringList& ColourRoleNames();

// The ten texts of the first row of 設定 as stored, or nothing when the
// table holds no row.
std::optional<QStringList> ReadColourScheme(const LedgerFile& file);

// Sets the ten colour columns of every row of 設定 to `values` by one
// statement, as one step of the history under `step` (the name the undo
// shows), and announces the scheme once the file is closed again.
void StoreColourScheme(const LedgerFile& file, const QStringList& values, const QString& step);

}  // namespace data
