#pragma once
// The one error type of the database layer. Every failure the engine
// reports (a file that will not open, a statement that fails, a unique index
// that refuses a row) becomes a DbError whose text is shown to the user as
// it stands: a Japanese sentence saying what failed, then the engine's own
// message.
#include <QSqlError>
#include <QString>

#include <stdexcept>

namespace store {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Raises a DbError for a failed engine call: `what` says in Japanese what
// was being done, the engine's message follows on its own line.
[[noreturn]] void raise(const QString& what, const QSqlError& error);
[[noreturn]] void raise(const QString& what, const QString& engineMessage);

}  // namespace store
