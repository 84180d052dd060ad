// The yardstick of the start-up: a program of the toolkit alone that shows
// one empty table in a maximised window, and at the end of that window's
// first painting writes its peak memory to the descriptor named by
// LEDGER_PROBE_FD and ends at once, as first_paint_probe does for the
// program. startup_bench starts the two the same way in the same run, so
// that the program's start is told as a multiple of what any program of
// the toolkit with such a window costs on the same machine.
#include "ProbeReport.h"

#include <QApplication>
#include <QTableView>

namespace {

class ProbeApplication : public QApplication {
public:
    using QApplication::QApplication;
    QWidget* window = nullptr;
    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool isRepaint = event->type() == QEvent::UpdateRequest;
        const bool handled = QApplication::notify(receiver, event);
        if (isRepaint && receiver == window)
            bench::reportFirstPaint();
        return handled;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ProbeApplication application(argc, argv);
    QTableView table;
    application.window = &table;
    table.showMaximized();
    return QApplication::exec();
}
