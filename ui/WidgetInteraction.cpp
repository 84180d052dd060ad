#include "WidgetInteraction.h"

#include "Fonts.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {
namespace {

bool endingFlag = false;

QMessageBox::StandardButton ask(const QString& text, bool withCancel)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ルバノ"), text,
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setFont(minchoFont(9.75));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // A busy pointer set around the caller must not hide the box's own.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    QGuiApplication::restoreOverrideCursor();
    return static_cast<QMessageBox::StandardButton>(answer);
}

}  // namespace

void WidgetInteraction::message(const QString& text) { ask(text, false); }

bool WidgetInteraction::question(const QString& text) { return ask(text, true) == QMessageBox::Ok; }

void WidgetInteraction::setBusy(bool busy)
{
    if (busy) {
        if (busyDepth_++ == 0)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void WidgetInteraction::closeProgram(int status)
{
    // Before the event loop runs, leaving it is a no-op: start-up sees the
    // request (endRequested) and returns the status without entering it.
    endingFlag = true;
    QApplication::closeAllWindows();
    QCoreApplication::exit(status);
}

bool WidgetInteraction::ending() { return endingFlag; }

}  // namespace ui
