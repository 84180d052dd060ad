// What a screen reader hears on every screen: each control it can reach
// (buttons, options, text boxes, lists, labels) has a name or a
// description, the lists give each item as a child, and the tables read
// each cell with the text it shows.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/colours/ColourScreen.h"
#include "data/Backups.h"
#include "screens/entry/BackupListScreen.h"
#include "screens/entry/ImportPreviewScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "screens/masters/PickListScreen.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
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

// Chooses the item of the entry screen's menu that begins with `prefix`,
// opened from the keyboard as a screen reader's user opens it.
bool chooseFromMenu(ledger::EntryScreen& s, const QString& prefix)
{
    if (!QTest::qWaitForWindowActive(&s))
        return false;
    s.DBGrid1->setFocus();
    testing::pressChord(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = testing::openMenu();
    return menu && testing::chooseMenuItem(menu, prefix);
}

// The first row of a table as a screen reader reads its cells (a cell
// may be read with its column's name before its text).
QStringList firstRowRead(QAbstractItemView* table)
{
    QStringList out;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(table);
    QAccessibleTableInterface* cells = a ? a->tableInterface() : nullptr;
    for (int c = 0; cells && c < cells->columnCount(); ++c)
        if (QAccessibleInterface* cell = cells->cellAt(0, c))
            out << cell->text(QAccessible::Name);
    return out;
}

// The cells of the first row of `table` whose reading leaves out the text
// the table shows in them.
QStringList cellsReadWithoutTheirText(QAbstractItemView* table)
{
    const QStringList read = firstRowRead(table);
    const QAbstractItemModel* m = table->model();
    if (read.size() != m->columnCount())
        return {QStringLiteral("%1 of %2 cells read").arg(read.size()).arg(m->columnCount())};
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!read[c].contains(m->index(0, c).data().toString()))
            out << read[c];
    return out;
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void everyControlIsNamed();
    void offeredNamesAreRead();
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

    // The import's preview of a small file, and the list of backup copies
    // (one made as the file would be at the program's end).
    QTemporaryDir files;
    const QString csv = QDir(files.path()).filePath(QStringLiteral("明細.csv"));
    {
        QFile out(csv);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral("日付,収入,支出,単価,個数,金額,適用,支払\r\n20261202,,ﾆﾝｼﾞﾝ,50,3,150,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n")
                      .toUtf8());
    }
    ui.openAnswers.push_back(csv);
    QVERIFY(chooseFromMenu(*s, QStringLiteral("CSV から取り込む")));
    auto* preview = ui::LoadedScreen<ImportPreviewScreen>();
    QVERIFY(preview);
    silent << silentControls(preview);
    int tablesRead = 0;
    for (QTableView* table : preview->findChildren<QTableView*>())
        if (table->isVisible() && table->model()->rowCount() > 0) {
            QCOMPARE(cellsReadWithoutTheirText(table), QStringList());
            ++tablesRead;
        }
    QVERIFY(tablesRead > 0);
    QTest::keyClick(preview, Qt::Key_Escape);
    QVERIFY(!ui::LoadedScreen<ImportPreviewScreen>());

    data::makeBackup(f.filePath(), QDateTime(QDate(2026, 12, 5), QTime(21, 30, 0)));
    QVERIFY(chooseFromMenu(*s, QStringLiteral("バックアップから戻す")));
    auto* backups = ui::LoadedScreen<BackupListScreen>();
    QVERIFY(backups);
    silent << silentControls(backups);
    QCOMPARE(cellsReadWithoutTheirText(backups->Grid1), QStringList());
    QVERIFY(firstRowRead(backups->Grid1).join(u' ').contains(QStringLiteral("2026年12月05日")));
    click(backups->Command2);

    QCOMPARE(silent, QStringList());
    ui::UnloadScreen<EntryScreen>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The names offered under a name field are read as a list named after the
// field, each row as its name with the remark for its description, and the
// highlighted row is the one a reader is given as the list's focus (the
// field itself keeps the focus).
void TestAccessibility::offeredNamesAreRead()
{
    using namespace ledger;
    testing::LedgerFixture f;
    testing::ScriptedInteraction ui;
    EntryScreen* s = testing::startOnLedger(f, {{"20261201", "", "ﾀﾞｲｺﾝ", 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"}});
    QVERIFY(s);
    f.exec("UPDATE 支出 SET 備考='大根' WHERE 支出名='ﾀﾞｲｺﾝ'");
    f.exec("INSERT INTO 支出 (支出名, 備考) VALUES ('ﾀﾞｲｽﾞ', '大豆')");
    testing::typeOver(s->Text5, "dai");
    auto* list = s->findChild<QListView*>("Text5_候補");
    QVERIFY(list && list->isVisible());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(a->role(), QAccessible::List);
    QCOMPARE(a->text(QAccessible::Name), QString("支出の候補"));
    QCOMPARE(a->childCount(), 2);
    QCOMPARE(a->child(0)->text(QAccessible::Name), QString("ﾀﾞｲｺﾝ"));
    QCOMPARE(a->child(0)->text(QAccessible::Description), QString("大根"));
    QCOMPARE(a->child(1)->text(QAccessible::Name), QString("ﾀﾞｲｽﾞ"));
    QVERIFY(a->child(0)->state().selected);

    QCOMPARE(a->focusChild()->text(QAccessible::Name), QString("ﾀﾞｲｺﾝ"));
    QTest::keyClick(s->Text5, Qt::Key_Down);
    QVERIFY(a->child(1)->state().selected);
    QCOMPARE(a->focusChild()->text(QAccessible::Name), QString("ﾀﾞｲｽﾞ"));
    ui::UnloadScreen<EntryScreen>();
    testing::settle();
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
