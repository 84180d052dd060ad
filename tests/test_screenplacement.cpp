// Where each screen's panel lies when the window manager restores the
// maximised window to a smaller size: centred on the window, never with its
// left or top edge outside it; maximised again, back on the display's centre.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/colours/ColourScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "screens/masters/PickListScreen.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QtTest>

#include <algorithm>

using namespace ledger;

namespace {

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

QSize panelSize() { return {ui::toPixels(ui::Screen::kPanelWidth), ui::toPixels(ui::Screen::kPanelHeight)}; }

// Opens the screen named `name` from the entry screen `s` the way the user
// does; the entry screen itself for its own name.
ui::Screen* openScreen(EntryScreen* s, const QString& name)
{
    if (name == "RBN_ENTR")
        return s;
    if (name == "RBN_CALF") {
        click(s->Command4);
        return ui::LoadedScreen<AnalysisScreen>();
    }
    if (name == "RBN_COLR") {
        click(s->Command7);
        return ui::LoadedScreen<ColourScreen>();
    }
    if (name == "RBN_LIS2") {
        click(s->Command5[1]);
        return ui::LoadedScreen<PickListScreen>();
    }
    click(s->Command3[0]);
    auto* list = ui::LoadedScreen<MasterListScreen>();
    if (!list || name == "RBN_LIST")
        return list;
    click(list->Command2);
    return ui::LoadedScreen<MasterEditScreen>();
}

}  // namespace

class TestScreenPlacement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void cleanup();
    void restoredWindowHoldsItsPanel_data();
    void restoredWindowHoldsItsPanel();
};

void TestScreenPlacement::cleanup()
{
    testing::unloadEveryScreen();
}

void TestScreenPlacement::restoredWindowHoldsItsPanel_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("window");

    const QSize panel = panelSize();
    const QSize display = QGuiApplication::primaryScreen()->geometry().size();
    QVERIFY2(display.width() > panel.width() && display.height() > panel.height(), "the display holds the panel");
    const QSize smaller = panel - QSize(200, 150);
    const QSize between = (panel + display) / 2;
    const QSize barelyTaller(between.width(), panel.height() + 4);
    for (const char* screen : {"RBN_ENTR", "RBN_LIST", "RBN_MENT", "RBN_LIS2", "RBN_CALF", "RBN_COLR"}) {
        QTest::addRow("%s, asked smaller than the panel", screen) << QString(screen) << smaller;
        QTest::addRow("%s, between panel and display", screen) << QString(screen) << between;
        QTest::addRow("%s, barely taller than the panel", screen) << QString(screen) << barelyTaller;
    }
}

void TestScreenPlacement::restoredWindowHoldsItsPanel()
{
    QFETCH(QString, screen);
    QFETCH(QSize, window);

    testing::LedgerFixture f;
    testing::ScriptedInteraction ui;
    EntryScreen* entry = testing::startOnLedger(f, {{"20261201", "", "ﾀﾞｲｺﾝ", 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"}});
    QVERIFY(entry);
    ui::Screen* s = openScreen(entry, screen);
    QVERIFY(s);
    QCOMPARE(s->objectName(), screen);
    QVERIFY(s->windowState() & Qt::WindowMaximized);
    const ui::CentreOffsets offsets{Shared().CentreOffsetX, Shared().CentreOffsetY};
    const QPoint onDisplay(ui::toPixels(ui::Screen::panelLeftTwips(offsets)),
                           ui::toPixels(ui::Screen::panelTopTwips(offsets)));
    QCOMPARE(s->Picture1->pos(), onDisplay);

    // As a double click on the title bar does.
    s->setWindowState(Qt::WindowNoState);
    s->resize(window);
    // A window is never smaller than the panel, whatever size is asked.
    const QSize restored = window.expandedTo(panelSize());
    QCOMPARE(s->size(), restored);
    QVERIFY(!(s->windowState() & Qt::WindowMaximized));
    const QRect panel = s->Picture1->geometry();
    QCOMPARE(panel.size(), panelSize());
    QVERIFY2(panel.left() >= 0 && panel.top() >= 0, qPrintable(QString("%1,%2").arg(panel.left()).arg(panel.top())));
    // Centred across the window, raised by the screens' offset as far as
    // the window's top allows.
    const QSize room = restored - panel.size();
    const QPoint centred(std::max(0, room.width() / 2 + ui::toPixels(offsets.x)),
                         std::max(0, room.height() / 2 + ui::toPixels(offsets.y)));
    QCOMPARE(panel.topLeft(), centred);
    QVERIFY(s->rect().contains(panel));

    s->setWindowState(Qt::WindowMaximized);
    QCOMPARE(s->Picture1->pos(), onDisplay);
}

QTEST_MAIN(TestScreenPlacement)
#include "test_screenplacement.moc"
