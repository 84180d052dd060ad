#pragma once
// The temporary file in which a new ledger file is built, hidden beside it
// as ".<name>.<random hex>.new" until it is complete. It is locked (flock)
// before the engine makes anything in it and stays locked until it lies
// under its own name, so that a start of another instance can tell a
// creation in progress from one that was interrupted (a killed program, a
// power cut) and remove only the leftovers of the latter.
#include <QString>

namespace store {

class CreationFile {
public:
    // Makes an empty, locked temporary file beside `target`, readable and
    // writable by its owner only (0600); raises a DbError when it cannot.
    explicit CreationFile(const QString& target);
    // Releases the lock. The file itself is put in place or removed by the
    // creation before.
    ~CreationFile();
    CreationFile(const CreationFile&) = delete;
    CreationFile& operator=(const CreationFile&) = delete;

    const QString& path() const { return path_; }
    // Removes the temporary file with the journal, log and log index the
    // engine made beside it: a creation that failed leaves nothing.
    void discard() const;

private:
    QString path_;
    int fd_ = -1;
};

// Removes from the folder of `fileName` what interrupted creations of it
// left: every temporary file that no creation holds locked, with its
// journal, log and log index, and such side files whose temporary file is
// gone. The journal of the ledger file itself is never touched: the engine
// needs it to recover the file.
void removeInterruptedCreations(const QString& fileName);
// The same for the temporary files of every name in `folder`, which holds
// files this program writes alone (the copies of a ledger).
void removeInterruptedCreationsIn(const QString& folder);

}  // namespace store
