#pragma once
// Connections to one file handed on from one operation to the next while a
// scope lasts, instead of each operation opening and closing its own.
//
// Opening a connection costs the engine the reading of the whole schema
// (the ledger's triggers are long texts) and, when no other connection
// holds the file open, the making and removing of its log and index files.
// A sequence of short operations that runs straight through, as the steps
// of start-up up to the first screen do, shares one connection within such
// a scope: a connection that an operation lets go with no statement open
// and no transaction begun is kept, and the next operation on the same
// file on the same thread takes it. The operations see nothing of it: one
// that holds its connection (the grid's listing) keeps it for itself, and
// the next one gets one of its own. The kept connections close when the
// scope ends; a connection that is let go afterwards closes as usual.
//
// Made and ended on one thread (connections belong to the thread that
// opened them); a scope within another of the same thread adds nothing.
#include <QString>

namespace store {

class ConnectionReuse {
public:
    explicit ConnectionReuse(const QString& fileName);
    ~ConnectionReuse();  // closes the kept connections
    ConnectionReuse(const ConnectionReuse&) = delete;
    ConnectionReuse& operator=(const ConnectionReuse&) = delete;

private:
    bool outermost_;
};

}  // namespace store
