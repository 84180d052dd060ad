/*
 * Runs the start-up steps on one ledger file by handing them to the store functions. Creation is a
 * free function that needs no Opening; the other steps share the connection the constructor opens,
 * and take the table names from the LedgerFile kept beside it.
 */
#include "Opening.h"

#include "store/Connection.h"
#include "store/DamageCheck.h"
#include "store/JournalMode.h"
#include "store/LedgerAids.h"
#include "store/LedgerTables.h"
#include "store/Schema.h"

namespace data {

void CreateLedgerFile(const LedgerFile& file, const QString& locale, const QString& today)
{
    store::createLedgerFile(file.fileName, locale, today, file.tables);
}

Opening::Opening(const LedgerFile& file) : file_(file), db_(std::make_unique<store::Connection>(file.fileName)) {}

Opening::~Opening() = default;

bool Opening::holdsLedgerTables()
{
    return store::holdsLedgerTables(*db_, file_.tables.ledger, file_.tables.oldLedger);
}

QString Opening::lastSoundCheck() { return store::lastSoundCheck(*db_); }

QStringList Opening::findDamage() { return store::findDamage(*db_); }

void Opening::convertPreviousVersion()
{
    // An empty result means there is nothing to convert, and the upgrade is skipped.
    std::optional<store::Query> oldRows = store::openOldLedger(*db_, file_.tables);
    if (oldRows)
        store::upgradeLedger(*db_, oldRows, file_.tables);
}

// Every result other than Done is reported as false.
bool Opening::useSafeJournal() { return store::useSafeJournal(*db_) == store::JournalSwitch::Done; }

bool Opening::keepLedgerAids() { return store::keepLedgerAids(*db_, file_.ledger()); }

bool Opening::ledgerAidsInPlace() { return store::ledgerAidsInPlace(*db_, file_.ledger()); }

void Opening::recordSoundCheck(const QString& day) { store::recordSoundCheck(*db_, day); }

}  // namespace data
