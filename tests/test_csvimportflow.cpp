// The import of a CSV file as the preview runs it, without the screen: the
// open dialog and the file read and planned with a progress that can be
// cancelled, a file that cannot be read said in Japanese, each choice of
// the preview planning the file again, repeated rows combined, and the
// rows stored with the period widened, the listing made again and the
// counts said; a cancel writing nothing.
#include "LedgerFixture.h"
#include "PlainFields.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "core/CodePage932.h"
#include "data/History.h"
#include "logic/csv/CsvImportFlow.h"
#include "logic/csv/ImportRowsModel.h"
#include "logic/entry/EntryEditing.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using data::ImportStatus;
using ledger::CsvEncoding;
using ledger::CsvImport;
using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

// Put before UTF-8 bytes it makes the file read as Utf8WithMark; the same text without it is read
// as Utf8.
const QByteArray kMark("\xEF\xBB\xBF");

// The two dates are the period an entry form starts with. kOwnFile repeats the first row and adds
// one date before and one after the period, so its import has to widen both ends.
const std::vector<Entry> kLedgerRows = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261203", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
};

// The program's own export: a row the ledger holds, two new ones around
// the ledger's dates, a refused one (no real day).
const QString kOwnFile = "日付,収入,支出,単価,個数,金額,適用,支払\r\n"
                         "20261201,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n"
                         "20261125,,ﾆﾝｼﾞﾝ,50,3,150,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n"
                         "20261231,,ｶﾞｿﾘﾝ,150.5,10,1505,ｸﾙﾏ,VISAｶｰﾄﾞ\r\n"
                         "20261332,,ｶﾞｿﾘﾝ,1,1,1,ｸﾙﾏ,\r\n";

// A statement with two equal withdrawals on one day.
const QString kStatement = "取引日,摘要,お引出し,お預入れ\r\n"
                           "2026/12/05,ｺﾝﾋﾞﾆ,\"1,200\",\r\n"
                           "2026/12/05,ｺﾝﾋﾞﾆ,\"1,200\",\r\n"
                           "2026/12/10,ｷｭｳﾘｮｳ,,\"250,000\"\r\n";

QStringList fates(const CsvImport& import)
{
    QStringList out;
    for (const data::ImportRow& row : import.plan().rows)
        out << QString::number(row.line) + " " + ledger::ImportStatusText(row.status);
    return out;
}

// The entry screen's fields as the logic sees them, without widgets.
struct PlainEntryForm {
    // The form below keeps pointers to these members, so it can be used only as long as this
    // object lives, and the object must stay where it was made.
    testing::PlainField date, price, quantity, start, end;
    ledger::ByCategory<testing::PlainField> names, filters;
    testing::PlainCaption amount;
    std::array<testing::PlainCaption, 6> totals;
    testing::PlainChoice sortOrder, mode;
    ledger::LedgerGrid grid;
    ledger::EntryForm form;

    PlainEntryForm()
    {
        form = {.Text1 = &date,
                .Text2 = &price,
                .Text3 = &quantity,
                .names = {&names.description, &names.income, &names.expense, &names.payment},
                .Label1 = &amount,
                .Text9 = &start,
                .Text8 = &end,
                .filters = {&filters.description, &filters.income, &filters.expense, &filters.payment},
                .totals = {&totals[0], &totals[1], &totals[2], &totals[3], &totals[4], &totals[5]},
                .sortOrder = &sortOrder,
                .mode = &mode,
                .grid = &grid,
                .waitingTotals = {}};
        // Runs once the pointers are set, and takes the period from the ledger: 20261201 to
        // 20261203 for kLedgerRows. A PlainEntryForm is therefore made after init has filled the
        // file.
        ledger::LoadEntryFields(form);
    }
    int listed()
    {
        return grid.model()->rowCount();
    }
};

}  // namespace

class TestCsvImportFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The folder last used is the user's setting: kept apart from the
        // other tests that run at the same time.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    }
    void init();
    void cleanup();

    void fileIsReadAndPlanned_data();
    void fileIsReadAndPlanned();
    void fileThatCannotBePreviewedIsSaid_data();
    void fileThatCannotBePreviewedIsSaid();
    void cancelBeforeThePreview_data();
    void cancelBeforeThePreview();
    void encodingChosenPlansAgain();
    void separatorChosenPlansAgain();
    void mappingChosenByHand();
    void lineAloneMayBeARow();
    void repeatedRowsStayCombined();
    void applyStoresWidensAndSays();
    void cancelledApplyWritesNothing();
    void nothingToAddIsNotApplied();

private:
    QString write(const QString& name, const QByteArray& bytes);
    std::optional<CsvImport> open(const QString& name, const QByteArray& bytes);

    // Kept for the whole run, because init opens and clears the settings in this folder before
    // each test; the ledger and the scripted answers are made anew each time.
    QTemporaryDir settingsDir_;
    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
};

void TestCsvImportFlow::init()
{
    // Drops the folder remembered by the test before, so that the first open dialog starts in the
    // ledger's folder again.
    QSettings(QSettings::UserScope, "rubano", "rubano").clear();
    f_ = std::make_unique<LedgerFixture>();
    f_->createEmptyLedger();
    f_->insert(kLedgerRows);
    ui_ = std::make_unique<ScriptedInteraction>();
}

void TestCsvImportFlow::cleanup()
{
    ui_.reset();
    f_.reset();
}

// Gives the full path, or an empty string if the file could not be opened or took fewer bytes than
// given. A folder within the name must already exist.
QString TestCsvImportFlow::write(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(f_->dir()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

std::optional<CsvImport> TestCsvImportFlow::open(const QString& name, const QByteArray& bytes)
{
    // The path is queued before the flow starts, since the open dialog takes its answer while
    // OpenCsvImport runs. The result is empty when the user cancelled or the file cannot be
    // previewed.
    ui_->openAnswers.push_back(write(name, bytes));
    return ledger::OpenCsvImport();
}

void TestCsvImportFlow::fileIsReadAndPlanned_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("origin");
    QTest::newRow("own export, UTF-8 with the mark")
        << kMark + kOwnFile.toUtf8() << int(CsvEncoding::Utf8WithMark) << "," << "対応: 自動（ルバノの書き出し）";
    // Replacing each comma works for kOwnFile because none stands inside a field; in kStatement it
    // would also break up amounts such as "1,200".
    QTest::newRow("own export, Shift_JIS, tabs")
        << std::get<QByteArray>(ledger::EncodeCodePage932(QString(kOwnFile).replace(',', '\t')))
        << int(CsvEncoding::CodePage932) << "\t" << "対応: 自動（ルバノの書き出し）";
    QTest::newRow("statement") << kStatement.toUtf8() << int(CsvEncoding::Utf8) << ","
                               << "対応: 見出しから推定（確かめてください）";
}

void TestCsvImportFlow::fileIsReadAndPlanned()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, separator);
    QFETCH(QString, origin);
    // A folder other than the ledger's, so that the last check can tell the remembered folder from
    // the one a first dialog starts in.
    QVERIFY(QDir(f_->dir()).mkdir("明細"));
    const std::optional<CsvImport> import = open("明細/取込.csv", bytes);
    QVERIFY(import);
    QCOMPARE(ui_->openDialogs.size(), 1);
    QCOMPARE(ui_->openDialogs[0][0], QStringLiteral("CSV から取り込む"));
    QCOMPARE(QDir(ui_->openDialogs[0][1]).canonicalPath(), QDir(f_->dir()).canonicalPath());
    // A single progress covers both the reading and the planning.
    QCOMPARE(ui_->progressTexts, QStringList{"CSV を取り込んでいます…"});
    QCOMPARE(ui_->shown, QStringList{});
    QCOMPARE(ui_->busyDepth, 0);
    QCOMPARE(int(import->plan().encoding), encoding);
    QCOMPARE(QString(import->plan().separator), separator);
    QCOMPARE(import->mappingOrigin(), origin);
    QCOMPARE(import->fileName(), QStringLiteral("取込.csv"));
    // The next dialog starts where this file was.
    QVERIFY(!ledger::OpenCsvImport());
    // No answer was queued for this second dialog, so it counts as cancelled; just the folder it
    // started in matters.
    QCOMPARE(QDir(ui_->openDialogs[1][1]).canonicalPath(), QDir(QDir(f_->dir()).filePath("明細")).canonicalPath());
}

void TestCsvImportFlow::fileThatCannotBePreviewedIsSaid_data()
{
    QTest::addColumn<QByteArray>("bytes");  // nothing is written for a missing file
    QTest::addColumn<QString>("message");
    // Ends at the opening bracket: the reason that follows comes from outside this test, so the
    // message is compared by its beginning.
    QTest::newRow("missing") << QByteArray() << "x.csv を読み込めませんでした（";
    // 0x81 cannot start a character in UTF-8, and in Shift_JIS it needs a second byte that a space
    // cannot be.
    QTest::newRow("neither UTF-8 nor Shift_JIS")
        << QByteArray("abc,\x81\x20,1") << "x.csv は取り込めません。\nファイルの文字コードがUTF-8でもShift_JISでもありません";
    QTest::newRow("no rows") << QByteArray("\r\n\r\n") << "x.csv には取り込む行がありません。";
}

void TestCsvImportFlow::fileThatCannotBePreviewedIsSaid()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // The missing file is known by its message, and its path is handed over without writing
    // anything there.
    const QString path = bytes.isEmpty() && message.contains("読み込めません") ? QDir(f_->dir()).filePath("x.csv")
                                                                              : write("x.csv", bytes);
    ui_->openAnswers.push_back(path);
    QVERIFY(!ledger::OpenCsvImport());
    QCOMPARE(ui_->shown.size(), 1);
    QVERIFY2(ui_->shown[0].startsWith(message), qPrintable(ui_->shown[0]));
    QCOMPARE(ui_->busyDepth, 0);
}

void TestCsvImportFlow::cancelBeforeThePreview_data()
{
    QTest::addColumn<int>("cancelAfter");
    // The first advance falls in the reading and the second in the planning, so these two numbers
    // stop the flow in each part.
    QTest::newRow("while reading") << 1;
    QTest::newRow("while planning") << 2;
}

void TestCsvImportFlow::cancelBeforeThePreview()
{
    QFETCH(int, cancelAfter);
    ui_->cancelAfter = cancelAfter;
    QVERIFY(!open("取込.csv", kOwnFile.toUtf8()));
    // Equal counts show that no further progress was told after the cancel.
    QCOMPARE(ui_->advances, cancelAfter);
    QCOMPARE(ui_->shown, QStringList{});
    QCOMPARE(ui_->busyDepth, 0);
}

void TestCsvImportFlow::encodingChosenPlansAgain()
{
    const QByteArray bytes = std::get<QByteArray>(ledger::EncodeCodePage932(kOwnFile));
    std::optional<CsvImport> import = open("取込.csv", bytes);
    QVERIFY(import);
    QCOMPARE(import->plan().encoding, CsvEncoding::CodePage932);
    QVERIFY(import->canApply());
    import->setEncoding(CsvEncoding::Utf8);
    QCOMPARE(import->plan().encoding, CsvEncoding::Utf8);
    // The kanji and kana bytes of code page 932 do not form valid UTF-8, so the whole file is
    // refused and nothing can be applied.
    QVERIFY(import->plan().refusal);
    QVERIFY(!import->canApply());
    import->setEncoding(CsvEncoding::CodePage932);
    QVERIFY(!import->plan().refusal);
    QCOMPARE(fates(*import), (QStringList{"2 登録済", "3 追加", "4 追加", "5 不可"}));
    QCOMPARE(import->plan().rows[1].entry.expense, QStringLiteral("ﾆﾝｼﾞﾝ"));
}

void TestCsvImportFlow::separatorChosenPlansAgain()
{
    std::optional<CsvImport> import = open("取込.tsv", QString(kOwnFile).replace(',', '\t').toUtf8());
    QVERIFY(import);
    QCOMPARE(import->plan().separator, QChar('\t'));
    import->setSeparator(',');
    // Each line is one field then: no column is known, no row is read.
    QCOMPARE(import->plan().header.size(), 1);
    QCOMPARE(import->counts().toAdd, 0);
    // All four lines below the header are refused, even the one the ledger holds, as a row of one
    // field cannot be read as an entry.
    QCOMPARE(import->counts().refused, 4);
    import->setSeparator('\t');
    QCOMPARE(import->counts().toAdd, 2);
    // No column was chosen by hand, so the mapping is found automatically again once the header
    // splits into its eight names.
    QCOMPARE(import->mappingOrigin(), QStringLiteral("対応: 自動（ルバノの書き出し）"));
}

void TestCsvImportFlow::mappingChosenByHand()
{
    // A statement without a header: the first line is a row as well.
    const QString rows = kStatement.mid(kStatement.indexOf('\n') + 1);
    std::optional<CsvImport> import = open("明細.csv", rows.toUtf8());
    QVERIFY(import);
    QCOMPARE(import->plan().rows.size(), 2u);  // the first line read as a header
    import->setFirstLineIsHeader(false);
    QCOMPARE(import->plan().rows.size(), 3u);
    QCOMPARE(import->mappingOrigin(), QStringLiteral("対応: 指定"));
    QCOMPARE(import->counts().refused, 3);  // no column gives a date yet
    // Looks the column up by its caption, so that this test does not depend on the order of
    // kMappedColumns. Both sides become QString because comparing the pointers would compare
    // addresses; an unknown caption gives -1.
    auto columnOf = [](const char16_t* caption) {
        for (int i = 0; i < static_cast<int>(std::size(ledger::kMappedColumns)); ++i)
            if (QString::fromUtf16(ledger::kMappedColumns[i].caption) == QString::fromUtf16(caption))
                return i;
        return -1;
    };
    import->setColumn(columnOf(u"日付"), 0);
    import->setColumn(columnOf(u"出金"), 2);
    import->setColumn(columnOf(u"入金"), 3);
    import->setColumn(columnOf(u"適用"), 1);
    QCOMPARE(import->counts().refused, 3);  // neither an income nor an expense name
    import->setFixedText(0, "ｶｲﾓﾉ");  // 支出名
    import->setFixedText(1, "ｼｭｳﾆｭｳ");  // 収入名
    QCOMPARE(fates(*import), (QStringList{"1 追加", "2 重複", "3 追加"}));
    // Refers into the present plan, so it is read before the next choice plans the file again.
    const data::Entry& first = import->plan().rows[0].entry;
    QCOMPARE(first.date, QStringLiteral("20261205"));
    QCOMPARE(first.expense, QStringLiteral("ｶｲﾓﾉ"));
    QCOMPARE(first.description, QStringLiteral("ｺﾝﾋﾞﾆ"));
    QCOMPARE(first.unitPrice, 1200.0);
    QCOMPARE(import->plan().rows[2].entry.income, QStringLiteral("ｼｭｳﾆｭｳ"));
    // Turning the header back on keeps the columns chosen.
    import->setFirstLineIsHeader(true);
    QCOMPARE(fates(*import), (QStringList{"2 追加", "3 追加"}));
    QCOMPARE(import->plan().rows[0].entry.expense, QStringLiteral("ｶｲﾓﾉ"));
}

void TestCsvImportFlow::lineAloneMayBeARow()
{
    std::optional<CsvImport> import = open("1行.csv", "20261205,,ﾊﾟﾝ,150,1,150,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n");
    QVERIFY(import);
    QCOMPARE(ui_->shown, QStringList{});
    // The only line was taken as the header. The preview still opens without a message, unlike for
    // a file of blank lines, so that the user can turn the header off.
    QCOMPARE(import->plan().rows.size(), 0u);
    QVERIFY(!import->canApply());
    import->setFirstLineIsHeader(false);
    import->setColumn(0, 0);  // 日付
    import->setColumn(2, 2);  // 支出
    import->setColumn(3, 3);  // 単価
    import->setColumn(4, 4);  // 個数
    import->setColumn(6, 6);  // 適用
    // Date, expense, unit price, quantity and description are enough: the amount and the payment
    // were given no column, and the row can still be added.
    QCOMPARE(fates(*import), QStringList{"1 追加"});
    QVERIFY(import->canApply());
}

void TestCsvImportFlow::repeatedRowsStayCombined()
{
    std::optional<CsvImport> import = open("明細.csv", kStatement.toUtf8());
    QVERIFY(import);
    QCOMPARE(fates(*import), (QStringList{"2 追加", "3 重複", "4 追加"}));
    import->combineRepeated();
    QCOMPARE(fates(*import), (QStringList{"2 追加", "3 統合", "4 追加"}));
    QCOMPARE(import->plan().rows[0].entry.quantity, 2.0);
    QCOMPARE(import->plan().rows[0].entry.amount, 2400.0);
    // A later choice plans the file again, and the rows stay combined.
    import->setFixedText(3, "ｷﾞﾝｺｳ");  // 支払
    QCOMPARE(fates(*import), (QStringList{"2 追加", "3 統合", "4 追加"}));
    // Still 2 after the new plan: the combining is done once on freshly read rows and not on top
    // of the quantity already added up.
    QCOMPARE(import->plan().rows[0].entry.quantity, 2.0);
    QCOMPARE(import->plan().rows[0].entry.payment, QStringLiteral("ｷﾞﾝｺｳ"));
    QCOMPARE(import->counts().combined, 1);
}

void TestCsvImportFlow::applyStoresWidensAndSays()
{
    PlainEntryForm screen;
    QCOMPARE(screen.start.text(), QStringLiteral("20261201"));
    QCOMPARE(screen.end.text(), QStringLiteral("20261203"));
    screen.filters.payment.setText("ｹﾞﾝｷﾝ");
    // Stands for a total worked out before the import; it must be empty afterwards, as it would no
    // longer fit the ledger.
    screen.totals[0].setText("1");
    std::optional<CsvImport> import = open("取込.csv", kMark + kOwnFile.toUtf8());
    QVERIFY(import);
    const QStringList before = f_->ledgerRows();
    QVERIFY(ledger::ApplyCsvImport(screen.form, *import));
    // The new rows follow the old ones in the file's order, although 20261125 is now the earliest
    // date of all.
    QCOMPARE(f_->ledgerRows(), before + QStringList({"20261125||ﾆﾝｼﾞﾝ|50|3|150|ｼｮｸﾋ|ｹﾞﾝｷﾝ",
                                                    "20261231||ｶﾞｿﾘﾝ|150.5|10|1505|ｸﾙﾏ|VISAｶｰﾄﾞ"}));
    QCOMPARE(screen.start.text(), QStringLiteral("20261125"));
    QCOMPARE(screen.end.text(), QStringLiteral("20261231"));
    // The ledger's kept bounds have to move together with the two fields of the screen.
    QCOMPARE(ledger::Shared().LedgerMinDate, QStringLiteral("20261125"));
    QCOMPARE(ledger::Shared().LedgerMaxDate, QStringLiteral("20261231"));
    // Listed again over the widened period, by the filters as they stand.
    QCOMPARE(screen.filters.payment.text(), QStringLiteral("ｹﾞﾝｷﾝ"));
    // Of the four entries now stored, those of 20261201 and 20261125 were paid by ｹﾞﾝｷﾝ; the
    // salary has no payment and the last entry has a card.
    QCOMPARE(screen.listed(), 2);
    QCOMPARE(screen.totals[0].text(), QString());
    QCOMPARE(ui_->shown, QStringList{"2件を取り込みました。\n取り込まなかった行: 取り込めない行 1件、登録済の行 1件"});
    // One progress from opening the file and one from storing the rows.
    QCOMPARE(ui_->progressTexts.size(), 2);
    QCOMPARE(ui_->busyDepth, 0);
    // Compared first, so that the next line has a name to read: a failed QCOMPARE leaves the
    // function.
    QCOMPARE(data::UndoStepName(ledger::SharedLedgerFile()), std::optional<QString>("取込 取込.csv 2件"));
    QVERIFY(ledger::IsImportStep(*data::UndoStepName(ledger::SharedLedgerFile())));
    QVERIFY(!ledger::IsImportStep("登録 20261201 ｼｮｸﾋ 200"));
}

void TestCsvImportFlow::cancelledApplyWritesNothing()
{
    PlainEntryForm screen;
    std::optional<CsvImport> import = open("取込.csv", kOwnFile.toUtf8());
    QVERIFY(import);
    const QByteArray before = f_->fileBytes();
    // advances goes on counting from the opening of the file, so the limit is set relative to it;
    // a fixed number could already have been passed before the storing starts.
    ui_->cancelAfter = ui_->advances + 1;  // the next telling cancels
    QVERIFY(!ledger::ApplyCsvImport(screen.form, *import));
    // The whole file is compared, not just its entries, so a history step or a remembered mapping
    // written before the cancel would be noticed too.
    QCOMPARE(f_->fileBytes(), before);
    QCOMPARE(screen.start.text(), QStringLiteral("20261201"));
    QCOMPARE(ui_->shown, QStringList{});
    QCOMPARE(ui_->busyDepth, 0);
}

void TestCsvImportFlow::nothingToAddIsNotApplied()
{
    PlainEntryForm screen;
    std::optional<CsvImport> import = open("取込.csv", QString("日付,収入,支出,単価,個数,金額,適用,支払\r\n"
                                                              "20261201,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n")
                                                          .toUtf8());
    QVERIFY(import);
    QCOMPARE(fates(*import), QStringList{"2 登録済"});
    QVERIFY(!import->canApply());
    const QByteArray before = f_->fileBytes();
    // Taken after the opening, which tells progress of its own. An unchanged count below shows
    // that the import was turned down before any storing began.
    const int told = ui_->advances;
    QVERIFY(!ledger::ApplyCsvImport(screen.form, *import));
    QCOMPARE(f_->fileBytes(), before);
    QCOMPARE(ui_->advances, told);
    QCOMPARE(ui_->shown, QStringList{});
}

QTEST_MAIN(TestCsvImportFlow)
#include "test_csvimportflow.moc"
