#pragma once
// What start-up tells the user when it will not use the ledger file: what
// is wrong with it and what to do, wholly in Japanese. Every text names the
// file (`fileName`) and says that it was left as it was; start-up then
// ends. The engine's and the system's own words on the cause are not part
// of them: start-up writes those to the log (LogFailureDetail).
#include "store/DbError.h"
#include "store/FileAccess.h"

#include <QString>

namespace ledger {

// Something lies under the file's name that the engine is not to open (a
// folder, an empty file, a log that is a link...); `look` is what
// store::lookAtFile found, of any kind but Missing and File.
QString UnusableFileMessage(const QString& fileName, const store::FileLook& look);

// The file or its folder cannot be written.
QString NotWritableMessage(const QString& fileName, store::WriteAccess access);

// The engine could not open the file, or could not read its list of tables.
QString OpeningFailureMessage(const QString& fileName, const store::DbError& error);

// The file opened but holds no ledger of this program.
QString NotALedgerMessage(const QString& fileName);

// The file lies in a network folder and is still in the write-ahead log,
// which another program holds open: it cannot be switched to the journal
// that is safe there.
QString SharedFolderInUseMessage(const QString& fileName);

// The look for damage found problems in the file.
QString DamageFoundMessage(const QString& fileName);

}  // namespace ledger
