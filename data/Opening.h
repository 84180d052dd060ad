#pragma once
// The ledger file as start-up meets it: created when missing, recognised,
// looked at for damage, put into the journal its folder asks for, converted
// from the previous version and given its aids. Start-up chooses its
// messages from what these steps answer; the steps themselves show nothing.
//
// These writes come before any screen has read the file, so they announce
// nothing.
#include "LedgerFile.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace store {
class Connection;
}

namespace data {

// Creates a new ledger file with every table, index and sample row, the
// sample entries dated `today`; all or nothing, never over an existing file.
void CreateLedgerFile(const LedgerFile& file, const QString& locale, const QString& today);

// One connection to an existing file for the steps of start-up, opened with
// the scope (a store::DbError when the file does not open) and closed with it.
class Opening {
public:
    explicit Opening(const LedgerFile& file);
    ~Opening();
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;

    // Whether the file holds the tables of a ledger of this program, of this
    // version or the previous one. Reads only.
    bool holdsLedgerTables();
    // The day of the last look that found the file sound (empty when none).
    QString lastSoundCheck();
    // Reads every page; the problems found, none for a sound file.
    QStringList findDamage();
    // Converts a file that still holds the previous version's ledger, in one
    // transaction; a file of this version is left as it is.
    void convertPreviousVersion();
    // Puts the file into the journal its folder asks for (store/JournalMode.h):
    // false when the file lies in a network folder in the write-ahead log
    // that another program holds open, and is left as it was.
    bool useSafeJournal();
    // Makes what is missing of the indexes and sums kept beside the ledger;
    // returns whether they are all in place. Failures are DbErrors.
    bool keepLedgerAids();
    // Whether they are all in place. Reads only.
    bool ledgerAidsInPlace();
    void recordSoundCheck(const QString& day);

private:
    LedgerFile file_;
    std::unique_ptr<store::Connection> db_;
};

}  // namespace data
