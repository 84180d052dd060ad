#include "EntryScreen.h"

#include "logic/entry/EntryEditing.h"
#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "app/Period.h"
#include "app/PickTargets.h"
#include "data/Changes.h"
#include "screens/BackupCommands.h"
#include "screens/ExportCommands.h"
#include "screens/ImportCommands.h"
#include "screens/NameOffering.h"
#include "screens/ScreenCommands.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/colours/ColourScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "screens/masters/PickListScreen.h"
#include "screens/PeriodControls.h"
#include "screens/RoleColours.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/TabOrder.h"
#include "interaction/Interaction.h"

#include <QHeaderView>
#include <QScopedValueRollback>

namespace ledger {
namespace {

const char16_t* const kModeCaptions[] = {u"登録", u"変更", u"削除"};

// Set while the entry row's own action or an import writes: each widens the
// period and lists the entries again itself, keeping the fields.
bool entryRowWriting = false;

// The screen shows the ledger's entries in the stored colours: a write of
// another screen that changes either loads it anew (unloaded and shown
// again, so every field starts afresh), the scheme read back between the
// two. An undo or redo leaves the screen as the step's own action did: the
// entry row's register, change or delete relists with the totals emptied
// and the fields kept; a master's change of a name or a colour store loads
// it anew, as those actions do. An import's step is followed as the entry
// row's are.
void followWrite(const data::Changed& changed)
{
    if (entryRowWriting || !(changed.entries || changed.colourScheme))
        return;
    EntryScreen* shown = ui::LoadedScreen<EntryScreen>();
    const std::optional<QString> step = StepBeingReplayed();
    if (shown && step && (IsEntryRowStep(*step) || IsImportStep(*step)) && !changed.colourScheme) {
        ListAfterEntryRowStep(shown->form());
        return;
    }
    ui::UnloadScreen<EntryScreen>();
    if (changed.colourScheme)
        LoadColourScheme();
    ui::ShowScreen<EntryScreen>();
}

}  // namespace

EntryScreen::EntryScreen()
    : ui::Screen(QStringLiteral("RBN_ENTR"), QStringLiteral("ルバノ入力"),
                 {Shared().CentreOffsetX, Shared().CentreOffsetY}, Stacking::Main)
{
    // One follower for the whole run, whether or not the screen is loaded
    // when a write is told.
    static const data::ChangeListening following = data::ListenToChanges(followWrite);
    buildEntryRow();
    buildPeriodRow();
    buildListing();
    // Row by row as the panel reads, each "◎" right after its field.
    ui::setTabOrder({
        // the entry row
        Text1, Text4, Command5[Income], Text5, Command5[Expense], Text2, Text3, Text6, Command5[Description],
        Text7, Command5[Payment],
        // the mode, its action, the lists by the entry's names, 終了
        Option1[0], Option1[1], Option1[2], Command2, Command9[0], Command9[1], Command9[2], Command9[3], Command1,
        // the period and filter row
        Text9, Text8, Text10, Command10[Income], Text11, Command10[Expense], Text12, Command10[Description],
        Text13, Command10[Payment],
        // the buttons to the other screens, 計算, the sort orders
        Command7, Command3[0], Command3[1], Command3[2], Command3[3], Command4, Command8, Option2[0], Option2[1],
        Option2[2], Option2[3],
        DBGrid1,
    });

    form_ = EntryForm{
        .Text1 = Text1,
        .Text2 = Text2,
        .Text3 = Text3,
        .names = {.description = Text6, .income = Text4, .expense = Text5, .payment = Text7},
        .Label1 = Label1,
        .Text9 = Text9,
        .Text8 = Text8,
        .filters = {.description = Text12, .income = Text10, .expense = Text11, .payment = Text13},
        .totals = {Label10, Label9, Label8, Label11, Label6, Label7},
        .sortOrder = &*sortChoice_,
        .mode = &*modeChoice_,
        .grid = &Data1,
        .waitingTotals = {},
    };
    connectHandlers();
    OfferMasterNames({.description = Text6, .income = Text4, .expense = Text5, .payment = Text7}, names_);
    OfferMasterNames({.description = Text12, .income = Text10, .expense = Text11, .payment = Text13}, names_);
    std::vector<ui::Command> own = LedgerExportCommands(Data1);
    for (ui::Command& c : LedgerImportCommands([this](const CsvImport& import) { return importRows(import); }))
        own.push_back(std::move(c));
    for (ui::Command& c : LedgerBackupCommands())
        own.push_back(std::move(c));
    OfferScreenCommands(*this, std::move(own));
}

EntryScreen::~EntryScreen()
{
    if (isLoaded())
        unload();
}

void EntryScreen::unload()
{
    UnregisterPickTargets(PickIntoEntry);
    UnregisterPickTargets(PickIntoEntryFilter);
    // The grid's view lets go of the model's rows before its connection closes.
    Data1.close();
}

bool EntryScreen::importRows(const CsvImport& import)
{
    const QScopedValueRollback writing(entryRowWriting, true);
    return ApplyCsvImport(form_, import);
}

void EntryScreen::buildEntryRow()
{
    QWidget* p = Picture1;
    Label4 = ui::makeLabel(p, QStringLiteral("Label4"),
                   QStringLiteral("日付　　   収入            支出　　　　　　単価        個数   金額         適用            支払"));
    place(Label4, 0, 15, 9615, 225);

    const QFont entryFont = ui::minchoFont(9);
    Text1 = ui::makeTextBox(p, QStringLiteral("Text1"), QStringLiteral("日付"), entryFont);
    place(Text1, 0, 240, 975, 375);
    Text4 = ui::makeTextBox(p, QStringLiteral("Text4"), QStringLiteral("収入"), entryFont);
    place(Text4, 960, 240, 1215, 375);
    Text5 = ui::makeTextBox(p, QStringLiteral("Text5"), QStringLiteral("支出"), entryFont);
    place(Text5, 2400, 240, 1215, 375);
    Text2 = ui::makeTextBox(p, QStringLiteral("Text2"), QStringLiteral("単価"), entryFont);
    place(Text2, 3840, 240, 1095, 375);
    Text3 = ui::makeTextBox(p, QStringLiteral("Text3"), QStringLiteral("個数"), entryFont);
    place(Text3, 4920, 240, 615, 375);
    Label1 = ui::makeLabel(p, QStringLiteral("Label1"), QString(), true);
    Label1->setAccessibleDescription(QStringLiteral("金額"));
    place(Label1, 5520, 240, 1215, 375);
    Text6 = ui::makeTextBox(p, QStringLiteral("Text6"), QStringLiteral("適用"), entryFont);
    place(Text6, 6720, 240, 1215, 375);
    Text7 = ui::makeTextBox(p, QStringLiteral("Text7"), QStringLiteral("支払"), entryFont);
    place(Text7, 8160, 240, 1215, 375);

    // "◎" beside each entry field, indexed by category.
    const int pickLeft[4] = {7920, 2160, 3600, 9360};
    const char16_t* pickNames[4] = {u"適用を選ぶ", u"収入を選ぶ", u"支出を選ぶ", u"支払を選ぶ"};
    for (int i = 0; i < 4; ++i) {
        Command5[i] = ui::makeButton(p, QStringLiteral("Command5_%1").arg(i), QStringLiteral("◎"));
        Command5[i]->setAccessibleName(QString::fromUtf16(pickNames[i]));
        place(Command5[i], pickLeft[i], 240, 255, 375);
    }

    Picture2 = new QFrame(p);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameStyle(QFrame::NoFrame);
    place(Picture2, 0, 600, 2535, 360);
    modeGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = ui::makeOption(Picture2, QStringLiteral("Option1_%1").arg(i), QString::fromUtf16(kModeCaptions[i]));
        place(Option1[i], 855 * i, 0, 855, 360);
        modeGroup_->addButton(Option1[i], i);
    }
    Option1[0]->setChecked(true);
    modeChoice_.emplace(modeGroup_);

    Command2 = ui::makeButton(p, QStringLiteral("Command2"), QString::fromUtf16(kModeCaptions[0]));
    place(Command2, 2520, 600, 735, 375);

    const char16_t* sameCaptions[4] = {u"同収入", u"同支出", u"同適用", u"同支払"};
    for (int i = 0; i < 4; ++i) {
        Command9[i] = ui::makeButton(p, QStringLiteral("Command9_%1").arg(i), QString::fromUtf16(sameCaptions[i]));
        place(Command9[i], 3360 + 720 * i, 600, 735, 375);
    }

    Command1 = ui::makeButton(p, QStringLiteral("Command1"), QStringLiteral("終了"));
    place(Command1, 8880, 600, 735, 375);
}

void EntryScreen::buildPeriodRow()
{
    QWidget* p = Picture1;
    Label3 = ui::makeLabel(p, QStringLiteral("Label3"),
                   QStringLiteral("開始日付　　  終了日付　　 抽出収入            抽出支出　　　　　　抽出適用            抽出支払"));
    place(Label3, 0, 975, 9615, 255);

    const PeriodRow row = BuildPeriodRow(p, 1200,
                                         {.start = QStringLiteral("Text9"),
                                          .end = QStringLiteral("Text8"),
                                          .filters = {.description = QStringLiteral("Text12"),
                                                      .income = QStringLiteral("Text10"),
                                                      .expense = QStringLiteral("Text11"),
                                                      .payment = QStringLiteral("Text13")}});
    Text9 = row.start;
    Text8 = row.end;
    Text10 = row.filters.income;
    Text11 = row.filters.expense;
    Text12 = row.filters.description;
    Text13 = row.filters.payment;
    for (MasterKind kind : kMasterKinds)
        Command10[kind] = row.picks[kind];

    Command7 = ui::makeButton(p, QStringLiteral("Command7"), QStringLiteral("配色"));
    place(Command7, 0, 1560, 735, 375);
    const char16_t* masterCaptions[4] = {u"適用", u"収入", u"支出", u"支払"};
    for (int i = 0; i < 4; ++i) {
        Command3[i] = ui::makeButton(p, QStringLiteral("Command3_%1").arg(i), QString::fromUtf16(masterCaptions[i]));
        place(Command3[i], 720 + 720 * i, 1560, 735, 375);
    }
    Command4 = ui::makeButton(p, QStringLiteral("Command4"), QStringLiteral("分析"));
    place(Command4, 4320, 1560, 735, 375);
    Command8 = ui::makeButton(p, QStringLiteral("Command8"), QStringLiteral("計算"));
    place(Command8, 5040, 1560, 735, 375);

    sortGroup_ = new QButtonGroup(this);
    const char16_t* sortCaptions[4] = {u"日付順", u"適用順", u"支出順", u"支払順"};
    for (int i = 0; i < 4; ++i) {
        Option2[i] = ui::makeOption(p, QStringLiteral("Option2_%1").arg(i), QString::fromUtf16(sortCaptions[i]));
        place(Option2[i], 5760 + 960 * i, 1560, 975, 360);
        sortGroup_->addButton(Option2[i], i);
    }
    Option2[0]->setChecked(true);
    sortChoice_.emplace(sortGroup_);
}

void EntryScreen::buildListing()
{
    QWidget* p = Picture1;
    DBGrid1 = new ui::RecordGrid(p);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("一覧"));
    DBGrid1->setFont(ui::gothicFont(9.75));
    DBGrid1->setModel(Data1.model());
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setWordWrap(false);
    DBGrid1->horizontalHeader()->setVisible(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->verticalHeader()->setVisible(true);  // the record selectors
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setFixedWidth(ui::toPixels(240));
    DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(DBGrid1->font()).height() + 4);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    place(DBGrid1, 0, 1920, 9615, 4440);

    const TotalsRow totals = BuildTotals(p, 6360, 240, 6600,
                                         {QStringLiteral("Label5"),
                                          {QStringLiteral("Label10"), QStringLiteral("Label9"), QStringLiteral("Label8"),
                                           QStringLiteral("Label11"), QStringLiteral("Label6"), QStringLiteral("Label7")}});
    Label5 = totals.header;
    Label10 = totals.labels[0];
    Label9 = totals.labels[1];
    Label8 = totals.labels[2];
    Label11 = totals.labels[3];
    Label6 = totals.labels[4];
    Label7 = totals.labels[5];
}

void EntryScreen::applyColours()
{
    ApplyRoleColours({
        {{this, Picture1, Picture2}, ScreenBackground, std::nullopt},
        {{Label3, Label4, Label5}, ScreenBackground, GuidanceText},
        {{Label1, Label10, Label9, Label8, Label11, Label6, Label7, DBGrid1}, ListBackground, ListText},
        {{Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11, Text12, Text13},
         InputBackground,
         InputText},
        {WidgetsOf(Option1), OptionBackground, OptionText},
        {WidgetsOf(Option2), OptionBackground, OptionText},
    });
}

void EntryScreen::applyColumnWidths()
{
    for (int i = 0; i < static_cast<int>(data::kGridColumns.size()); ++i)
        DBGrid1->setColumnWidth(i, ui::toPixels(data::kGridColumns[i].width));
}

void EntryScreen::connectHandlers()
{
    // The grid takes its columns afresh from every listing; the widths follow.
    OnEvent(Data1.model(), &QAbstractItemModel::modelReset, this, [this] { applyColumnWidths(); });

    for (ui::TextBox* t : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11, Text12,
                           Text13})
        OnEvent(t, &ui::TextBox::gotFocus, this, [t] { SelectAllText(*t); });

    OnEvent(modeGroup_, &QButtonGroup::idClicked, this,
            [this](int i) { Command2->setText(QString::fromUtf16(kModeCaptions[i])); });
    OnEvent(sortGroup_, &QButtonGroup::idClicked, this, [this] { ReListWithTotals(form_); });
    OnEvent(Command8, &QPushButton::clicked, this, [this] { ReListWithTotals(form_); });
    for (int i = 0; i < 4; ++i)
        OnEvent(Command9[i], &QPushButton::clicked, this, [this, i] { ListSameCategory(form_, i); });
    OnEvent(Command1, &QPushButton::clicked, this, [] { ui::interaction().endProgram(0); });
    OnEvent(Command4, &QPushButton::clicked, this, [] { ui::ShowScreen<AnalysisScreen>(); });
    OnEvent(Command7, &QPushButton::clicked, this, [] { ui::ShowScreen<ColourScreen>(); });
    // The list buttons of each category, indexed as the categories are.
    for (int i = 0; i < 4; ++i) {
        const auto kind = static_cast<MasterKind>(i);
        OnEvent(Command3[i], &QPushButton::clicked, this, [kind] { ShowMasterList(kind); });
        OnEvent(Command5[i], &QPushButton::clicked, this, [kind] { ShowPickList(RequestCode(PickIntoEntry, kind)); });
        OnEvent(Command10[i], &QPushButton::clicked, this, [kind] { ShowPickList(RequestCode(PickIntoEntryFilter, kind)); });
    }
    // The window manager's close ends the program as "終了" does.
    OnEvent(this, &ui::Screen::closeRequested, this, [] { ui::interaction().endProgram(0); });

    // Editing. Leaving a number field tidies it and recomputes the amount
    // before the control taking the focus acts, so a click on the action
    // button right after typing stores the amount shown.
    for (ui::TextBox* t : {Text2, Text3})
        t->setLeaveHandler(GuardedCheck([this, t] { return NumberFieldLeft(form_, *t); }));
    // Leaving the date field tidies a typed date the same way, or refuses a
    // text that names no day before the action or the grid can use it.
    Text1->setLeaveHandler(GuardedCheck([this] { return DateFieldLeft(form_, *Text1); }));
    OnEvent(Command2, &QPushButton::clicked, this, [this] {
        const QScopedValueRollback writing(entryRowWriting, true);
        ApplyEntryAction(form_);
    });
    OnEvent(DBGrid1, &ui::RecordGrid::rowChosen, this, [this](int row) {
        QStringList texts;
        for (int c = 0; c < 8; ++c)
            texts << Data1.model()->displayText(row, c);
        LoadSelectedRow(form_, texts);
    });
}

void EntryScreen::load()
{
    // The pick lists write picked names into the entry and filter fields.
    RegisterPickTargets(PickIntoEntry, form_.names);
    RegisterPickTargets(PickIntoEntryFilter, form_.filters);
    applyColours();
    Command2->setText(modeGroup_->checkedButton()->text());
    LoadEntryFields(form_);
}

}  // namespace ledger
