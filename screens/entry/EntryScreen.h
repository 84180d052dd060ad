#pragma once
// RBN_ENTR, the main screen: the entry row, the period and filter row, the
// sort orders, the grid listing the ledger, the six totals and the buttons
// that lead to the other screens.
#include "logic/csv/CsvImportFlow.h"
#include "logic/entry/EntryCommands.h"
#include "logic/entry/LedgerListing.h"
#include "logic/masters/NameOffers.h"
#include "ui/RecordGrid.h"
#include "ui/Screen.h"
#include "ui/ScreenSlot.h"
#include "ui/WidgetFields.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <array>
#include <optional>

namespace ledger {

class EntryScreen : public ui::Screen {
    Q_OBJECT
public:
    EntryScreen();
    ~EntryScreen() override;

    // Entry row.
    ui::Label* Label4;
    ui::TextBox *Text1, *Text4, *Text5, *Text2, *Text3, *Text6, *Text7;
    ui::Label* Label1;
    std::array<QPushButton*, 4> Command5{};
    QFrame* Picture2;
    std::array<QRadioButton*, 3> Option1{};
    QPushButton* Command2;
    std::array<QPushButton*, 4> Command9{};
    QPushButton* Command1;
    // Period and filter row.
    ui::Label* Label3;
    ui::TextBox *Text9, *Text8, *Text10, *Text11, *Text12, *Text13;
    std::array<QPushButton*, 4> Command10{};
    QPushButton* Command7;
    std::array<QPushButton*, 4> Command3{};
    QPushButton* Command4;
    QPushButton* Command8;
    std::array<QRadioButton*, 4> Option2{};
    // Listing and totals.
    ui::RecordGrid* DBGrid1;
    LedgerGrid Data1;
    ui::Label* Label5;
    ui::Label *Label10, *Label9, *Label8, *Label11, *Label6, *Label7;

    EntryForm& form() { return form_; }

    // Stores the rows of an import the preview shows, then widens the
    // period and lists again as after a register, the fields kept; false
    // when nothing was written (cancelled).
    bool importRows(const CsvImport& import);

protected:
    void load() override;
    void unload() override;

private:
    void buildEntryRow();
    void buildPeriodRow();
    void buildListing();
    void applyColours();
    void applyColumnWidths();
    void connectHandlers();

    QButtonGroup* modeGroup_;
    QButtonGroup* sortGroup_;
    std::optional<ui::ButtonGroupChoice> sortChoice_;
    std::optional<ui::ButtonGroupChoice> modeChoice_;
    EntryForm form_;
    NameOffers names_;
};

}  // namespace ledger
