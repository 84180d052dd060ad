#include "Startup.h"

#include "Failure.h"
#include "LedgerApp.h"
#include "LogNotice.h"
#include "OpenLedger.h"
#include "screens/colours/ColourScheme.h"
#include "screens/entry/EntryScreen.h"
#include "ui/Fonts.h"
#include "ui/Interaction.h"
#include "ui/Screen.h"
#include "ui/Translation.h"
#include "ui/WidgetInteraction.h"

#include <QApplication>
#include <QIcon>

namespace ledger {

std::optional<int> Main(const QString& creationLocale)
{
    SetStartValues(creationLocale);
    try {
        if (!OpenLedgerDatabase())
            return kFailureStatus;
        // Its connection, the last to close, copied back a log left behind.
        TellOfLogsLeftBehind();
        // The colours must be in place before the first screen loads: every
        // screen takes them in its load only.
        LoadColourScheme();
        ui::ShowScreen<EntryScreen>();
    } catch (const store::DbError& error) {
        ui::interaction().message(FailureMessage(error));
        TellOfLogsLeftBehind();
        return kFailureStatus;
    }
    return std::nullopt;
}

int RunProgram(const QString& creationLocale)
{
    // The windows carry the program's icon and name its desktop entry, so
    // the desktop groups them under it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/rubano.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.rubano.Rubano"));
    ui::installFontSubstitutes();
    ui::installToolkitTranslation();
    ui::WidgetInteraction interaction;
    ui::setInteraction(&interaction);

    if (const auto stopped = Main(creationLocale)) {
        ui::setInteraction(nullptr);
        return *stopped;
    }
    const int status = QApplication::exec();
    // The screens still loaded let go of what they hold while the toolkit
    // is still there: the entry screen's grid keeps a connection to the
    // file, and the last connection to close copies the log back into the
    // file and removes it, so that the file alone holds every entry.
    ui::DropWindows();
    TellOfLogsLeftBehind();
    ui::setInteraction(nullptr);
    return status;
}

}  // namespace ledger
