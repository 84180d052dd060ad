#pragma once
// The ledger file kept open by one more connection for the scope of an
// action whose screens close their connections and open new ones (a screen
// loaded anew after a rename): none of them closing is then the file's last
// connection, which would copy the whole write-ahead log back into the file
// there and then, inside the user's click. The log is copied back when the
// program has nothing else to do (store/LogUpkeep.h). The connection reads
// nothing, so it keeps no part of the log from being copied.
#include "LedgerFile.h"

#include <memory>

namespace store {
class Connection;
}

namespace data {

class FileKeptOpen {
public:
    explicit FileKeptOpen(const LedgerFile& file);
    ~FileKeptOpen();
    FileKeptOpen(const FileKeptOpen&) = delete;
    FileKeptOpen& operator=(const FileKeptOpen&) = delete;

private:
    std::unique_ptr<store::Connection> db_;
};

}  // namespace data
