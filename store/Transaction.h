#pragma once
// Groups of statements on one connection: a write that is all or nothing,
// and reads that all see one state of the file.

namespace store {

class Connection;

// Reads of one connection that all see the file as it was when the
// transaction began, whatever other connections write meanwhile, until it
// ends. It writes nothing and blocks no writer.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& connection_;
};

// A number that changes whenever another connection has changed the file
// since this connection's last read; inside a ReadTransaction it stays
// what it was when the transaction began.
long long dataVersion(Connection& connection);

// Runs a group of statements as one: rolled back unless commit() is reached,
// so a failure or an exception in the middle leaves the file as it was. It
// takes the write lock when it begins (waiting the busy timeout), so a file
// held by another program fails it before anything is written.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace store
