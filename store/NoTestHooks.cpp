// The hook points as the programs have them: nothing injected, nothing
// counted, the store's own busy timeout.
#include "BusyTimeout.h"
#include "TestHookPoints.h"

namespace store::hookpoints {

void beforeStatement(const QString&) {}
void beforeCommit() {}
int busyTimeoutMs() { return store::busyTimeoutMs; }
void fileSynced() {}
void folderSynced() {}
void fileTruncated() {}
void copyReached(CopyStage, const QString&) {}

}  // namespace store::hookpoints
