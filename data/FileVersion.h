#pragma once
// Tells whether a ledger file may have changed since a moment, whoever
// wrote it: this program, another copy of it, or a tool writing the file
// directly, without a history step of its own. The engine counts, on each
// connection, the commits of every other connection to the file; one
// connection is held open for the watch, so that its count goes on from
// one look to the next, and the caller's own writes go through it.
#include <QString>

#include <memory>

namespace store {
class Connection;
}

namespace data {

class FileVersion {
public:
    explicit FileVersion(const QString& file);
    ~FileVersion();
    FileVersion(const FileVersion&) = delete;
    FileVersion& operator=(const FileVersion&) = delete;

    // The file's version now: unchanged from an earlier look only when no
    // other connection committed a write in between. Raises a
    // store::DbError when the file cannot be read.
    long long now();
    // The watching connection, for work of the caller's own: what it
    // commits there does not move the version.
    store::Connection& connection() { return *watch_; }

private:
    std::unique_ptr<store::Connection> watch_;
};

}  // namespace data
