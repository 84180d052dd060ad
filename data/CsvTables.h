#pragma once
// What a CSV export holds: the listing as the entry screen shows it, every
// entry of the ledger, or one master, each as its header and its rows. The
// rows are read from the file as they are written, all of one state of it,
// never all held at once: one at a time, or the lines of a large listing
// or ledger in parts on several threads, a few parts ahead of the writer
// (ParallelCsvLines.h).
#include "LedgerFile.h"
#include "Listing.h"
#include "core/Categories.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

namespace data {

struct CsvTable {
    QStringList header;
    // Hands each row's fields to `row` in order until it returns false.
    std::function<void(const std::function<bool(const QStringList&)>& row)> forEachRow;
    // How a message names a row: an entry by its date, description and
    // amount, a name of a master by itself.
    std::function<QString(const QStringList& fields)> rowName;
    // The same rows as their lines in UTF-8, CR LF included, each line to
    // `line` in order until it returns false: what the file is written
    // from when set, without the fields made as texts.
    std::function<void(const std::function<bool(QByteArrayView line)>& line)> forEachLine;
};

// The rows of a listing (its statement yields the rowids in order), with
// the grid's columns.
CsvTable ListedEntriesCsv(const LedgerFile& file, const ListingQuery& listing);

// Every entry of the ledger in the listing's date order, with the grid's columns.
CsvTable EveryEntryCsv(const LedgerFile& file);

// The names of a master with their remarks, in the Japanese order of the names.
CsvTable MasterCsv(const LedgerFile& file, ledger::MasterKind kind);

}  // namespace data
