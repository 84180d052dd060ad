#pragma once
// Which programs have the ledger file open, told apart by a lock on a small
// file of their own beside it (<file>-使用中): every program holds a shared
// lock on it from the moment it has opened the ledger to its end, and a
// step that must have the file to itself (a restore of a backup) turns its
// own into an exclusive one, which is refused while any other program holds
// its shared lock.
//
// The lock is an open file description's lock (Linux's OFD locks): unlike
// the engine's POSIX locks on the ledger, it is not dropped when some other
// descriptor of the process on the file closes, two descriptors of one
// process conflict as two processes do, and a refused change from shared
// to exclusive leaves the shared lock in place. The engine's own locks on
// the ledger and its -shm are never touched: no descriptor of the ledger
// is opened here. The side file stays when the program ends; removing it
// would let a program that opens it anew lock another file than the ones
// already holding it.
#include <QString>

namespace store {

// The side file of `ledgerFile` that carries the locks.
QString holdFileOf(const QString& ledgerFile);

// Takes this program's shared lock on `ledgerFile`'s side file, waiting
// while another program has it to itself (a restore in progress), and
// keeps it to the end of the process or the next call (a test starts the
// program on one file after another). False, holding nothing, when the
// side file cannot be made or locked (a folder that cannot be written).
bool holdLedger(const QString& ledgerFile);

// Lets go of the lock taken by holdLedger.
void releaseLedgerHold();

// For the scope of a step that must have the file to itself: turns this
// program's lock into an exclusive one, without waiting, and back into a
// shared one at the end. A program that holds no lock on the file yet
// takes one of its own for the scope.
class SoleHold {
public:
    explicit SoleHold(const QString& ledgerFile);
    ~SoleHold();
    SoleHold(const SoleHold&) = delete;
    SoleHold& operator=(const SoleHold&) = delete;

    enum Outcome {
        Granted,      // no other program holds the file
        OthersHold,   // another program has it open
        Unavailable,  // the side file cannot be made or locked
    };
    Outcome outcome() const { return outcome_; }

private:
    int fd_ = -1;
    bool own_ = false;  // fd_ is this scope's own descriptor, closed with it
    Outcome outcome_ = Unavailable;
};

}  // namespace store
