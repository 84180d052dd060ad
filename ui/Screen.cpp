#include "Screen.h"

#include "interaction/Interaction.h"
#include "WidgetInteraction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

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

// The shown screens from the bottom up: the last one is on top and takes input.
std::vector<QPointer<Screen>>& shownScreens()
{
    static std::vector<QPointer<Screen>> screens;
    return screens;
}

}  // namespace

int toPixels(double twips) { return static_cast<int>(std::lround(twips * dpi() / kTwipsPerInch)); }

double toTwips(int pixels) { return pixels * kTwipsPerInch / dpi(); }

double screenWidthTwips() { return toTwips(displaySize().width()); }

double screenHeightTwips() { return toTwips(displaySize().height()); }

Screen::Screen(const QString& name, const QString& caption, CentreOffsets offsets, Stacking stacking)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      offsets_(offsets),
      stacking_(stacking)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (stacking == Stacking::OverOthers)
        setWindowModality(Qt::ApplicationModal);
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::NoFrame);
    Picture1->resize(toPixels(kPanelWidth), toPixels(kPanelHeight));
    // A window the window manager restores from maximised is never made
    // smaller than the panel, so the whole panel stays within reach.
    setMinimumSize(Picture1->size());
}

void Screen::showScreen()
{
    if (!loaded_) {
        loaded_ = true;
        try {
            load();
        } catch (...) {
            // A load that failed half-way (the file held by another
            // program) leaves nothing shown; the next showing loads afresh.
            loaded_ = false;
            unload();
            throw;
        }
        centrePanel();
        // A load that met a failure ending the program (reported by the
        // failure policy, not thrown) leaves the screen hidden: nothing may
        // be typed into a file that the program is leaving.
        if (interaction().endRequested())
            return;
    }
    const bool comingForward = isVisible();
    auto& shown = shownScreens();
    std::erase_if(shown, [this](const QPointer<Screen>& s) { return !s || s == this; });
    // The main screen loaded anew while screens are shown over it (it
    // follows a write made on one of them, an undo there) stays below
    // them: the top one keeps the input.
    const bool underOthers = stacking_ == Stacking::Main &&
                             std::any_of(shown.begin(), shown.end(), [](const QPointer<Screen>& s) { return s->isVisible(); });
    if (underOthers)
        shown.insert(shown.begin(), this);
    else
        shown.emplace_back(this);
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    show();
    if (underOthers) {
        shown.back()->raise();
        shown.back()->activateWindow();
        return;
    }
    if (comingForward)
        raise();
    activateWindow();
}

void Screen::unloadScreen()
{
    unloading_ = true;
    close();
    unload();
    loaded_ = false;
    unloading_ = false;
    // The screen below becomes the active one, whatever the window manager
    // would pick.
    auto& shown = shownScreens();
    std::erase_if(shown, [this](const QPointer<Screen>& s) { return !s || s == this; });
    if (!shown.empty() && shown.back()->isVisible())
        shown.back()->activateWindow();
}

double Screen::panelLeftTwips(CentreOffsets offsets)
{
    return screenWidthTwips() / 2 - kPanelWidth / 2.0 + offsets.x;
}

double Screen::panelTopTwips(CentreOffsets offsets)
{
    return screenHeightTwips() / 2 - kPanelHeight / 2.0 + offsets.y;
}

void Screen::centrePanel()
{
    // A screen opens maximised, so one not yet shown is placed as a
    // maximised one.
    const bool maximised = !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    if (maximised) {
        Picture1->move(toPixels(panelLeftTwips(offsets_)), toPixels(panelTopTwips(offsets_)));
        return;
    }
    // A window the window manager has made smaller than the display
    // (restored from maximised): the rule on the display would put the
    // panel partly outside it, so it is centred on the window's own area
    // instead, never with its left or top edge out of reach.
    const QSize room = size() - Picture1->size();
    const int left = room.width() / 2 + toPixels(offsets_.x);
    const int top = room.height() / 2 + toPixels(offsets_.y);
    Picture1->move(std::max(0, left), std::max(0, top));
}

void Screen::place(QWidget* control, double left, double top, double width, double height)
{
    control->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

void Screen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centrePanel();
}

void Screen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Maximised and restored windows place the panel differently, also
    // when the window keeps its size.
    if (event->type() == QEvent::WindowStateChange)
        centrePanel();
}

void Screen::closeEvent(QCloseEvent* event)
{
    // A screen closes only when it is unloaded or the program ends. A close
    // asked for by the window manager is refused here and handed to the
    // screen once the event is over, so that what it does (end the program,
    // go back) never runs inside the close of this window.
    if (unloading_ || WidgetInteraction::ending()) {
        event->accept();
        return;
    }
    event->ignore();
    QTimer::singleShot(0, this, [this] {
        if (loaded_)
            emit closeRequested();
    });
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    // Escape comes here when no control of the screen took it. A message
    // box is a window of its own, so its Escape (Cancel) never does.
    if (backButton_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // A held key goes back one screen, not through the ones below too.
        if (!event->isAutoRepeat())
            backButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Screen::setCommands(std::vector<Command> commands)
{
    delete commands_;
    commands_ = new CommandMenu(this, std::move(commands));
}

void Screen::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on any control that has no menu of its own (the
    // panel, a button, a label, the grid, a list) comes up to here.
    if (!commands_) {
        QWidget::contextMenuEvent(event);
        return;
    }
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse)
        commands_->popup(event->globalPos());
    else
        commands_->popupAtFocus();
}

void dropWindows()
{
    // Deleting a window may delete others it owns: each is taken only if
    // still there.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
}

}  // namespace ui
