#pragma once
// The one policy for database failures that no operation catches: the
// failure's message is shown; a file in use or a full disk abandons the
// action only, every other failure ends the program with a non-zero status.
#include "store/DbError.h"

#include <functional>

namespace ledger {

inline constexpr int kFailureStatus = 1;

// Shows the failure's text and ends the program.
void ReportFatal(const store::DbError& error);

// Runs one event handler under that policy. Every handler of every screen
// goes through here, so no exception ever crosses the toolkit's event loop.
void RunHandler(const std::function<void()>& handler);

// Wraps a handler for connecting to a signal.
template <class F>
auto Guarded(F handler)
{
    return [handler](auto&&... args) { RunHandler([&] { handler(args...); }); };
}

}  // namespace ledger
