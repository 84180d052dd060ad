#pragma once
// An import of entries from a CSV file as the preview shows it, without
// widgets: the file's bytes, what the user chose (encoding, separator,
// header line, mapping) and the plan those give. Every change of a choice
// plans the file again; nothing is written until Apply.
#include "data/ImportPlan.h"
#include "logic/entry/EntryCommands.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ledger {

// The values a mapping gives from a column of the file, in the order the
// preview lists them.
struct MappedColumn {
    const char16_t* caption;
    int ImportMapping::*column;
};
inline constexpr MappedColumn kMappedColumns[] = {
    {u"日付", &ImportMapping::date},          {u"収入", &ImportMapping::income},
    {u"支出", &ImportMapping::expense},       {u"単価", &ImportMapping::unitPrice},
    {u"個数", &ImportMapping::quantity},      {u"金額", &ImportMapping::amount},
    {u"適用", &ImportMapping::description},   {u"支払", &ImportMapping::payment},
    {u"出金", &ImportMapping::withdrawal},    {u"入金", &ImportMapping::deposit},
    {u"入出金(±)", &ImportMapping::signedAmount}, {u"収支名", &ImportMapping::categoryName},
};

// The texts a mapping fixes for every row that its columns leave empty.
struct FixedText {
    const char16_t* caption;
    QString ImportMapping::*text;
};
inline constexpr FixedText kFixedTexts[] = {
    {u"固定の支出名", &ImportMapping::expenseName},
    {u"固定の収入名", &ImportMapping::incomeName},
    {u"固定の適用", &ImportMapping::descriptionText},
    {u"固定の支払", &ImportMapping::paymentText},
};

// How many rows of the plan have each fate.
struct ImportCounts {
    int toAdd = 0;
    int refused = 0;
    int inLedger = 0;
    int repeated = 0;
    int combined = 0;
};

class CsvImport {
public:
    CsvImport(QString path, QByteArray bytes, data::ImportPlan plan);

    const QString& path() const { return path_; }
    QString fileName() const;
    const data::ImportPlan& plan() const { return plan_; }
    const data::ImportSettings& settings() const { return settings_; }
    ImportCounts counts() const;
    // Whether the file's own header (this program's export) or a remembered
    // one mapped the columns, so that nothing needs to be asked.
    bool mappedByItself() const;
    // The words the preview shows for where the mapping came from.
    QString mappingOrigin() const;

    // Each plans the file again with the choice changed. A change of the
    // encoding or separator finds the mapping afresh (the columns may be
    // others then); the header flag and the mapping's own changes keep it.
    void setEncoding(CsvEncoding encoding);
    void setSeparator(QChar separator);
    void setFirstLineIsHeader(bool header);
    void setColumn(int mappedColumn, int fileColumn);
    void setFixedText(int fixedText, const QString& text);

    // Makes each repeated row one with the earlier row of its identity
    // (quantities and amounts added); kept through every later re-plan.
    void combineRepeated();

    // Whether anything is to be added: a plan with rows to add and no
    // refusal of the file.
    bool canApply() const;

private:
    void replan();

    QString path_;
    QByteArray bytes_;
    data::ImportSettings settings_;
    data::ImportPlan plan_;
    bool combined_ = false;
};

// The open dialog, the file read and planned (a stage of the progress
// each, cancelled between them), and a file that cannot be read or is
// refused as a whole said in Japanese. Nothing when there is nothing to
// preview.
std::optional<CsvImport> OpenCsvImport();

// The rows of `import` stored as one step (after a last chance to cancel
// the progress), the entry screen's period widened to the dates added, as
// after a register, and the listing made again with the totals emptied;
// the counts said. False when cancelled or nothing was to be added:
// nothing is written then.
bool ApplyCsvImport(EntryForm& form, const CsvImport& import);

// Whether the history's step of this name is an import's.
bool IsImportStep(const QString& stepName);

}  // namespace ledger
