#include "Failure.h"

#include "ui/Interaction.h"

namespace ledger {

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
        ReportFatal(error);
    }
}

}  // namespace ledger
