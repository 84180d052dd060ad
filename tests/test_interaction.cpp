// The toolkit's message boxes and the failure policy: Enter answers OK,
// Escape answers Cancel; a database failure no handler catches is shown and
// ends the program with a non-zero status, which a later request to end
// does not undo, and what fails after it is not shown again. The save
// dialog gives a name typed without a suffix that of the first file type.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "store/Connection.h"
#include "ui/Fonts.h"
#include "ui/ProgramIcon.h"
#include "ui/Translation.h"
#include "ui/WidgetInteraction.h"

#include <QApplication>
#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <new>
#include <stdexcept>

namespace {

// Waits for the message box to open, notes its text and presses `key` in it.
void pressInNextBox(int key, QString* seenText)
{
    // The caller arms this first and then opens the box, which blocks until it is closed; the
    // timer fires inside the box's own event loop. It is on the heap because this function returns
    // long before the first tick, and seenText is written through at that later time, so the
    // caller's string must live until the box has closed.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, key, seenText] {
        // Until a message box is up this is null, or a modal widget of another type that the cast
        // turns into null, and the next tick tries again 10 ms later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the key is sent, so that no further tick can act on a later box.
        // deleteLater is needed because the lambda running here belongs to the timer's connection.
        timer->stop();
        timer->deleteLater();
        *seenText = box->text();
        // The key closes the box, so its text is copied before this line.
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    timer->start(10);
}

// Waits for the message box to open, notes the captions of its OK and
// Cancel buttons and closes it with Escape.
void readButtonsOfNextBox(QStringList* captions)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, captions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        // button() gives null for a button the box lacks; "(none)" then shows up in the caller's
        // comparison instead of a null being dereferenced.
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Cancel})
            *captions << (box->button(b) ? box->button(b)->text() : QString("(none)"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    timer->start(10);
}

// Waits for the file dialog to open, types `name` into its file name box
// and presses Enter.
void typeIntoNextFileDialog(const QString& name)
{
    auto* timer = new QTimer;
    // The name is captured by value, since the reference may no longer be valid when the timer
    // fires.
    QObject::connect(timer, &QTimer::timeout, [timer, name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // "fileNameEdit" is the object name of the file name box in the dialog Qt draws itself, so
        // the search finds nothing in other windows and the polling goes on.
        auto* box = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        // The box may open with a suggested name in it; it is emptied so that the typed text
        // replaces the suggestion rather than joining it.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        testing::typeInto(box, name);
        QTest::keyClick(box, Qt::Key_Return);
    });
    timer->start(10);
}

}  // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table, and
// the slot of the same name without that ending runs once for each row, fetching columns by the
// names and types given there.
class TestInteraction : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void questionAnswersByKey_data();
    void questionAnswersByKey();
    void messageClosesOnEnter();
    void firstMessageCarriesTheProgramIcon();
    void busyPointerNests();
    void uncaughtDatabaseFailureEndsTheProgram();
    void anyOtherExceptionEndsTheProgramWithNothingHalfWritten_data();
    void anyOtherExceptionEndsTheProgramWithNothingHalfWritten();
    void theEndKeepsTheFirstFailure_data();
    void theEndKeepsTheFirstFailure();
    void onlyTheFirstFatalFailureIsShown();
    void standardButtonsReadInJapanese();
    void saveDialogGivesTheFirstTypesSuffix_data();
    void saveDialogGivesTheFirstTypesSuffix();
};

void TestInteraction::questionAnswersByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ok");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
}

void TestInteraction::questionAnswersByKey()
{
    QFETCH(int, key);
    QFETCH(bool, ok);
    ui::WidgetInteraction it;
    QString seen;
    pressInNextBox(key, &seen);
    // question() returns only after the armed timer has pressed the key: the Escape row closes the
    // box with Cancel, giving false, which is that row's ok.
    QCOMPARE(it.question("削除してよろしいですか?"), ok);
    QCOMPARE(seen, QString("削除してよろしいですか?"));
}

void TestInteraction::messageClosesOnEnter()
{
    ui::WidgetInteraction it;
    QString seen;
    pressInNextBox(Qt::Key_Return, &seen);
    it.message("開始日が誤っています");
    QCOMPARE(seen, QString("開始日が誤っています"));
}

void TestInteraction::firstMessageCarriesTheProgramIcon()
{
    // Start-up names the icon and sets it after the first window is drawn;
    // a message that comes before that window sets it first.
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(path));
    // An icon left from earlier would make the checks below meaningless, so it is cleared first;
    // naming the icon alone must leave it unset.
    QApplication::setWindowIcon(QIcon());
    ui::nameProgramIcon(path);
    QVERIFY(QApplication::windowIcon().isNull());
    ui::WidgetInteraction it;
    QString seen;
    pressInNextBox(Qt::Key_Return, &seen);
    it.message("ルバノ.MDBが見つかりません､新規作成しますか?");
    QCOMPARE(seen, QString("ルバノ.MDBが見つかりません､新規作成しますか?"));
    QVERIFY(!QApplication::windowIcon().isNull());
    // Pixel (16, 16) lies in the middle of the 32 by 32 image, and its colour shows that the icon
    // came from the file written above.
    QCOMPARE(QApplication::windowIcon().pixmap(32).toImage().pixelColor(16, 16), QColor(Qt::darkGreen));
}

void TestInteraction::busyPointerNests()
{
    ui::WidgetInteraction it;
    ui::setInteraction(&it);
    {
        ui::BusyPointer outer;
        {
            ui::BusyPointer inner;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The inner pointer's end must not restore the normal cursor while the outer one lives.
        // The null check comes first because the next line dereferences the cursor.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The registered object is a local of this test, so it is withdrawn before it is destroyed.
    ui::setInteraction(nullptr);
}

void TestInteraction::uncaughtDatabaseFailureEndsTheProgram()
{
    testing::ScriptedInteraction ui;
    bool after = false;
    // Must be set before the handler runs. An expected message that never arrives fails the test,
    // so this also proves that the engine's words reach the log, while the user's text must not
    // contain them.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no such table: ルバノ3"));
    ledger::RunHandler([&] {
        store::raise("「SELECT」を実行できません", "no such table: ルバノ3");
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(ui.shown.size(), 1);
    QVERIFY2(ui.shown[0].contains("の処理に失敗しました。この操作は行われていません。"), qPrintable(ui.shown[0]));
    QVERIFY(!ui.shown[0].contains("no such table"));
    // The optional keeps "no end requested" apart from an end with status 0.
    QCOMPARE(ui.endStatus, std::optional<int>(1));

    // A handler that succeeds shows nothing and ends nothing.
    testing::ScriptedInteraction quiet;
    ledger::RunHandler([] {});
    QCOMPARE(quiet.shown, QStringList());
    QCOMPARE(quiet.endStatus, std::nullopt);
}

void TestInteraction::anyOtherExceptionEndsTheProgramWithNothingHalfWritten_data()
{
    QTest::addColumn<int>("thrown");  // 0 a standard exception, 1 out of memory, 2 anything else
    QTest::addColumn<QString>("detail");
    QTest::newRow("a standard exception") << 0 << "vector::_M_range_check";
    QTest::newRow("out of memory") << 1 << "std::bad_alloc";
    // A thrown int carries no text, so the empty detail means that no warning is expected.
    QTest::newRow("not an exception class") << 2 << "";
}

void TestInteraction::anyOtherExceptionEndsTheProgramWithNothingHalfWritten()
{
    QFETCH(int, thrown);
    QFETCH(QString, detail);
    testing::LedgerFixture f;
    f.createEmptyLedger();
    testing::ScriptedInteraction ui;
    if (!detail.isEmpty())  // the fault's own words are for the log, not the user
        QTest::ignoreMessage(QtWarningMsg, detail.toUtf8().constData());
    ledger::RunHandler([&] {
        // The transaction is never committed. The throw destroys it before the connection, in
        // reverse order of declaration, and the inserted row must be gone: the count at the end is
        // 0, not 1.
        store::Connection db(ledger::Shared().DbFileName);
        store::Transaction t(db);
        db.exec("INSERT INTO ルバノ3 VALUES ('20261220','','ﾀﾞｲｺﾝ',100,1,100,'ｼｮｸﾋ','')");
        if (thrown == 0)
            throw std::out_of_range("vector::_M_range_check");
        if (thrown == 1)
            throw std::bad_alloc();
        throw 42;
    });
    QCOMPARE(ui.shown, QStringList({ledger::UnexpectedFailureMessage()}));
    QVERIFY(ui.shown[0].startsWith("予期しない障害が起きたため、プログラムを終了します。"));
    QCOMPARE(ui.endStatus, std::optional<int>(1));
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"0"}));
}

void TestInteraction::standardButtonsReadInJapanese()
{
    // Installed before the box is opened, so that its buttons are captioned in Japanese.
    QVERIFY(ui::installToolkitTranslation());
    ui::WidgetInteraction it;
    QStringList captions;
    readButtonsOfNextBox(&captions);
    QCOMPARE(it.question("削除してよろしいですか?"), false);
    QCOMPARE(captions, QStringList({"OK", "キャンセル"}));
}

void TestInteraction::theEndKeepsTheFirstFailure_data()
{
    QTest::addColumn<QList<int>>("requests");  // the statuses asked for, in order
    QTest::addColumn<int>("status");           // the one the program ends with
    QTest::newRow("終了") << QList<int>{0} << 0;
    QTest::newRow("a failure") << QList<int>{1} << 1;
    // A failure replaces an earlier 0, while in the next row a later 0 leaves the 1 in place.
    QTest::newRow("a failure while ending") << QList<int>{0, 1} << 1;
    QTest::newRow("終了 after a failure") << QList<int>{1, 0} << 1;
    QTest::newRow("two failures") << QList<int>{1, 1} << 1;
}

void TestInteraction::theEndKeepsTheFirstFailure()
{
    QFETCH(QList<int>, requests);
    QFETCH(int, status);
    testing::ScriptedInteraction ui;
    QCOMPARE(ui.endRequested(), std::nullopt);
    for (int request : requests)
        ui.endProgram(request);
    QCOMPARE(ui.endRequested(), std::optional<int>(status));
    QCOMPARE(ui.endStatus, std::optional<int>(status));
}

void TestInteraction::onlyTheFirstFatalFailureIsShown()
{
    testing::ScriptedInteraction ui;
    // Both warnings are expected although only one message is shown: the second failure is still
    // logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database disk image is malformed"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no such table: ルバノ3"));
    ledger::RunHandler([] { store::raise("「SELECT」を実行できません", "database disk image is malformed",
                                         store::DbFailure::Damaged); });
    ledger::RunHandler([] { store::raise("「SELECT」を実行できません", "no such table: ルバノ3"); });
    QCOMPARE(ui.shown.size(), 1);
    QVERIFY2(ui.shown[0].contains("が壊れているか、家計簿のファイルではありません。"), qPrintable(ui.shown[0]));
    QCOMPARE(ui.endStatus, std::optional<int>(1));
}

void TestInteraction::saveDialogGivesTheFirstTypesSuffix_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("a ledger's copy") << QStringList{"ルバノの台帳 (*.MDB)"} << "控え" << "控え.MDB";
    // Both types share one suffix; the name takes it from the pattern in brackets, so 一覧 becomes
    // 一覧.csv.
    QTest::newRow("a CSV file") << QStringList{"CSV UTF-8 (*.csv)", "CSV Shift_JIS (*.csv)"} << "一覧" << "一覧.csv";
    QTest::newRow("a name with its suffix") << QStringList{"ルバノの台帳 (*.MDB)"} << "控え.MDB" << "控え.MDB";
}

void TestInteraction::saveDialogGivesTheFirstTypesSuffix()
{
    QFETCH(QStringList, types);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    // A new, empty folder holds no file of the chosen name, so no question about overwriting can
    // interrupt the dialog.
    QTemporaryDir folder;
    ui::WidgetInteraction interaction;
    typeIntoNextFileDialog(typed);
    // The suggested name ends in .txt, a suffix none of the types has, so a result that kept it
    // would fail the comparison.
    const std::optional<ui::SaveChoice> choice = interaction.chooseSaveFile("保存", folder.path(), "案.txt", types);
    QVERIFY(choice);
    QCOMPARE(QFileInfo(choice->path).fileName(), chosen);
}

// The class with Q_OBJECT is defined in this source file rather than a header, so its moc output
// has to be included after it.
QTEST_MAIN(TestInteraction)
#include "test_interaction.moc"
