// The list box offscreen, driven with the mouse and the keyboard as a person
// does: choosing with a double click or Enter (or Enter only with an item
// selected), selecting with a click, the first move key of a fresh list,
// the ten-column layout and its keys, rows that no item's text changes,
// names too long for their column, what a screen reader is given, and the
// colours.
#include "PlainFields.h"
#include "ScreenTest.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// The tenth name is far longer than the others, so a list of ten or more names from names() holds
// one that is too wide for a column of the ten. The tests that use such lists check the layout
// with that name present.
const QStringList kNames = {"食費",   "光熱費", "交通費", "交際費",       "住居費", "医療費",
                            "教育費", "日用品", "被服費", "特別な支出（冠婚葬祭・帰省・引越し）",
                            "通信費", "保険料", "給料",   "賞与",         "雑収入"};

// `n` different names, the categories over and over, numbered.
QStringList names(int n)
{
    QStringList out;
    // The number is what makes the names different: item 0 is 食費0 and item 15, where the
    // categories start over, is 食費15.
    for (int i = 0; i < n; ++i)
        out << kNames[i % kNames.size()] + QString::number(i);
    return out;
}

// Takes the interface and not the widget, so that the same call fills a shown list and the plain
// list of the logic tests. Because it clears first, calling it on a list in use is how the tests
// refill one, and they rely on the selection being gone afterwards.
void fill(ui::ListBox& list, const QStringList& items)
{
    list.clear();
    for (const QString& text : items)
        list.addItem(text);
}

// The window a list sits in; it records the keys the list leaves to it.
class Window : public QWidget {
public:
    // In the order received. Qt hands a key event on to the parent widget only when the child
    // ignores it, so a key missing here was consumed by the list.
    QList<int> keysReached;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        keysReached << event->key();
        QWidget::keyPressEvent(event);
    }
};

// The list is a child of the window, which deletes it; the pointer is good for as long as this
// object lives. A test must therefore keep the result of showList() until its last use of the
// list.
struct Shown {
    Window window;
    ui::ListBoxWidget* list = nullptr;
};

const QSize kSize(600, 240);

// A list of `columns` filling a window of `size`, shown, active and with
// the focus; nullptr when the window did not become active.
std::unique_ptr<Shown> showList(int columns, const QStringList& items, QSize size = kSize)
{
    auto s = std::make_unique<Shown>();
    s->list = new ui::ListBoxWidget(&s->window, columns);
    // The font is set before the items are filled in, so that row heights, and with them the items
    // per column, come from this font and not from the desktop's default.
    s->list->setFont(ui::gothicFont(9));
    s->list->setGeometry(QRect(QPoint(0, 0), size));
    s->window.resize(size);
    fill(*s->list, items);
    s->window.show();
    s->window.activateWindow();
    // Keyboard focus takes effect only in an active window, so the focus is set after this wait.
    // When the wait times out the caller gets nullptr, and its QVERIFY fails the test before the
    // list is touched.
    if (!QTest::qWaitForWindowActive(&s->window))
        return nullptr;
    s->list->setFocus();
    return s;
}

QModelIndex at(const ui::ListBoxWidget* list, int row) { return list->model()->index(row, 0); }
// In viewport coordinates as scrolled at this moment. A rectangle taken before scrolling no longer
// says where the item is, so ask again after each scroll.
QRect rectOf(const ui::ListBoxWidget* list, int row) { return list->visualRect(at(list, row)); }
// The whole rectangle has to be visible; an item cut by the edge of the viewport does not count.
bool inView(const ui::ListBoxWidget* list, int row) { return list->viewport()->rect().contains(rectOf(list, row)); }

// Scrolls the item into view, as a person would with the scroll bar, and
// clicks it.
void clickItem(ui::ListBoxWidget* list, int row)
{
    // Scrolling has to come first: the click below goes to the item's place on the screen, which
    // for an item out of view would lie outside the viewport.
    list->scrollTo(at(list, row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rectOf(list, row).center());
}

// The items of the first column, as laid out on the screen.
int itemsPerColumn(const ui::ListBoxWidget* list)
{
    // Item 0 is always in the first column, so counting starts at 1 and stops at the first item
    // with another left edge, which heads the second column. Scrolling does not disturb this, as
    // both edges move together. A list of one column gives its whole count, and an empty one gives
    // 1.
    int k = 1;
    while (k < list->count() && rectOf(list, k).left() == rectOf(list, 0).left())
        ++k;
    return k;
}

}  // namespace

// Qt Test runs the private slots as tests, in the order declared, and a slot ending in _data
// supplies the rows for the test of the same name. The class has no fields: each test builds its
// own list, so none depends on what another left behind.
class TestListBox : public QObject {
    Q_OBJECT
private slots:
    // Run once before the first test, so that the substitutes are in place when showList() asks
    // for its font.
    void initTestCase() { ui::installFontSubstitutes(); }

    void clearEmptiesAndForgetsTheSelection_data();
    void clearEmptiesAndForgetsTheSelection();
    void doubleClickChoosesThatItem_data();
    void doubleClickChoosesThatItem();
    void doubleClickBesideTheItemsChoosesNothing();
    void singleClickSelectsWithoutChoosing_data();
    void singleClickSelectsWithoutChoosing();
    void userSelectionsAreReportedProgramOnesNot();
    void enterChoosesAndStaysInTheList_data();
    void enterChoosesAndStaysInTheList();
    void enterNeedsASelectionWhenAsked_data();
    void enterNeedsASelectionWhenAsked();
    void firstMoveKeySelectsTheFirstOrLast_data();
    void firstMoveKeySelectsTheFirstOrLast();
    void oneColumnRunsDownwards();
    void tenColumnsSideBySide();
    void tenColumnKeys_data();
    void tenColumnKeys();
    void wheelScrollsTenColumnsSideways();
    void oddItemLeavesEveryRowAsItWas_data();
    void oddItemLeavesEveryRowAsItWas();
    void lineBreakIsDrawnAsASpace();
    void namesCutInTheirColumnLookDifferent_data();
    void namesCutInTheirColumnLookDifferent();
    void tooltipShowsACutNameWhole_data();
    void tooltipShowsACutNameWhole();
    void screenReaderReadsEveryItem_data();
    void screenReaderReadsEveryItem();
    void coloursApplyToTheItems_data();
    void coloursApplyToTheItems();
};

void TestListBox::clearEmptiesAndForgetsTheSelection_data()
{
    QTest::addColumn<int>("columns");  // 0 for the plain list of logic tests
    QTest::newRow("one column") << 1;
    QTest::newRow("ten columns") << 10;
    QTest::newRow("plain list") << 0;
}

void TestListBox::clearEmptiesAndForgetsTheSelection()
{
    QFETCH(int, columns);
    testing::PlainList plain;
    std::unique_ptr<Shown> shown;
    // Points at the plain list unless the row asks for columns, so that everything below is
    // checked through the interface alone, except for how an item gets selected.
    ui::ListBox* list = &plain;
    if (columns > 0) {
        shown = showList(columns, {});
        QVERIFY(shown);
        list = shown->list;
    }
    const QStringList items = {"食費", "光熱費", "交通費"};
    fill(*list, items);
    QCOMPARE(list->count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(list->item(i), items[i]);
    // One before the first and one past the last: an index out of range gives an empty text.
    QCOMPARE(list->item(-1), QString());
    QCOMPARE(list->item(3), QString());
    QCOMPARE(list->selectedIndex(), -1);

    // The widget is clicked as a user would; the plain list has no mouse, so its selection is set
    // directly.
    if (shown)
        clickItem(shown->list, 2);
    else
        plain.selected = 2;
    QCOMPARE(list->selectedIndex(), 2);

    list->clear();
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->selectedIndex(), -1);
    QCOMPARE(list->item(0), QString());
    fill(*list, items);
    // The same three items are back, yet the earlier selection of item 2 must not come back with
    // them.
    QCOMPARE(list->selectedIndex(), -1);
}

void TestListBox::doubleClickChoosesThatItem_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("row");
    // A click on the item just before, as the window system delivers a
    // double click: press and release, then the second press as the double
    // click.
    QTest::addColumn<bool>("pressFirst");
    // Each of the four places is tried both ways, which makes eight rows. With the first press
    // included, the item is already selected when the double click arrives.
    for (bool pressFirst : {false, true}) {
        const char* how = pressFirst ? "after its first press" : "alone";
        QTest::addRow("one column, first, %s", how) << 1 << 0 << pressFirst;
        QTest::addRow("one column, fifth, %s", how) << 1 << 4 << pressFirst;
        QTest::addRow("ten columns, first, %s", how) << 10 << 0 << pressFirst;
        QTest::addRow("ten columns, in the fourth column, %s", how) << 10 << 60 << pressFirst;
    }
}

void TestListBox::doubleClickChoosesThatItem()
{
    QFETCH(int, columns);
    QFETCH(int, row);
    QFETCH(bool, pressFirst);
    auto s = showList(columns, names(200));
    QVERIFY(s);
    QSignalSpy chosen(s->list, &ui::ListBoxWidget::chosen);
    // Before the position is taken, as item 60 may start out of view.
    s->list->scrollTo(at(s->list, row));
    const QPoint pos = rectOf(s->list, row).center();
    if (pressFirst)
        QTest::mouseClick(s->list->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(s->list->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(s->list->viewport(), Qt::LeftButton, {}, pos);
    // Counted after the last release, so exactly one choice comes out of the whole sequence:
    // neither the first click nor a release may add a second.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(s->list->selectedIndex(), row);
}

void TestListBox::doubleClickBesideTheItemsChoosesNothing()
{
    auto s = showList(1, names(3));
    QVERIFY(s);
    QSignalSpy chosen(s->list, &ui::ListBoxWidget::chosen);
    const QRect lastItem = rectOf(s->list, 2);
    // Three row heights below the middle of item 2 is where item 5 would be; the list ends at item
    // 2, so the point is on empty background.
    QTest::mouseDClick(s->list->viewport(), Qt::LeftButton, {}, lastItem.center() + QPoint(0, 3 * lastItem.height()));
    QTest::mouseRelease(s->list->viewport(), Qt::LeftButton, {}, lastItem.center() + QPoint(0, 3 * lastItem.height()));
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(s->list->selectedIndex(), -1);
}

void TestListBox::singleClickSelectsWithoutChoosing_data()
{
    QTest::addColumn<int>("columns");
    QTest::newRow("one column") << 1;
    QTest::newRow("ten columns") << 10;
}

void TestListBox::singleClickSelectsWithoutChoosing()
{
    QFETCH(int, columns);
    auto s = showList(columns, names(30));
    QVERIFY(s);
    QSignalSpy chosen(s->list, &ui::ListBoxWidget::chosen);
    clickItem(s->list, 2);
    QCOMPARE(s->list->selectedIndex(), 2);
    clickItem(s->list, 5);
    QCOMPARE(s->list->selectedIndex(), 5);
    // Two clicks in quick succession, but on different items, are two selections and not a double
    // click.
    QCOMPARE(chosen.count(), 0);
}

void TestListBox::userSelectionsAreReportedProgramOnesNot()
{
    auto s = showList(1, names(30));
    QVERIFY(s);
    QSignalSpy selected(s->list, &ui::ListBoxWidget::rowSelected);
    clickItem(s->list, 2);
    clickItem(s->list, 2);  // no change
    QTest::keyClick(s->list, Qt::Key_Down);
    // Three actions but two changes: the first click selects 2, the second leaves it, and Down
    // moves on to 3.
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected[0][0].toInt(), 2);
    QCOMPARE(selected[1][0].toInt(), 3);

    // Selected by the program: nothing reported, and a click on that item
    // is no change either; another item is.
    s->list->setSelectedIndex(7);
    QCOMPARE(s->list->selectedIndex(), 7);
    clickItem(s->list, 7);
    // Still the two reports from before: neither setSelectedIndex(7) nor the click on the item it
    // selected has added one.
    QCOMPARE(selected.count(), 2);
    clickItem(s->list, 8);
    QCOMPARE(selected.count(), 3);
    s->list->setSelectedIndex(-1);
    QCOMPARE(s->list->selectedIndex(), -1);
    // Emptied and filled again, the first click is a change.
    fill(*s->list, names(30));
    // Item 8 is also the last row that was reported, so the list must compare with its present
    // selection, which is none, and not with that row. The count going from 3 to exactly 4 also
    // shows that setting -1 and refilling reported nothing.
    clickItem(s->list, 8);
    QCOMPARE(selected.count(), 4);
}

void TestListBox::enterChoosesAndStaysInTheList_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicked");  // -1: nothing selected first
    QTest::newRow("Return, nothing selected") << 1 << int(Qt::Key_Return) << -1;
    QTest::newRow("Enter, nothing selected") << 1 << int(Qt::Key_Enter) << -1;
    QTest::newRow("Return after a click") << 1 << int(Qt::Key_Return) << 3;
    QTest::newRow("ten columns, nothing selected") << 10 << int(Qt::Key_Return) << -1;
    QTest::newRow("ten columns, after a click") << 10 << int(Qt::Key_Enter) << 3;
}

void TestListBox::enterChoosesAndStaysInTheList()
{
    QFETCH(int, columns);
    QFETCH(int, key);
    QFETCH(int, clicked);
    auto s = showList(columns, names(10));
    QVERIFY(s);
    if (clicked >= 0)
        clickItem(s->list, clicked);
    // Created after the click, so that only what the key does is counted.
    QSignalSpy chosen(s->list, &ui::ListBoxWidget::chosen);
    QTest::keyClick(s->list, Qt::Key(key));
    QCOMPARE(chosen.count(), 1);
    // Without a selection, Enter still chooses but selects nothing: the index stays -1. Whoever
    // handles the signal in this mode must expect that.
    QCOMPARE(s->list->selectedIndex(), clicked);
    // Enter is the list's own; a key the list has no use for goes on to
    // the window.
    QTest::keyClick(s->list, Qt::Key_Escape);
    // Comparing the whole list of keys covers both halves: Escape arrived, and the Return or Enter
    // sent before it did not.
    QCOMPARE(s->window.keysReached, QList<int>({Qt::Key_Escape}));
}

void TestListBox::enterNeedsASelectionWhenAsked_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("before");  // "", "Down" or "click"
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("repeated");   // an auto-repeated press
    QTest::addColumn<int>("selected");    // -1: none, and nothing chosen
    QTest::newRow("Return, nothing selected") << 10 << "" << int(Qt::Key_Return) << false << -1;
    QTest::newRow("Enter, nothing selected") << 10 << "" << int(Qt::Key_Enter) << false << -1;
    QTest::newRow("repeated Return, nothing selected") << 10 << "" << int(Qt::Key_Return) << true << -1;
    QTest::newRow("one column, nothing selected") << 1 << "" << int(Qt::Key_Return) << false << -1;
    // On a fresh list Down selects the first item, hence 0 here and in the next row; the click
    // goes to item 3.
    QTest::newRow("Return after Down") << 10 << "Down" << int(Qt::Key_Return) << false << 0;
    QTest::newRow("repeated Enter after Down") << 10 << "Down" << int(Qt::Key_Enter) << true << 0;
    QTest::newRow("Enter after a click") << 10 << "click" << int(Qt::Key_Enter) << false << 3;
}

void TestListBox::enterNeedsASelectionWhenAsked()
{
    QFETCH(int, columns);
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(bool, repeated);
    QFETCH(int, selected);
    auto s = showList(columns, names(10));
    QVERIFY(s);
    s->list->setEnterNeedsSelection(true);
    if (before == "Down")
        QTest::keyClick(s->list, Qt::Key_Down);
    else if (before == "click")
        clickItem(s->list, 3);
    QSignalSpy chosen(s->list, &ui::ListBoxWidget::chosen);
    if (repeated) {
        // Built by hand because QTest::keyClick() cannot mark a press as auto-repeated; the last
        // argument does. sendEvent() delivers it before returning, so an event on the stack will
        // do.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(s->list, &press);
    } else {
        QTest::keyClick(s->list, Qt::Key(key));
    }
    // One column of the table gives both expectations: -1 means no choice and no selection, and 0
    // or more means one choice with that item still selected.
    QCOMPARE(chosen.count(), selected >= 0 ? 1 : 0);
    QCOMPARE(s->list->selectedIndex(), selected);
    QVERIFY(s->list->hasFocus());
    // Spent in the list either way: nothing else answers it.
    QVERIFY(s->window.keysReached.isEmpty());
}

void TestListBox::firstMoveKeySelectsTheFirstOrLast_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("refilled");  // cleared and filled again after a selection
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("last");
    // On a list without a selection these seven keys all lead to the first item, even Up and
    // PageUp, which have nothing above to go to. End alone leads to the last.
    const std::vector<std::pair<const char*, Qt::Key>> toFirst = {
        {"Down", Qt::Key_Down},     {"Up", Qt::Key_Up},         {"Right", Qt::Key_Right},
        {"Left", Qt::Key_Left},     {"Home", Qt::Key_Home},     {"PageUp", Qt::Key_PageUp},
        {"PageDown", Qt::Key_PageDown}};
    // Two layouts, fresh or refilled, and eight keys make 32 rows, with names such as "10
    // column(s), refilled, Down".
    for (int columns : {1, 10}) {
        for (bool refilled : {false, true}) {
            const QString where =
                QStringLiteral("%1 column(s)%2").arg(columns).arg(refilled ? QStringLiteral(", refilled") : QString());
            for (const auto& [name, key] : toFirst)
                QTest::addRow("%s, %s", qPrintable(where), name) << columns << refilled << int(key) << false;
            QTest::addRow("%s, End", qPrintable(where)) << columns << refilled << int(Qt::Key_End) << true;
        }
    }
}

void TestListBox::firstMoveKeySelectsTheFirstOrLast()
{
    QFETCH(int, columns);
    QFETCH(bool, refilled);
    QFETCH(int, key);
    QFETCH(bool, last);
    // Enough items that the last one starts out of view, so that the check for End also proves
    // that the list scrolled.
    const QStringList items = names(300);
    auto s = showList(columns, items);
    QVERIFY(s);
    QVERIFY(s->list->hasFocus());
    if (refilled) {
        // Leaves a trace that the refill must wipe out: if the list still remembered item 7 as its
        // place, Down would go to 8 and not to 0.
        clickItem(s->list, 7);
        fill(*s->list, items);
    }
    QCOMPARE(s->list->selectedIndex(), -1);
    QTest::keyClick(s->list, Qt::Key(key));
    const int expected = last ? s->list->count() - 1 : 0;
    QCOMPARE(s->list->selectedIndex(), expected);
    QVERIFY(inView(s->list, expected));
}

void TestListBox::oneColumnRunsDownwards()
{
    auto s = showList(1, names(100));
    QVERIFY(s);
    ui::ListBoxWidget* list = s->list;
    const QRect first = rectOf(list, 0);
    QCOMPARE(rectOf(list, 1).left(), first.left());
    // QRect::bottom() is the last pixel row inside the rectangle, so one more is where the next
    // item starts: the rows touch, without gap or overlap. The same holds for right() in the tests
    // of ten columns.
    QCOMPARE(rectOf(list, 1).top(), first.bottom() + 1);
    QCOMPARE(first.width(), list->viewport()->width());
    QVERIFY(list->verticalScrollBar()->isVisible());
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    // Two presses reach only the second item, as the first press on a fresh list selects item 0
    // without moving past it.
    QCOMPARE(list->selectedIndex(), 1);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->selectedIndex(), 99);
    QVERIFY(inView(list, 99));
    QVERIFY(list->verticalScrollBar()->value() > 0);
}

void TestListBox::tenColumnsSideBySide()
{
    QStringList items = names(200);
    items[5] = "特別な支出（冠婚葬祭・帰省・引越し・家電の買い替え）";
    auto s = showList(10, items);
    QVERIFY(s);
    ui::ListBoxWidget* list = s->list;
    const int k = itemsPerColumn(list);
    QVERIFY(k > 1);
    // Otherwise nothing would be left to scroll to, and the checks of the eleventh column and of
    // the horizontal scroll bar would mean nothing.
    QVERIFY2(k * 10 < list->count(), "more items than the ten columns show");

    const QRect first = rectOf(list, 0);
    // A whole-number division, so all columns are equally wide and no column takes up a remainder.
    QCOMPARE(first.width(), list->viewport()->width() / 10);
    QCOMPARE(rectOf(list, 1).top(), first.bottom() + 1);
    // Item k is the head of the second column: level with item 0, and directly to its right.
    QCOMPARE(rectOf(list, k).top(), first.top());
    QCOMPARE(rectOf(list, k).left(), first.right() + 1);
    // Item 9k heads the tenth column, whose right edge must be ten widths from the left edge of
    // the first.
    QCOMPARE(rectOf(list, 9 * k).right(), first.left() + 10 * first.width() - 1);
    QCOMPARE(10 * first.width(), list->viewport()->width());
    // The viewport is narrowed to a multiple of ten, which costs at most nine pixels. If the
    // contents were 598 wide, the columns would take 59 each and the viewport 590, which is more
    // than 588.
    QVERIFY(list->viewport()->width() > list->contentsRect().width() - 10);
    // The eleventh column starts exactly where the viewport ends, so no sliver of it shows beside
    // the tenth.
    QCOMPARE(rectOf(list, 10 * k).left(), list->viewport()->width());
    // The few pixels beside the columns are the list's background.
    const QImage image = s->window.grab().toImage();
    // The last pixel column inside the frame, at half height, converted to window coordinates
    // because the picture is of the window.
    const QPoint strip = list->mapTo(&s->window, QPoint(list->contentsRect().right(), list->height() / 2));
    QCOMPARE(image.pixelColor(strip), list->palette().color(QPalette::Base));
    // Keeps the check above meaningful: if the two colours were equal, it could not tell the
    // list's background from the window showing through.
    QVERIFY(list->palette().color(QPalette::Base) != s->window.palette().color(QPalette::Window));
    QVERIFY(list->horizontalScrollBar()->isVisible());
    QVERIFY(!list->verticalScrollBar()->isVisible());
    // The long name keeps its column's width and its full text.
    QCOMPARE(rectOf(list, 5).width(), first.width());
    QCOMPARE(list->item(5), items[5]);

    // Saves a picture to look at, with an item of the second column selected, only when the
    // variable is set. The checks that follow do not depend on the selection.
    if (qEnvironmentVariableIsSet("LEDGER_SHOTS")) {
        clickItem(list, k + 2);
        list->grab().save("/tmp/listbox10.png");
    }

    // A wider window gives wider columns.
    s->window.resize(900, kSize.height());
    // No layout ties the list to the window, so resizing the window alone would leave the list as
    // it was.
    list->resize(900, kSize.height());
    QCOMPARE(rectOf(list, 0).width(), list->viewport()->width() / 10);
    QCOMPARE(rectOf(list, k).left(), rectOf(list, 0).right() + 1);

    // A larger font gives taller rows, and fewer of them to a column.
    const int height = rectOf(list, 0).height();
    list->setFont(ui::gothicFont(14));
    QVERIFY(rectOf(list, 0).height() > height);
    QCOMPARE(rectOf(list, 1).top(), rectOf(list, 0).bottom() + 1);
    QVERIFY(itemsPerColumn(list) < k);
    // The count is taken anew here, since k was measured with the smaller font and no longer marks
    // the head of a column.
    QCOMPARE(rectOf(list, itemsPerColumn(list)).top(), rectOf(list, 0).top());
}

void TestListBox::tenColumnKeys_data()
{
    // Places are (column, row); a negative row counts from the foot of the
    // column, and column -1 is the last item. The list has twenty full
    // columns and a last one half full.
    QTest::addColumn<int>("fromColumn");
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<int>("toRow");
    QTest::newRow("Right to the next column") << 0 << 0 << int(Qt::Key_Right) << 1 << 0;
    QTest::newRow("Left to the previous column") << 1 << 3 << int(Qt::Key_Left) << 0 << 3;
    QTest::newRow("Left in the first column stays") << 0 << 2 << int(Qt::Key_Left) << 0 << 2;
    QTest::newRow("Down within a column") << 2 << 1 << int(Qt::Key_Down) << 2 << 2;
    QTest::newRow("Down from a column's foot") << 0 << -1 << int(Qt::Key_Down) << 1 << 0;
    // Row -1 is the foot whatever the column's height: with 12 rows to a column, this goes from
    // item 12 to item 11.
    QTest::newRow("Up from a column's head") << 1 << 0 << int(Qt::Key_Up) << 0 << -1;
    QTest::newRow("Up from the first item stays") << 0 << 0 << int(Qt::Key_Up) << 0 << 0;
    QTest::newRow("Home") << 3 << 4 << int(Qt::Key_Home) << 0 << 0;
    // With column -1 the row is ignored, so the 0 is only a filler.
    QTest::newRow("End") << 0 << 0 << int(Qt::Key_End) << -1 << 0;
    QTest::newRow("PageDown is ten columns on") << 0 << 1 << int(Qt::Key_PageDown) << 10 << 1;
    QTest::newRow("PageUp is ten columns back") << 12 << 1 << int(Qt::Key_PageUp) << 2 << 1;
    // Ten columns on from column 15 would be column 25, but the last is column 20. The move ends
    // at the last item rather than in the same row of the last column.
    QTest::newRow("PageDown near the end goes to the last") << 15 << 0 << int(Qt::Key_PageDown) << -1 << 0;
    // Likewise backwards: the goal is item 0, not row 2 of the first column.
    QTest::newRow("PageUp near the start goes to the first") << 4 << 2 << int(Qt::Key_PageUp) << 0 << 0;
    // The half-full last column has no row this low. With 12 rows to a column, the key goes from
    // item 239 not to 251, which does not exist, but to the last item, 245.
    QTest::newRow("Right into a shorter last column") << 19 << -1 << int(Qt::Key_Right) << -1 << 0;
    QTest::newRow("Right in the last column stays") << -1 << 0 << int(Qt::Key_Right) << -1 << 0;
    QTest::newRow("Down at the last item stays") << -1 << 0 << int(Qt::Key_Down) << -1 << 0;
}

void TestListBox::tenColumnKeys()
{
    QFETCH(int, fromColumn);
    QFETCH(int, fromRow);
    QFETCH(int, key);
    QFETCH(int, toColumn);
    QFETCH(int, toRow);
    auto s = showList(10, names(200));
    QVERIFY(s);
    ui::ListBoxWidget* list = s->list;
    // The number of rows depends on the font, so a first list only serves to measure it. The real
    // list is then filled to suit: with k = 12 it gets 20 * 12 + 6 = 246 items.
    const int k = itemsPerColumn(list);
    // The table uses rows up to 4, which must exist in a column.
    QVERIFY(k > 4);
    fill(*list, names(20 * k + k / 2));
    // The places are worked out from k, so the refill must not have changed it.
    QCOMPARE(itemsPerColumn(list), k);
    const int last = list->count() - 1;
    // With k = 12 and 246 items, (12, 1) is item 145, (0, -1) is item 11, and column -1 is item
    // 245.
    auto place = [k, last](int column, int row) { return column < 0 ? last : column * k + (row < 0 ? k + row : row); };

    clickItem(list, place(fromColumn, fromRow));
    // Makes sure of the starting place, so that a failure below is the key's and not the click's.
    QCOMPARE(list->selectedIndex(), place(fromColumn, fromRow));
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(list->selectedIndex(), place(toColumn, toRow));
    QVERIFY(inView(list, list->selectedIndex()));
}

void TestListBox::wheelScrollsTenColumnsSideways()
{
    auto s = showList(10, names(300));
    QVERIFY(s);
    QScrollBar* bar = s->list->horizontalScrollBar();
    QCOMPARE(bar->value(), 0);
    const QPointF pos = s->list->viewport()->rect().center();
    // One notch towards the user on an ordinary wheel: 120 units, vertical only. The list has to
    // turn this into sideways movement, as it has no vertical scrolling in ten columns.
    QWheelEvent down(pos, s->list->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(s->list->viewport(), &down);
    QVERIFY(bar->value() > 0);
    QVERIFY(!inView(s->list, 0));
}

void TestListBox::oddItemLeavesEveryRowAsItWas_data()
{
    // The toolkit sizes all rows by the last item alone; here no item, at
    // either end, may make the rows taller or wider.
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("atTheEnd");
    QTest::addColumn<QString>("text");
    // Each would upset a row in its own way if rows were sized by their text: a second line, too
    // great a width, or the line height of a substitute font.
    const QList<std::pair<const char*, QString>> odd = {
        {"line break", "光熱費\n（電気・ガス）"},
        {"name longer than the list is wide", QString("冠婚葬祭・").repeated(20)},
        {"character from another font", "趣味😀"},
    };
    for (int columns : {1, 10}) {
        for (bool atTheEnd : {false, true}) {
            for (const auto& [name, text] : odd)
                QTest::addRow("%d column(s), %s %s", columns, name, atTheEnd ? "last" : "first")
                    << columns << atTheEnd << text;
        }
    }
}

void TestListBox::oddItemLeavesEveryRowAsItWas()
{
    QFETCH(int, columns);
    QFETCH(bool, atTheEnd);
    QFETCH(QString, text);
    QStringList items = names(40);
    // The same forty names without the odd one, in a window of the same size, are the measure for
    // the rows below.
    auto plain = showList(columns, items);
    QVERIFY(plain);

    const int odd = atTheEnd ? 39 : 0;
    items[odd] = text;
    auto s = showList(columns, items);
    QVERIFY(s);
    // Positions are compared as well as sizes, so a single taller or wider row in between would
    // show as a shift at items 38 and 39. Items 0 and 39 are the odd places themselves.
    for (int row : {0, 1, 2, 38, 39})
        QCOMPARE(rectOf(s->list, row), rectOf(plain->list, row));
    // However it is drawn, the item gives back its text unchanged, line break included.
    QCOMPARE(s->list->item(odd), text);
}

void TestListBox::lineBreakIsDrawnAsASpace()
{
    QStringList items = names(5);
    // The two lists differ in this one character, so the pictures of the row can be compared pixel
    // by pixel.
    items[2] = "光熱費 （電気・ガス）";
    auto spaced = showList(1, items);
    QVERIFY(spaced);
    items[2] = "光熱費\n（電気・ガス）";
    auto broken = showList(1, items);
    QVERIFY(broken);
    const QRect row = rectOf(broken->list, 2);
    // One rectangle serves both lists, since a line break does not move or resize a row.
    QCOMPARE(broken->list->viewport()->grab(row).toImage(), spaced->list->viewport()->grab(row).toImage());
}

void TestListBox::namesCutInTheirColumnLookDifferent_data()
{
    // Two names, each too long for a column of the ten, alike in their
    // first characters.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("full width") << "コーヒー豆" << "コーヒー牛乳";
    QTest::newRow("half width") << "VISAｶｰﾄﾞ(ｺﾞｰﾙﾄﾞ)" << "VISAｶｰﾄﾞ(ﾌﾟﾗﾁﾅ)";
    QTest::newRow("long alike") << "特別な支出・冠婚葬祭" << "特別な支出・帰省や引越し";
}

void TestListBox::namesCutInTheirColumnLookDifferent()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    auto s = showList(10, {"食費", first, second, "給料"});
    QVERIFY(s);
    // Both are drawn shortened: their tooltips give them whole.
    QCOMPARE(testing::tooltipOver(s->list, 1), first);
    QCOMPARE(testing::tooltipOver(s->list, 2), second);
    const QImage one = testing::itemPicture(s->list, 1);
    const QImage two = testing::itemPicture(s->list, 2);
    // Pictures of different sizes would count as different too; equal sizes make sure that the
    // next check is about what is drawn.
    QCOMPARE(one.size(), two.size());
    QVERIFY(one != two);
}

void TestListBox::tooltipShowsACutNameWhole_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    const QString longName = "特別な支出（冠婚葬祭・帰省・引越し・家電の買い替え・車検）";
    QTest::newRow("ten columns, long") << 10 << longName << true;
    QTest::newRow("ten columns, short") << 10 << "食費" << false;
    // Doubled because one column is as wide as the list, far wider than one of the ten, and the
    // name must still be too long for it.
    QTest::newRow("one column, long") << 1 << longName + longName << true;
    QTest::newRow("one column, short") << 1 << "光熱費" << false;
}

void TestListBox::tooltipShowsACutNameWhole()
{
    QFETCH(int, columns);
    QFETCH(QString, name);
    QFETCH(bool, cut);
    QStringList items = names(20);
    items[4] = name;
    auto s = showList(columns, items);
    QVERIFY(s);
    const QString tip = testing::tooltipOver(s->list, 4);
    if (cut)
        QCOMPARE(tip, name);
    else
        QVERIFY(tip != name);  // a name shown whole has no tooltip of its own
    // Cut or not, the screen reader gets the full name, so it never depends on what fits on the
    // screen.
    QCOMPARE(QAccessible::queryAccessibleInterface(s->list)->child(4)->text(QAccessible::Name), name);
}

void TestListBox::screenReaderReadsEveryItem_data()
{
    QTest::addColumn<int>("columns");
    QTest::newRow("one column") << 1;
    QTest::newRow("ten columns") << 10;
}

void TestListBox::screenReaderReadsEveryItem()
{
    QFETCH(int, columns);
    QStringList items = names(200);
    items[1] = "特別な支出（冠婚葬祭・帰省・引越し・家電の買い替え）";
    auto s = showList(columns, items);
    QVERIFY(s);
    // Qt keeps this object and its children in its own cache, so the test must not delete them.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(s->list);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), items.size());
    // Goes through all 200, so items scrolled out of view have to be readable as well.
    for (int i = 0; i < items.size(); ++i) {
        QAccessibleInterface* child = list->child(i);
        QVERIFY(child);
        QCOMPARE(child->text(QAccessible::Name), items[i]);
    }
}

void TestListBox::coloursApplyToTheItems_data()
{
    QTest::addColumn<int>("columns");
    QTest::newRow("one column") << 1;
    QTest::newRow("ten columns") << 10;
}

void TestListBox::coloursApplyToTheItems()
{
    QFETCH(int, columns);
    // An odd width, so that ten columns leave a strip on the right. With a frame of one pixel, 403
    // remain inside, the columns take 400, and the strip is 3 wide.
    auto s = showList(columns, {"食費", "光熱費", "交通費"}, QSize(405, 150));
    QVERIFY(s);
    ui::setBackground(s->list, Qt::yellow);
    ui::setTextColour(s->list, Qt::blue);
    const QImage image = s->list->grab().toImage();
    // Item rectangles count from the viewport, but the picture is of the whole list with its
    // frame, so they are shifted by this offset before pixels are read.
    const QPoint viewport = s->list->viewport()->geometry().topLeft();
    // Below the items, and beside the columns, the list is its background
    // colour.
    const QRect lastItem = rectOf(s->list, 2).translated(viewport);
    QCOMPARE(image.pixelColor(lastItem.center() + QPoint(0, 2 * lastItem.height())), QColor(Qt::yellow));
    // In ten columns this is the strip beside them; in one column it is the end of the last row,
    // beyond its short name.
    QCOMPARE(image.pixelColor(s->list->contentsRect().right(), lastItem.center().y()), QColor(Qt::yellow));
    // The names are drawn in the text colour: every pixel of an item is
    // the background, blue, or a blend of the two. (Not the first item: it
    // is current, and may have a focus frame.)
    const QRect item = rectOf(s->list, 1).translated(viewport);
    int blue = 0;
    for (int y = item.top(); y <= item.bottom(); ++y) {
        for (int x = item.left(); x <= item.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Yellow is (255, 255, 0) and blue (0, 0, 255), so in any blend red equals green, and
            // red and blue add up to 255; half and half is about (128, 128, 127). The small
            // margins allow for rounding. Black text would give a sum near 0 and fail.
            QVERIFY2(qAbs(c.red() - c.green()) <= 1 && c.red() + c.blue() >= 253, qPrintable(c.name()));
            if (c.red() < 128)
                ++blue;
        }
    }
    // An item with no name drawn would be all yellow and pass each check in the loop, so enough
    // pixels that are more blue than yellow are required as well.
    QVERIFY(blue > 10);
}

// Creates a QApplication, which the widgets, fonts and input events of these tests need.
QTEST_MAIN(TestListBox)
#include "test_listbox.moc"
