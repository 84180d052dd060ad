#pragma once
// RBN_TORI: what importing a CSV file would add, before anything is
// written. The encoding and the separator as found (both changeable),
// whether the first line is a header, which column of the file gives which
// value of an entry, and every row with its fate: to add, refused (with the
// reason), held by the ledger already, or repeating an earlier line (with
// the offer to combine them). "取込" stores the rows to add as one step,
// "取消" (and Escape) goes back writing nothing.
#include "logic/csv/CsvImportFlow.h"
#include "logic/csv/ImportRowsModel.h"
#include "data/Changes.h"
#include "ui/Screen.h"
#include "ui/WidgetFields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <array>
#include <functional>
#include <optional>

namespace ledger {

class ImportPreviewScreen : public ui::Screen {
    Q_OBJECT
public:
    ImportPreviewScreen();

    ui::Label* Label1;       // the file's name
    QPushButton* Command1;   // 取込
    QPushButton* Command2;   // 取消
    ui::Label *Label2, *Label3;  // 文字コード, 区切り
    std::array<QRadioButton*, 2> Option1{};  // UTF-8, Shift_JIS
    std::array<QRadioButton*, 2> Option2{};  // カンマ, タブ
    QCheckBox* Check1;       // 1行目は見出し
    ui::Label* Label4;       // where the mapping came from
    std::array<ui::Label*, std::size(kMappedColumns)> Label6{};
    std::array<QComboBox*, std::size(kMappedColumns)> Combo1{};
    std::array<ui::Label*, std::size(kFixedTexts)> Label7{};
    std::array<ui::TextBox*, std::size(kFixedTexts)> Text1{};
    QPushButton* Command3;   // 重複をまとめる
    ui::Label* Label5;       // the counts
    QTableView* Grid1;

    const CsvImport* import() const { return import_ ? &*import_ : nullptr; }

protected:
    void load() override;
    void unload() override;

private:
    void buildChoices();
    void buildMapping();
    void applyColours();
    void connectHandlers();
    // Shows the plan as it now stands in every control.
    void showPlan();
    void fillColumnChoices();
    // Runs a change of the import and shows the plan it gives.
    void change(const std::function<void(CsvImport&)>& step);
    void apply();
    void back();

    std::function<bool(const CsvImport&)> store_;
    QButtonGroup* encodingGroup_;
    QButtonGroup* separatorGroup_;
    QFrame* Picture2;
    QFrame* Picture3;
    ImportRowsModel rows_;
    std::optional<CsvImport> import_;
    ::data::ChangeListening colourFollowing_;
};

// Shows the preview of `import` over the screen that offers it; "取込"
// stores the rows by `store` (true once written) and closes the preview.
void ShowImportPreview(CsvImport import, std::function<bool(const CsvImport&)> store);

}  // namespace ledger
