// Importing entries from a CSV file through the real entry screen on a real
// file: the menu's "CSV から取り込む…" chosen by keys or a click, the
// scripted file choice, the preview with the encoding and separator it
// found (a change of either planning the file again), a refused row with
// its line and reason, a row the ledger holds marked, repeated rows
// combined by the button; "取込" storing the rows, widening the period and
// listing again, one undo taking them all back; "取消" and Escape writing
// nothing; a remembered mapping mapping the next file of the same header.
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "core/CodePage932.h"
#include "ui/Fonts.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using ledger::EntryScreen;
using ledger::ImportPreviewScreen;
using ledger::ImportRowsModel;
using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

// The UTF-8 byte order mark, put before a file's bytes where a test needs a file that carries it.
const QByteArray kMark("\xEF\xBB\xBF");

const std::vector<Entry> kFixture = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261203", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
};

// The program's own export: a row the ledger holds (line 2), two new rows
// outside the period (lines 3, 4), a day that does not exist (line 5), and
// line 6 repeating line 3.
const QString kOwnFile = "日付,収入,支出,単価,個数,金額,適用,支払\r\n"
                         "20261201,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n"
                         "20261125,,ﾆﾝｼﾞﾝ,50,3,150,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n"
                         "20261231,,ｶﾞｿﾘﾝ,150.5,10,1505,ｸﾙﾏ,VISAｶｰﾄﾞ\r\n"
                         "20261332,,ｶﾞｿﾘﾝ,1,1,1,ｸﾙﾏ,\r\n"
                         "20261125,,ﾆﾝｼﾞﾝ,50,3,150,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n";

// Both statements in the mapping test begin with this same line, because the second one must be
// recognised by its header alone.
const QString kStatementHeader = "取引日,摘要,お引出し,お預入れ\r\n";

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// The preview once it is the active window, or nullptr.
ImportPreviewScreen* shownPreview()
{
    // Keys go to the active window, so a preview that is loaded but not yet active would lose the
    // first key press. A null result covers both a missing window and one that did not become
    // active in time.
    ImportPreviewScreen* p = ui::LoadedScreen<ImportPreviewScreen>();
    return p && QTest::qWaitForWindowActive(p) ? p : nullptr;
}

// Each row of the preview's table as "line status note".
QStringList tableRows(const ImportPreviewScreen& p)
{
    // Reads the model, so rows scrolled out of view are included. The note is added only when
    // there is one: a row to be added reads "3 追加", with no blank at the end.
    QStringList out;
    const QAbstractItemModel* m = p.Grid1->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QString s = m->index(r, ImportRowsModel::Line).data().toString() + " " +
                    m->index(r, ImportRowsModel::Status).data().toString();
        const QString note = m->index(r, ImportRowsModel::Note).data().toString();
        if (!note.isEmpty())
            s += " " + note;
        out << s;
    }
    return out;
}

}  // namespace

// Each test, and each data row of a test, gets a new ledger file, scripted dialogs and entry
// screen from init(), and cleanup() takes them down again. Most tests go through preview() to
// reach the window under test and then compare its labels, its table and the ledger file.
class TestCsvImportScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Must run before any screen is made, so that standard paths already point to Qt's test
        // locations rather than to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // The folder last used is the user's setting: kept apart from the
        // other tests that run at the same time.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
        ui::installFontSubstitutes();
    }
    void init();
    void cleanup();

    void menuOpensThePreview_data();
    void menuOpensThePreview();
    void cancelledDialogShowsNothing();
    void encodingChangePlansAgain();
    void separatorChangePlansAgain();
    void rowsShowTheirFates();
    void repeatedRowsCombinedByTheButton();
    void importStoresWidensListsAndUndoes_data();
    void importStoresWidensListsAndUndoes();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void nothingToAddDisablesTheImport();
    void mappingChosenByKeysIsRememberedForTheHeader();
    void everyControlIsNamed();

private:
    QString write(const QString& name, const QByteArray& bytes);
    // Chooses "CSV から取り込む…" by Shift+F10 with the file scripted.
    ImportPreviewScreen* preview(const QString& name, const QByteArray& bytes);

    // Lives as long as the test object, since QSettings is pointed at it once, while f_ and ui_
    // are rebuilt for each test. s_ is a plain pointer to a loaded screen and is valid only
    // between init() and cleanup().
    QTemporaryDir settingsDir_;
    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
    EntryScreen* s_ = nullptr;
};

void TestCsvImportScreens::init()
{
    // This constructor uses the native format and the user scope, so it opens the file under
    // settingsDir_. Clearing it keeps a value remembered by one test from deciding what the next
    // one sees.
    QSettings(QSettings::UserScope, "rubano", "rubano").clear();
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    // The fixture and the scripted dialogs exist before the screen starts. If no screen comes
    // back, the failed check in init() makes Qt Test skip the test function, so the tests use s_
    // without checking it.
    s_ = testing::startOnLedger(*f_, kFixture);
    QVERIFY(s_);
}

// Runs after a failed test too, so a menu may still be open. The order matters: menu first, then
// the screens, and only then the scripted dialogs and the ledger fixture they were running on.
void TestCsvImportScreens::cleanup()
{
    if (QMenu* menu = testing::openMenu())
        menu->close();
    testing::unloadEveryScreen();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

// The file is put in the ledger's own folder. An empty path is returned when it cannot be opened
// or when fewer bytes were written than given.
QString TestCsvImportScreens::write(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(f_->dir()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The answer is queued first because the file dialog asks for it while the menu item is being
// chosen. Each step that fails gives nullptr, so callers check the result before they touch the
// preview.
ImportPreviewScreen* TestCsvImportScreens::preview(const QString& name, const QByteArray& bytes)
{
    ui_->openAnswers.push_back(write(name, bytes));
    testing::settle();
    // Without an active entry screen the key chord below would not reach it and no menu would
    // open.
    if (!QTest::qWaitForWindowActive(s_))
        return nullptr;
    testing::pressChord(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = testing::openMenu();
    if (!menu || !testing::chooseMenuItem(menu, "CSV から取り込む"))
        return nullptr;
    return shownPreview();
}

void TestCsvImportScreens::menuOpensThePreview_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");   // the option checked
    QTest::addColumn<int>("separator");  // the option checked
    QTest::newRow("Menu key, UTF-8 with the mark") << "Menu key" << kMark + kOwnFile.toUtf8() << 0 << 0;
    // std::get throws if the text could not be encoded, so a character outside code page 932 in
    // kOwnFile stops the test here.
    QTest::newRow("right click on the grid, Shift_JIS")
        << "right click" << std::get<QByteArray>(ledger::EncodeCodePage932(kOwnFile)) << 1 << 0;
    // replace() changes the string in place, hence the copy of the constant. No field of kOwnFile
    // contains a comma, so each comma replaced is a separator.
    QTest::newRow("Menu key, tabs") << "Menu key" << QString(kOwnFile).replace(',', '\t').toUtf8() << 0 << 1;
}

void TestCsvImportScreens::menuOpensThePreview()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(int, separator);
    // The steps of preview() are spelled out here because the menu is opened in two ways and its
    // items are checked before one is chosen.
    ui_->openAnswers.push_back(write("家計簿.csv", bytes));
    if (how == "right click") {
        // visualRect() answers in the viewport's coordinates, so the click is sent to the viewport
        // and not to the grid itself.
        const QRect cell = s_->DBGrid1->visualRect(s_->DBGrid1->model()->index(0, 1));
        testing::rightClick(s_->DBGrid1->viewport(), cell.center());
    } else {
        s_->DBGrid1->setFocus();
        testing::pressChord(Qt::Key_Menu);
    }
    QMenu* menu = testing::openMenu();
    QVERIFY(menu);
    QVERIFY(testing::menuItems(menu).contains("CSV から取り込む…"));
    QVERIFY(testing::chooseMenuItem(menu, "CSV から取り込む"));
    ImportPreviewScreen* p = shownPreview();
    QVERIFY(p);
    QCOMPARE(ui_->openDialogs.size(), 1);
    QCOMPARE(ui_->openDialogs[0][0], QStringLiteral("CSV から取り込む"));
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link and then be spelled in two ways.
    QCOMPARE(QDir(ui_->openDialogs[0][1]).canonicalPath(), QDir(f_->dir()).canonicalPath());
    QCOMPARE(p->Label1->text(), QStringLiteral("取込: 家計簿.csv"));
    QVERIFY(p->Option1[encoding]->isChecked());
    QVERIFY(p->Option2[separator]->isChecked());
    QVERIFY(p->Check1->isChecked());
    QCOMPARE(p->Label4->text(), QStringLiteral("対応: 自動（ルバノの書き出し）"));
    QCOMPARE(p->Combo1[0]->currentText(), QStringLiteral("1: 日付 [20261201]"));
    QCOMPARE(p->Combo1[8]->currentText(), QStringLiteral("（なし）"));  // 出金
    QCOMPARE(p->Grid1->model()->rowCount(), 5);
    QCOMPARE(p->Label5->text(), QStringLiteral("追加 2件　不可 1件　登録済 1件　重複 1件"));
    QVERIFY(p->Command1->isEnabled());
    QVERIFY(p->Grid1->hasFocus());
    QCOMPARE(ui_->shown, QStringList{});
    testing::saveShot(p, "import-preview");
}

void TestCsvImportScreens::cancelledDialogShowsNothing()
{
    // No answer is queued in openAnswers, which stands for a file dialog closed without a choice.
    testing::pressChord(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = testing::openMenu();
    QVERIFY(menu && testing::chooseMenuItem(menu, "CSV から取り込む"));
    QCOMPARE(ui_->openDialogs.size(), 1);
    QVERIFY(!ui::LoadedScreen<ImportPreviewScreen>());
    QCOMPARE(ui_->shown, QStringList{});
    // No progress text means that no reading was announced either.
    QCOMPARE(ui_->progressTexts, QStringList{});
}

void TestCsvImportScreens::encodingChangePlansAgain()
{
    ImportPreviewScreen* p = preview("sjis.csv", std::get<QByteArray>(ledger::EncodeCodePage932(kOwnFile)));
    QVERIFY(p);
    QVERIFY(p->Option1[1]->isChecked());
    click(p->Option1[0]);  // UTF-8: the Shift_JIS bytes do not read so
    QVERIFY(p->Option1[0]->isChecked());
    // Only the beginning is compared, so the rest of the message may differ.
    QVERIFY2(p->Label5->text().startsWith("ファイルをUTF-8として読めません"), qPrintable(p->Label5->text()));
    QVERIFY(!p->Command1->isEnabled());
    click(p->Option1[1]);
    // The same totals as before the failed choice: going back must plan the rows anew and leave
    // nothing of the error behind.
    QCOMPARE(p->Label5->text(), QStringLiteral("追加 2件　不可 1件　登録済 1件　重複 1件"));
    QVERIFY(p->Command1->isEnabled());
    QCOMPARE(p->Grid1->model()->index(1, ImportRowsModel::Expense).data().toString(), QStringLiteral("ﾆﾝｼﾞﾝ"));
}

void TestCsvImportScreens::separatorChangePlansAgain()
{
    ImportPreviewScreen* p = preview("tabs.txt", QString(kOwnFile).replace(',', '\t').toUtf8());
    QVERIFY(p);
    QVERIFY(p->Option2[1]->isChecked());
    // The arrow keys move the choice within its group, as the user does.
    p->Option2[1]->setFocus();
    testing::pressKey(Qt::Key_Left);
    QVERIFY(p->Option2[0]->isChecked());
    // With the comma chosen, a line that holds only tabs is a single field, the header included.
    // No column is recognised, so all five rows are refused, also the one that was "登録済" before.
    QCOMPARE(p->Label5->text(), QStringLiteral("追加 0件　不可 5件　登録済 0件　重複 0件"));
    QCOMPARE(p->Combo1[0]->currentText(), QStringLiteral("（なし）"));
    click(p->Option2[1]);
    QCOMPARE(p->Label5->text(), QStringLiteral("追加 2件　不可 1件　登録済 1件　重複 1件"));
    QCOMPARE(p->Combo1[0]->currentText(), QStringLiteral("1: 日付 [20261201]"));
}

void TestCsvImportScreens::rowsShowTheirFates()
{
    ImportPreviewScreen* p = preview("取込.csv", kOwnFile.toUtf8());
    QVERIFY(p);
    QCOMPARE(tableRows(*p), (QStringList{"2 登録済 同一ﾚｺｰﾄﾞが登録済です", "3 追加", "4 追加",
                                         "5 不可 日付が誤っています（20261332,,ｶﾞｿﾘﾝ,1,1,1,ｸﾙﾏ,）",
                                         "6 重複 3行目と同じです"}));
    const QAbstractItemModel* m = p->Grid1->model();
    QCOMPARE(m->index(2, ImportRowsModel::UnitPrice).data().toString(), QStringLiteral("150.5"));
    QCOMPARE(m->index(2, ImportRowsModel::Payment).data().toString(), QStringLiteral("VISAｶｰﾄﾞ"));
    QCOMPARE(m->index(3, ImportRowsModel::Amount).data().toString(), QString());  // refused: not read
}

void TestCsvImportScreens::repeatedRowsCombinedByTheButton()
{
    ImportPreviewScreen* p = preview("取込.csv", kOwnFile.toUtf8());
    QVERIFY(p);
    QVERIFY(p->Command3->isEnabled());
    p->Command3->setFocus();
    testing::pressKey(Qt::Key_Return);
    QCOMPARE(tableRows(*p).value(4), QStringLiteral("6 統合 3行目にまとめました"));
    const QAbstractItemModel* m = p->Grid1->model();
    QCOMPARE(m->index(1, ImportRowsModel::Quantity).data().toString(), QStringLiteral("6"));
    QCOMPARE(m->index(1, ImportRowsModel::Amount).data().toString(), QStringLiteral("300"));
    QVERIFY(!p->Command3->isEnabled());
    QCOMPARE(p->Label5->text(), QStringLiteral("追加 2件　不可 1件　登録済 1件　重複 0件　統合 1件"));
    click(p->Command1);
    QVERIFY(!ui::LoadedScreen<ImportPreviewScreen>());
    QVERIFY(f_->ledgerRows().contains("20261125||ﾆﾝｼﾞﾝ|50|6|300|ｼｮｸﾋ|ｹﾞﾝｷﾝ"));
}

void TestCsvImportScreens::importStoresWidensListsAndUndoes_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click") << false;
    QTest::newRow("Enter on 取込") << true;
}

void TestCsvImportScreens::importStoresWidensListsAndUndoes()
{
    QFETCH(bool, byKey);
    testing::typeOver(s_->Text6, "ﾒﾓ");  // the entry row's fields stay
    const QStringList before = f_->ledgerRows();
    QCOMPARE(s_->Text9->text(), QStringLiteral("20261201"));
    QCOMPARE(s_->Text8->text(), QStringLiteral("20261203"));
    ImportPreviewScreen* p = preview("取込.csv", kMark + kOwnFile.toUtf8());
    QVERIFY(p);
    if (byKey) {
        p->Command1->setFocus();
        testing::pressKey(Qt::Key_Return);
    } else {
        click(p->Command1);
    }
    testing::settle();
    QVERIFY(!ui::LoadedScreen<ImportPreviewScreen>());
    // The new rows follow the old ones in the order of the file, although 20261125 is the earliest
    // date of all. The comparison covers the order as well as the content.
    QCOMPARE(f_->ledgerRows(), before + QStringList({"20261125||ﾆﾝｼﾞﾝ|50|3|150|ｼｮｸﾋ|ｹﾞﾝｷﾝ",
                                                    "20261231||ｶﾞｿﾘﾝ|150.5|10|1505|ｸﾙﾏ|VISAｶｰﾄﾞ"}));
    // Two rows taken and three left out account for the five rows of the file.
    QCOMPARE(ui_->shown, QStringList{"2件を取り込みました。\n取り込まなかった行: 取り込めない行 1件、登録済の行 1件、"
                                     "重複する行 1件"});
    // Both ends move: the start goes back from 20261201 to 20261125 and the end goes on from
    // 20261203 to 20261231. Without that, the new rows would lie outside the period listed.
    QCOMPARE(s_->Text9->text(), QStringLiteral("20261125"));
    QCOMPARE(s_->Text8->text(), QStringLiteral("20261231"));
    QCOMPARE(s_->Text6->text(), QStringLiteral("ﾒﾓ"));
    QCOMPARE(testing::gridRows(s_->DBGrid1).size(), 4u);
    QVERIFY(QTest::qWaitForWindowActive(s_));

    // One undo on the entry screen takes every row back.
    s_->DBGrid1->setFocus();
    testing::pressChord(Qt::Key_Z, Qt::ControlModifier);
    // A single Ctrl+Z must remove both rows, so the import has to count as one step and not as one
    // step per row.
    QCOMPARE(f_->ledgerRows(), before);
    QCOMPARE(testing::gridRows(s_->DBGrid1).size(), 2u);
    QCOMPARE(s_->Text6->text(), QStringLiteral("ﾒﾓ"));
}

void TestCsvImportScreens::cancelWritesNothing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("取消") << false;
    QTest::newRow("Escape") << true;
}

void TestCsvImportScreens::cancelWritesNothing()
{
    QFETCH(bool, byEscape);
    // The file's bytes are compared, not its rows, so even a rewrite with the same content would
    // be noticed. They are taken before the preview opens, which puts opening it under the same
    // rule.
    const QByteArray before = f_->fileBytes();
    ImportPreviewScreen* p = preview("取込.csv", kOwnFile.toUtf8());
    QVERIFY(p);
    if (byEscape)
        testing::pressKey(Qt::Key_Escape);
    else
        click(p->Command2);
    QVERIFY(!ui::LoadedScreen<ImportPreviewScreen>());
    QCOMPARE(f_->fileBytes(), before);
    QCOMPARE(ui_->shown, QStringList{});
    QCOMPARE(s_->Text9->text(), QStringLiteral("20261201"));
}

void TestCsvImportScreens::nothingToAddDisablesTheImport()
{
    ImportPreviewScreen* p = preview("同じ.csv", kOwnFile.left(kOwnFile.indexOf("20261125")).toUtf8());
    QVERIFY(p);
    QCOMPARE(tableRows(*p), QStringList{"2 登録済 同一ﾚｺｰﾄﾞが登録済です"});
    QVERIFY(!p->Command1->isEnabled());
    QVERIFY(!p->Command3->isEnabled());
}

void TestCsvImportScreens::mappingChosenByKeysIsRememberedForTheHeader()
{
    // A bank's statement: the guess takes 摘要 for the expense's name; the
    // user takes the name from no column and fixes it and the payment.
    const QString first = kStatementHeader + "2026/12/05,ｺﾝﾋﾞﾆ,\"1,200\",\r\n";
    // The amount is quoted because its comma groups digits and does not separate fields. The
    // deposit after the last comma is empty.
    ImportPreviewScreen* p = preview("明細1.csv", first.toUtf8());
    QVERIFY(p);
    QCOMPARE(p->Label4->text(), QStringLiteral("対応: 見出しから推定（確かめてください）"));
    QCOMPARE(p->Combo1[11]->currentText(), QStringLiteral("2: 摘要 [ｺﾝﾋﾞﾆ]"));  // 収支名
    p->Combo1[11]->setFocus();
    // Two steps up lead from column 2 over column 1 to "（なし）", the first entry.
    for (int i = 0; i < 2; ++i)
        testing::pressKey(Qt::Key_Up);
    QCOMPARE(p->Combo1[11]->currentText(), QStringLiteral("（なし）"));
    // With neither a name column nor a fixed name the row is refused. This shows that the change
    // in the list was applied at once.
    QCOMPARE(tableRows(*p), QStringList{"2 不可 収入か支出のいずれかを必ず入力して下さい（2026/12/05,ｺﾝﾋﾞﾆ,\"1,200\",）"});
    testing::typeOver(p->Text1[0], "ｶｲﾓﾉ");  // 支出名
    // Tab leaves the field and so ends the edit; the label and the rows are compared only after
    // both fields were left.
    QTest::keyClick(p->Text1[0], Qt::Key_Tab);
    testing::typeOver(p->Text1[3], "ｷﾞﾝｺｳ");  // 支払
    QTest::keyClick(p->Text1[3], Qt::Key_Tab);
    QCOMPARE(p->Label4->text(), QStringLiteral("対応: 指定"));
    QCOMPARE(tableRows(*p), QStringList{"2 追加"});
    click(p->Command1);
    // The date loses its slashes, "1,200" becomes 1200 as both unit price and amount with a
    // quantity of 1, 摘要 still fills the category, and the name and payment are the two typed
    // texts.
    QVERIFY(f_->ledgerRows().contains("20261205||ｶｲﾓﾉ|1200|1|1200|ｺﾝﾋﾞﾆ|ｷﾞﾝｺｳ"));

    // The next statement of the same bank maps itself.
    ui_->shown.clear();
    const QString next = kStatementHeader + "2026/12/20,ﾃﾞﾝｷﾀﾞｲ,\"8,000\",\r\n";
    // Another file name and other rows, but the same header. init() cleared the settings, so the
    // mapping can only come from the import just made.
    p = preview("明細2.csv", next.toUtf8());
    QVERIFY(p);
    QCOMPARE(p->Label4->text(), QStringLiteral("対応: 自動（前回と同じ見出し）"));
    QCOMPARE(p->Combo1[11]->currentText(), QStringLiteral("（なし）"));
    QCOMPARE(p->Text1[0]->text(), QStringLiteral("ｶｲﾓﾉ"));
    QCOMPARE(p->Grid1->model()->index(0, ImportRowsModel::Payment).data().toString(), QStringLiteral("ｷﾞﾝｺｳ"));
    QCOMPARE(tableRows(*p), QStringList{"2 追加"});
}

void TestCsvImportScreens::everyControlIsNamed()
{
    ImportPreviewScreen* p = preview("取込.csv", kOwnFile.toUtf8());
    QVERIFY(p);
    // Every control a screen reader stops on is read by a name.
    for (QWidget* w : p->findChildren<QWidget*>()) {
        // Hidden widgets and those that take no focus are skipped, since the Tab key does not stop
        // on them.
        if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus)
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    }
    // The table's rows are read cell by cell with their column's name.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(p->Grid1);
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(3, ImportRowsModel::Note);
    QVERIFY(cell);
    QVERIFY(cell->text(QAccessible::Name).startsWith("内容: 日付が誤っています"));
    // Tab walks the panel as it reads, from the buttons to the table.
    p->Command1->setFocus();
    QStringList walked;
    for (int i = 0; i < 6; ++i) {
        // The name is noted before Tab is pressed, so the list starts with Command1 itself. A
        // group of option buttons is one stop, on the checked option, which is why only Option1_0
        // and Option2_0 appear.
        walked << QApplication::focusWidget()->objectName();
        testing::pressKey(Qt::Key_Tab);
    }
    QCOMPARE(walked, (QStringList{"Command1", "Command2", "Option1_0", "Option2_0", "Check1", "Combo1_0"}));
}

// The screens are widgets and need a QApplication, which this macro creates before it runs the
// tests.
QTEST_MAIN(TestCsvImportScreens)
#include "test_csvimportscreens.moc"
