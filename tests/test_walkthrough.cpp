// The whole program as a person takes it through an evening: started on a
// folder without a ledger file, an income and two expenses registered with
// typed and picked names, a category renamed, the analysis looked at, the
// colours changed, and "終了". Real screens offscreen, clicks and typing.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "program/Startup.h"
#include "screens/analysis/AnalysisScreen.h"
#include "logic/analysis/RankingLine.h"
#include "screens/colours/ColourScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "screens/masters/PickListScreen.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QFile>
#include <QtTest>

using namespace ledger;
using testing::clickItem;
using testing::doubleClickItem;
using testing::typeOver;

namespace {

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }


int indexOf(const ui::ListBoxWidget* list, const QString& startsWith)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i).startsWith(startsWith))
            return i;
    return -1;
}



// Picks `name` into a field with its "◎" button.
bool pick(QAbstractButton* button, const QString& name)
{
    click(button);
    auto* list = ui::LoadedScreen<PickListScreen>();
    if (!list)
        return false;
    const int row = indexOf(list->List1, name);
    if (row < 0)
        return false;
    doubleClickItem(list->List1, row);
    return !ui::LoadedScreen<PickListScreen>();
}

// The ledger's rows as "日付|収入|支出|金額|適用|支払", in rowid order.
QStringList ledgerRows(const testing::LedgerFixture& f)
{
    return f.column("SELECT 日付||'|'||収入||'|'||支出||'|'||金額||'|'||適用||'|'||支払 FROM ルバノ3 ORDER BY rowid");
}

}  // namespace

class TestWalkthrough : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void anEveningWithTheProgram();
};

void TestWalkthrough::anEveningWithTheProgram()
{
    testing::LedgerFixture f;
    testing::ScriptedInteraction ui;
    QVERIFY(!QFile::exists(f.filePath()));

    // A folder without a ledger: the program offers to make one.
    QCOMPARE(Main(testing::kLocale), std::nullopt);
    QCOMPARE(ui.shown, QStringList{"ルバノ.MDBが見つかりません､新規作成しますか?"});
    ui.shown.clear();
    EntryScreen* s = ui::LoadedScreen<EntryScreen>();
    QVERIFY(s);
    QVERIFY(QTest::qWaitForWindowActive(s));
    const QStringList sample = ledgerRows(f);
    QCOMPARE(sample.size(), 3);

    // This month's salary, typed.
    typeOver(s->Text4, "ｷｭｳﾘｮｳ");
    typeOver(s->Text2, "250000");
    typeOver(s->Text3, "1");
    typeOver(s->Text6, "ｼｭｳﾆｭｳ");
    click(s->Command2);
    QCOMPARE(ui.shown, QStringList());

    // Two expenses: one with picked names, one with a new name typed.
    typeOver(s->Text4, "");
    QVERIFY(pick(s->Command5[2], "ﾀﾞｲｺﾝ"));
    typeOver(s->Text2, "120");
    typeOver(s->Text3, "2");
    QVERIFY(pick(s->Command5[0], "ｼｮｸﾋ"));
    QVERIFY(pick(s->Command5[3], "ｹﾞﾝｷﾝ"));
    QCOMPARE(s->Text5->text(), "ﾀﾞｲｺﾝ");
    click(s->Command2);
    typeOver(s->Text5, "ﾆｸ");
    typeOver(s->Text2, "980");
    typeOver(s->Text3, "1");
    click(s->Command2);
    QCOMPARE(ui.shown, QStringList());
    const QStringList registered = {"20261220|ｷｭｳﾘｮｳ||250000.0|ｼｭｳﾆｭｳ|", "20261220||ﾀﾞｲｺﾝ|240.0|ｼｮｸﾋ|ｹﾞﾝｷﾝ",
                                    "20261220||ﾆｸ|980.0|ｼｮｸﾋ|ｹﾞﾝｷﾝ"};
    QCOMPARE(ledgerRows(f), sample + registered);
    // The totals wait for "計算" after a register.
    QCOMPARE(testing::totals(*s)[3], QString());
    click(s->Command8);
    QCOMPARE(testing::totals(*s)[3], "1620");

    // The new expense name is in its master: renamed there, with its entry.
    click(s->Command3[2]);
    auto* list = ui::LoadedScreen<MasterListScreen>();
    QVERIFY(list);
    const int row = indexOf(list->List1, "ﾆｸ ");
    QVERIFY(row >= 0);
    clickItem(list->List1, row);
    click(list->Command2);
    auto* edit = ui::LoadedScreen<MasterEditScreen>();
    QVERIFY(edit);
    QCOMPARE(edit->Text1->text(), "ﾆｸ");
    typeOver(edit->Text2, "豚肉");
    typeOver(edit->Text3, "ﾌﾞﾀﾆｸ");
    click(edit->Command4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list = ui::LoadedScreen<MasterListScreen>();
    QVERIFY(list);
    QVERIFY(indexOf(list->List1, "ﾌﾞﾀﾆｸ") >= 0);
    click(list->Command1);
    s = ui::LoadedScreen<EntryScreen>();
    QVERIFY(s);
    QVERIFY(QTest::qWaitForWindowActive(s));
    QCOMPARE(ledgerRows(f).last(), "20261220||ﾌﾞﾀﾆｸ|980.0|ｼｮｸﾋ|ｹﾞﾝｷﾝ");

    // Where the money went.
    click(s->Command4);
    auto* a = ui::LoadedScreen<AnalysisScreen>();
    QVERIFY(a);
    QCOMPARE(RankingNameOf(a->List2->item(0)), "ﾌﾞﾀﾆｸ");
    QCOMPARE(a->Label6->text(), "550000");
    QCOMPARE(a->Label11[11]->text(), " 1620");
    click(a->Command1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A lighter screen.
    QVERIFY(QTest::qWaitForWindowActive(s));
    click(s->Command7);
    auto* c = ui::LoadedScreen<ColourScreen>();
    QVERIFY(c);
    click(c->Label1[0]);  // white, for the screen background
    click(c->Command2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s = ui::LoadedScreen<EntryScreen>();
    QVERIFY(s);
    QCOMPARE(s->palette().color(s->backgroundRole()), QColor(Qt::white));
    QCOMPARE(f.column("SELECT 画面背景 FROM 設定"), QStringList{"16777215"});

    // And good night.
    click(s->Command1);
    QCOMPARE(ui.endStatus, 0);
    QCOMPARE(ui.shown, QStringList());
    ui::UnloadScreen<EntryScreen>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestWalkthrough)
#include "test_walkthrough.moc"
