#include "Failure.h"

#include "ui/Interaction.h"

namespace ledger {
namespace {

// A failure the user can put right without leaving the program: the file
// was in use, or the disk was full. The action's transaction has rolled
// back, so nothing of it is in the file, and it can be tried again.
bool recoverable(const store::DbError& error)
{
    return error.kind() == store::DbFailure::Busy || error.kind() == store::DbFailure::DiskFull;
}

}  // namespace

void ReportFatal(const store::DbError& error)
{
    ui::interaction().message(error.text());
    ui::interaction().endProgram(kFailureStatus);
}

void RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const store::DbError& error) {
        if (recoverable(error)) {
            ui::interaction().message(error.text());
            return;
        }
        ReportFatal(error);
    }
}

}  // namespace ledger
