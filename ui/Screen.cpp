#include "Screen.h"

#include "WidgetInteraction.h"
#include "app/LedgerApp.h"

#include <QCloseEvent>
#include <QApplication>
#include <QScreen>

#include <cmath>

namespace ui {
namespace {

constexpr double kTwipsPerInch = 1440.0;

double dpi()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInch() : 96.0;
}

QSize displaySize()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

}  // namespace

int toPixels(double twips) { return static_cast<int>(std::lround(twips * dpi() / kTwipsPerInch)); }

double toTwips(int pixels) { return pixels * kTwipsPerInch / dpi(); }

double screenWidthTwips() { return toTwips(displaySize().width()); }

double screenHeightTwips() { return toTwips(displaySize().height()); }

Screen::Screen(const QString& name, const QString& caption)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::NoFrame);
    Picture1->resize(toPixels(kPanelWidth), toPixels(kPanelHeight));
}

void Screen::showScreen()
{
    if (!loaded_) {
        // Only the topmost screen takes input.
        if (QWidget* below = QApplication::activeWindow(); below && below != this)
            setWindowModality(Qt::ApplicationModal);
        loaded_ = true;
        load();
        centrePanel();
    }
    showMaximized();
    activateWindow();
}

void Screen::unloadScreen()
{
    unloading_ = true;
    close();
    loaded_ = false;
    unloading_ = false;
}

double Screen::panelLeftTwips()
{
    return screenWidthTwips() / 2 - kPanelWidth / 2.0 + ledger::Shared().CentreOffsetX;
}

double Screen::panelTopTwips()
{
    return screenHeightTwips() / 2 - kPanelHeight / 2.0 + ledger::Shared().CentreOffsetY;
}

void Screen::centrePanel() { Picture1->move(toPixels(panelLeftTwips()), toPixels(panelTopTwips())); }

void Screen::place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

void Screen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centrePanel();
}

void Screen::closeEvent(QCloseEvent* event)
{
    // No screen has a close box: it closes only when unloaded or when the
    // program ends.
    if (unloading_ || WidgetInteraction::ending())
        event->accept();
    else
        event->ignore();
}

}  // namespace ui
