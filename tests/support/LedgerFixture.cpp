/*
 * Gives a test its own ledger file by moving the whole process into a temporary directory and
 * setting the shared state that the program's code reads. As both belong to the process, one
 * fixture should be alive at a time. The file has to be created before rows are put in or read.
 * The helpers open a connection for the length of a call and keep none between calls. Small fills
 * go row by row through insert(); large ones share insertWithAidsMadeAfter().
 */
#include "LedgerFixture.h"

#include "core/Clock.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "app/OpenLedger.h"
#include "store/Connection.h"
#include "store/LedgerSummary.h"
#include "store/QuotedName.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace testing {

LedgerFixture::LedgerFixture() : previousDir_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
    ledger::SetStartValues(kLocale);
    ledger::SetTodayForTesting(kSampleDay);
}

LedgerFixture::~LedgerFixture()
{
    // This body runs before the members are destroyed, so the process has left the directory by
    // the time dir_ removes it.
    ledger::SetTodayForTesting(QDate());
    QDir::setCurrent(previousDir_);
}

// Built on dir_, not on the working directory, so it still names the file if a test moves
// elsewhere.
QString LedgerFixture::filePath() const { return QDir(dir_.path()).filePath(ledger::Shared().DbFileName); }

void LedgerFixture::createSampleFile()
{
    // kSampleDayText must stay the same day as kSampleDay, which the constructor sets as today.
    store::createLedgerFile(ledger::Shared().DbFileName, ledger::Shared().CreationLocale, kSampleDayText,
                            ledger::SharedLedgerFile().tables);
    // As start-up leaves it after making a new file.
    ledger::Shared().LedgerAidsKept = true;
}

void LedgerFixture::createEmptyLedger()
{
    createSampleFile();
    // Only the ledger table is emptied here; this statement leaves the other tables as creation
    // filled them.
    exec(QStringLiteral("DELETE FROM ") + ledger::Shared().LedgerTable);
}

void LedgerFixture::insert(const std::vector<Entry>& entries)
{
    store::Connection db(ledger::Shared().DbFileName);
    store::Transaction t(db);
    // The column list and the values bound below must keep the same order; insertAtOnce() repeats
    // both.
    const QString sql = QStringLiteral("INSERT INTO ") + ledger::Shared().LedgerTable +
                        QStringLiteral(" (日付,収入,支出,単価,個数,金額,適用,支払) VALUES (?,?,?,?,?,?,?,?)");
    for (const Entry& e : entries)
        db.exec(sql, {e.date, e.income, e.expense, e.unitPrice, e.quantity, e.amount, e.description, e.payment});
    t.commit();
}

namespace {

// Runs `insert` in one transaction with the ledger's indexes and kept sums
// dropped, and makes them again once afterwards from their own
// definitions: the quick way to put many rows into the ledger.
void insertWithAidsMadeAfter(const std::function<void(store::Connection&, const QString&)>& insert)
{
    const QString table = ledger::Shared().LedgerTable;
    store::Connection db(ledger::Shared().DbFileName);
    store::Transaction t(db);
    std::vector<std::pair<QString, QString>> indexes;
    // The definitions are read before the drop, since SQLite forgets them with the index. Indexes
    // without SQL text are those it makes itself for UNIQUE and PRIMARY KEY; they cannot be
    // dropped by hand and stay.
    for (store::Query q = db.select(QStringLiteral("SELECT name,sql FROM sqlite_master "
                                                   "WHERE type='index' AND tbl_name=? AND sql IS NOT NULL"),
                                    {table});
         !q.atEnd(); q.next())
        indexes.emplace_back(q.value(0).toString(), q.value(1).toString());
    // A loop of its own, because SQLite refuses to drop an index while a query on the same
    // connection is still being read.
    for (const auto& index : indexes)
        db.exec(QStringLiteral("DROP INDEX ") + store::quotedName(index.first));
    store::dropLedgerSummary(db, table);
    insert(db, table);
    // Creating an index covers the rows that were in the table before as well as the new ones.
    for (const auto& index : indexes)
        db.exec(index.second);
    store::buildLedgerSummary(db, table);
    // The drops, the rows and the remaking are committed together, so another connection sees the
    // ledger as it was before or complete.
    t.commit();
}

}  // namespace

void LedgerFixture::insertAtOnce(const std::vector<Entry>& entries)
{
    insertWithAidsMadeAfter([&](store::Connection& db, const QString& table) {
        // Prepared once for all entries, and gone when the callback returns, before the indexes
        // are made again.
        store::Statement insert(db, QStringLiteral("INSERT INTO ") + table +
                                        QStringLiteral(" (日付,収入,支出,単価,個数,金額,適用,支払) VALUES (?,?,?,?,?,?,?,?)"));
        for (const Entry& e : entries)
            insert.exec({e.date, e.income, e.expense, e.unitPrice, e.quantity, e.amount, e.description, e.payment});
    });
}

void LedgerFixture::insertGenerated(int count, const QString& columns)
{
    insertWithAidsMadeAfter([&](store::Connection& db, const QString& table) {
        // With count 3, i runs 0, 1, 2: 2+1<3 fails and ends it. Row 0 comes before the condition
        // is asked, so count must be at least 1. `columns` is put in last, so a remainder such as
        // i%28 in it is not read as a place marker.
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<%1) "
                               "INSERT INTO %2 (日付,収入,支出,単価,個数,金額,適用,支払) SELECT %3 FROM n")
                    .arg(count)
                    .arg(table, columns));
    });
}

void LedgerFixture::exec(const QString& sql, const QVariantList& values)
{
    store::Connection db(ledger::Shared().DbFileName);
    db.exec(sql, values);
}

std::vector<QVariantList> rowsOf(const QString& file, const QString& sql, const QVariantList& values)
{
    store::Connection db(file);
    std::vector<QVariantList> out;
    store::Query q = db.select(sql, values);
    // The query stands on its first row after select(), so atEnd() is asked before reading; no
    // rows give an empty vector.
    for (; !q.atEnd(); q.next()) {
        QVariantList row;
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.value(i);
        out.push_back(row);
    }
    return out;
}

QStringList columnOf(const QString& file, const QString& sql, const QVariantList& values)
{
    QStringList out;
    // A null comes out as an empty string here, just as an empty text does.
    for (const QVariantList& row : rowsOf(file, sql, values))
        out << row.value(0).toString();
    return out;
}

std::vector<QVariantList> LedgerFixture::rows(const QString& sql, const QVariantList& values) const
{
    return rowsOf(ledger::Shared().DbFileName, sql, values);
}

QStringList LedgerFixture::ledgerRows() const
{
    QStringList out;
    for (const QVariantList& row : rows(QStringLiteral("SELECT 日付,収入,支出,単価,個数,金額,適用,支払 FROM %1 ORDER BY rowid")
                                            .arg(ledger::Shared().LedgerTable))) {
        QStringList values;
        // Nulls and empty texts look alike between the bars; use rows() where the difference
        // matters.
        for (const QVariant& v : row)
            values << v.toString();
        out << values.join(u'|');
    }
    return out;
}

QStringList LedgerFixture::column(const QString& sql, const QVariantList& values) const
{
    return columnOf(ledger::Shared().DbFileName, sql, values);
}

QStringList LedgerFixture::fileNames() const
{
    return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray LedgerFixture::fileBytes() const
{
    // The main file alone: committed changes that are still in the write-ahead log lie in a file
    // beside it and are not in these bytes.
    QFile f(filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace testing
