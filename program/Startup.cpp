#include "Startup.h"

#include "BackupProcess.h"

#include "app/AutomaticBackup.h"
#include "app/Failure.h"
#include "app/LedgerAidsAtStart.h"
#include "app/LedgerApp.h"
#include "app/LogNotice.h"
#include "app/OpenLedger.h"
#include "app/SharedLedgerFile.h"
#include "logic/colours/ColourScheme.h"
#include "screens/entry/EntryScreen.h"
#include "ui/FirstPaint.h"
#include "ui/ProgramIcon.h"
#include "ui/Fonts.h"
#include "interaction/Interaction.h"
#include "store/ConnectionReuse.h"
#include "ui/Screen.h"
#include "ui/ScreenSlot.h"
#include "ui/Translation.h"
#include "ui/WidgetInteraction.h"

#include <QApplication>

namespace ledger {

std::optional<int> Main(const QString& creationLocale)
{
    SetStartValues(creationLocale);
    // A failure that ends the program may be reported while start-up runs,
    // before the event loop that would carry the end out: the first screen's
    // load reports a damaged page through the failure policy and returns.
    // Every step is therefore followed by a look at whether the program is
    // to end, and start-up stops there with the screen unloaded.
    const auto stopped = [] { return ui::interaction().endRequested().has_value(); };
    try {
        if (!OpenLedgerDatabase(AidsAtOpen::Later))
            ui::interaction().endProgram(kFailureStatus);
        else
            HoldLedgerFile();
        // Its connection, the last to close, copied back a log left behind.
        TellOfLogsLeftBehind();
        // The steps from here to the shown entry screen run straight
        // through, each reading a little: they share one connection rather
        // than each opening the file (and reading its schema) anew.
        const store::ConnectionReuse oneConnection(Shared().DbFileName);
        if (!stopped())
            StartAutomaticBackups();
        if (!stopped()) {
            // The colours must be in place before the first screen loads:
            // every screen takes them in its load only.
            LoadColourScheme();
        }
        if (!stopped())
            ui::ShowScreen<EntryScreen>();
        // With the window up: what is missing beside the ledger is made
        // while the screen already answers from the ledger itself.
        if (!stopped())
            KeepLedgerAidsInView();
    } catch (const store::DbError& error) {
        ReportFatal(error);
    } catch (const std::exception& error) {
        ReportUnexpected(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportUnexpected(QString());
    }
    if (stopped()) {
        ui::UnloadScreen<EntryScreen>();
        TellOfLogsLeftBehind();
        return ui::interaction().endRequested();
    }
    return std::nullopt;
}

int RunProgram(const QString& creationLocale)
{
    // The windows name the program's desktop entry and carry its icon, so
    // the desktop groups them under it: on Wayland by the entry's name, on
    // X11 by the windows' class, which the toolkit builds from the
    // application's name (the class) and RESOURCE_NAME (the instance), else
    // from the executable's name, which differs between the two programs
    // and is not ASCII. A RESOURCE_NAME the user set is kept.
    ui::nameProgramIcon(QStringLiteral(":/icons/rubano.png"));
    QGuiApplication::setDesktopFileName(QStringLiteral(LEDGER_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral(LEDGER_WM_CLASS));
    if (!qEnvironmentVariableIsSet("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", QByteArray(LEDGER_WM_CLASS).toLower());
    ui::installFontSubstitutes();
    ui::installToolkitTranslation();
    ui::WidgetInteraction interaction;
    ui::setInteraction(&interaction);

    std::optional<int> status = Main(creationLocale);
    if (!status) {
        // The icon is decoded (and under X11 handed to the server) once the
        // entry screen has been drawn: its first picture does not show it,
        // and the desktop takes it whenever it comes. A message before it
        // sets it first (ui/ProgramIcon.h).
        ui::afterFirstPaint(ui::LoadedScreen<EntryScreen>(), ui::showProgramIcon);
        const int loopStatus = QApplication::exec();
        status = interaction.endRequested().value_or(loopStatus);
    }
    // The screens still loaded let go of what they hold while the toolkit
    // is still there: the entry screen's grid keeps a connection to the
    // file, and the last connection to close copies the log back into the
    // file and removes it, so that the file alone holds every entry.
    ui::dropWindows();
    TellOfLogsLeftBehind();
    // With the windows gone and the file closed: the copy, when anything
    // was written, in a process of its own that the end does not wait for.
    BackUpAtEnd([](const QString& file) { StartBackupProcess(file); });
    ui::setInteraction(nullptr);
    return *status;
}

}  // namespace ledger
