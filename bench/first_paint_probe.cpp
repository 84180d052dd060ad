// The program as a user starts it, up to the first time its entry screen is
// drawn: the same start-up as the program's own main, and at the end of the
// first painting of the entry screen's window it writes its peak memory to
// the descriptor named by LEDGER_PROBE_FD and ends at once. Run by
// startup_bench as a process of its own, so that what is timed includes
// starting the process, loading the libraries, the toolkit and the fonts.
#include "ProbeReport.h"
#include "program/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "ui/ScreenSlot.h"

#include <QApplication>

namespace {

class ProbeApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool isRepaint = event->type() == QEvent::UpdateRequest;
        const bool handled = QApplication::notify(receiver, event);
        // A top-level window paints itself and every child in answer to an
        // update request; the entry screen's first one has drawn the grid's
        // rows and the totals.
        if (isRepaint && receiver == ui::LoadedScreen<ledger::EntryScreen>())
            bench::reportFirstPaint();
        return handled;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ProbeApplication application(argc, argv);
    return ledger::RunProgram(QStringLiteral(";LANGID=0x0411;CP=932;COUNTRY=0"));
}
