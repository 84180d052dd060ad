#pragma once
// Damage done to a ledger file from outside, as a failing disk or a torn
// copy does it: garbage over one page of a table's or an index's B-tree,
// a file cut short, a field of the header changed. Every helper works on
// the closed file.
#include "LedgerFixture.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace testing {

// The engine's page size of the fixture's file.
int pageSize(const LedgerFixture& f);

// The pages (counted from 1) of the B-tree of table or index `name`, root
// first, as the engine's dbstat table lists them; `pageType` "internal",
// "leaf" or "overflow" keeps only those.
QList<int> treePages(const LedgerFixture& f, const QString& name, const QString& pageType = {});

// The root page of table or index `name`.
int rootPage(const LedgerFixture& f, const QString& name);

// Writes the same garbage (bytes that are no valid page of any kind) over
// page `page` of the file.
void writeGarbage(const QString& path, int page, int pageSize);

// Writes `bytes` at `offset` of the file.
void overwrite(const QString& path, qint64 offset, const QByteArray& bytes);

// Cuts the file to `size` bytes.
void truncateFile(const QString& path, qint64 size);

}  // namespace testing
