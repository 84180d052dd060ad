#pragma once
// The one policy for database failures that no operation catches: the
// failure's message is shown; a file in use or a full disk abandons the
// action only, every other failure ends the program with a non-zero status.
// Every handler of every screen is connected through OnEvent, so it runs
// under this policy and no exception ever crosses the toolkit's event loop.
#include "store/DbError.h"

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace ledger {

inline constexpr int kFailureStatus = 1;

// What the user is shown of a failure, wholly in Japanese: a sentence
// naming the file, the cause and what to do (for a file that cannot be
// opened because it is missing, that it is missing); for a failure whose
// cause only the engine's words could tell, that the operation failed and
// where those words went. The engine's words themselves, in its own
// language and with the statement that failed, are for a helper: they go
// to the log (LogFailureDetail), never into the message.
QString FailureMessage(const store::DbError& error);

// Writes `detail` (the engine's or the system's own words on a failure the
// user is told of) to the program's log: the logging category
// "rubano.failure", by default the standard error, which a desktop session
// keeps in its journal.
void LogFailureDetail(const QString& detail);

// Logs the failure's own text, shows its message and ends the program;
// once the program is ending after another failure, only ends it.
void ReportFatal(const store::DbError& error);

// Any other exception: a program fault. Its message says that nothing is
// left half-written, and the program ends; the fault's own words
// (`detail`, when it has any) go to the log. Once the program is ending
// after another failure, it only ends.
QString UnexpectedFailureMessage();
void ReportUnexpected(const QString& detail);

// Runs one event handler under that policy, catching every exception,
// then tells of a log the handler left behind beside the file
// (TellOfLogsLeftBehind).
void RunHandler(const std::function<void()>& handler);

// Connects `handler` to `signal` of `sender` for as long as `context`
// lives, run under the failure policy. The handler takes the signal's
// arguments or none.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection OnEvent(Sender* sender, Signal signal, const QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto&&... args) {
        RunHandler([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    });
}

// A handler that answers whether the user's step may go on (a field that
// may be left), run under the same policy; a failure answers no.
template <class Handler>
std::function<bool()> GuardedCheck(Handler handler)
{
    return [handler = std::move(handler)] {
        bool mayGoOn = false;
        RunHandler([&] { mayGoOn = handler(); });
        return mayGoOn;
    };
}

}  // namespace ledger
