#pragma once
// A ledger file in a temporary working directory, with the shared state set
// as start-up sets it, and small helpers for filling and reading it.
#include "logic/entry/EntryEditing.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <cstdint>
#include <vector>

namespace testing {

inline const QDate kSampleDay(2026, 12, 20);
inline const QString kSampleDayText = QStringLiteral("20261220");

// The locale text the 32-bit program gives a new file.
inline const QString kLocale = QStringLiteral(";LANGID=0x0411;CP=932;COUNTRY=0");
// From how many expense entries in a year a name is frequent for the sums
// by combinations of names in the tests' files (TestFrequentNames.cpp).
inline constexpr long long kFrequentEntries = 40;

// File systems a test names for the ledger's folder (store/TestHooks.h):
// one of this computer (ext4), on which the file is in the write-ahead
// log, and a network one (NFS), on which it is in the rollback journal.
// The tests of what the log does name the first, so that they hold when
// the whole suite runs as on a network folder (LEDGER_TEST_FILE_SYSTEM).
inline constexpr std::uint32_t kLocalFileSystem = 0xEF53;
inline constexpr std::uint32_t kNetworkFileSystem = 0x6969;

// One ledger entry, in column order.
using Entry = ledger::EntryValues;

// The rows of a query on `file` (a ledger, or a copy of one), each as its
// column values; the first column of every row as text.
std::vector<QVariantList> rowsOf(const QString& file, const QString& sql, const QVariantList& values = {});
QStringList columnOf(const QString& file, const QString& sql, const QVariantList& values = {});

class LedgerFixture {
public:
    // Moves into a new temporary directory, sets the start values and fixes
    // today at kSampleDay. The previous directory is restored at the end.
    LedgerFixture();
    ~LedgerFixture();

    QString dir() const { return dir_.path(); }
    QString filePath() const;  // ルバノ.MDB in that directory

    // Creates the file as start-up would on OK, dated kSampleDay.
    void createSampleFile();
    // Creates the file and empties its ledger.
    void createEmptyLedger();
    void insert(const std::vector<Entry>& entries);
    // The quick way to fill a large ledger, for a fixture that does not
    // look at the triggers: in one transaction, with the ledger's indexes
    // and kept sums dropped and made again once afterwards, instead of
    // kept up to date row by row. The rows, indexes and sums are those
    // insert() gives; only the pages hold them more densely.
    void insertAtOnce(const std::vector<Entry>& entries);
    // Adds `count` generated entries the same quick way, in one statement:
    // `columns` is the select list of the eight ledger columns in order,
    // over the row number i (0 to count-1).
    void insertGenerated(int count, const QString& columns);
    void exec(const QString& sql, const QVariantList& values = {});

    // The rows of a query, each as its column values.
    std::vector<QVariantList> rows(const QString& sql, const QVariantList& values = {}) const;
    // Every row of the ledger as "日付|収入|支出|単価|個数|金額|適用|支払", in rowid order.
    QStringList ledgerRows() const;
    // The first column of every row as text.
    QStringList column(const QString& sql, const QVariantList& values = {}) const;
    QByteArray fileBytes() const;
    // Every file in the directory, hidden ones too, sorted by name.
    QStringList fileNames() const;

private:
    QString previousDir_;
    QTemporaryDir dir_;
};

}  // namespace testing
