// What a screen reader hears on every screen: each control it can reach
// (buttons, options, text boxes, lists, labels) has a name or a
// description, and the lists give each item as a child.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/colours/ColourScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "screens/masters/PickListScreen.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QAccessible>
#include <QtTest>

namespace {

// The controls of `screen` that tell a screen reader nothing.
QStringList silentControls(QWidget* screen)
{
    QStringList out;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLabel*>(w);
        if (!control || w->objectName().isEmpty())
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || (a->text(QAccessible::Name).trimmed().isEmpty() &&
                   a->text(QAccessible::Description).trimmed().isEmpty()))
            out << screen->objectName() + '.' + w->objectName();
    }
    return out;
}

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void everyControlIsNamed();
};

void TestAccessibility::everyControlIsNamed()
{
    using namespace ledger;
    testing::LedgerFixture f;
    testing::ScriptedInteraction ui;
    EntryScreen* s = testing::startOnLedger(f, {{"20261201", "", "ﾀﾞｲｺﾝ", 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"}});
    QVERIFY(s);
    QStringList silent = silentControls(s);

    click(s->Command3[0]);
    auto* list = ui::LoadedScreen<MasterListScreen>();
    QVERIFY(list);
    silent << silentControls(list);
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(list->List1);
    QCOMPARE(items->childCount(), list->List1->count());
    QCOMPARE(items->child(0)->text(QAccessible::Name), list->List1->item(0));
    click(list->Command2);
    auto* edit = ui::LoadedScreen<MasterEditScreen>();
    QVERIFY(edit);
    silent << silentControls(edit);
    click(edit->Command1);
    click(list->Command1);

    click(s->Command5[1]);
    auto* pick = ui::LoadedScreen<PickListScreen>();
    QVERIFY(pick);
    silent << silentControls(pick);
    click(pick->Command1);

    click(s->Command4);
    auto* analysis = ui::LoadedScreen<AnalysisScreen>();
    QVERIFY(analysis);
    silent << silentControls(analysis);
    click(analysis->Command1);

    click(s->Command7);
    auto* colours = ui::LoadedScreen<ColourScreen>();
    QVERIFY(colours);
    silent << silentControls(colours);
    click(colours->Command1);

    QCOMPARE(silent, QStringList());
    ui::UnloadScreen<EntryScreen>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
