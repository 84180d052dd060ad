// The analysis screen opened from the real entry screen offscreen, on real
// files: its load, "計算", the rankings and their row handling, the chart and
// its years, the pick buttons, used with clicks and typing as a person does.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/analysis/RankingLine.h"
#include "screens/masters/PickListScreen.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QtTest>

using ledger::AnalysisScreen;
using ledger::EntryScreen;
using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

QStringList items(const ui::ListBoxWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i);
    return out;
}

QString line(const QString& name, double share, double sum) { return ledger::RankingLine(name, share, sum); }

void clickRow(ui::ListBoxWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
}

QStringList totals(const AnalysisScreen& a)
{
    return {a.Label2->text(), a.Label3->text(), a.Label4->text(), a.Label5->text(), a.Label6->text(), a.Label7->text()};
}

// Bar widths in pixels as the screen lays them out, by month.
QList<int> widths(const std::array<ui::Label*, 12>& bars)
{
    QList<int> out;
    for (const ui::Label* bar : bars)
        out << bar->width();
    return out;
}

// The pixel widths of bars of these widths in twips.
QList<int> pixels(const QList<double>& twips)
{
    QList<int> out;
    for (double t : twips)
        out << ui::toPixels(t);
    return out;
}

QStringList values(const std::array<ui::Label*, 12>& labels)
{
    QStringList out;
    for (const ui::Label* l : labels)
        out << l->text();
    return out;
}

}  // namespace

class TestAnalysis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void cleanup();

    void sampleFileAfterLoad();

private:
    // Starts on `entries` (the sample file when empty) and opens "分析".
    AnalysisScreen* open(const std::vector<Entry>& entries = {});

    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
};

AnalysisScreen* TestAnalysis::open(const std::vector<Entry>& entries)
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    EntryScreen* s = nullptr;
    if (entries.empty()) {
        f_->createSampleFile();
        if (ledger::Main(testing::kLocale))
            return nullptr;
        s = ui::LoadedScreen<EntryScreen>();
    } else {
        s = testing::startOnLedger(*f_, entries);
    }
    if (!s)
        return nullptr;
    click(s->Command4);
    AnalysisScreen* a = ui::LoadedScreen<AnalysisScreen>();
    return a && QTest::qWaitForWindowActive(a) ? a : nullptr;
}

void TestAnalysis::cleanup()
{
    ui::UnloadScreen<ledger::PickListScreen>();
    ui::UnloadScreen<AnalysisScreen>();
    ui::UnloadScreen<EntryScreen>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui_.reset();
    f_.reset();
}

void TestAnalysis::sampleFileAfterLoad()
{
    AnalysisScreen* a = open();
    QVERIFY(a);
    testing::saveShot(a, "analysis-sample");
    QCOMPARE(a->windowTitle(), "ルバノ分析");
    QCOMPARE(a->Text1->text(), "20261220");
    QCOMPARE(a->Text2->text(), "20261220");
    QCOMPARE(totals(*a), (QStringList{"3", "400", "3", "400", "300000", "299600"}));
    QCOMPARE(items(a->List3), QStringList{line("ｷｭｳﾘｮｳ", 100, 300000)});
    QCOMPARE(items(a->List1), QStringList{line("ｼｮｸﾋ", 100, 400)});
    QCOMPARE(items(a->List2), (QStringList{line("ﾀﾞｲｺﾝ", 50, 200), line("ﾆﾝｼﾞﾝ", 50, 200)}));
    for (const ui::ListBoxWidget* list : {a->List1, a->List2, a->List3})
        QCOMPARE(list->selectedIndex(), -1);
    QCOMPARE(a->Label1[4]->text(), "2026年度　収支月別推移");
    QList<double> income(12, 0), expense(12, 0);
    income[11] = 3450;
    expense[11] = 3450.0 * 400 / 300000;
    QCOMPARE(widths(a->Label9), pixels(income));
    QCOMPARE(widths(a->Label8), pixels(expense));
    QStringList zero(12, " 0");
    QStringList incomeValues = zero, expenseValues = zero;
    incomeValues[11] = " 300000";
    expenseValues[11] = " 400";
    QCOMPARE(values(a->Label12), incomeValues);
    QCOMPARE(values(a->Label11), expenseValues);
}

QTEST_MAIN(TestAnalysis)
#include "test_analysis.moc"
