// The hook points as the programs have them: nothing injected, nothing
// counted, the store's own busy timeout, the folder's own file system.
#include "BusyTimeout.h"
#include "TestHookPoints.h"

namespace store::hookpoints {

void beforeStatement(const QString&) {}
void beforeCommit() {}
int busyTimeoutMs() { return store::busyTimeoutMs; }
long long frequentEntries(long long own) { return own; }
std::uint32_t fileSystemType(std::uint32_t measured) { return measured; }
bool readAheadHeld() { return false; }
void fileSynced() {}
void folderSynced() {}
void fileTruncated() {}
void copyReached(CopyStage, const QString&) {}

}  // namespace store::hookpoints
