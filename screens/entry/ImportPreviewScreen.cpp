/*
 * Shows a CSV import before it is stored and lets the user correct how it is read.
 * ShowImportPreview parks the import and its store function in two file-level variables, and load
 * moves them into the screen. From then on the import is the only state: an edit goes through
 * change, which alters the import and has showPlan redraw the controls from its plan. 取込 passes
 * the import to the store function, and 取消 unloads the screen without storing.
 */
#include "ImportPreviewScreen.h"

#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "screens/ColourFollowing.h"
#include "screens/RoleColours.h"
#include "screens/ScreenCommands.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"
#include "ui/TabOrder.h"

#include <QSignalBlocker>

#include <utility>

namespace ledger {
namespace {

// The import the next load shows and how its rows are stored, handed over
// by ShowImportPreview.
std::optional<CsvImport> pending;
std::function<bool(const CsvImport&)> pendingStore;

constexpr double kCellWidth = 1600;  // one mapped value: its label over its column choice

const QString kNoColumn = QStringLiteral("（なし）");

// The widths of the table's columns in twips.
constexpr int kColumnWidths[ImportRowsModel::kColumns] = {480, 720, 900, 900, 900, 840, 540, 840, 900, 900, 3000};

}  // namespace

// Builds the controls without any import data; their contents come from showPlan at load.
// buildChoices and buildMapping must run before the tab order, the colour following and the
// handlers are set up, since those use the widgets they create.
ImportPreviewScreen::ImportPreviewScreen()
    : ui::Screen(QStringLiteral("RBN_TORI"), QStringLiteral("CSV 取込"), {Shared().CentreOffsetX, Shared().CentreOffsetY},
                 Stacking::OverOthers)
{
    QWidget* p = Picture1;
    Label1 = ui::makeLabel(p, QStringLiteral("Label1"), QString());
    Label1->setFont(ui::gothicFont(9));
    place(Label1, 0, 60, 7560, 255);
    Command1 = ui::makeButton(p, QStringLiteral("Command1"), QStringLiteral("取込"));
    place(Command1, 7680, 0, 735, 375);
    Command2 = ui::makeButton(p, QStringLiteral("Command2"), QStringLiteral("取消"));
    place(Command2, 8880, 0, 735, 375);
    buildChoices();
    buildMapping();

    Label5 = ui::makeLabel(p, QStringLiteral("Label5"), QString(), true);
    Label5->setAccessibleDescription(QStringLiteral("件数"));
    place(Label5, 0, 3120, 9615, 300);

    Grid1 = ui::makeRowTable(p, QStringLiteral("Grid1"), QStringLiteral("取り込む行"), ui::gothicFont(9), &rows_);
    for (int c = 0; c < ImportRowsModel::kColumns; ++c)
        Grid1->setColumnWidth(c, ui::toPixels(kColumnWidths[c]));
    place(Grid1, 0, 3480, 9615, 3495);

    // As the panel reads: the buttons, the file's form, the mapping, the
    // offer to combine, the rows.
    std::vector<QWidget*> order{Command1, Command2, Option1[0], Option1[1], Option2[0], Option2[1], Check1};
    for (QComboBox* c : Combo1)
        order.push_back(c);
    for (ui::TextBox* t : Text1)
        order.push_back(t);
    order.push_back(Command3);
    order.push_back(Grid1);
    ui::setTabOrder(order);
    setBackButton(Command2);
    OfferScreenCommands(*this);
    colourFollowing_ = FollowColourScheme(*this, [this] { applyColours(); });
    connectHandlers();
}

void ImportPreviewScreen::buildChoices()
{
    QWidget* p = Picture1;
    Label2 = ui::makeLabel(p, QStringLiteral("Label2"), QStringLiteral("文字コード"));
    place(Label2, 0, 540, 960, 255);
    Picture2 = new QFrame(p);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameStyle(QFrame::NoFrame);
    place(Picture2, 960, 480, 2400, 360);
    encodingGroup_ = new QButtonGroup(this);
    // The position in this list is the button's id: 0 for UTF-8 and 1 for Shift_JIS.
    // connectHandlers and showPlan rely on the same numbers, so a new order here must be followed
    // there.
    const char16_t* encodings[2] = {u"UTF-8", u"Shift_JIS"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = ui::makeOption(Picture2, QStringLiteral("Option1_%1").arg(i), QString::fromUtf16(encodings[i]));
        Option1[i]->setAccessibleDescription(QStringLiteral("文字コード"));
        place(Option1[i], 1200 * i, 0, 1200, 360);
        encodingGroup_->addButton(Option1[i], i);
    }

    Label3 = ui::makeLabel(p, QStringLiteral("Label3"), QStringLiteral("区切り"));
    place(Label3, 3480, 540, 720, 255);
    Picture3 = new QFrame(p);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setFrameStyle(QFrame::NoFrame);
    place(Picture3, 4200, 480, 2040, 360);
    separatorGroup_ = new QButtonGroup(this);
    // As with the encodings, the ids carry the meaning: 0 is the comma, 1 the tab.
    const char16_t* separators[2] = {u"カンマ", u"タブ"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = ui::makeOption(Picture3, QStringLiteral("Option2_%1").arg(i), QString::fromUtf16(separators[i]));
        Option2[i]->setAccessibleDescription(QStringLiteral("区切り"));
        place(Option2[i], 1020 * i, 0, 1020, 360);
        separatorGroup_->addButton(Option2[i], i);
    }

    Check1 = new QCheckBox(QStringLiteral("1行目は見出し"), p);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(ui::minchoFont(9.75));
    place(Check1, 6480, 480, 2400, 360);
}

void ImportPreviewScreen::buildMapping()
{
    QWidget* p = Picture1;
    Label4 = ui::makeLabel(p, QStringLiteral("Label4"), QString());
    Label4->setToolTip(QStringLiteral("固定の名前は、その列がない行や空の行に使われます"));
    place(Label4, 0, 945, 9615, 255);
    const QFont font = ui::minchoFont(9);
    for (std::size_t i = 0; i < std::size(kMappedColumns); ++i) {
        const QString caption = QString::fromUtf16(kMappedColumns[i].caption);
        // Six cells fill a row of 9600 of the panel's 9615 twips, and later ones go to the second
        // row. Cell 7 stands at left 1600 (7 % 6 = 1), top 1815. A thirteenth would land on top of
        // cell 6, as there is no third row.
        const double left = kCellWidth * static_cast<double>(i % 6);
        const double top = i < 6 ? 1215 : 1815;
        Label6[i] = ui::makeLabel(p, QStringLiteral("Label6_%1").arg(i), caption);
        place(Label6[i], left, top, kCellWidth - 60, 225);
        Combo1[i] = new QComboBox(p);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Combo1[i]->setAccessibleName(caption + QStringLiteral("の列"));
        Combo1[i]->setFont(font);
        place(Combo1[i], left, top + 225, kCellWidth - 60, 330);
    }
    for (std::size_t i = 0; i < std::size(kFixedTexts); ++i) {
        const QString caption = QString::fromUtf16(kFixedTexts[i].caption);
        // One row without wrapping, shared with Command3 at 7995. The fifth box ends at 6400 +
        // 1540 = 7940, so a sixth would run under the button.
        const double left = kCellWidth * static_cast<double>(i);
        Label7[i] = ui::makeLabel(p, QStringLiteral("Label7_%1").arg(i), caption);
        place(Label7[i], left, 2415, kCellWidth - 60, 225);
        Text1[i] = ui::makeTextBox(p, QStringLiteral("Text1_%1").arg(i), caption, font);
        place(Text1[i], left, 2640, kCellWidth - 60, 375);
    }
    Command3 = ui::makeButton(p, QStringLiteral("Command3"), QStringLiteral("重複をまとめる"));
    Command3->setAccessibleDescription(QStringLiteral("同じ内容の行を個数と金額を足して1件にします"));
    place(Command3, 7995, 2640, 1620, 375);
}

// The choice boxes of the mapping are drawn as buttons, and keep the
// toolkit's colours as the command buttons do.
void ImportPreviewScreen::applyColours()
{
    std::vector<QWidget*> labels{Label1, Label2, Label3, Label4};
    labels.insert(labels.end(), Label6.begin(), Label6.end());
    labels.insert(labels.end(), Label7.begin(), Label7.end());
    ApplyRoleColours({
        {{this, Picture1, Picture2, Picture3}, ScreenBackground, std::nullopt},
        {labels, ScreenBackground, GuidanceText},
        {{Label5, Grid1}, ListBackground, ListText},
        {WidgetsOf(Text1), InputBackground, InputText},
        {WidgetsOf(Option1), OptionBackground, OptionText},
        {WidgetsOf(Option2), OptionBackground, OptionText},
        {{Check1}, OptionBackground, OptionText},
    });
}

// The handlers listen to signals that Qt sends for the user's actions and not for setChecked,
// setCurrentIndex or setText. showPlan can therefore write to the same controls without setting
// off another change.
void ImportPreviewScreen::connectHandlers()
{
    OnEvent(Command1, &QPushButton::clicked, this, [this] { apply(); });
    OnEvent(Command2, &QPushButton::clicked, this, [this] { back(); });
    OnEvent(this, &ui::Screen::closeRequested, this, [this] { back(); });
    OnEvent(encodingGroup_, &QButtonGroup::idClicked, this, [this](int i) {
        change([i](CsvImport& import) { import.setEncoding(i == 0 ? CsvEncoding::Utf8 : CsvEncoding::CodePage932); });
    });
    OnEvent(separatorGroup_, &QButtonGroup::idClicked, this, [this](int i) {
        change([i](CsvImport& import) { import.setSeparator(i == 0 ? QLatin1Char(',') : QLatin1Char('\t')); });
    });
    OnEvent(Check1, &QCheckBox::clicked, this,
            [this](bool on) { change([on](CsvImport& import) { import.setFirstLineIsHeader(on); }); });
    for (std::size_t i = 0; i < std::size(kMappedColumns); ++i) {
        QComboBox* combo = Combo1[i];
        OnEvent(combo, &QComboBox::activated, this, [this, i, combo](int choice) {
            // The column is the item's stored data, not its place in the list, because the "no
            // column" item comes first: choice 3 stands for column 2. It is read before change,
            // which rebuilds the items.
            const int column = combo->itemData(choice).toInt();
            change([i, column](CsvImport& import) { import.setColumn(static_cast<int>(i), column); });
        });
    }
    for (std::size_t i = 0; i < std::size(kFixedTexts); ++i) {
        ui::TextBox* box = Text1[i];
        OnEvent(box, &QLineEdit::editingFinished, this, [this, i, box] {
            const QString text = box->text();
            change([i, text](CsvImport& import) { import.setFixedText(static_cast<int>(i), text); });
        });
    }
    OnEvent(Command3, &QPushButton::clicked, this, [this] { change([](CsvImport& import) { import.combineRepeated(); }); });
}

// The one path for edits: applies the step to the import, then redraws everything, since one
// setting can alter the columns, the counts and the rows together. Does nothing while no import is
// held.
void ImportPreviewScreen::change(const std::function<void(CsvImport&)>& step)
{
    if (!import_)
        return;
    step(*import_);
    showPlan();
}

// Rebuilds the column choices from the current plan, because another separator or encoding can
// change the number of columns and their headings. Needs import_ to be set.
void ImportPreviewScreen::fillColumnChoices()
{
    const data::ImportPlan& plan = import_->plan();
    const QStringList sample = plan.rows.empty() ? QStringList() : plan.rows.front().fields;
    // The longer of the heading and the first row decides. With 3 headings and 5 fields in the
    // first row there are 5 choices, the last two named 列4 and 列5. A longer row further down adds
    // none.
    const qsizetype columns = std::max(plan.header.size(), sample.size());
    for (std::size_t i = 0; i < std::size(kMappedColumns); ++i) {
        QComboBox* combo = Combo1[i];
        // Clearing and refilling would otherwise send index changes for states that are only half
        // built.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItem(kNoColumn, ImportMapping::kNone);
        for (int c = 0; c < columns; ++c) {
            // Each column by its place, its heading and the first row's value.
            QString item = QStringLiteral("%1: %2").arg(c + 1).arg(c < plan.header.size() ? plan.header[c]
                                                                                   : QStringLiteral("列%1").arg(c + 1));
            // A blank first value is left out, so the item reads "2: 収入" and not "2: 収入 []".
            if (c < sample.size() && !sample[c].trimmed().isEmpty())
                item += QStringLiteral(" [%1]").arg(sample[c].trimmed());
            combo->addItem(item, c);
        }
        const int chosen = plan.mapping.*kMappedColumns[i].column;
        // findData gives -1 for a column that is not among the items, for example after the file
        // is split into fewer columns; the box then shows the first item, "no column".
        combo->setCurrentIndex(std::max(0, combo->findData(chosen)));
    }
}

// Redraws the whole screen from the import, which must be set. It takes the encoding and separator
// from the plan and the heading tick from the settings, so the controls show what the import holds
// and not merely what was last clicked.
void ImportPreviewScreen::showPlan()
{
    const data::ImportPlan& plan = import_->plan();
    const ImportCounts counts = import_->counts();
    Label1->setText(QStringLiteral("取込: %1").arg(import_->fileName()));
    Option1[plan.encoding == CsvEncoding::CodePage932 ? 1 : 0]->setChecked(true);
    Option2[plan.separator == QLatin1Char('\t') ? 1 : 0]->setChecked(true);
    Check1->setChecked(import_->settings().firstLineIsHeader);
    Label4->setText(import_->mappingOrigin());
    fillColumnChoices();
    for (std::size_t i = 0; i < std::size(kFixedTexts); ++i)
        Text1[i]->setText(plan.mapping.*kFixedTexts[i].text);

    QString countsText = QStringLiteral("追加 %1件　不可 %2件　登録済 %3件　重複 %4件")
                             .arg(counts.toAdd)
                             .arg(counts.refused)
                             .arg(counts.inLedger)
                             .arg(counts.repeated);
    if (counts.combined)
        countsText += QStringLiteral("　統合 %1件").arg(counts.combined);
    if (plan.refusal)
        countsText = *plan.refusal + QStringLiteral("　") + countsText;
    Label5->setText(countsText);
    Command3->setEnabled(counts.repeated > 0);
    Command1->setEnabled(import_->canApply());
    // The model gets a pointer to the plan inside import_, not a copy, which is why unload empties
    // the model first.
    rows_.show(&plan);
}

// Stores the import and closes the preview only if the store function returns true. On false the
// screen stays open with the import and its settings kept, so the user can try again or cancel.
void ImportPreviewScreen::apply()
{
    if (!import_ || !store_ || !import_->canApply())
        return;
    if (store_(*import_))
        ui::UnloadScreen<ImportPreviewScreen>();
}

void ImportPreviewScreen::back() { ui::UnloadScreen<ImportPreviewScreen>(); }

void ImportPreviewScreen::load()
{
    applyColours();
    import_ = std::move(pending);
    // A moved-from optional still counts as holding a value, so without the reset a later load
    // would take an emptied import for a real one.
    pending.reset();
    store_ = std::move(pendingStore);
    pendingStore = nullptr;
    // Without a parked import the screen stays blank; change and apply also test import_ and do
    // nothing.
    if (!import_)
        return;
    showPlan();
    Grid1->setFocus();
    // Selecting has to follow showPlan, which fills the model; a plan without rows leaves nothing
    // to select.
    if (rows_.rowCount() > 0)
        Grid1->selectRow(0);
}

void ImportPreviewScreen::unload()
{
    // Must come before the reset below, which destroys the plan the model was given.
    rows_.show(nullptr);
    import_.reset();
    store_ = nullptr;
}

// Takes over the import and the store function, and parks both before showing the screen because
// load collects them from there. The store function returns true once the rows are written, which
// closes the preview.
void ShowImportPreview(CsvImport import, std::function<bool(const CsvImport&)> store)
{
    pending = std::move(import);
    pendingStore = std::move(store);
    ui::ShowScreen<ImportPreviewScreen>();
}

}  // namespace ledger
