// The colour scheme screen opened from the real entry screen offscreen:
// the palette, choosing a role and a colour with clicks or with the
// keyboard alone, the palette's focus, "戻る" and "登録", and the screens
// loaded afterwards in the stored colours; a line of a screen's colour
// table paints the roles it names and leaves the others.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/colours/ColourScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "screens/masters/PickListScreen.h"
#include "screens/RoleColours.h"
#include "store/Connection.h"
#include "store/TestHooks.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>

#include <map>

using ledger::ColourScreen;
using ledger::EntryScreen;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

// The palette as the user sees it, square k = 2 + 3 x column + row.
const long long kPalette[16][3] = {
    {16777215, 12632256, 8421504}, {14737632, 4210752, 0},          {12632319, 8421631, 255},
    {12640511, 8438015, 33023},    {14745599, 8454143, 65535},      {12648384, 8454016, 65280},
    {16777152, 16777088, 16776960}, {16761024, 16744576, 16711680}, {16761087, 16744703, 16711935},
    {192, 128, 64},                {16576, 16512, 4210816},         {49344, 32896, 16448},
    {49152, 32768, 16384},         {12632064, 8421376, 4210688},    {12582912, 8388608, 4194304},
    {12583104, 8388736, 4194368}};

// The ten scheme texts of a fresh sample file, indexed by role number. The samples, the shared
// scheme and the columns read by stored() are all compared with this one list, so its order must
// match theirs.
const QStringList kDefaults = {"0", "65535", "0", "16776960", "0", "16777215", "0", "16777215", "65280", "255"};

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Packs a colour the way the scheme stores it, red in the low byte: (255, 128, 0) gives 255 + 128
// x 256 = 33023. Alpha is ignored.
long long valueOf(const QColor& c) { return c.red() + 256LL * c.green() + 65536LL * c.blue(); }
// These three read the palette a widget holds, not its pixels. A label or window shows its colour
// in its background role, while text fields, lists and grids are checked through Base.
long long background(const QWidget* w) { return valueOf(w->palette().color(w->backgroundRole())); }
long long base(const QWidget* w) { return valueOf(w->palette().color(QPalette::Base)); }
long long text(const QWidget* w) { return valueOf(w->palette().color(w->foregroundRole())); }

// Reads the ten sample swatches in role order as decimal texts, so that the result compares
// directly with kDefaults or stored().
QStringList samples(const ColourScreen& c)
{
    QStringList out;
    for (const ui::SwatchLabel* s : c.Label2)
        out << QString::number(s->colour());
    return out;
}

// Square numbers run from 2 to 49 while Label1 starts at 0, so square 10 is Label1[8]. There is no
// range check; k must be one of the 48 squares.
ui::SwatchLabel* square(ColourScreen& c, int k) { return c.Label1[static_cast<size_t>(k - 2)]; }

// Turns a square number into column and row: for 25, 23 / 3 is column 7 and 23 % 3 is row 2, which
// gives 16711680, pure blue.
long long paletteValue(int k) { return kPalette[(k - 2) / 3][(k - 2) % 3]; }

// The palette square k that has the focus, or 0.
int focusedSquare(ColourScreen& c)
{
    for (int k = 2; k <= 49; ++k) {
        if (square(c, k)->hasFocus())
            return k;
    }
    // 0 can stand for no focus because the numbering starts at 2.
    return 0;
}

// Presses a key on whatever has the focus, as the user does.
void press(ColourScreen& c, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // With no focused widget the key goes to the screen itself, since keyClick needs a widget to
    // send to.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : &c, key, modifiers);
}

// Presses Tab until `reached` holds, at most once round the screen's
// controls; false when it never did.
template <class Reached>
bool tabUntil(ColourScreen& c, Reached reached)
{
    // The condition is tested before each Tab, so a control that already has the focus gets no
    // key. The limit of 80 ends the loop when the condition never holds.
    for (int i = 0; i < 80 && !reached(); ++i)
        press(c, Qt::Key_Tab);
    return reached();
}

// What a screen reader says for the palette square with the focus.
QString spokenFocus()
{
    QWidget* focused = QApplication::focusWidget();
    QAccessibleInterface* a = focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    // Empty when nothing has the focus or the widget has no accessible interface, so a comparison
    // with a colour name then fails instead of crashing.
    return a ? a->text(QAccessible::Name) : QString();
}

QString colourName(long long value)
{
    // Takes the value apart byte by byte from the low end: 4210752 is 64 in each byte and reads 配色
    // 赤64 緑64 青64.
    return QStringLiteral("配色 赤%1 緑%2 青%3").arg(value & 0xFF).arg((value >> 8) & 0xFF).arg((value >> 16) & 0xFF);
}

}  // namespace

// Every test starts from init() with a new ledger file without entries and a running entry screen,
// and reaches the colour screen through open(). Results are then read in up to three places: the
// samples on the screen, the scheme held in Shared(), and the row of 設定 through stored().
class TestColourScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void init();
    void cleanup();

    void paletteShowsItsColoursInPlace();
    void firstPaletteClickColoursTheScreenSample();
    void sampleClickSelectsItsRole();
    void backWritesNothing();
    void keysChooseAColourAndRegisterIt_data();
    void keysChooseAColourAndRegisterIt();
    void paletteIsOneTabStopWithAFocusMark();
    void registerTakesEffectOnEveryScreenLoadedAfter();
    void registerWithoutAClickWritesTheLoadedValues();
    void registerWithoutASettingsRowKeepsTheColours();
    void failedRegisterKeepsTheScreen();
    void colourTableLinePaintsOnlyItsRoles_data();
    void colourTableLinePaintsOnlyItsRoles();

private:
    ColourScreen* open();
    QStringList stored() const;

    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
};

void TestColourScreen::init()
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    QVERIFY(testing::startOnLedger(*f_, {}));
}

void TestColourScreen::cleanup()
{
    // The screens go first, while the interaction object and the ledger file they were started
    // with still exist.
    testing::unloadEveryScreen();
    ui_.reset();
    f_.reset();
}

// Opens the colour screen with the entry screen's own button. It returns null when either screen
// is missing or the window does not become active, and callers must check that; QVERIFY cannot be
// used here because it returns without a value.
ColourScreen* TestColourScreen::open()
{
    EntryScreen* s = ui::LoadedScreen<EntryScreen>();
    if (!s)
        return nullptr;
    click(s->Command7);
    ColourScreen* c = ui::LoadedScreen<ColourScreen>();
    return c && QTest::qWaitForWindowActive(c) ? c : nullptr;
}

QStringList TestColourScreen::stored() const
{
    // The columns are listed in role order, so position n in the result is role n. Only the first
    // row is read, so 設定 must have one when this is called.
    const auto rows = f_->rows("SELECT 画面背景,ｶﾞｲﾀﾞﾝｽ,ﾘｽﾄ背景,ﾘｽﾄ文字,入力背景,入力文字,ｵﾌﾟｼｮﾝ背景,ｵﾌﾟｼｮﾝ文字,"
                               "収入ｸﾞﾗﾌ,支出ｸﾞﾗﾌ FROM 設定");
    QStringList out;
    for (const QVariant& v : rows.at(0))
        out << v.toString();
    return out;
}

void TestColourScreen::paletteShowsItsColoursInPlace()
{
    ColourScreen* c = open();
    QVERIFY(c);
    testing::saveShot(c, "colours");
    QCOMPARE(c->windowTitle(), "ルバノ配色");
    for (int col = 0; col < 16; ++col) {
        for (int row = 0; row < 3; ++row) {
            const ui::SwatchLabel* s = square(*c, 2 + 3 * col + row);
            QCOMPARE(background(s), kPalette[col][row]);
            // Columns step by 240 to the right and rows by 240 downwards before conversion to
            // pixels. The last square, 49, is at 4440 + 3600 = 8040 across and 3120 + 480 = 3600
            // down.
            QCOMPARE(s->pos(), QPoint(ui::toPixels(4440 + 240 * col), ui::toPixels(3120 + 240 * row)));
        }
    }
    QCOMPARE(c->Option1[0]->text(), "画面背景");
    QCOMPARE(c->Option1[9]->text(), "支出ｸﾞﾗﾌ");
    QVERIFY(c->Option1[0]->isChecked());
    QCOMPARE(samples(*c), kDefaults);
}

void TestColourScreen::firstPaletteClickColoursTheScreenSample()
{
    ColourScreen* c = open();
    QVERIFY(c);
    // No role is chosen first: option 0 is checked when the screen opens, so the click must land
    // in sample 0.
    click(square(*c, 10));  // red
    QStringList expected = kDefaults;
    expected[0] = "255";
    QCOMPARE(samples(*c), expected);
    // The screen itself keeps its colours until the scheme is registered.
    QCOMPARE(background(c), 0);
}

void TestColourScreen::sampleClickSelectsItsRole()
{
    ColourScreen* c = open();
    QVERIFY(c);
    // The role is chosen in both possible ways here, by its sample for role 3 and by its option
    // button for role 8. Each palette click must change only the role selected last.
    click(c->Label2[3]);
    QVERIFY(c->Option1[3]->isChecked());
    QCOMPARE(c->form().SelectedRole, 3);
    click(square(*c, 25));  // blue
    click(c->Option1[8]);
    click(square(*c, 7));  // black
    QStringList expected = kDefaults;
    expected[3] = "16711680";
    expected[8] = "0";
    QCOMPARE(samples(*c), expected);
}

void TestColourScreen::backWritesNothing()
{
    EntryScreen* s = ui::LoadedScreen<EntryScreen>();
    ColourScreen* c = open();
    QVERIFY(c);
    click(square(*c, 2));
    click(c->Label2[4]);
    click(square(*c, 10));
    click(c->Command1);
    // A deleteLater() waits for the event loop, which the test does not enter here. Delivering the
    // deferred deletions by hand lets the next check see the screen gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ui::LoadedScreen<ColourScreen>());
    QCOMPARE(stored(), kDefaults);
    QCOMPARE(QStringList(ledger::Shared().SchemeColours.begin(), ledger::Shared().SchemeColours.end()), kDefaults);
    QCOMPARE(ui::LoadedScreen<EntryScreen>(), s);
    QCOMPARE(background(s), 0);
    QCOMPARE(base(s->Text1), 0);
    // A second opening shows that the discarded choices were not kept for the next screen either.
    c = open();
    QVERIFY(c);
    QCOMPARE(samples(*c), kDefaults);
}

void TestColourScreen::keysChooseAColourAndRegisterIt_data()
{
    QTest::addColumn<int>("role");      // reached with Down in the options
    QTest::addColumn<QString>("moves");  // in the palette: L, R, U, D, H(ome), E(nd)
    QTest::addColumn<int>("choose");     // the key that chooses
    QTest::addColumn<int>("square");     // k of the square chosen
    // From square 2, Right adds 3 and Down adds 1: R to 5, R to 8, D to 9.
    QTest::newRow("first role, Space") << 0 << "RRD" << int(Qt::Key_Space) << 9;
    QTest::newRow("fourth role, Return") << 3 << "RRRRRRRDD" << int(Qt::Key_Return) << 25;
    // End goes to the last column of the row, 2 + 3 x 15 = 47. Right and Up have nowhere to go
    // from there and must leave the focus where it is.
    QTest::newRow("last role, keypad Enter") << 9 << "ERU" << int(Qt::Key_Enter) << 47;
    // L and U do nothing at square 2, two of the four D reach the bottom row at 4, and the rest
    // are ignored. Wrapping to another row or column would end elsewhere.
    QTest::newRow("the edges hold") << 1 << "LUDDDDLL" << int(Qt::Key_Space) << 4;
    // D leads to 3, three R to 12, and H returns to 3, the start of the same row and not of the
    // palette.
    QTest::newRow("Home goes to the row's start") << 2 << "DRRRH" << int(Qt::Key_Space) << 3;
}

void TestColourScreen::keysChooseAColourAndRegisterIt()
{
    QFETCH(int, role);
    QFETCH(QString, moves);
    QFETCH(int, choose);
    // This local hides the helper square() for the rest of the test, which therefore works through
    // focusedSquare() and paletteValue().
    QFETCH(int, square);
    ColourScreen* c = open();
    QVERIFY(c);
    QVERIFY(tabUntil(*c, [c] { return c->Option1[0]->hasFocus(); }));
    // Down moves the check mark along with the focus, so n presses from option 0 select role n.
    for (int i = 0; i < role; ++i)
        press(*c, Qt::Key_Down);
    QVERIFY(c->Option1[role]->isChecked());
    QCOMPARE(c->form().SelectedRole, role);

    // The palette is entered at its first square.
    QVERIFY(tabUntil(*c, [c] { return focusedSquare(*c) != 0; }));
    QCOMPARE(focusedSquare(*c), 2);
    QCOMPARE(spokenFocus(), colourName(16777215));
    const std::map<QChar, Qt::Key> keys = {{'L', Qt::Key_Left}, {'R', Qt::Key_Right}, {'U', Qt::Key_Up},
                                           {'D', Qt::Key_Down}, {'H', Qt::Key_Home},  {'E', Qt::Key_End}};
    for (QChar m : moves)
        press(*c, keys.at(m));
    QCOMPARE(focusedSquare(*c), square);
    const long long colour = paletteValue(square);
    QCOMPARE(spokenFocus(), colourName(colour));
    // Nothing changes before the choosing key.
    QCOMPARE(samples(*c), kDefaults);
    // Return and keypad Enter must choose the colour just as Space does, and the focus must stay
    // on the square afterwards.
    press(*c, Qt::Key(choose));
    QStringList expected = kDefaults;
    expected[role] = QString::number(colour);
    QCOMPARE(samples(*c), expected);
    QCOMPARE(focusedSquare(*c), square);

    // "登録" from the keyboard stores it, as a click does.
    QVERIFY(tabUntil(*c, [c] { return c->Command2->hasFocus(); }));
    press(*c, Qt::Key_Space);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ui::LoadedScreen<ColourScreen>());
    QCOMPARE(stored(), expected);
    QCOMPARE(QStringList(ledger::Shared().SchemeColours.begin(), ledger::Shared().SchemeColours.end()), expected);
    QVERIFY(ui_->shown.isEmpty());
}

void TestColourScreen::paletteIsOneTabStopWithAFocusMark()
{
    ColourScreen* c = open();
    QVERIFY(c);
    QVERIFY(tabUntil(*c, [c] { return focusedSquare(*c) != 0; }));
    // The palette is entered at square 2; Right goes to 5 and Down to 6.
    press(*c, Qt::Key_Right);
    press(*c, Qt::Key_Down);  // square 6, dark grey
    QCOMPARE(focusedSquare(*c), 6);
    // Taken while the square has the focus. The second picture below is of the same square after
    // the focus has left, so the focus mark is all that may differ.
    const QImage marked = square(*c, 6)->grab().toImage();
    // One Tab leaves the palette, and Shift+Tab comes back to the same
    // square.
    press(*c, Qt::Key_Tab);
    QCOMPARE(focusedSquare(*c), 0);
    QVERIFY(QApplication::focusWidget());
    press(*c, Qt::Key_Backtab);
    QCOMPARE(focusedSquare(*c), 6);
    // The focus is on the palette again, and one step backwards must leave it too, not walk
    // through the squares.
    press(*c, Qt::Key_Backtab);
    QCOMPARE(focusedSquare(*c), 0);
    const QImage plain = square(*c, 6)->grab().toImage();
    // The focus is drawn on the square, its colour still in the middle.
    QVERIFY(marked != plain);
    // The middle pixel is compared in both pictures, so a mark that covered the whole square would
    // fail.
    const QPoint middle(marked.width() / 2, marked.height() / 2);
    QCOMPARE(valueOf(marked.pixelColor(middle)), 4210752);
    QCOMPARE(valueOf(plain.pixelColor(middle)), 4210752);

    // A click focuses its square too: the keys go on from there.
    click(square(*c, 25));
    QCOMPARE(samples(*c)[0], "16711680");
    QCOMPARE(focusedSquare(*c), 25);
    // Right from 25 is 28, whose colour is 16711935; it becomes the sample's colour only with
    // Space.
    press(*c, Qt::Key_Right);
    press(*c, Qt::Key_Space);
    QCOMPARE(samples(*c)[0], "16711935");
    testing::saveShot(c, "colours-keyboard");

    // A screen reader finds a button named by its colour, whose press
    // chooses it as a click does.
    QAccessibleInterface* green = QAccessible::queryAccessibleInterface(square(*c, 19));
    QVERIFY(green);
    QCOMPARE(green->role(), QAccessible::Button);
    QCOMPARE(green->text(QAccessible::Name), colourName(65280));
    QVERIFY(green->actionInterface());
    QVERIFY(green->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Uses the accessible interface alone, with no mouse or key event. Square 19 is column 5, row
    // 2, which is 65280.
    green->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(samples(*c)[0], "65280");
}

void TestColourScreen::registerTakesEffectOnEveryScreenLoadedAfter()
{
    EntryScreen* before = ui::LoadedScreen<EntryScreen>();
    ColourScreen* c = open();
    QVERIFY(c);
    // Pairs of role and square. The ten squares have ten different colours, so two roles stored or
    // painted in each other's place would show up below.
    const std::pair<int, int> choices[] = {{0, 2}, {1, 10}, {2, 25}, {3, 7}, {4, 16}, {5, 30},
                                           {6, 21}, {7, 45}, {8, 39}, {9, 13}};
    for (const auto& [role, k] : choices) {
        click(c->Label2[role]);
        click(square(*c, k));
    }
    click(c->Command2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The colours of the chosen squares in role order; role 5, for example, got square 30, column
    // 9 and row 1, which is 128.
    const QStringList values = {"16777215", "255", "16711680", "0", "65535", "128", "16777088", "8388608", "32768", "33023"};
    QCOMPARE(stored(), values);
    QCOMPARE(QStringList(ledger::Shared().SchemeColours.begin(), ledger::Shared().SchemeColours.end()), values);
    QVERIFY(ui_->shown.isEmpty());
    QVERIFY(!ui::LoadedScreen<ColourScreen>());

    // The entry screen, loaded anew, in the new colours.
    EntryScreen* s = ui::LoadedScreen<EntryScreen>();
    QVERIFY(s && s != before);
    QVERIFY(QTest::qWaitForWindowActive(s));
    QCOMPARE(background(s), 16777215);
    QCOMPARE(text(s->Label4), 255);
    QCOMPARE(base(s->DBGrid1), 16711680);
    QCOMPARE(base(s->Text6), 65535);
    QCOMPARE(text(s->Text6), 128);
    QCOMPARE(background(s->Option2[1]), 16777088);

    // The screens opened afterwards too.
    click(s->Command3[0]);
    // From here each screen is opened by the buttons of the one before and closed again before the
    // next branch, so s must stay the loaded entry screen to the end of the test.
    auto* list = ui::LoadedScreen<ledger::MasterListScreen>();
    QVERIFY(list);
    QCOMPARE(background(list), 16777215);
    QCOMPARE(base(list->List1), 16711680);
    QCOMPARE(text(list->List1), 0);
    click(list->Command2);
    auto* edit = ui::LoadedScreen<ledger::MasterEditScreen>();
    QVERIFY(edit);
    QCOMPARE(background(edit), 16777215);
    QCOMPARE(text(edit->Label3), 255);
    QCOMPARE(base(edit->Text1), 65535);
    QCOMPARE(text(edit->Text1), 128);
    click(edit->Command1);
    click(list->Command1);
    click(s->Command10[1]);
    auto* pick = ui::LoadedScreen<ledger::PickListScreen>();
    QVERIFY(pick);
    QCOMPARE(text(pick->Label1), 255);
    QCOMPARE(base(pick->List1), 16711680);
    click(pick->Command1);
    click(s->Command4);
    auto* a = ui::LoadedScreen<ledger::AnalysisScreen>();
    QVERIFY(a);
    QCOMPARE(background(a->Label9[0]), 32768);
    QCOMPARE(background(a->Label8[0]), 33023);
    QCOMPARE(base(a->Text10), 65535);
    QCOMPARE(text(a->Label1[0]), 255);
    testing::saveShot(a, "analysis-coloured");
}

void TestColourScreen::registerWithoutAClickWritesTheLoadedValues()
{
    // The file changes after the scheme was loaded at the start, so the scheme is loaded again and
    // the entry screen rebuilt over it. The blanks around the number are gone in what 登録 writes
    // back.
    f_->exec("UPDATE 設定 SET ﾘｽﾄ背景=' 8421504 '");
    ui::UnloadScreen<EntryScreen>();
    ledger::LoadColourScheme();
    ui::ShowScreen<EntryScreen>();
    ColourScreen* c = open();
    QVERIFY(c);
    click(c->Command2);
    QStringList expected = kDefaults;
    expected[2] = "8421504";
    QCOMPARE(stored(), expected);
}

void TestColourScreen::registerWithoutASettingsRowKeepsTheColours()
{
    ColourScreen* c = open();
    QVERIFY(c);
    // Removed only once the screen is open, so that the register, not the opening, is what finds
    // no row.
    f_->exec("DELETE FROM 設定");
    click(square(*c, 2));
    click(c->Command2);
    QCOMPARE(ui_->shown, QStringList{"設定ﾃｰﾌﾞﾙのﾚｺｰﾄﾞがありません"});
    QCOMPARE(QStringList(ledger::Shared().SchemeColours.begin(), ledger::Shared().SchemeColours.end()), kDefaults);
    EntryScreen* s = ui::LoadedScreen<EntryScreen>();
    QVERIFY(s);
    QCOMPARE(background(s), 0);
    // The register must not add a row of its own. stored() cannot serve here, since it reads the
    // first row.
    QCOMPARE(f_->column("SELECT count(*) FROM 設定"), QStringList{"0"});
}

void TestColourScreen::failedRegisterKeepsTheScreen()
{
    EntryScreen* s = ui::LoadedScreen<EntryScreen>();
    ColourScreen* c = open();
    QVERIFY(c);
    click(square(*c, 2));
    // Another program holds the file for longer than the wait.
    store::testing::failAtStatement(1, store::DbFailure::Busy);
    click(c->Command2);
    // Disarms the fault, so that the reads of the file below and the second click run normally.
    store::testing::failAtStatement(0);
    QCOMPARE(ui_->shown.size(), 1);
    QVERIFY(ui_->shown[0].startsWith("ルバノ.MDB は他のプログラムが使用中のため"));
    QCOMPARE(ui_->endStatus, std::nullopt);
    // Nothing written, nothing reloaded; the choice is still on the screen.
    QCOMPARE(stored(), kDefaults);
    QCOMPARE(ui::LoadedScreen<ColourScreen>(), c);
    QCOMPARE(ui::LoadedScreen<EntryScreen>(), s);
    QCOMPARE(c->Label2[0]->colour(), 16777215);
    // The same click again, now without the fault, stores the choice that the screen kept, with no
    // need to pick the colour anew.
    click(c->Command2);
    QCOMPARE(stored()[0], "16777215");
}

void TestColourScreen::colourTableLinePaintsOnlyItsRoles_data()
{
    QTest::addColumn<int>("backgroundRole");  // -1: none
    QTest::addColumn<int>("textRole");        // -1: none
    // The colour columns are long long and QTest checks each value's type against its column,
    // hence the LL on the numbers below.
    QTest::addColumn<long long>("background");
    QTest::addColumn<long long>("text");
    // The label starts as 197121 (1,2,3) on which 394500 (4,5,6) is written.
    QTest::newRow("background alone") << int(ledger::ScreenBackground) << -1 << 255LL << 394500LL;
    QTest::newRow("text alone") << -1 << int(ledger::GuidanceText) << 197121LL << 65280LL;
    QTest::newRow("both") << int(ledger::ListBackground) << int(ledger::GuidanceText) << 16711680LL << 65280LL;
}

void TestColourScreen::colourTableLinePaintsOnlyItsRoles()
{
    QFETCH(int, backgroundRole);
    QFETCH(int, textRole);
    QFETCH(long long, background);
    QFETCH(long long, text);
    // The roles are set directly in the shared scheme, with three different colours, so no
    // register or load takes part and a wrong role would give a wrong value.
    auto& scheme = ledger::Shared().SchemeColours;
    scheme[ledger::ScreenBackground] = "255";
    scheme[ledger::GuidanceText] = "65280";
    scheme[ledger::ListBackground] = "16711680";
    QLabel label;
    ui::setBackground(&label, QColor(1, 2, 3));
    ui::setTextColour(&label, QColor(4, 5, 6));
    // Turns the -1 of the data rows into an empty optional, which is how a table line leaves a
    // role out.
    const auto role = [](int r) {
        return r < 0 ? std::nullopt : std::optional(static_cast<ledger::ColourRole>(r));
    };
    ledger::ApplyRoleColours({{{&label}, role(backgroundRole), role(textRole)}});
    // The locals fetched above hide the helper functions of the same names, so the :: is needed to
    // reach them.
    QCOMPARE(::background(&label), background);
    QCOMPARE(::text(&label), text);
}

QTEST_MAIN(TestColourScreen)
#include "test_colourscreen.moc"
