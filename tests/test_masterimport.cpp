// Importing a master's names from a CSV file in the form its export writes:
// every row checked as "登録" checks a name (a refused row with its line and
// the master's message), a name held with the same remark skipped, one held
// with another remark kept unless its replacing is asked for, the names
// stored as one step that one undo takes back; and the master list's menu
// item driven by keys, with the file and the answers scripted.
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "core/CodePage932.h"
#include "data/Changes.h"
#include "data/History.h"
#include "data/MasterImport.h"
#include "logic/masters/MasterLists.h"
#include "store/DbError.h"
#include "store/TestHooks.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using data::MasterImportStatus;
using ledger::MasterKind;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

// The UTF-8 byte order mark. planOf and the menu import put it before their text;
// answersThatWriteNothing writes its file without it and shiftJisExportIsRead passes code page 932
// bytes, so a file is read both with and without the mark.
const QByteArray kMark("\xEF\xBB\xBF");

// The switch has no default, so a compiler can warn when a status is added and not named here. A
// value outside the four gives an empty text, which shows in described() as a line number followed
// by a blank and fails the comparison.
QString statusText(MasterImportStatus s)
{
    switch (s) {
    case MasterImportStatus::ToAdd: return "add";
    case MasterImportStatus::Refused: return "refused";
    case MasterImportStatus::Same: return "same";
    case MasterImportStatus::OtherRemark: return "other";
    }
    return {};
}

// Each row of a plan as "line status[ reason][ (stored remark)]".
QStringList described(const data::MasterImportPlan& plan)
{
    QStringList out;
    for (const auto& row : plan.rows) {
        QString s = QString::number(row.line) + " " + statusText(row.status);
        // The reason is added only when there is one, so that a plain row reads "2 add" without a
        // blank at its end. The stored remark follows only for a name held with another remark, as
        // in "2 other (大根)".
        if (!row.reason.isEmpty())
            s += " " + row.reason;
        if (row.status == MasterImportStatus::OtherRemark)
            s += " (" + row.storedRemark + ")";
        out << s;
    }
    return out;
}

// A master's rows in the order of insertion, each as "name|remark".
QStringList masterRows(const LedgerFixture& f, MasterKind kind)
{
    // Read from the table itself and not through a screen, so the order is that of the rowid and
    // not the Japanese order of the lists: a name just added stands after the sample names. Table
    // and column names are joined into the text because SQL cannot bind them. A remark that is
    // NULL reads like an empty one, as "name|".
    QStringList out;
    for (const QVariantList& row :
         f.rows("SELECT " + ledger::MasterNameColumn(kind) + ",備考 FROM " + ledger::MasterTable(kind) + " ORDER BY rowid"))
        out << row.value(0).toString() + "|" + row.value(1).toString();
    return out;
}

// Makes the plan against the ledger file as it is at this moment. Tests that change the file
// afterwards, or apply the plan later, work from what was true when this was called.
data::MasterImportPlan planOf(MasterKind kind, const QString& text)
{
    return data::PlanMasterImport(ledger::SharedLedgerFile(), kind, kMark + text.toUtf8());
}

// Returns nothing because QVERIFY and QCOMPARE leave a failing function by a bare return. The
// QFile is closed when the function ends, so the bytes are written out before a screen opens the
// same path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace

// QtTest calls init and cleanup around each data row, not just around each test, so every row
// starts from a newly made sample file. Expected row orders and undo step names rely on that:
// nothing written by one row is there for the next.
class TestMasterImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sends the paths QStandardPaths gives to its test locations, away from those of the
        // person running the test. It is done here, once, before init makes the first fixture.
        QStandardPaths::setTestModeEnabled(true);
        ui::installFontSubstitutes();
    }
    void init()
    {
        // Settings outlive the process that wrote them. Clearing them before each data row keeps
        // an earlier run or row from changing how this one behaves.
        QSettings(QSettings::UserScope, "rubano", "rubano").clear();
        fixture_.emplace();
        fixture_->createSampleFile();
    }
    void cleanup()
    {
        // Runs after a failed test as well, so it takes back whatever a test may have left. The
        // planned failure goes first, or it could strike a statement run while the rest is put
        // away. An open menu is closed before the screens are unloaded, and the fixture with its
        // ledger file goes last, when no screen uses it any more.
        store::testing::failAtStatement(0);
        if (QMenu* menu = testing::openMenu())
            menu->close();
        testing::unloadEveryScreen();
        fixture_.reset();
    }

    // The sample file's 支出 holds ﾀﾞｲｺﾝ (大根) and ﾆﾝｼﾞﾝ (人参), its 収入 ｷｭｳﾘｮｳ (給料).
    void rowsAreCheckedAsRegisterChecksAName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QString expense = "支出名,備考\r\n";
        QTest::newRow("a new name") << int(ledger::Expense) << expense + "ｶﾞｿﾘﾝ,車\r\n" << QStringList{"2 add"};
        QTest::newRow("an empty name") << int(ledger::Expense) << expense + ",車\r\n"
                                       << QStringList{"2 refused 支出名を入力してください"};
        // The quotes carry the two blanks through the CSV reading, yet the name still counts as
        // empty, and so do the full-width blanks of the next row. Blanks are ignored only for this
        // question; in comparing names they count, as the row with \" ﾀﾞｲｺﾝ \" shows.
        QTest::newRow("a name of blanks") << int(ledger::Expense) << expense + "\"  \",車\r\n"
                                          << QStringList{"2 refused 支出名を入力してください"};
        QTest::newRow("a name of full-width blanks") << int(ledger::Expense) << expense + "　　,車\r\n"
                                                     << QStringList{"2 refused 支出名を入力してください"};
        QTest::newRow("the income master's message") << int(ledger::Income) << "収入名,備考\r\n,賞与\r\n"
                                                     << QStringList{"2 refused 収入名を入力してください"};
        QTest::newRow("too few fields") << int(ledger::Expense) << expense + "ｶﾞｿﾘﾝ\r\n"
                                        << QStringList{"2 refused 項目の数が1個あります（2個のはずです）"};
        QTest::newRow("too many fields") << int(ledger::Expense) << expense + "ｶﾞｿﾘﾝ,車,3\r\n"
                                         << QStringList{"2 refused 項目の数が3個あります（2個のはずです）"};
        QTest::newRow("held with the same remark") << int(ledger::Expense) << expense + "ﾀﾞｲｺﾝ,大根\r\n"
                                                   << QStringList{"2 same"};
        QTest::newRow("held with another remark") << int(ledger::Expense) << expense + "ﾀﾞｲｺﾝ,だいこん\r\n"
                                                  << QStringList{"2 other (大根)"};
        // An empty remark is compared like any other: it differs from 大根, so the row is reported
        // as held with another remark and not as the same.
        QTest::newRow("held with an empty remark in the file") << int(ledger::Expense) << expense + "ﾀﾞｲｺﾝ,\r\n"
                                                               << QStringList{"2 other (大根)"};
        // The export quotes a text with blanks at either end so that it
        // comes back as stored: such a name is another name.
        QTest::newRow("blanks at either end are part of the name")
            << int(ledger::Expense) << expense + "\" ﾀﾞｲｺﾝ \",大根\r\n" << QStringList{"2 add"};
        QTest::newRow("a name given twice by the file")
            << int(ledger::Expense) << expense + "ｶﾞｿﾘﾝ,車\r\nﾆﾝｼﾞﾝ,人参\r\nｶﾞｿﾘﾝ,燃料\r\n"
            << QStringList{"2 add", "3 same", "4 refused 2行目と同じ支出名です"};
        QTest::newRow("lines counted through a remark of two lines and a blank line")
            << int(ledger::Expense) << expense + "ｶﾞｿﾘﾝ,\"車\r\nバイク\"\r\n\r\n,x\r\n"
            << QStringList{"2 add", "5 refused 支出名を入力してください"};
        QTest::newRow("a tab-separated file") << int(ledger::Payment) << "支払名\t備考\r\nｽｲｶ\t交通\r\n"
                                              << QStringList{"2 add"};
    }
    void rowsAreCheckedAsRegisterChecksAName()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const auto plan = planOf(MasterKind(kind), text);
        // A file refused whole has no rows, so this is asked first; otherwise such a refusal would
        // only show as a list of the wrong length. The text of the refusal is printed when the
        // check fails.
        QVERIFY2(!plan.refusal, qPrintable(plan.refusal.value_or(QString())));
        QCOMPARE(described(plan), expected);
    }

    void fileOfAnotherFormIsRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        const QString header = "1行目が「支出名,備考」でないため、支出に取り込めません";
        QTest::newRow("another master's export") << (kMark + QString("適用名,備考\r\nｼｮｸﾋ,食費\r\n").toUtf8()) << header;
        QTest::newRow("the ledger's export")
            << (kMark + QString("日付,収入,支出,単価,個数,金額,適用,支払\r\n").toUtf8()) << header;
        QTest::newRow("no header") << (kMark + QString("ｶﾞｿﾘﾝ,車\r\n").toUtf8()) << header;
        // With no bytes there is no first line either, so an empty file gets the same message as
        // one with a wrong heading.
        QTest::newRow("an empty file") << QByteArray() << header;
        QTest::newRow("a quote left open") << (kMark + QString("支出名,備考\r\nｶﾞｿﾘﾝ,\"車\r\n").toUtf8())
                                           << "2行目の引用符が閉じられていません";
        // In UTF-8 the byte 81 cannot begin a character. In Shift_JIS it begins one of two bytes,
        // but 20 cannot be its second byte, so neither reading succeeds.
        QTest::newRow("neither UTF-8 nor Shift_JIS") << QByteArray("\x81\x20,\xFF\r\n")
                                                     << "ファイルの文字コードがUTF-8でもShift_JISでもありません";
    }
    void fileOfAnotherFormIsRefusedWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const QStringList before = masterRows(*fixture_, ledger::Expense);
        const auto plan = data::PlanMasterImport(ledger::SharedLedgerFile(), ledger::Expense, bytes);
        QCOMPARE(plan.refusal.value_or(QString()), refusal);
        QVERIFY(plan.rows.empty());
        // A refused plan may still be handed on: applying it writes nothing, even with replacing
        // asked for. The rows are compared afterwards, so the count of 0 is not taken on its word
        // alone.
        QCOMPARE(data::ApplyMasterImport(ledger::SharedLedgerFile(), plan, true).added, 0);
        QCOMPARE(masterRows(*fixture_, ledger::Expense), before);
    }

    void shiftJisExportIsRead()
    {
        // The encoder returns a variant, so the bytes are checked to be there before std::get,
        // which would throw otherwise. No mark precedes them: the encoding has to be found from
        // the bytes, and the plan reports which one was used.
        const auto bytes = ledger::EncodeCodePage932(u"支出名,備考\r\nｶﾞｿﾘﾝ,車の燃料\r\n");
        QVERIFY(std::holds_alternative<QByteArray>(bytes));
        const auto plan = data::PlanMasterImport(ledger::SharedLedgerFile(), ledger::Expense, std::get<QByteArray>(bytes));
        QCOMPARE(plan.encoding, ledger::CsvEncoding::CodePage932);
        QCOMPARE(described(plan), QStringList{"2 add"});
        QCOMPARE(plan.rows.front().remark, QString("車の燃料"));
    }

    // A file of a new name, one held alike and one held with another
    // remark: the new name is added, the same one left, the other's remark
    // replaced only when asked; one step, one announcement, one undo.
    void otherRemarkKeptOrReplacedAsOneStep_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("step");
        // The step's name counts the rows written, not the rows of the file: one name added gives
        // 1件, and one added with one remark replaced gives 2件. ﾀﾞｲｺﾝ, held alike, counts in
        // neither. The blanks around 車の燃料 are stored as the quoted field gives them.
        QTest::newRow("kept (the default)") << false
                                            << QStringList{"ﾀﾞｲｺﾝ|大根", "ﾆﾝｼﾞﾝ|人参", "ｶﾞｿﾘﾝ| 車の燃料 "}
                                            << "支出 取込 1件";
        QTest::newRow("replaced") << true << QStringList{"ﾀﾞｲｺﾝ|大根", "ﾆﾝｼﾞﾝ|にんじん", "ｶﾞｿﾘﾝ| 車の燃料 "}
                                  << "支出 取込 2件";
    }
    void otherRemarkKeptOrReplacedAsOneStep()
    {
        QFETCH(bool, replace);
        QFETCH(QStringList, after);
        QFETCH(QString, step);
        const QStringList before = masterRows(*fixture_, ledger::Expense);
        const QStringList incomeBefore = masterRows(*fixture_, ledger::Income);
        const std::optional<QString> stepBefore = data::UndoStepName(ledger::SharedLedgerFile());
        const auto plan = planOf(ledger::Expense, "支出名,備考\r\nﾀﾞｲｺﾝ,大根\r\nﾆﾝｼﾞﾝ,にんじん\r\nｶﾞｿﾘﾝ,\" 車の燃料 \"\r\n");
        QCOMPARE(described(plan), (QStringList{"2 same", "3 other (人参)", "4 add"}));

        // The listener writes into this vector by reference, so the vector is declared first and
        // is destroyed after the listening object. That object is kept in a named variable so that
        // it lives until the test ends.
        std::vector<data::Changed> heard;
        const data::ChangeListening listening = data::ListenToChanges([&](const data::Changed& c) { heard.push_back(c); });
        // The call for keeping leaves the third argument out, so the default itself is tested: a
        // default changed to replacing would fail the first data row.
        const data::MasterImportOutcome done =
            replace ? data::ApplyMasterImport(ledger::SharedLedgerFile(), plan, true)
                    : data::ApplyMasterImport(ledger::SharedLedgerFile(), plan);
        QCOMPARE(done.added, 1);
        QCOMPARE(done.replaced, replace ? 1 : 0);
        QCOMPARE(masterRows(*fixture_, ledger::Expense), after);
        QCOMPARE(masterRows(*fixture_, ledger::Income), incomeBefore);
        // One announcement is expected even where two rows are written, so listeners hear of the
        // import as a whole and not once for each name.
        QCOMPARE(heard.size(), std::size_t(1));
        QCOMPARE(heard.front(), data::MasterChanged(ledger::Expense));
        QCOMPARE(data::UndoStepName(ledger::SharedLedgerFile()).value_or(QString()), step);

        // Undoing has to bring back both the added name and the replaced remark, and leave the
        // step that was on top before the import. Redoing must then reach the same rows again, so
        // the step is checked in both directions.
        QCOMPARE(data::UndoStep(ledger::SharedLedgerFile()).kind, data::StepOutcome::Done);
        QCOMPARE(masterRows(*fixture_, ledger::Expense), before);
        QCOMPARE(data::UndoStepName(ledger::SharedLedgerFile()), stepBefore);
        QCOMPARE(data::RedoStep(ledger::SharedLedgerFile()).kind, data::StepOutcome::Done);
        QCOMPARE(masterRows(*fixture_, ledger::Expense), after);
    }

    // Nothing to write (every name held alike, or only other remarks kept):
    // no step, no announcement.
    void nothingToWriteTakesNoStep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("every name held alike") << "支出名,備考\r\nﾀﾞｲｺﾝ,大根\r\n";
        QTest::newRow("another remark kept") << "支出名,備考\r\nﾀﾞｲｺﾝ,だいこん\r\n";
        QTest::newRow("only refused rows") << "支出名,備考\r\n,x\r\n";
    }
    void nothingToWriteTakesNoStep()
    {
        QFETCH(QString, text);
        const QStringList before = masterRows(*fixture_, ledger::Expense);
        const std::optional<QString> stepBefore = data::UndoStepName(ledger::SharedLedgerFile());
        int heard = 0;
        const data::ChangeListening listening = data::ListenToChanges([&](const data::Changed&) { ++heard; });
        // Replacing is not asked for, which is why ﾀﾞｲｺﾝ with another remark belongs to this test:
        // the same plan applied with true would have a remark to write.
        const auto done = data::ApplyMasterImport(ledger::SharedLedgerFile(), planOf(ledger::Expense, text));
        QCOMPARE(done.added + done.replaced, 0);
        QCOMPARE(heard, 0);
        QCOMPARE(masterRows(*fixture_, ledger::Expense), before);
        QCOMPARE(data::UndoStepName(ledger::SharedLedgerFile()), stepBefore);
    }

    // A failure at any statement of the import (the eight it runs for three
    // names and a remark) leaves the master as it was, with no history step.
    void aFailureInTheMiddleLeavesTheMasterUnchanged_data()
    {
        QTest::addColumn<int>("failing");
        // Each number is a data row of its own, so init makes a new file for it and a failure at
        // one statement cannot hide what happens at the next.
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8})
            QTest::newRow(qPrintable(QString("statement %1").arg(n))) << n;
    }
    void aFailureInTheMiddleLeavesTheMasterUnchanged()
    {
        QFETCH(int, failing);
        // Three names to add and one remark to replace, so that the failure can fall before,
        // between and after the different writes. ﾊﾟﾝ has an empty remark and is still a name to
        // add.
        const auto plan = planOf(ledger::Expense, "支出名,備考\r\nｶﾞｿﾘﾝ,車\r\nﾆﾝｼﾞﾝ,にんじん\r\nﾄﾏﾄ,野菜\r\nﾊﾟﾝ,\r\n");
        QCOMPARE(plan.count(MasterImportStatus::ToAdd), 3);
        const QStringList before = masterRows(*fixture_, ledger::Expense);
        const std::optional<QString> stepBefore = data::UndoStepName(ledger::SharedLedgerFile());
        // Set only after the plan and both readings are made, so that the statements counted are
        // those of the import. It is taken back before the rows are read again, since that reading
        // runs statements too.
        store::testing::failAtStatement(failing);
        QVERIFY_THROWS_EXCEPTION(store::DbError, data::ApplyMasterImport(ledger::SharedLedgerFile(), plan, true));
        store::testing::failAtStatement(0);
        QCOMPARE(masterRows(*fixture_, ledger::Expense), before);
        QCOMPARE(data::UndoStepName(ledger::SharedLedgerFile()), stepBefore);
    }

    // A name registered by another copy of the program between the plan and
    // its carrying out is left as that copy stored it.
    void nameRegisteredMeanwhileIsLeft()
    {
        const auto plan = planOf(ledger::Expense, "支出名,備考\r\nｶﾞｿﾘﾝ,車\r\nﾄﾏﾄ,野菜\r\n");
        QCOMPARE(described(plan), (QStringList{"2 add", "3 add"}));
        fixture_->exec("INSERT INTO 支出 (支出名,備考) VALUES ('ｶﾞｿﾘﾝ','燃料')");
        // The plan still says both names are to be added, but only ﾄﾏﾄ is. The names are looked at
        // again when the plan is applied, and added counts what was really written: 1, not the 2
        // planned.
        QCOMPARE(data::ApplyMasterImport(ledger::SharedLedgerFile(), plan).added, 1);
        QCOMPARE(masterRows(*fixture_, ledger::Expense),
                 (QStringList{"ﾀﾞｲｺﾝ|大根", "ﾆﾝｼﾞﾝ|人参", "ｶﾞｿﾘﾝ|燃料", "ﾄﾏﾄ|野菜"}));
    }

    // The master list's menu: the file chosen in the open dialog, the
    // summary asked, the question about the other remark answered, the
    // list following; Ctrl+Z on the list takes the whole import back.
    void fromTheMasterListsMenu_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("after");
        // These rows are in the Japanese order of the list, not in the order of insertion, so
        // ｶﾞｿﾘﾝ stands first although it was added last.
        QTest::newRow("other remark kept") << false << QStringList{"ｶﾞｿﾘﾝ|車", "ﾀﾞｲｺﾝ|大根", "ﾆﾝｼﾞﾝ|人参"};
        QTest::newRow("other remark replaced") << true << QStringList{"ｶﾞｿﾘﾝ|車", "ﾀﾞｲｺﾝ|大根", "ﾆﾝｼﾞﾝ|にんじん"};
    }
    void fromTheMasterListsMenu()
    {
        QFETCH(bool, replace);
        QFETCH(QStringList, after);
        // init has already filled its fixture with the sample file. startOnLedger is given a new
        // one instead, on which createSampleFile has not been called.
        fixture_.reset();
        fixture_.emplace();
        ScriptedInteraction ui;
        ledger::EntryScreen* s = testing::startOnLedger(*fixture_, {});
        QVERIFY(s);
        const QString path = QDir(fixture_->dir()).filePath("支出名.csv");
        writeFile(path, kMark + QString("支出名,備考\r\nﾀﾞｲｺﾝ,大根\r\nﾆﾝｼﾞﾝ,にんじん\r\nｶﾞｿﾘﾝ,車\r\n,x\r\n").toUtf8());

        QTest::mouseClick(s->Command3[ledger::Expense], Qt::LeftButton);
        auto* list = ui::LoadedScreen<ledger::MasterListScreen>();
        QVERIFY(list && QTest::qWaitForWindowActive(list));
        const QStringList listBefore = testing::listItems(list->List1);
        testing::pressChord(Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = testing::openMenu();
        QVERIFY(menu);
        QVERIFY(testing::menuItems(menu).contains(QStringLiteral("CSV から取り込む…: 支出")));
        // The path and both answers are queued before the item is chosen, because choosing it
        // carries the import through its dialog and questions. The answers are used in order: the
        // first is for the summary, the second for replacing the other remark.
        ui.openAnswers.push_back(path);
        ui.answer(true);
        ui.answer(replace);
        QVERIFY(testing::chooseMenuItem(menu, "CSV から取り込む…"));
        testing::settle();

        QCOMPARE(ui.openDialogs.size(), 1);
        QCOMPARE(ui.openDialogs.front().value(2), QString("CSV (*.csv *.txt);すべてのファイル (*)"));
        QCOMPARE(ui.questions.size(), 2);
        QCOMPARE(ui.questions[0], QString("支出名.csv を支出に取り込みます。\n追加する名前: 1 件\n備考の異なる名前: 1 件\n"
                                          "登録済みで同じ備考の名前: 1 件\n取り込めない行: 1 件\n"
                                          "　5行目: 支出名を入力してください\n\nよろしいですか?"));
        QVERIFY(ui.questions[1].startsWith("備考の異なる 1 件の備考をファイルの備考で上書してよろしいですか?"));
        QCOMPARE(ui.shown.last(), QString("支出に 1 件を追加し、%1 件の備考を上書しました。").arg(replace ? 1 : 0));
        // The list followed the write: loaded anew, the new name in it.
        list = ui::LoadedScreen<ledger::MasterListScreen>();
        QVERIFY(list && QTest::qWaitForWindowActive(list));
        QStringList expectedItems;
        for (const QString& row : after)
            expectedItems << ledger::FormatMasterRow(row.section('|', 0, 0), row.section('|', 1));
        QCOMPARE(testing::listItems(list->List1), expectedItems);

        // The texts of the list were copied before the import, so they can be compared although
        // the screen they came from has been replaced. The pointer is fetched again after the undo
        // for the same reason: a change loads the list anew.
        testing::pressChord(Qt::Key_Z, Qt::ControlModifier);
        testing::settle();
        list = ui::LoadedScreen<ledger::MasterListScreen>();
        QVERIFY(list);
        QCOMPARE(testing::listItems(list->List1), listBefore);
    }

    // What writes nothing from the menu: Cancel at the summary, a file
    // whose only difference is a remark kept, a file with nothing new.
    void answersThatWriteNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("last");
        // The questions column equals the number of answers queued. After Cancel the last text
        // shown is the summary itself, so shown holds questions as well as messages. With nothing
        // to import, the summary comes as a message that asks nothing.
        QTest::newRow("cancelled at the summary") << "支出名,備考\r\nｶﾞｿﾘﾝ,車\r\n" << QList<bool>{false} << 1
                                                  << "in.csv を支出に取り込みます。\n追加する名前: 1 件\n備考の異なる名前: 0 件\n"
                                                     "登録済みで同じ備考の名前: 0 件\n\nよろしいですか?";
        QTest::newRow("another remark kept") << "支出名,備考\r\nﾀﾞｲｺﾝ,だいこん\r\n" << QList<bool>{true, false} << 2
                                             << "何も取り込みませんでした。";
        QTest::newRow("nothing new") << "支出名,備考\r\nﾀﾞｲｺﾝ,大根\r\n" << QList<bool>{} << 0
                                     << "in.csv を支出に取り込みます。\n追加する名前: 0 件\n備考の異なる名前: 0 件\n"
                                        "登録済みで同じ備考の名前: 1 件\n\n取り込む名前はありません。";
        QTest::newRow("another master's file") << "適用名,備考\r\nｼｮｸﾋ,食費\r\n" << QList<bool>{} << 0
                                               << "in.csv は取り込めません。\n"
                                                  "1行目が「支出名,備考」でないため、支出に取り込めません";
    }
    void answersThatWriteNothing()
    {
        QFETCH(QString, text);
        QFETCH(QList<bool>, answers);
        QFETCH(int, questions);
        QFETCH(QString, last);
        fixture_.reset();
        fixture_.emplace();
        ScriptedInteraction ui;
        ledger::EntryScreen* s = testing::startOnLedger(*fixture_, {});
        QVERIFY(s);
        const QStringList before = masterRows(*fixture_, ledger::Expense);
        const std::optional<QString> stepBefore = data::UndoStepName(ledger::SharedLedgerFile());
        const QString path = QDir(fixture_->dir()).filePath("in.csv");
        writeFile(path, text.toUtf8());
        QTest::mouseClick(s->Command3[ledger::Expense], Qt::LeftButton);
        auto* list = ui::LoadedScreen<ledger::MasterListScreen>();
        QVERIFY(list && QTest::qWaitForWindowActive(list));
        testing::pressChord(Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = testing::openMenu();
        QVERIFY(menu);
        ui.openAnswers.push_back(path);
        for (bool ok : answers)
            ui.answer(ok);
        QVERIFY(testing::chooseMenuItem(menu, "CSV から取り込む…"));
        QCOMPARE(ui.questions.size(), questions);
        // value() gives an empty text when nothing was shown and the index is -1, so the
        // comparison fails in the ordinary way, where last() on an empty list would not be
        // allowed.
        QCOMPARE(ui.shown.value(ui.shown.size() - 1), last);
        QCOMPARE(masterRows(*fixture_, ledger::Expense), before);
        QCOMPARE(data::UndoStepName(ledger::SharedLedgerFile()), stepBefore);
    }

private:
    // Optional, so that init and cleanup can make and destroy it around each data row, and a test
    // can replace it by an empty one before starting the screens.
    std::optional<LedgerFixture> fixture_;
};

QTEST_MAIN(TestMasterImport)
#include "test_masterimport.moc"
