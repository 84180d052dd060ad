#pragma once
// The preparation every value goes through before it is bound to a
// statement, whichever way the statement runs (the database driver's
// queries, the engine's own statements of Cursor and forEachRow).
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

namespace store {

// The value as it is bound: a null text becomes empty text (the ledger
// stores no NULL text) and a text's unpaired surrogates become U+FFFD.
QVariant boundValue(const QVariant& value);

// Binds `values` to the '?' placeholders of an engine statement in order,
// each through boundValue() and as the driver binds it (text as UTF-16,
// bytes as a blob, numbers as numbers); the engine's result code.
int bindAll(sqlite3_stmt* statement, const QVariantList& values);

// The bytes the engine compares for a text bound to a statement (every
// value goes through the same preparation as exec() and select() bind).
QByteArray boundBytes(const QString& text);

}  // namespace store
