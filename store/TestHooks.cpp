// The hook points as the tests and benchmarks have them: the faults they
// ask for are raised, the disk's work is counted, the busy timeout is theirs
// to shorten and the folder's file system theirs to name.
#include "TestHooks.h"

#include "FileLayer.h"
#include "StatementFailure.h"
#include "TestHookPoints.h"

#include <sqlite3.h>

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace store {
namespace {

// Statements still to come up to and including the one that fails; at 0 or below no failure is
// pending.
int faultCountdown = 0;
DbFailure faultKind = DbFailure::Other;
std::optional<DbFailure> commitFault;
std::atomic<int> busyTimeout{busyTimeoutMs};
bool readAheadHolding = false;
std::atomic<long long> testFrequentEntries{0};  // 0: the store's own
testing::DiskCounts counts;
std::function<void(hookpoints::CopyStage, const QString&)> copyStageHook;

// Guards testFileSystem; the environment's value is not kept under it.
std::mutex fileSystemMutex;
std::optional<std::uint32_t> testFileSystem;

// The file system the environment names for the whole run, read once.
std::optional<std::uint32_t> environmentFileSystem()
{
    // Initialised by the first call, so a later change of the variable has no effect in this
    // process.
    static const std::optional<std::uint32_t> named = []() -> std::optional<std::uint32_t> {
        const QByteArray text = qgetenv("LEDGER_TEST_FILE_SYSTEM");
        bool ok = false;
        // Base 0 takes the base from the prefix: "0x6969" gives 26985, "010" gives 8. An unset
        // variable or a text that is no number leaves ok false, and so names no type.
        const std::uint32_t type = text.toUInt(&ok, 0);
        if (!ok)
            return std::nullopt;
        return type;
    }();
    return named;
}

}  // namespace

namespace hookpoints {

void beforeStatement(const QString& sql)
{
    if (faultCountdown <= 0)
        return;
    // Armed with 3, two statements pass and the third raises. The count then stays at 0, so later
    // statements run until it is armed again.
    if (--faultCountdown == 0)
        raise(statementText(sql), QStringLiteral("injected failure"), faultKind);
}

void beforeCommit()
{
    // The exchange empties commitFault before raising, so one request fails one commit and a retry
    // goes through.
    if (const auto fault = std::exchange(commitFault, std::nullopt))
        raise(QStringLiteral("処理を確定できません"), QStringLiteral("injected failure"), *fault);
}

int busyTimeoutMs() { return busyTimeout.load(); }

long long frequentEntries(long long own)
{
    const long long named = testFrequentEntries.load();
    return named > 0 ? named : own;
}

std::uint32_t fileSystemType(std::uint32_t measured) { return testing::namedFileSystemType().value_or(measured); }

bool readAheadHeld() { return readAheadHolding; }

void fileSynced() { ++counts.fileSyncs; }
void folderSynced() { ++counts.folderSyncs; }
void fileTruncated() { ++counts.truncations; }

void copyReached(CopyStage stage, const QString& partFile)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (copyStageHook)
        copyStageHook(stage, partFile);
}

}  // namespace hookpoints

namespace testing {

void failNextCommit(DbFailure kind) { commitFault = kind; }

void failAtStatement(int n, DbFailure kind)
{
    faultCountdown = n;
    faultKind = kind;
}

void setBusyTimeoutMs(int ms) { busyTimeout = ms; }

void holdReadAhead(bool held) { readAheadHolding = held; }
void setFrequentEntries(long long entries) { testFrequentEntries = entries; }

void setFileSystemType(std::optional<std::uint32_t> type)
{
    const std::lock_guard<std::mutex> lock(fileSystemMutex);
    testFileSystem = type;
}

std::optional<std::uint32_t> namedFileSystemType()
{
    {
        const std::lock_guard<std::mutex> lock(fileSystemMutex);
        if (testFileSystem)
            return testFileSystem;
    }
    // Reached with the mutex released; a type set by a test has precedence over the environment's.
    return environmentFileSystem();
}

std::optional<std::uint32_t> FileSystemAs::setAndKeep(std::uint32_t type)
{
    const std::lock_guard<std::mutex> lock(fileSystemMutex);
    // Reading the old type and setting the new one under one lock lets no other change slip in
    // between and be lost. Nested scopes thus each put back what they found.
    return std::exchange(testFileSystem, type);
}

// When before_ is nullopt, this hands the choice back to the environment.
FileSystemAs::~FileSystemAs() { setFileSystemType(before_); }

DiskCounts diskCounts() { return counts; }

void onCopyStage(std::function<void(hookpoints::CopyStage, const QString&)> reached)
{
    copyStageHook = std::move(reached);
}

namespace {
int (*engineOpenDirectory)(const char*, int*) = nullptr;
int countedOpenDirectory(const char* path, int* fd)
{
    // Counted before the call, so an open that fails counts too.
    ++counts.folderSyncs;
    return engineOpenDirectory(path, fd);
}
}  // namespace

void countEngineFolderSyncs()
{
    useFileLayer();
    sqlite3_vfs* engineLayer = engineFileLayer();
    // A second call has to stop here: xGetSystemCall would then return countedOpenDirectory
    // itself, which would call itself without end.
    if (engineOpenDirectory || !engineLayer || !engineLayer->xGetSystemCall)
        return;
    engineOpenDirectory =
        reinterpret_cast<int (*)(const char*, int*)>(engineLayer->xGetSystemCall(engineLayer, "openDirectory"));
    // A layer that knows no such call gives null, and nothing is replaced.
    if (engineOpenDirectory)
        engineLayer->xSetSystemCall(engineLayer, "openDirectory",
                                    reinterpret_cast<sqlite3_syscall_ptr>(&countedOpenDirectory));
}

}  // namespace testing

}  // namespace store
