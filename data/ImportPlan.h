#pragma once
// What importing a CSV file would do, before anything is written: the
// file read (its encoding and separator found or given), its columns
// mapped to an entry's values, and every row of it given its fate. The
// preview shows this plan; ApplyImport (ImportApply.h) carries it out.
//
// Every row is checked as the entry row checks an entry it registers (the
// date first, then the entry's checks, core/EntryChecks.h): a refused row
// keeps its line and the Japanese reason and is never stored. A row whose
// identity (日付, 収入, 支出, 単価, 個数, 適用, 支払) the ledger already
// holds would be refused by the entry row as "同一ﾚｺｰﾄﾞが存在します､
// 登録できません": it is marked and skipped. A row equal in identity to an
// earlier row of the file (two equal purchases on one day) cannot become a
// second entry either; it is shown as repeated, never dropped silently, and
// CombineRepeatedRows makes the two one entry with their quantities and
// amounts added, so that no money is lost.
#include "Entries.h"
#include "LedgerFile.h"
#include "core/CsvText.h"
#include "core/ImportMapping.h"

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <vector>

namespace data {

// What the user chose in the preview; anything left unset is found.
struct ImportSettings {
    std::optional<ledger::CsvEncoding> encoding;  // unset: DetectCsvEncoding
    std::optional<QChar> separator;               // unset: DetectCsvSeparator
    // Unset: the mapping remembered for the header, else the one guessed
    // from it (the own export's header maps itself).
    std::optional<ledger::ImportMapping> mapping;
    bool firstLineIsHeader = true;
};

enum class ImportStatus {
    ToAdd,     // checked, new: stored by ApplyImport
    Refused,   // fails a check: `reason` says which
    InLedger,  // the ledger holds its identity already: skipped
    Repeated,  // an earlier row of the file has its identity (`sameAs`)
    Combined,  // added into the row of line `sameAs` by CombineRepeatedRows
};

struct ImportRow {
    int line = 0;  // the line of the file the row begins on, from 1
    QStringList fields;
    ImportStatus status = ImportStatus::Refused;
    Entry entry;     // the entry the row gives (for a refused row, as far as read)
    QString reason;  // for Refused: the Japanese message of the failed check
    int sameAs = 0;  // for Repeated and Combined: the line of the earlier row
};

struct ImportPlan {
    // Set when the file cannot be read at all (its encoding, a quote left
    // open): the Japanese message; the rows before an open quote are kept.
    std::optional<QString> refusal;
    ledger::CsvEncoding encoding = ledger::CsvEncoding::Utf8;
    QChar separator = QLatin1Char(',');
    QStringList header;  // empty without a header line
    ledger::ImportMapping mapping;
    bool mappingRemembered = false;  // the mapping came from an earlier import of this header
    std::vector<ImportRow> rows;

    int count(ImportStatus status) const;
};

// The plan of importing `bytes` into the ledger of `file` (read, not written).
ImportPlan PlanImport(const LedgerFile& file, const QByteArray& bytes, const ImportSettings& settings = {});

// The indexes of the rows, day by day (by 日付), each day's in the file's
// order: the order in which the ledger is best asked about them.
std::vector<std::size_t> RowsByDate(const std::vector<ImportRow>& rows);

// Makes each repeated row one with the earlier row of its identity: the
// quantities and the amounts added. The rows that then match the ledger or
// one another are marked again.
void CombineRepeatedRows(const LedgerFile& file, ImportPlan& plan);

}  // namespace data
