#pragma once
// Importing a master's names from a CSV file written as the master's own
// export writes it (MasterCsv: the name column's caption and 備考, then one
// name with its remark per row): first the plan of what the file would do,
// then the plan carried out as one step of the history.
//
// Every row is checked as the maintenance screen's "登録" checks a name: a
// name that is empty once its blanks are removed is refused with the
// master's message, and so is a row of another number of fields or a name
// the file has already given; a refused row keeps its line and reason and
// is never stored. The texts are taken as the file holds them: the export
// quotes a text with blanks at either end, so a name or remark comes back
// exactly as it was stored. A name the master holds with the same remark
// is skipped; one it holds with another remark keeps its remark unless the
// import is asked to replace it.
#include "LedgerFile.h"
#include "core/Categories.h"
#include "core/CsvText.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace data {

enum class MasterImportStatus {
    ToAdd,        // a name the master lacks: registered with its remark
    Refused,      // fails a check: `reason` says which
    Same,         // registered with the same remark: skipped
    OtherRemark,  // registered with another remark (`storedRemark`)
};

struct MasterImportRow {
    int line = 0;  // the line of the file the row begins on, from 1
    QString name;
    QString remark;
    MasterImportStatus status = MasterImportStatus::Refused;
    QString reason;        // for Refused: the Japanese message
    QString storedRemark;  // for OtherRemark: the remark the master holds
};

struct MasterImportPlan {
    ledger::MasterKind kind = ledger::Description;
    // Set when the file cannot be read as the master's export at all (its
    // encoding, a quote left open, another header): the Japanese message;
    // nothing is imported then.
    std::optional<QString> refusal;
    ledger::CsvEncoding encoding = ledger::CsvEncoding::Utf8;
    std::vector<MasterImportRow> rows;

    int count(MasterImportStatus status) const;
};

// The plan of importing `bytes` into the master `kind` of `file` (read, not written).
MasterImportPlan PlanMasterImport(const LedgerFile& file, ledger::MasterKind kind, const QByteArray& bytes);

// The name the history and its menu give the import of `count` names into
// the master: "支出 取込 3件", as the master's other steps are named.
QString MasterImportStepName(ledger::MasterKind kind, int count);

struct MasterImportOutcome {
    int added = 0;
    int replaced = 0;  // remarks replaced
};

// Stores the plan's new names and, when `replaceRemarks`, the remarks of the
// names registered with another one, as one step (nothing at all when there
// is nothing to write). A failure rolls everything back and is thrown on as
// the store's DbError.
MasterImportOutcome ApplyMasterImport(const LedgerFile& file, const MasterImportPlan& plan, bool replaceRemarks = false);

}  // namespace data
