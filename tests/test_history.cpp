// The history of the ledger file: every step a user takes (an entry's
// register, change and delete, a master's register, overwrite, change and
// delete, a colour scheme store) is taken back and made again exactly, the
// whole file's rows and the kept sums as before and after it, also by
// another run of the program; an undo never overwrites what another
// connection changed since, a failure in its middle leaves the file as it
// was, a new step drops the steps that could be made again, and the
// oldest steps past the limit are dropped.
#include "ChangedText.h"
#include "KeptSumsCheck.h"
#include "LedgerFixture.h"
#include "Peer.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/Changes.h"
#include "data/Entries.h"
#include "data/History.h"
#include "data/Masters.h"
#include "data/Settings.h"
#include "data/WriteGuard.h"
#include "store/Connection.h"
#include "store/LedgerHistory.h"
#include "store/LedgerSummary.h"
#include "store/TestHooks.h"

#include <QtTest>

#include <bit>
#include <functional>

using data::Changed;
using data::StepOutcome;
using testing::Entry;
using testing::LedgerFixture;

using testing::describe;

namespace {

// The name of the ledger table. The names of the two history tables are derived from it, so the
// counts below and the dropped tables further down follow it.
const QString kLedger = QStringLiteral("ルバノ3");

// Amounts of every kind of double: a REAL must come back to the last bit.
const std::vector<Entry> kFixture = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261202", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    {"20261203", "", "ﾆﾝｼﾞﾝ", 0.1, 3, 0.30000000000000004, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
    {"20261203", "", "ﾆﾝｼﾞﾝ", 0.1, 3, 0.30000000000000004, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
    {"20261204", "", "ﾀﾞｲｺﾝ", 1.0 / 3, 7, 7.0 / 3, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
};
// An entry whose description, expense and payment are not in the sample file's masters.
// Registering it therefore adds one ledger row and three master rows in a single step.
const Entry kNewNames = {"20261220", "", "ｶﾞｿﾘﾝ", 5055, 1, 5055, "ｸﾙﾏ", "ﾎﾟｲﾝﾄ"};

// One value as the engine holds it: its type and its exact content.
QString exact(const QVariant& v)
{
    // Taken first, since a null would otherwise reach the default case and come out as "text:"
    // with nothing after it, the same as an empty string. An undo that puts '' where NULL stood
    // must show as a difference.
    if (v.isNull())
        return QStringLiteral("null");
    switch (v.metaType().id()) {
    case QMetaType::Double:
        // The 64 bits in hexadecimal, not a decimal text that could round two neighbours to the
        // same digits: 0.30000000000000004 and 0.3 give different strings here.
        return QStringLiteral("real:") + QString::number(std::bit_cast<quint64>(v.toDouble()), 16);
    case QMetaType::LongLong:
    case QMetaType::Int:
        // The prefix keeps an INTEGER 1 ("int:1") apart from a REAL 1.0 ("real:3ff0000000000000"),
        // so a value that comes back in another type is noticed.
        return QStringLiteral("int:") + v.toString();
    case QMetaType::QByteArray:
        // In hexadecimal under its own prefix: the single byte of the character 5 stored as a blob
        // gives "blob:35", while the text gives "text:5".
        return QStringLiteral("blob:") + QString::fromLatin1(v.toByteArray().toHex());
    default:
        return QStringLiteral("text:") + v.toString();
    }
}

// Every row of the Parts' tables, with its rowid, as the engine holds it.
QStringList fileRows()
{
    QStringList out;
    store::Connection db(ledger::Shared().DbFileName);
    for (const QString& table : {kLedger, QStringLiteral("収入"), QStringLiteral("支出"), QStringLiteral("適用"),
                                 QStringLiteral("支払"), QStringLiteral("設定")}) {
        // The rowid is read along with the columns, so a row put back with the right content but
        // under another rowid counts as a difference. The order by rowid makes two readings
        // comparable line by line. A query stands on its first row once made, hence the test
        // before the first next().
        for (store::Query q = db.select("SELECT rowid,* FROM " + table + " ORDER BY rowid"); !q.atEnd(); q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values << exact(q.value(i));
            out << table + ": " + values.join(QLatin1Char('|'));
        }
    }
    return out;
}

// Counts the steps recorded in the file, one row to a step. It needs a history to be there, as a
// select on a table that does not exist fails.
int stepCount()
{
    store::Connection db(ledger::Shared().DbFileName);
    return db.select("SELECT count(*) FROM " + store::historyTable(kLedger)).value(0).toInt();
}

// Counts the row images of all steps together. One step can own several, tied to it by the column
// 番号. Tests compare the count before and after a refused or failed replay to show that nothing was
// recorded.
int historyRowCount()
{
    store::Connection db(ledger::Shared().DbFileName);
    return db.select("SELECT count(*) FROM " + store::historyRowsTable(kLedger)).value(0).toInt();
}

using Action = std::function<void(const data::LedgerFile&)>;

const QStringList kGreen = {"65280", "0", "0", "0", "0", "0", "0", "0", "0", "0"};

// Two entries inserted by one statement and recorded together, as an
// import records its rows; with `writtenAgain`, the first is changed after
// in the same step, so that the images taken at the insert are no longer
// those the step leaves.
void insertTogether(const data::LedgerFile& f, bool writtenAgain)
{
    // The guard opens the step under its name and holds what will be announced. The insert, its
    // images and the later change all run on the guard's connection before its one commit, which
    // makes them a single step to undo.
    store::Connection db(f.fileName);
    data::WriteGuard w(db, f, QStringLiteral("取込 2件"));
    w.note(data::EntriesChanged());
    // Read before the insert, as the new rows are known only by lying past it. With the five
    // fixture rows it is 5 and the new entries get 6 and 7. In an empty table max() is NULL, which
    // reads as 0, and the first row would be 1.
    const qlonglong last = db.select("SELECT max(rowid) FROM " + f.ledger()).value(0).toLongLong();
    db.exec("INSERT INTO " + f.ledger() + " (日付,収入,支出,単価,個数,金額,適用,支払) VALUES "
            "('20261221','','ｶﾞｿﾘﾝ',5055.5,1,5055.5,'ｸﾙﾏ','ﾎﾟｲﾝﾄ'),('20261222','ｷｭｳﾘｮｳ','',0.1,1,0.1,'ｼｭｳﾆｭｳ','')");
    // Must follow the insert, since it records the rows past `last` as they now stand.
    store::recordInsertedRows(db, f.ledger(), last);
    if (writtenAgain) {
        // The image has to be taken before the update, while the row still holds its old values;
        // afterwards they could no longer be recorded.
        store::recordRowsBefore(db, f.ledger(), "rowid=?", {last + 1});
        // Three times the unit price, 3 × 5055.5 = 15166.5. A redo that used the image from the
        // insert would bring back a quantity of 1 and an amount of 5055.5.
        db.exec("UPDATE " + f.ledger() + " SET 個数=3,金額=15166.5 WHERE rowid=?", {last + 1});
    }
    w.commit();
}

// Works on a copy, so the shared fixture entries keep their values for the following tests.
Entry withDescription(Entry e, const QString& description)
{
    e.description = description;
    return e;
}

}  // namespace

// Lets an Action travel through a test data column, which stores its values as QVariant. The macro
// must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this pair around each test function and around each of its data rows, so no row
    // sees the file or the history another one left.
    void init();
    void cleanup();

    void eachStepIsUndoneAndRedone_data();
    void eachStepIsUndoneAndRedone();
    void aRenameOfManyEntriesKeepsTheSumsExact_data();
    void aRenameOfManyEntriesKeepsTheSumsExact();
    void stepsAreUndoneNewestFirstAndRedoneOldestFirst();
    void anotherRunOfTheProgramUndoesTheStep();
    void aStepOfAnotherRunIsUndoneHere();
    void aKilledStepLeavesNoStep();
    void undoRefusedAfterAnotherConnectionChangedTheRows_data();
    void undoRefusedAfterAnotherConnectionChangedTheRows();
    void redoRefusedAfterAnotherConnectionChangedTheRows();
    void replayRefusedWhereItsNameWasRegisteredAgain_data();
    void replayRefusedWhereItsNameWasRegisteredAgain();
    void aFailureInTheMiddleLeavesTheFileAsItWas();
    void aNewStepDropsTheRedo();
    void theOldestStepsAreDroppedPastTheLimit();
    void aFileWithoutHistoryStartsOne();
    void nothingToUndoOrRedo();
    void writesOfOtherProgramsAndFailedStepsAreNoSteps();

private:
    std::unique_ptr<LedgerFixture> f_;
    // The announcements received so far, oldest first. Tests clear it just before the call they
    // judge, since the step made beforehand was announced too.
    std::vector<Changed> heard_;
    // Keeps the listening alive; assigning an empty one ends it. It is declared after heard_ and
    // so destroyed before it, which matters because the callback appends to heard_.
    data::ChangeListening listening_;
};

void TestHistory::init()
{
    f_ = std::make_unique<LedgerFixture>();
    f_->createSampleFile();
    // Empties the ledger but leaves the sample's masters, so names such as ﾀﾞｲｺﾝ and ﾆﾝｼﾞﾝ stay
    // registered. It is plain SQL and makes no step: the tests start without a history.
    f_->exec("DELETE FROM " + kLedger);
    // In the emptied table the entries get the rowids 1 to 5 in the order of kFixture. The test
    // that takes a deleted entry's rowid relies on kFixture[4] having 5.
    f_->insert(kFixture);
    listening_ = data::ListenToChanges([this](const Changed& c) { heard_.push_back(c); });
}

void TestHistory::cleanup()
{
    listening_ = data::ChangeListening();
    heard_.clear();
    // Disarms a failure that a test left set. A failed QCOMPARE or QVERIFY returns from the test
    // at once, before its own disarming, and the next test's statements would then fail.
    store::testing::failAtStatement(0);
    f_.reset();
}

// Each row gives the step, the name it is recorded under, and the announcement expected from its
// undo and from its redo alike, in the text form of describe().
void TestHistory::eachStepIsUndoneAndRedone_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("announced");

    // All three names are new, so the three masters are announced besides the entries.
    QTest::newRow("register with new names") << Action([](const data::LedgerFile& f) {
        data::EntryWrites(f).insert(kNewNames, "登録 20261220 ｸﾙﾏ 5055");
    }) << "登録 20261220 ｸﾙﾏ 5055" << "entries,適用,支出,支払";
    // Only the description changes, to a name not yet among the descriptions. The step therefore
    // also adds a row to 適用, and its undo has to take that away again.
    QTest::newRow("change") << Action([](const data::LedgerFile& f) {
        data::EntryWrites(f).replace(kFixture[4], withDescription(kFixture[4], "ｶﾞｿﾘﾝ"), "変更 20261204 ｶﾞｿﾘﾝ 2.3");
    }) << "変更 20261204 ｶﾞｿﾘﾝ 2.3" << "entries,適用";
    // kFixture[2] and kFixture[3] agree in every field and differ only in their rowids, so content
    // alone cannot tell them apart. What was deleted must return under its old rowid.
    QTest::newRow("delete of equal rows") << Action([](const data::LedgerFile& f) {
        data::EntryWrites(f).remove(kFixture[2], "削除 20261203 ｼｮｸﾋ 0.3");
    }) << "削除 20261203 ｼｮｸﾋ 0.3" << "entries";
    // A QVERIFY that fails in here leaves only the lambda; the test is marked as failed but goes
    // on with its comparisons.
    QTest::newRow("master register") << Action([](const data::LedgerFile& f) {
        QVERIFY(data::MasterWrites(f, ledger::Payment).registerIfNew("ﾎﾟｲﾝﾄ", "ぽいんと", "支払 登録 ﾎﾟｲﾝﾄ"));
    }) << "支払 登録 ﾎﾟｲﾝﾄ" << "支払";
    QTest::newRow("master overwrite") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Expense).overwriteRemark("ﾀﾞｲｺﾝ", "だいこん", "支出 上書 ﾀﾞｲｺﾝ");
    }) << "支出 上書 ﾀﾞｲｺﾝ" << "支出";
    // The entries with rowids 1 and 5 carry ﾀﾞｲｺﾝ and are rewritten along with the master row,
    // which is why the entries are announced as well.
    QTest::newRow("master rename onto a new name") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Expense).rename("ﾀﾞｲｺﾝ", "ｶﾌﾞ", "蕪", "支出 変更 ﾀﾞｲｺﾝ → ｶﾌﾞ");
    }) << "支出 変更 ﾀﾞｲｺﾝ → ｶﾌﾞ" << "entries,支出";
    // Two names become one: afterwards the entries 1, 3, 4 and 5 all say ﾆﾝｼﾞﾝ. Renaming backwards
    // would turn all four into ﾀﾞｲｺﾝ, so the undo has to know that only 1 and 5 were changed.
    QTest::newRow("master rename onto a registered name") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Expense).rename("ﾀﾞｲｺﾝ", "ﾆﾝｼﾞﾝ", "まとめ", "支出 変更 ﾀﾞｲｺﾝ → ﾆﾝｼﾞﾝ");
    }) << "支出 変更 ﾀﾞｲｺﾝ → ﾆﾝｼﾞﾝ" << "entries,支出";
    QTest::newRow("description rename") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Description).rename("ｼｮｸﾋ", "ｼｭｳﾆｭｳ", "まとめ", "適用 変更 ｼｮｸﾋ → ｼｭｳﾆｭｳ");
    }) << "適用 変更 ｼｮｸﾋ → ｼｭｳﾆｭｳ" << "entries,適用";
    // Only the master is announced: the entries that use the name keep it when it is removed from
    // the master.
    QTest::newRow("master delete") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Expense).remove("ﾆﾝｼﾞﾝ", "支出 削除 ﾆﾝｼﾞﾝ");
    }) << "支出 削除 ﾆﾝｼﾞﾝ" << "支出";
    QTest::newRow("entries inserted together")
        << Action([](const data::LedgerFile& f) { insertTogether(f, false); }) << "取込 2件" << "entries";
    // The image taken at the insert holds a quantity of 1 for the first entry while the step
    // leaves 3; the redo must arrive at 3.
    QTest::newRow("entries inserted together, one written again")
        << Action([](const data::LedgerFile& f) { insertTogether(f, true); }) << "取込 2件" << "entries";
    QTest::newRow("colour scheme") << Action([](const data::LedgerFile& f) {
        data::StoreColourScheme(f, kGreen, "配色 登録");
    }) << "配色 登録" << "scheme";
}

// Takes a snapshot before and after the step, then goes back, forth and back again, comparing the
// whole content each time. The names of the steps to undo and to redo must change places with
// every move.
void TestHistory::eachStepIsUndoneAndRedone()
{
    QFETCH(Action, action);
    QFETCH(QString, name);
    QFETCH(QString, announced);
    const data::LedgerFile file = ledger::SharedLedgerFile();
    const QStringList before = fileRows();
    action(file);
    const QStringList after = fileRows();
    // Guards the comparisons below, which would hold of a step that did nothing.
    QVERIFY(after != before);
    COMPARE_SUMS_WITH_LEDGER();
    QCOMPARE(data::UndoStepName(file), std::optional<QString>(name));
    QCOMPARE(data::RedoStepName(file), std::nullopt);

    heard_.clear();
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), before);
    COMPARE_SUMS_WITH_LEDGER();
    // One announcement for the whole step, however many tables it touched, so listeners refresh
    // once.
    QCOMPARE(heard_.size(), size_t(1));
    QCOMPARE(describe(heard_[0]), announced);
    QCOMPARE(data::UndoStepName(file), std::nullopt);
    QCOMPARE(data::RedoStepName(file), std::optional<QString>(name));

    heard_.clear();
    QCOMPARE(data::RedoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), after);
    COMPARE_SUMS_WITH_LEDGER();
    QCOMPARE(heard_.size(), size_t(1));
    QCOMPARE(describe(heard_[0]), announced);
    QCOMPARE(data::UndoStepName(file), std::optional<QString>(name));
    QCOMPARE(data::RedoStepName(file), std::nullopt);

    // And back once more, from what the redo recorded as done.
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), before);
}

// The cases differ in whether the target name already has entries, how many entries are touched,
// and whether one of the names is blank.
void TestHistory::aRenameOfManyEntriesKeepsTheSumsExact_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("onto a new name") << int(ledger::Expense) << "ﾀﾞｲｺﾝ" << "ｶﾌﾞ";
    QTest::newRow("onto a name with entries") << int(ledger::Expense) << "ﾀﾞｲｺﾝ" << "ﾆﾝｼﾞﾝ";
    QTest::newRow("every expense's description") << int(ledger::Description) << "ｼｮｸﾋ" << "ｼｭｳﾆｭｳ";
    QTest::newRow("a payment onto a blank") << int(ledger::Payment) << "VISA" << " ";
    // The generated payments hold both '' and NULL. The snapshots keep these apart, so after the
    // undo each entry must have the one it had before.
    QTest::newRow("a blank payment, entries without one too") << int(ledger::Payment) << "" << "ﾎﾟｲﾝﾄ";
}

void TestHistory::aRenameOfManyEntriesKeepsTheSumsExact()
{
    QFETCH(int, kind);
    QFETCH(QString, from);
    QFETCH(QString, to);
    // Hundreds of entries over five years: expenses under two names, some
    // of them fractions of a yen the sums only count, incomes between.
    f_->insertGenerated(900, "printf('%04d%02d%02d',2020+i%5,1+i%12,1+i%28),"
                             "CASE WHEN i%7=0 THEN 'ｷｭｳﾘｮｳ' ELSE '' END,"
                             "CASE WHEN i%7=0 THEN '' WHEN i%3=0 THEN 'ﾆﾝｼﾞﾝ' ELSE 'ﾀﾞｲｺﾝ' END,"
                             "100.0+i,1.0,CASE WHEN i%11=0 THEN 0.1*i ELSE 100.0+i END,"
                             "CASE WHEN i%7=0 THEN 'ｼｭｳﾆｭｳ' ELSE 'ｼｮｸﾋ' END,"
                             "CASE WHEN i%2=1 THEN 'ｹﾞﾝｷﾝ' WHEN i%7=0 THEN '' WHEN i%13=0 THEN NULL ELSE 'VISA' END");
    const data::LedgerFile file = ledger::SharedLedgerFile();
    const QStringList before = fileRows();
    // The kind travels through the data column as an int and is turned back here. No remark is
    // given; the step's name plays no part in this test.
    data::MasterWrites(file, static_cast<ledger::MasterKind>(kind)).rename(from, to, "", "変更");
    const QStringList after = fileRows();
    QVERIFY(after != before);
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), before);
    COMPARE_SUMS_WITH_LEDGER();
    QCOMPARE(data::RedoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), after);
    COMPARE_SUMS_WITH_LEDGER();
    // This second undo works from what the redo recorded, and the sums must come out right from
    // that too.
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    COMPARE_SUMS_WITH_LEDGER();
}

// Three steps, of which the second rewrites the entry the first one added, so they can be taken
// back only in reverse order. Each snapshot s0 to s3 is the content after that many steps.
void TestHistory::stepsAreUndoneNewestFirstAndRedoneOldestFirst()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    const QStringList s0 = fileRows();
    data::EntryWrites(file).insert(kNewNames, "登録 1");
    const QStringList s1 = fileRows();
    data::MasterWrites(file, ledger::Expense).rename("ｶﾞｿﾘﾝ", "ｶﾞｿﾘﾝ代", "", "支出 変更 ｶﾞｿﾘﾝ → ｶﾞｿﾘﾝ代");
    const QStringList s2 = fileRows();
    // The description given is the one the entry already has, so this asks for kNewNames itself.
    // Its expense now reads ｶﾞｿﾘﾝ代 in the file, so no row matches.
    data::EntryWrites(file).remove(withDescription(kNewNames, "ｸﾙﾏ"), "削除 3");
    QCOMPARE(fileRows(), s2);  // the renamed entry is no longer equal: nothing deleted, no step
    data::EntryWrites(file).remove(kFixture[0], "削除 3");
    const QStringList s3 = fileRows();

    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), s2);
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), s1);
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), s0);
    // Three undos exhaust the history. Had the delete that matched no row been recorded, there
    // would be a fourth step to take back here.
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Nothing);
    // After undoing everything, the step to make again first is the oldest, not the one undone
    // first.
    QCOMPARE(data::RedoStepName(file), std::optional<QString>("登録 1"));
    QCOMPARE(data::RedoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), s1);
    QCOMPARE(data::RedoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), s2);
    QCOMPARE(data::RedoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), s3);
    QCOMPARE(data::RedoStep(file).kind, StepOutcome::Nothing);
    COMPARE_SUMS_WITH_LEDGER();
}

// The step is made here, undone by a second process and made again by a third. Both the step and
// the fact that it was undone must therefore be read from the file, not from a program's memory.
void TestHistory::anotherRunOfTheProgramUndoesTheStep()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    const QStringList before = fileRows();
    data::EntryWrites(file).replace(kFixture[0], kNewNames, "変更 20261220 ｸﾙﾏ 5055");
    const QStringList after = fileRows();
    // The program ended: a new run finds the step in the file.
    testing::Peer undo(f_->dir(), {"undo"});
    QVERIFY(undo.waitReady());
    QCOMPARE(undo.finish(), 0);
    QCOMPARE(undo.output(), QString("done"));
    QCOMPARE(fileRows(), before);
    testing::Peer redo(f_->dir(), {"redo"});
    QVERIFY(redo.waitReady());
    QCOMPARE(redo.finish(), 0);
    QCOMPARE(redo.output(), QString("done"));
    QCOMPARE(fileRows(), after);
    COMPARE_SUMS_WITH_LEDGER();
}

void TestHistory::aStepOfAnotherRunIsUndoneHere()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    data::EntryWrites(file).insert(kNewNames, "登録 ここ");
    const QStringList mine = fileRows();
    {
        testing::Peer step(f_->dir(), {"step"});
        QVERIFY(step.waitReady());
        QCOMPARE(step.finish(), 0);  // its step is committed as it ends
    }
    // Shows that the other process did write; otherwise the comparison after the undo would prove
    // nothing.
    QVERIFY(fileRows() != mine);
    // The newest step of the file, whoever made it.
    QCOMPARE(data::UndoStepName(file), std::optional<QString>("登録 20270101 held 1"));
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), mine);
    QCOMPARE(data::UndoStepName(file), std::optional<QString>("登録 ここ"));
}

void TestHistory::aKilledStepLeavesNoStep()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    data::EntryWrites(file).insert(kNewNames, "登録 ここ");
    const QStringList before = fileRows();
    {
        testing::Peer step(f_->dir(), {"step"});
        QVERIFY(step.waitReady());
        // Killed once it reported ready, with its step written but not yet committed. The engine
        // drops the unfinished transaction, and the step's record goes with its rows.
        step.kill();
    }
    QCOMPARE(fileRows(), before);
    QCOMPARE(stepCount(), 1);
    QCOMPARE(data::UndoStepName(file), std::optional<QString>("登録 ここ"));
}

// Each row makes a step, then changes what it left by plain SQL, past the program's own writes.
// The message expected names the row that stands in the way.
void TestHistory::undoRefusedAfterAnotherConnectionChangedTheRows_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("foreignWrite");
    QTest::addColumn<QString>("message");

    QTest::newRow("registered entry changed") << Action([](const data::LedgerFile& f) {
        data::EntryWrites(f).insert(kNewNames, "登録 20261220 ｸﾙﾏ 5055");
    }) << "UPDATE ルバノ3 SET 個数=2 WHERE 日付='20261220'"
       << "元に戻せません: 20261220 ｸﾙﾏ 5055 の行がその後変更されています";
    QTest::newRow("registered entry deleted") << Action([](const data::LedgerFile& f) {
        data::EntryWrites(f).insert(kNewNames, "登録 20261220 ｸﾙﾏ 5055");
    }) << "DELETE FROM ルバノ3 WHERE 日付='20261220'"
       << "元に戻せません: 20261220 ｸﾙﾏ 5055 の行がその後変更されています";
    // The smallest change possible: between 4096 and 8192 neighbouring doubles lie 2^-40, about
    // 9.1e-13, apart, so 5055.000000000001 is stored as the very next one after 5055. A comparison
    // with any tolerance would let it pass.
    QTest::newRow("a REAL changed in its last bit") << Action([](const data::LedgerFile& f) {
        data::EntryWrites(f).insert(kNewNames, "登録 20261220 ｸﾙﾏ 5055");
    }) << "UPDATE ルバノ3 SET 金額=5055.000000000001 WHERE 日付='20261220'"
       << "元に戻せません: 20261220 ｸﾙﾏ 5055 の行がその後変更されています";
    // The value written is a blob holding the character 5, in a column that held text. The message
    // still says ｸﾙﾏ, so it describes the row as the step recorded it.
    QTest::newRow("a number become text") << Action([](const data::LedgerFile& f) {
        data::EntryWrites(f).insert(kNewNames, "登録 20261220 ｸﾙﾏ 5055");
    }) << "UPDATE ルバノ3 SET 適用=CAST(5 AS BLOB) WHERE 日付='20261220'"
       << "元に戻せません: 20261220 ｸﾙﾏ 5055 の行がその後変更されています";
    // The deleted entry had rowid 5, which the foreign row now occupies; putting the entry back
    // would overwrite it. The amount 7.0 / 3 appears in the message with 15 significant digits.
    QTest::newRow("deleted rowid taken by another row") << Action([](const data::LedgerFile& f) {
        data::EntryWrites(f).remove(kFixture[4], "削除 20261204 ｼｮｸﾋ 2.3");
    }) << "INSERT INTO ルバノ3 (rowid,日付) SELECT 5,'20270101'"
       << "元に戻せません: 20261204 ｼｮｸﾋ 2.33333333333333 の行がその後変更されています";
    QTest::newRow("registered name's remark") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Payment).registerIfNew("ﾎﾟｲﾝﾄ", "", "支払 登録 ﾎﾟｲﾝﾄ");
    }) << "UPDATE 支払 SET 備考='x' WHERE 支払名='ﾎﾟｲﾝﾄ'"
       << "元に戻せません: 支払 ﾎﾟｲﾝﾄ の行がその後変更されています";
    QTest::newRow("a renamed entry") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Expense).rename("ﾀﾞｲｺﾝ", "ｶﾌﾞ", "", "支出 変更 ﾀﾞｲｺﾝ → ｶﾌﾞ");
    }) << "UPDATE ルバノ3 SET 支出='ﾀﾞｲｺﾝ' WHERE 日付='20261204'"
       << "元に戻せません: 20261204 ｼｮｸﾋ 2.33333333333333 の行がその後変更されています";
    // The rename wrote only 支出, yet a change to 金額 also stops its undo. The message shows the
    // amount 7 of the foreign write, not the 200 the entry had, so for a renamed entry it
    // describes the row as it is now. Both renamed entries were changed; the first is named.
    QTest::newRow("another column of a renamed entry") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Expense).rename("ﾀﾞｲｺﾝ", "ｶﾌﾞ", "", "支出 変更 ﾀﾞｲｺﾝ → ｶﾌﾞ");
    }) << "UPDATE ルバノ3 SET 金額=7 WHERE 支出='ｶﾌﾞ'"
       << "元に戻せません: 20261201 ｼｮｸﾋ 7 の行がその後変更されています";
    // With the entries gone there is no row left to describe, so the message names the expense
    // they were renamed to.
    QTest::newRow("a renamed entry deleted") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Expense).rename("ﾀﾞｲｺﾝ", "ｶﾌﾞ", "", "支出 変更 ﾀﾞｲｺﾝ → ｶﾌﾞ");
    }) << "DELETE FROM ルバノ3 WHERE 支出='ｶﾌﾞ'"
       << "元に戻せません: 支出 ｶﾌﾞ の行がその後変更されています";
    QTest::newRow("the colour scheme") << Action([](const data::LedgerFile& f) {
        data::StoreColourScheme(f, kGreen, "配色 登録");
    }) << "UPDATE 設定 SET 画面背景='1'" << "元に戻せません: 配色 の行がその後変更されています";
}

void TestHistory::undoRefusedAfterAnotherConnectionChangedTheRows()
{
    QFETCH(Action, action);
    QFETCH(QString, foreignWrite);
    QFETCH(QString, message);
    const data::LedgerFile file = ledger::SharedLedgerFile();
    action(file);
    const auto name = data::UndoStepName(file);
    QVERIFY(name);
    f_->exec(foreignWrite);
    const QStringList changed = fileRows();
    const int rows = historyRowCount();
    // Drops the announcement of the step itself, so that whatever is heard later comes from the
    // refused undo.
    heard_.clear();
    const StepOutcome outcome = data::UndoStep(file);
    QCOMPARE(outcome.kind, StepOutcome::Refused);
    QCOMPARE(outcome.message, message);
    QCOMPARE(fileRows(), changed);
    // A refusal does not use the step up: it stays the next one to undo and does not become one to
    // redo.
    QCOMPARE(data::UndoStepName(file), name);
    QCOMPARE(data::RedoStepName(file), std::nullopt);
    QCOMPARE(historyRowCount(), rows);
    QVERIFY(heard_.empty());
    COMPARE_SUMS_WITH_LEDGER();
}

// The undo brings back the entry of 20261201 and the foreign write then changes its unit price
// from 100 to 101. The redo would replace that entry, so it is refused and stays available.
void TestHistory::redoRefusedAfterAnotherConnectionChangedTheRows()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    data::EntryWrites(file).replace(kFixture[0], kNewNames, "変更 20261220 ｸﾙﾏ 5055");
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    f_->exec("UPDATE ルバノ3 SET 単価=101 WHERE 日付='20261201'");
    const QStringList changed = fileRows();
    const StepOutcome outcome = data::RedoStep(file);
    QCOMPARE(outcome.kind, StepOutcome::Refused);
    QCOMPARE(outcome.message, QString("やり直せません: 20261201 ｼｮｸﾋ 200 の行がその後変更されています"));
    QCOMPARE(fileRows(), changed);
    QCOMPARE(data::RedoStepName(file), std::optional<QString>("変更 20261220 ｸﾙﾏ 5055"));
}

// The foreign row takes rowid 1000, away from the rowid the step would restore. What collides is
// the name alone, and the message says registered rather than changed.
void TestHistory::replayRefusedWhereItsNameWasRegisteredAgain_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<QString>("foreignWrite");
    QTest::addColumn<QString>("message");

    QTest::newRow("undo of a master's delete") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Expense).remove("ﾆﾝｼﾞﾝ", "支出 削除 ﾆﾝｼﾞﾝ");
    }) << false << "INSERT INTO 支出 (rowid,支出名,備考) VALUES (1000,'ﾆﾝｼﾞﾝ','別のもの')"
       << "元に戻せません: 支出 ﾆﾝｼﾞﾝ の行がその後登録されています";
    QTest::newRow("redo of a master's rename onto a new name") << Action([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Expense).rename("ﾀﾞｲｺﾝ", "ｶﾌﾞ", "", "支出 変更 ﾀﾞｲｺﾝ → ｶﾌﾞ");
    }) << true << "INSERT INTO 支出 (rowid,支出名,備考) VALUES (1000,'ｶﾌﾞ','蕪')"
       << "やり直せません: 支出 ｶﾌﾞ の行がその後登録されています";
    QTest::newRow("redo of a master's register") << Action([](const data::LedgerFile& f) {
        QVERIFY(data::MasterWrites(f, ledger::Payment).registerIfNew("ﾎﾟｲﾝﾄ", "", "支払 登録 ﾎﾟｲﾝﾄ"));
    }) << true << "INSERT INTO 支払 (rowid,支払名,備考) VALUES (1000,'ﾎﾟｲﾝﾄ','x')"
       << "やり直せません: 支払 ﾎﾟｲﾝﾄ の行がその後登録されています";
    // The ledger row could return without conflict, but the step also registers ｸﾙﾏ as a
    // description. One name in the way refuses the whole step.
    QTest::newRow("redo of an entry's register with a new name") << Action([](const data::LedgerFile& f) {
        data::EntryWrites(f).insert(kNewNames, "登録 20261220 ｸﾙﾏ 5055");
    }) << true << "INSERT INTO 適用 (rowid,適用名,備考) VALUES (1000,'ｸﾙﾏ','')"
       << "やり直せません: 適用 ｸﾙﾏ の行がその後登録されています";
}

void TestHistory::replayRefusedWhereItsNameWasRegisteredAgain()
{
    QFETCH(Action, action);
    QFETCH(bool, redo);
    QFETCH(QString, foreignWrite);
    QFETCH(QString, message);
    const data::LedgerFile file = ledger::SharedLedgerFile();
    action(file);
    // Taken before a possible undo, since the same name must later be found on the redo side.
    const auto name = data::UndoStepName(file);
    QVERIFY(name);
    if (redo)
        QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    // The statement must begin with INSERT INTO and the table, parted by single spaces, and use
    // rowid 1000: the end of the test cuts the table name out of it as the third word and deletes
    // that rowid.
    f_->exec(foreignWrite);
    const QStringList changed = fileRows();
    const int rows = historyRowCount();
    heard_.clear();
    // Found before anything is written, not by the engine's failure.
    const StepOutcome outcome = redo ? data::RedoStep(file) : data::UndoStep(file);
    QCOMPARE(outcome.kind, StepOutcome::Refused);
    QCOMPARE(outcome.message, message);
    QCOMPARE(fileRows(), changed);
    QCOMPARE(historyRowCount(), rows);
    QCOMPARE(redo ? data::RedoStepName(file) : data::UndoStepName(file), name);
    QCOMPARE(redo ? data::UndoStepName(file) : data::RedoStepName(file), std::nullopt);
    QVERIFY(heard_.empty());
    COMPARE_SUMS_WITH_LEDGER();
    // Once the other row is gone again, the step goes through.
    f_->exec("DELETE FROM " + foreignWrite.section(' ', 2, 2) + " WHERE rowid=1000");
    QCOMPARE((redo ? data::RedoStep(file) : data::UndoStep(file)).kind, StepOutcome::Done);
}

void TestHistory::aFailureInTheMiddleLeavesTheFileAsItWas()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    data::EntryWrites(file).replace(kFixture[0], kNewNames, "変更 20261220 ｸﾙﾏ 5055");
    const QStringList after = fileRows();
    const int rows = historyRowCount();
    // Every statement of the undo in turn, until the undo gets through.
    int failing = 1;
    // Round n makes the n-th statement fail and expects the file, the recorded rows and both step
    // names unchanged. The loop ends with the first n beyond the undo's last statement, when the
    // undo succeeds.
    for (;; ++failing) {
        store::testing::failAtStatement(failing, store::DbFailure::DiskFull);
        try {
            data::UndoStep(file);
            break;
        } catch (const store::DbError& e) {
            QCOMPARE(e.kind(), store::DbFailure::DiskFull);
        }
        // Disarmed before the checks, because they run statements of their own on the same file.
        store::testing::failAtStatement(0);
        QCOMPARE(fileRows(), after);
        QCOMPARE(historyRowCount(), rows);
        QCOMPARE(data::UndoStepName(file), std::optional<QString>("変更 20261220 ｸﾙﾏ 5055"));
        QCOMPARE(data::RedoStepName(file), std::nullopt);
    }
    // The break skips the disarming inside the loop, and the last failure is still set since it
    // was never reached.
    store::testing::failAtStatement(0);
    // Ending at n means that n - 1 statements were made to fail, so this asks for at least eight.
    // It catches an undo that got through early because the failures did not take effect.
    QVERIFY2(failing > 8, "the undo's statements were each made to fail");
    // The failing statement was not reached: the undo went through.
    QVERIFY(fileRows() != after);
    COMPARE_SUMS_WITH_LEDGER();
    // And a failing commit of the redo too.
    store::testing::failNextCommit(store::DbFailure::DiskFull);
    // Here all statements succeed and only the commit fails. The step must remain to be redone,
    // and the second try goes through as the failure was set for one commit only.
    QVERIFY_THROWS_EXCEPTION(store::DbError, data::RedoStep(file));
    QCOMPARE(data::RedoStepName(file), std::optional<QString>("変更 20261220 ｸﾙﾏ 5055"));
    QCOMPARE(data::RedoStep(file).kind, StepOutcome::Done);
    QCOMPARE(fileRows(), after);
}

void TestHistory::aNewStepDropsTheRedo()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    data::EntryWrites(file).insert(kNewNames, "登録 1");
    data::EntryWrites(file).remove(kFixture[0], "削除 2");
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    // Both steps now wait to be made again, which gives the new step below two to drop rather than
    // one.
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    QCOMPARE(data::RedoStepName(file), std::optional<QString>("登録 1"));
    data::MasterWrites(file, ledger::Expense).overwriteRemark("ﾀﾞｲｺﾝ", "x", "支出 上書 ﾀﾞｲｺﾝ");
    QCOMPARE(data::RedoStepName(file), std::nullopt);
    QCOMPARE(data::RedoStep(file).kind, StepOutcome::Nothing);
    QCOMPARE(data::UndoStepName(file), std::optional<QString>("支出 上書 ﾀﾞｲｺﾝ"));
    // Only the new step is left: the two undone ones are removed from the file, not just hidden
    // from the redo.
    QCOMPARE(stepCount(), 1);
    // The dropped steps' rows went with them.
    store::Connection db(file.fileName);
    QCOMPARE(db.select("SELECT count(DISTINCT 番号) FROM " + store::historyRowsTable(kLedger)).value(0).toInt(), 1);
}

void TestHistory::theOldestStepsAreDroppedPastTheLimit()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    // The remarks written run from 0 up, so with 5 extra steps those numbered 0 to 4 are dropped.
    // The oldest one kept turned the remark 4 into 5, and undoing it leaves 4, which is extra - 1.
    const int extra = 5;
    for (int i = 0; i < store::kHistoryStepsKept + extra; ++i)
        data::MasterWrites(file, ledger::Expense).overwriteRemark("ﾀﾞｲｺﾝ", QString::number(i), "上書 " + QString::number(i));
    QCOMPARE(stepCount(), store::kHistoryStepsKept);
    {
        store::Connection db(file.fileName);
        QCOMPARE(db.select("SELECT count(DISTINCT 番号) FROM " + store::historyRowsTable(kLedger)).value(0).toInt(),
                 store::kHistoryStepsKept);
    }
    int undone = 0;
    // Stops at the first outcome other than Done; the count after it shows that exactly the kept
    // steps could be taken back.
    while (data::UndoStep(file).kind == StepOutcome::Done)
        ++undone;
    QCOMPARE(undone, store::kHistoryStepsKept);
    // Back to the remark before the first kept step.
    QCOMPARE(data::MasterRemark(file, ledger::Expense, "ﾀﾞｲｺﾝ"), QString::number(extra - 1));
}

void TestHistory::aFileWithoutHistoryStartsOne()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    {
        store::Connection db(file.fileName);
        QVERIFY(!store::historyInFile(db, kLedger));
    }
    // Asking for a name and undoing must both cope with a file that has no history tables and
    // answer that there is nothing.
    QCOMPARE(data::UndoStepName(file), std::nullopt);
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Nothing);
    const QStringList before = fileRows();
    data::EntryWrites(file).insert(kNewNames, "登録 1");
    QCOMPARE(data::UndoStepName(file), std::optional<QString>("登録 1"));
    // A history another program took away is started again.
    f_->exec("DROP TABLE " + store::historyTable(kLedger));
    f_->exec("DROP TABLE " + store::historyRowsTable(kLedger));
    QCOMPARE(data::UndoStepName(file), std::nullopt);
    data::EntryWrites(file).remove(kFixture[1], "削除 2");
    QCOMPARE(data::UndoStepName(file), std::optional<QString>("削除 2"));
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    // The register's record went with the dropped tables, so only the delete could be undone. The
    // registered entry stays, which is why the content still differs from `before`.
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Nothing);
    QVERIFY(fileRows() != before);
}

void TestHistory::nothingToUndoOrRedo()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    data::EntryWrites(file).insert(kNewNames, "登録 1");
    // A step was made but none undone, so there is nothing to make again.
    QCOMPARE(data::RedoStep(file).kind, StepOutcome::Nothing);
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Done);
    heard_.clear();
    const QStringList rows = fileRows();
    QCOMPARE(data::UndoStep(file).kind, StepOutcome::Nothing);
    QCOMPARE(fileRows(), rows);
    QVERIFY(heard_.empty());
}

void TestHistory::writesOfOtherProgramsAndFailedStepsAreNoSteps()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    data::EntryWrites(file).insert(kNewNames, "登録 1");
    const int rows = historyRowCount();
    // Another program's write is not recorded.
    f_->exec("UPDATE 支出 SET 備考='y'");
    // A register refused because the name is in the master writes nothing.
    QVERIFY(!data::MasterWrites(file, ledger::Expense).registerIfNew("ﾀﾞｲｺﾝ", "x", "支出 登録 ﾀﾞｲｺﾝ"));
    // A step that fails is rolled back with its record.
    store::testing::failAtStatement(2, store::DbFailure::DiskFull);
    // The second statement fails after a first one has run, so the step is broken off once it has
    // begun.
    QVERIFY_THROWS_EXCEPTION(store::DbError, data::EntryWrites(file).replace(kFixture[0], kFixture[1], "変更 x"));
    // Disarmed before the delete and the counts below, which need their statements to run.
    store::testing::failAtStatement(0);
    // A delete of no row is no step.
    data::EntryWrites(file).remove(withDescription(kFixture[0], "ない"), "削除 x");
    QCOMPARE(stepCount(), 1);
    QCOMPARE(historyRowCount(), rows);
    QCOMPARE(data::UndoStepName(file), std::optional<QString>("登録 1"));
    // The work table is never recorded.
    f_->exec("INSERT INTO 計算 VALUES ('1','x',1)");
    QCOMPARE(historyRowCount(), rows);
}

// The tests open no window, so the main function without a GUI application is enough.
QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
