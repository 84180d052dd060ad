#pragma once
// The journal a file keeps its changes in, chosen by where its folder lies
// (FolderFileSystem.h).
//
// On a folder of this computer the file is in the write-ahead log, under
// which a connection holding an unfinished query (the listing grid) does
// not block the writes of others. On a network folder the log is unsafe
// (its index is memory shared on one computer only), and the file is in
// the rollback journal, which needs only the file system's locks; there a
// reader holds a lock that keeps the writers of other connections from
// committing until it has finished (readersBlockWriters).
namespace store {

class Connection;

enum class JournalSwitch {
    Done,      // the file is in the journal its folder asks for, or may stay in its old one for now
    LogHeld,   // on a network folder, still in the log, which another program holds open
};

// Puts the file of `connection` into the journal its folder asks for.
//
// On a folder of this computer: into the write-ahead log. A failure
// (another program holding the file longer than the busy timeout) is
// ignored, since the file stays usable in its old mode, and the switch is
// tried at the next start.
//
// On a network folder: a file in the log is switched back to the rollback
// journal, which copies the log into the file first. The switch needs the
// file to itself: while any other program has the file open (which on a
// network folder may be a program on another computer, using a log index
// this one cannot see) it is refused with LogHeld and the file is left in
// the log as it was; other failures of the switch raise a DbError. A file
// in a rollback journal is left in it.
JournalSwitch useSafeJournal(Connection& connection);

// Whether a reader on another connection keeps the writers of the file
// from committing: true unless the file is in the write-ahead log. Readers
// of such a file finish their reads before letting the program go on.
bool readersBlockWriters(Connection& connection);

}  // namespace store
