// Maintaining the category masters on a real file, without the screen:
// register, change and delete with their messages, questions and trimming,
// the ledger following a changed name, and all-or-nothing writes.
#include "LedgerFixture.h"
#include "PlainFields.h"
#include "AnalysisReference.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/KeptSums.h"
#include "logic/masters/MasterEditing.h"
#include "store/Connection.h"
#include "store/LedgerSummary.h"
#include "store/TestHooks.h"

#include <QFile>
#include <QtTest>

#include <bit>

using ledger::MasterKind;
using ledger::MasterOutcome;
using testing::LedgerFixture;
using testing::PlainField;
using testing::ScriptedInteraction;

// Drives loading, registering, changing and deleting of master names from a Form of plain text
// fields, then checks the returned outcome, the texts recorded by ScriptedInteraction and the rows
// left in the master and the ledger. The expected lists build on the sample file, which init makes
// anew: two names in 支出 and three ledger entries, the first with no 支出 or 支払. Reading back by
// rowid shows whether a row was changed in place or added at the end. The metatype declared here
// lets a MasterKind be a column of the test data tables.
Q_DECLARE_METATYPE(ledger::MasterKind)

namespace {

// The three fields of the maintenance screen.
struct Form {
    PlainField name, remark, newName;
    // The returned MasterForm points into this Form, so the Form must outlive the call it is
    // passed to.
    ledger::MasterForm fields() { return {&name, &remark, &newName}; }
    Form(const QString& n, const QString& r, const QString& nn = {})
    {
        name.setText(n);
        remark.setText(r);
        newName.setText(nn);
    }
};

// A master's rows as "name|remark" in rowid order.
QStringList masterRows(const LedgerFixture& f, MasterKind kind)
{
    // The order by rowid is part of what the tests check: an overwritten row keeps its place,
    // while a new one comes last.
    QStringList out;
    const QString table = ledger::MasterTable(kind);
    for (const QVariantList& row :
         f.rows("SELECT " + ledger::MasterNameColumn(kind) + ",備考 FROM " + table + " ORDER BY rowid"))
        out << row[0].toString() + '|' + row[1].toString();
    return out;
}

// The ledger column of a master, in rowid order; a null value shows as "<null>".
QStringList ledgerColumn(const LedgerFixture& f, MasterKind kind)
{
    // Null and the empty text would both print as nothing, so null gets a mark of its own; a
    // change from an empty name has to reach both.
    QStringList out;
    for (const QVariantList& row : f.rows("SELECT " + ledger::MasterTable(kind) + " FROM ルバノ3 ORDER BY rowid"))
        out << (row[0].isNull() ? QStringLiteral("<null>") : row[0].toString());
    return out;
}

const QString kOverwrite = QStringLiteral("上書してよろしいですか?");
const QString kDelete = QStringLiteral("削除してよろしいですか?");

}  // namespace

class TestMasterEditing : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row as well as before each test without data, so a row
    // may write to the file without upsetting the next.
    void init()
    {
        fixture_.emplace();
        fixture_->createSampleFile();
        ui_.emplace();
    }
    void cleanup()
    {
        // A failed check returns from the test at once and could leave a planned statement failure
        // armed; 0 disarms it before the next test builds its file.
        store::testing::failAtStatement(0);
        ui_.reset();
        fixture_.reset();
    }

    void loadTakesThePickedNameAndItsRemark_data();
    void loadTakesThePickedNameAndItsRemark();
    void registerNewTrimsByMaster_data();
    void registerNewTrimsByMaster();
    void registerStoresAnyTextExactly();
    void registerExistingAsksBeforeOverwriting_data();
    void registerExistingAsksBeforeOverwriting();
    void emptyNamesAreRefusedWithoutTheFile_data();
    void emptyNamesAreRefusedWithoutTheFile();
    void changeMovesTheLedgerToANewName();
    void changeToARegisteredNameOverwritesItsRemark();
    void changeToTheSameNameKeepsTheLedger();
    void changeFromAnEmptyNameNamesEntriesWithout();
    void changeFromBlanksKeepsTheSumsUsable_data();
    void changeFromBlanksKeepsTheSumsUsable();
    void changeFailingAnywhereLeavesMasterAndLedger();
    void deleteAsksFirstAndKeepsTheLedger();
    void deleteOfAMissingName_data();
    void deleteOfAMissingName();

private:
    // Held as optionals so that init can build both anew and cleanup can destroy them while the
    // test object itself lives on.
    std::optional<LedgerFixture> fixture_;
    std::optional<ScriptedInteraction> ui_;
};

void TestMasterEditing::loadTakesThePickedNameAndItsRemark_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("remark");
    QTest::newRow("registered") << "ｼｮｸﾋ" << "食費";
    QTest::newRow("not registered") << "ﾅｲ" << "";
    QTest::newRow("nothing picked") << "" << "";
}

// The picked name comes from the shared state, not from the form. It is shown even when the master
// has no such row, and then with an empty remark.
void TestMasterEditing::loadTakesThePickedNameAndItsRemark()
{
    QFETCH(QString, picked);
    QFETCH(QString, remark);
    ledger::Shared().PickedName = picked;
    // All three fields start with old text, so that one which loading forgets to overwrite or
    // clear shows up.
    Form form("old", "old remark", "old new name");
    ledger::LoadMasterForm(form.fields(), ledger::Description);
    QCOMPARE(form.name.text(), picked);
    QCOMPARE(form.remark.text(), remark);
    QCOMPARE(form.newName.text(), QString());
}

void TestMasterEditing::registerNewTrimsByMaster_data()
{
    QTest::addColumn<MasterKind>("kind");
    QTest::addColumn<QString>("storedRemark");
    // Only an income name's remark is trimmed; every name is.
    QTest::newRow("適用") << ledger::Description << "  ﾒﾓ  ";
    QTest::newRow("収入") << ledger::Income << "ﾒﾓ";
    QTest::newRow("支出") << ledger::Expense << "  ﾒﾓ  ";
    QTest::newRow("支払") << ledger::Payment << "  ﾒﾓ  ";
}

// The blanks around the name are dropped for each master, while those around the remark depend on
// the kind. Comparing with the rows read before plus one also shows that the existing rows are
// untouched and that no question is asked for a new name.
void TestMasterEditing::registerNewTrimsByMaster()
{
    QFETCH(MasterKind, kind);
    QFETCH(QString, storedRemark);
    const QStringList before = masterRows(*fixture_, kind);
    Form form("  ﾊﾟﾝ  ", "  ﾒﾓ  ");
    QCOMPARE(ledger::RegisterMasterName(form.fields(), kind), MasterOutcome::ReloadList);
    QCOMPARE(masterRows(*fixture_, kind), before + QStringList{"ﾊﾟﾝ|" + storedRemark});
    QVERIFY(ui_->shown.isEmpty());
}

// Quotes, a piece of SQL naming the very table written to, and a long name must all be stored as
// plain text. Text pasted into the statement would break it or change its meaning at the first
// quote.
void TestMasterEditing::registerStoresAnyTextExactly()
{
    const QStringList names = {"O'Brien", "x'); DROP TABLE 適用; --", "とても長い名前の適用です三十バイトを越えます", "　全角　"};
    for (const QString& name : names) {
        Form form(name, "it's 'quoted'");
        QCOMPARE(ledger::RegisterMasterName(form.fields(), ledger::Description), MasterOutcome::ReloadList);
    }
    const QStringList rows = masterRows(*fixture_, ledger::Description);
    // The full-width blanks count as blanks and are trimmed.
    for (const QString& name : {names[0], names[1], names[2], QStringLiteral("全角")})
        QVERIFY2(rows.contains(name + "|it's 'quoted'"), qPrintable(name));
    // The two sample names plus four new ones give six rows: none was lost, merged or stored
    // twice.
    QCOMPARE(rows.size(), 2 + names.size());
}

void TestMasterEditing::registerExistingAsksBeforeOverwriting_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("typedRemark");
    QTest::addColumn<QString>("storedRemark");
    // Overwriting trims the remark even for 支出, whose remark keeps its blanks when the name is
    // new.
    QTest::newRow("OK") << true << "  野菜  " << "野菜";
    QTest::newRow("OK with an empty remark") << true << "" << "";
    QTest::newRow("Cancel") << false << "野菜" << "大根";
}

// The name is typed with blanks around it and must still be found as the registered one, or a
// second row would be added without a question. The changed row stays first; deleted and inserted
// again, it would come after ﾆﾝｼﾞﾝ.
void TestMasterEditing::registerExistingAsksBeforeOverwriting()
{
    QFETCH(bool, ok);
    QFETCH(QString, typedRemark);
    QFETCH(QString, storedRemark);
    ui_->answer(ok);
    Form form(" ﾀﾞｲｺﾝ ", typedRemark);
    QCOMPARE(ledger::RegisterMasterName(form.fields(), ledger::Expense),
             ok ? MasterOutcome::ReloadList : MasterOutcome::Stay);
    QCOMPARE(ui_->shown, QStringList{kOverwrite});
    QCOMPARE(masterRows(*fixture_, ledger::Expense), (QStringList{"ﾀﾞｲｺﾝ|" + storedRemark, "ﾆﾝｼﾞﾝ|人参"}));
}

void TestMasterEditing::emptyNamesAreRefusedWithoutTheFile_data()
{
    QTest::addColumn<MasterKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("registerMessage");
    QTest::addColumn<QString>("changeMessage");
    QTest::newRow("適用, empty") << ledger::Description << "" << "適用名を入力してください" << "変更適用名を入力してください";
    QTest::newRow("収入, blanks") << ledger::Income << "   " << "収入名を入力してください" << "変更収入名を入力してください";
    QTest::newRow("支出, empty") << ledger::Expense << "" << "支出名を入力してください" << "変更支出名を入力してください";
    QTest::newRow("支払, blanks") << ledger::Payment << "  " << "支払名を入力してください" << "変更支払名を入力してください";
}

// Registering looks at the name and changing at the new name, so the typed text goes into both
// fields. An empty current name is no reason to refuse a change, as
// changeFromAnEmptyNameNamesEntriesWithout shows.
void TestMasterEditing::emptyNamesAreRefusedWithoutTheFile()
{
    QFETCH(MasterKind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, registerMessage);
    QFETCH(QString, changeMessage);
    // Without the file, any opening would fail: the refusal must come first.
    QVERIFY(QFile::remove(fixture_->filePath()));
    Form form(typed, "ﾒﾓ", typed);
    QCOMPARE(ledger::RegisterMasterName(form.fields(), kind), MasterOutcome::Stay);
    QCOMPARE(ledger::ChangeMasterName(form.fields(), kind), MasterOutcome::Stay);
    QCOMPARE(ui_->shown, (QStringList{registerMessage, changeMessage}));
}

void TestMasterEditing::changeMovesTheLedgerToANewName()
{
    // Adds a second entry under ﾀﾞｲｺﾝ, so that the change has two entries to move, with another
    // name between them.
    fixture_->insert({{"20261201", "", "ﾀﾞｲｺﾝ", 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"}});
    // The leading blank of the new name is deliberate: a change stores name and remark untrimmed,
    // unlike registering.
    Form form("ﾀﾞｲｺﾝ", " 根菜 ", " ﾀﾞｲｺﾝ2");
    QCOMPARE(ledger::ChangeMasterName(form.fields(), ledger::Expense), MasterOutcome::ReloadEntryAndList);
    QVERIFY(ui_->shown.isEmpty());
    // The busy state was entered once and left again; a depth other than 0 would mean that it was
    // still on after the change.
    QCOMPARE(ui_->busyCount, 1);
    QCOMPARE(ui_->busyDepth, 0);
    // The new name and remark as typed; the current name stays.
    QCOMPARE(masterRows(*fixture_, ledger::Expense), (QStringList{"ﾀﾞｲｺﾝ|大根", "ﾆﾝｼﾞﾝ|人参", " ﾀﾞｲｺﾝ2| 根菜 "}));
    QCOMPARE(ledgerColumn(*fixture_, ledger::Expense), (QStringList{"", " ﾀﾞｲｺﾝ2", "ﾆﾝｼﾞﾝ", " ﾀﾞｲｺﾝ2"}));
    // Only this master's column moved.
    QCOMPARE(ledgerColumn(*fixture_, ledger::Description), (QStringList{"ｼｭｳﾆｭｳ", "ｼｮｸﾋ", "ｼｮｸﾋ", "ｼｮｸﾋ"}));
}

// Both names stay in the master, but the entries of ﾀﾞｲｺﾝ join those of ﾆﾝｼﾞﾝ. Unlike registering
// over an existing name, a change replaces the remark without asking.
void TestMasterEditing::changeToARegisteredNameOverwritesItsRemark()
{
    Form form("ﾀﾞｲｺﾝ", "根菜", "ﾆﾝｼﾞﾝ");
    QCOMPARE(ledger::ChangeMasterName(form.fields(), ledger::Expense), MasterOutcome::ReloadEntryAndList);
    QVERIFY(ui_->questions.isEmpty());
    QCOMPARE(masterRows(*fixture_, ledger::Expense), (QStringList{"ﾀﾞｲｺﾝ|大根", "ﾆﾝｼﾞﾝ|根菜"}));
    QCOMPARE(ledgerColumn(*fixture_, ledger::Expense), (QStringList{"", "ﾆﾝｼﾞﾝ", "ﾆﾝｼﾞﾝ"}));
}

// With both names equal only the remark changes, here from 現金 to お財布; the row is neither doubled
// nor moved.
void TestMasterEditing::changeToTheSameNameKeepsTheLedger()
{
    Form form("ｹﾞﾝｷﾝ", "お財布", "ｹﾞﾝｷﾝ");
    QCOMPARE(ledger::ChangeMasterName(form.fields(), ledger::Payment), MasterOutcome::ReloadEntryAndList);
    QCOMPARE(masterRows(*fixture_, ledger::Payment), (QStringList{"ｹﾞﾝｷﾝ|お財布", "VISAｶｰﾄﾞ|VISA"}));
    QCOMPARE(ledgerColumn(*fixture_, ledger::Payment), (QStringList{"", "ｹﾞﾝｷﾝ", "VISAｶｰﾄﾞ"}));
}

void TestMasterEditing::changeFromAnEmptyNameNamesEntriesWithout()
{
    fixture_->exec("INSERT INTO ルバノ3 ( 日付,収入,支出,単価,個数,金額,適用,支払 ) "
                   "VALUES ( '20261201','','ﾀﾞｲｺﾝ',1,1,1,'ｼｮｸﾋ',NULL )");
    // This entry holds one blank, which must not be taken for the empty name and so keeps its
    // value.
    fixture_->insert({{"20261202", "", "ﾀﾞｲｺﾝ", 1, 1, 1, "ｼｮｸﾋ", " "}});
    Form form("", "", "ｼﾞﾌﾞﾝ");
    QCOMPARE(ledger::ChangeMasterName(form.fields(), ledger::Payment), MasterOutcome::ReloadEntryAndList);
    // The empty text and null take the name; a blank is another text.
    QCOMPARE(ledgerColumn(*fixture_, ledger::Payment), (QStringList{"ｼﾞﾌﾞﾝ", "ｹﾞﾝｷﾝ", "VISAｶｰﾄﾞ", "ｼﾞﾌﾞﾝ", " "}));
    QCOMPARE(masterRows(*fixture_, ledger::Payment), (QStringList{"ｹﾞﾝｷﾝ|現金", "VISAｶｰﾄﾞ|VISA", "ｼﾞﾌﾞﾝ|"}));
}

void TestMasterEditing::changeFromBlanksKeepsTheSumsUsable_data()
{
    QTest::addColumn<MasterKind>("kind");
    QTest::addColumn<QString>("blank");
    QTest::newRow("適用, blanks") << ledger::Description << "  ";
    QTest::newRow("収入, a blank") << ledger::Income << " ";
    QTest::newRow("支出, a full-width blank") << ledger::Expense << QStringLiteral("\u3000");
    QTest::newRow("支払, blanks") << ledger::Payment << "   ";
    QTest::newRow("支払, empty") << ledger::Payment << "";
}

// Changes a blank name to a real one, then checks the kept sums in three ways: they are still
// usable, they give the figures computed straight from the ledger, and they equal sums built anew.
// Three value lists, each with null and with the blank, make six entries to be renamed.
void TestMasterEditing::changeFromBlanksKeepsTheSumsUsable()
{
    QFETCH(MasterKind, kind);
    QFETCH(QString, blank);
    const QString column = ledger::MasterTable(kind);
    // An expense, an income and an entry in no figure, each without a value
    // in the column, and each under the blank name.
    for (const char* values : {"'20261201','','ﾀﾞｲｺﾝ',100,2,200,'ｼｮｸﾋ','ｹﾞﾝｷﾝ'", "'20261202','ｷｭｳﾘｮｳ','',0,1,1000,'ｼｭｳﾆｭｳ',''",
                               "'20261203','','',0,1,50,'ｼｮｸﾋ','VISAｶｰﾄﾞ'"}) {
        for (const QVariant& name : {QVariant(), QVariant(blank)}) {
            fixture_->exec(QStringLiteral("INSERT INTO ルバノ3 ( 日付,収入,支出,単価,個数,金額,適用,支払 ) VALUES ( ") +
                           QString::fromUtf8(values) + QStringLiteral(" )"));
            // The insert gives the column an ordinary value; this puts null or the blank in its
            // place on the row just added, which has the highest rowid.
            fixture_->exec("UPDATE ルバノ3 SET " + column + "=? WHERE rowid=(SELECT max(rowid) FROM ルバノ3)", {name});
        }
    }
    Form form(blank, "", "ｼﾞﾌﾞﾝ");
    QCOMPARE(ledger::ChangeMasterName(form.fields(), kind), MasterOutcome::ReloadEntryAndList);
    // Entries with null must have taken the new name too, even where the typed name is blanks and
    // not empty.
    QCOMPARE(fixture_->column("SELECT count(*) FROM ルバノ3 WHERE " + column + " IS NULL OR " + column + "=?", {blank}),
             QStringList{"0"});
    store::Connection db(ledger::Shared().DbFileName);
    QVERIFY(store::summaryUsable(db, ledger::Shared().LedgerTable));
    // The sums are what the figures are read from, and they are those of
    // the statements over the ledger.
    for (const auto& [start, end] : {std::pair("20261201", "20261231"), std::pair("20260101", "20261231")}) {
        // Makes sure that kept sums exist for this period; without this check the comparison below
        // could pass without them having been used.
        QVERIFY(data::KeptSums::of(db, ledger::SharedLedgerFile(), start, end));
        ledger::CategoryNames byNewName;
        byNewName[kind] = "ｼﾞﾌﾞﾝ";
        for (const ledger::CategoryNames& f : {ledger::CategoryNames{}, byNewName}) {
            const data::PeriodTotals ours = ledger::ComputePeriodTotals(start, end, f);
            const data::PeriodTotals plain = testing::referenceTotals(db, start, end, f);
            // QCOMPARE accepts doubles that are merely close. Comparing the bits demands the very
            // same result from both ways of summing.
            QCOMPARE(std::bit_cast<quint64>(ours.expenseQuantity), std::bit_cast<quint64>(plain.expenseQuantity));
            QCOMPARE(std::bit_cast<quint64>(ours.expenseAmount), std::bit_cast<quint64>(plain.expenseAmount));
            QCOMPARE(std::bit_cast<quint64>(ours.incomeAmount), std::bit_cast<quint64>(plain.incomeAmount));
        }
    }
    // And they are what a fresh making from the ledger gives.
    const auto sumRows = [&] {
        // Sorted by its key columns, the list does not depend on the order in which the sums were
        // written.
        return fixture_->column(
            "SELECT 区分||'|'||段||'|'||期間||'|'||名前||'|'||件数||'|'||個数||'|'||金額 FROM ルバノ3_集計 ORDER BY 区分,段,期間,名前");
    };
    // Must be read before the rebuild below, which replaces the rows it is compared with.
    const QStringList kept = sumRows();
    {
        store::Transaction t(db);
        store::buildLedgerSummary(db, ledger::Shared().LedgerTable);
        t.commit();
    }
    QCOMPARE(sumRows(), kept);
}

// Runs the change to a new name and to a registered one, since the master is written differently
// in each. Per case, n from 1 to 3 fails that statement and n = 4 fails the commit, so eight
// failed changes must leave the file as it was.
void TestMasterEditing::changeFailingAnywhereLeavesMasterAndLedger()
{
    for (const bool toRegistered : {false, true}) {
        const QString newName = toRegistered ? "ﾆﾝｼﾞﾝ" : "ﾔｻｲ";
        // Read once per case: as no failed change may leave a trace, the same lists hold for all
        // four attempts.
        const QStringList master = masterRows(*fixture_, ledger::Expense);
        const QStringList ledgerBefore = ledgerColumn(*fixture_, ledger::Expense);
        // Each of the change's statements in turn, then its commit.
        for (int n = 1; n <= 4; ++n) {
            if (n <= 3)
                store::testing::failAtStatement(n);
            else
                store::testing::failNextCommit(store::DbFailure::DiskFull);
            Form form("ﾀﾞｲｺﾝ", "根菜", newName);
            QVERIFY_THROWS_EXCEPTION(store::DbError, ledger::ChangeMasterName(form.fields(), ledger::Expense));
            // Disarmed before the checks, which run statements of their own.
            store::testing::failAtStatement(0);
            QCOMPARE(masterRows(*fixture_, ledger::Expense), master);
            QCOMPARE(ledgerColumn(*fixture_, ledger::Expense), ledgerBefore);
        }
    }
}

// The first delete is refused and must leave the row. No answer is set for the second, which
// ScriptedInteraction then accepts. Entries keep the name ｼｮｸﾋ after it has left the master.
void TestMasterEditing::deleteAsksFirstAndKeepsTheLedger()
{
    ui_->answer(false);
    Form form(" ｼｮｸﾋ ", "");
    QCOMPARE(ledger::DeleteMasterName(form.fields(), ledger::Description), MasterOutcome::Stay);
    QCOMPARE(masterRows(*fixture_, ledger::Description), (QStringList{"ｼｭｳﾆｭｳ|収入", "ｼｮｸﾋ|食費"}));

    QCOMPARE(ledger::DeleteMasterName(form.fields(), ledger::Description), MasterOutcome::ReloadList);
    QCOMPARE(ui_->shown, (QStringList{kDelete, kDelete}));
    QCOMPARE(masterRows(*fixture_, ledger::Description), QStringList{"ｼｭｳﾆｭｳ|収入"});
    QCOMPARE(ledgerColumn(*fixture_, ledger::Description), (QStringList{"ｼｭｳﾆｭｳ", "ｼｮｸﾋ", "ｼｮｸﾋ"}));
}

void TestMasterEditing::deleteOfAMissingName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << "ﾅｲ";
    QTest::newRow("empty") << "";
}

// The question comes before the look for the name, so both texts are shown, in this order. An
// empty name takes the same path and gets no message of its own, unlike in registering.
void TestMasterEditing::deleteOfAMissingName()
{
    QFETCH(QString, name);
    Form form(name, "");
    QCOMPARE(ledger::DeleteMasterName(form.fields(), ledger::Income), MasterOutcome::Stay);
    QCOMPARE(ui_->shown, (QStringList{kDelete, "収入名がありません"}));
    QCOMPARE(masterRows(*fixture_, ledger::Income), QStringList{"ｷｭｳﾘｮｳ|給料"});
}

// Needs no GUI application: PlainField stands in for the screen's fields and ScriptedInteraction
// for its message boxes.
QTEST_GUILESS_MAIN(TestMasterEditing)
#include "test_masterediting.moc"
