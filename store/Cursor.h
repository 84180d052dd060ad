#pragma once
// Statements prepared once on the engine's handle of a connection and run
// again and again: a query whose rows are stepped one at a time, and a
// write run with other values each time.
#include "RowValue.h"

#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Connection;

// A query prepared once whose rows are read one at a time as the engine
// yields them, run again from its first row with other values as often as
// needed. While a run has rows left, it keeps its connection reading the
// file as it was when the run began; inside a ReadTransaction every run
// reads the file as it was when the transaction began.
class Cursor {
public:
    Cursor(Connection& connection, const QString& sql);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    // Binds the values and starts from the first row (none current yet).
    void start(const QVariantList& values = {});
    // Makes the next row current; false past the last one. A failed read
    // (a damaged page) is a DbError.
    bool next();
    // A value of the current row, valid until the next call of next() or stop().
    RowValue value(int column) const;
    // Lets go of the run's rows.
    void stop();

private:
    QString sql_;
    sqlite3* handle_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// A statement prepared once and run again and again with other values, for
// a group of many like writes: each run binds its values as exec() does,
// without parsing the statement again.
class Statement {
public:
    Statement(Connection& connection, const QString& sql) : cursor_(connection, sql) {}
    void exec(const QVariantList& values);

private:
    Cursor cursor_;
};

}  // namespace store
