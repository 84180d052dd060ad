#pragma once
// The one error type of the database layer. Every failure the engine
// reports (a file that will not open, a statement that fails, a unique index
// that refuses a row) becomes a DbError: its kind, and a text saying in
// Japanese what failed followed by the engine's own message. The program
// puts the words on the cause and what the user can do in front of it
// (ledger::FailureMessage).
#include <QSqlError>
#include <QString>

#include <stdexcept>

namespace store {

// What kind of failure the engine met, read from its result code. The
// failure policy tells the ones a user can recover from (the file in use,
// the disk full: the action is abandoned and may be tried again) from the
// ones that end the program.
enum class DbFailure { Busy, DiskFull, ReadOnly, Damaged, CannotOpen, Other };

class DbError : public std::runtime_error {
public:
    DbError(DbFailure kind, const QString& text);
    explicit DbError(const QString& text) : DbError(DbFailure::Other, text) {}
    DbFailure kind() const { return kind_; }
    const QString& text() const { return text_; }

private:
    DbFailure kind_;
    QString text_;
};

// The kind of an engine result code, primary or extended.
DbFailure failureOfResultCode(int code);
// The kind of a failure the database driver reports, by its engine code.
DbFailure failureOf(const QSqlError& error);


// Raises a DbError for a failed engine call: `what` says in Japanese what
// was being done, the engine's message follows on its own line. The kind is
// read from the error's result code.
[[noreturn]] void raise(const QString& what, const QSqlError& error);
[[noreturn]] void raise(const QString& what, const QString& engineMessage, DbFailure kind = DbFailure::Other);

}  // namespace store
