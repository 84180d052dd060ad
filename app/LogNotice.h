#pragma once
// What the user is told when the log of the ledger file could not be copied
// back into it: nothing is lost, but the file is whole only together with
// its log until a later copy succeeds, so the two must be kept and copied
// together.
#include "store/LogUpkeep.h"

#include <QString>

namespace ledger {

// The message on a log left behind beside its file.
QString LogLeftBehindMessage(const store::LogLeftBehind& notice);

// Shows the message of every log left behind since the last call, once
// for each failed copy. Run after every handler and wherever start-up and
// the end of the program close the file.
void TellOfLogsLeftBehind();

}  // namespace ledger
