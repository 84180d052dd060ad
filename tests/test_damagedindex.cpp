// A read error while the grid fetches more rows of a listing (a damaged
// index page) is reported as a damaged file and ends the program; it is
// never shown as a shorter listing.
#include "LedgerFixture.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "logic/entry/LedgerGridModel.h"
#include "program/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "ui/Fonts.h"

#include <QFile>
#include <QScrollBar>
#include <QtTest>

using testing::LedgerFixture;

namespace {

constexpr int kEntries = 3003;

const QString kDamaged = "ルバノ.MDB が壊れているか、家計簿のファイルではありません。"
                         "バックアップがあれば、それと置き換えてから起動し直してください。";

// Overwrites page `page` (counted from 1) of the file with zeros.
void zeroPage(const QString& path, int page, int pageSize)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(page - 1) * pageSize));
    QCOMPARE(f.write(QByteArray(pageSize, '\0')), qint64(pageSize));
}

// Drags the scroll bar down to the grid's last row and lets the program
// read on while idle, until the listing has been read to its end.
void scrollToTheEnd(QTableView* grid)
{
    auto* model = qobject_cast<ledger::LedgerGridModel*>(grid->model());
    QVERIFY(model);
    for (int i = 0; i < 1000 && model->listing() && !model->listing()->complete(); ++i) {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    // A failure met while the grid painted is reported once the paint is over.
    QCoreApplication::processEvents();
}

}  // namespace

class TestDamagedIndex : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void cleanup() { ui::UnloadScreen<ledger::EntryScreen>(); }
    void readErrorEndsTheProgramInsteadOfAShortListing_data();
    void readErrorEndsTheProgramInsteadOfAShortListing();
};

void TestDamagedIndex::readErrorEndsTheProgramInsteadOfAShortListing_data()
{
    QTest::addColumn<QString>("leaf");  // which leaf page of the index is zeroed
    QTest::newRow("undamaged") << "";
    QTest::newRow("first leaf") << "first";
    QTest::newRow("second leaf, among the rows read first") << "second";
    QTest::newRow("middle leaf") << "middle";
    QTest::newRow("last leaf") << "last";
}

void TestDamagedIndex::readErrorEndsTheProgramInsteadOfAShortListing()
{
    QFETCH(QString, leaf);
    LedgerFixture f;
    f.createEmptyLedger();
    f.exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<%1) "
                   "INSERT INTO ルバノ3 SELECT printf('2026%02d%02d', 1 + i % 12, 1 + i % 28), '', 'ﾀﾞｲｺﾝ', i, 1, i, "
                   "printf('適用%05d', i * 7 % %1), '' FROM n")
               .arg(kEntries));
    if (!leaf.isEmpty()) {
        QVERIFY2(!f.column("SELECT name FROM pragma_module_list WHERE name='dbstat'").isEmpty(),
                 "the engine has no dbstat table to find the index pages with");
        const QStringList leaves =
            f.column("SELECT pageno FROM dbstat WHERE name='ルバノ3_適用' AND pagetype='leaf' ORDER BY path");
        QVERIFY(leaves.size() >= 3);
        const int page = leaves[leaf == "first" ? 0 : leaf == "second" ? 1 : leaf == "last" ? leaves.size() - 1 : leaves.size() / 2].toInt();
        zeroPage(f.filePath(), page, f.column("PRAGMA page_size")[0].toInt());
    }

    testing::ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    ledger::EntryScreen* s = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(s);
    if (!leaf.isEmpty())  // the engine's words go to the log, not to the user
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database disk image is malformed"));
    QTest::mouseClick(s->Option2[1], Qt::LeftButton);  // 適用順
    scrollToTheEnd(s->DBGrid1);

    if (leaf.isEmpty()) {
        QCOMPARE(ui.shown, QStringList());
        QCOMPARE(ui.endStatus, std::nullopt);
        QCOMPARE(s->DBGrid1->model()->rowCount(), kEntries);
        return;
    }
    QCOMPARE(ui.shown.size(), 1);
    QCOMPARE(ui.shown[0], kDamaged);
    QCOMPARE(ui.endStatus, std::optional<int>(1));
}

QTEST_MAIN(TestDamagedIndex)
#include "test_damagedindex.moc"
