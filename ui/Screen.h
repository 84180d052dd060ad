#pragma once
// A screen: a maximised window without close, minimise or maximise box,
// whose controls all lie on one borderless panel Picture1 of 9615 by 6975
// twips, centred on the whole display (shifted by the centring offsets the
// screen is made with) at load and on every resize; a window the window
// manager restores to a smaller size has the panel centred on its own area
// instead, its left and top edges inside the window. Places and sizes are
// given in twips, 1440 to the logical inch.
#include "CommandMenu.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>
#include <QWidget>

namespace ui {

// Twips to device-independent pixels and back, at the display's logical DPI.
int toPixels(double twips);
double toTwips(int pixels);

// Width and height of the whole display in twips.
double screenWidthTwips();
double screenHeightTwips();

// How far the centred panel is moved right and down, in twips.
struct CentreOffsets {
    double x = 0;
    double y = 0;
};

class Screen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 9615;
    static constexpr int kPanelHeight = 6975;

    // The main screen lies at the bottom; every other one is shown over
    // the screens open below it and alone takes input while it is open.
    enum class Stacking { Main, OverOthers };

    Screen(const QString& name, const QString& caption, CentreOffsets offsets, Stacking stacking);

    // Shows the screen maximised over the current one; a screen not yet
    // loaded runs its load handler first, and stays hidden when the load
    // asked the program to end. A loaded one only comes forward, out of the
    // task bar if it was minimised.
    void showScreen();
    // Closes the screen and drops what its controls hold; the one below
    // becomes active without a new load.
    void unloadScreen();
    bool isLoaded() const { return loaded_; }

    QFrame* Picture1;

    // The screen's "戻る": Escape clicks it, so that going back by the key
    // runs the button's own handler, exactly as a click does. A screen
    // without one (the entry screen) takes nothing from Escape.
    void setBackButton(QAbstractButton* button) { backButton_ = button; }

    // The screen's commands beside its panel's buttons (CommandMenu.h):
    // their shortcuts, and the context menu that a right click on the
    // panel, the grid or a list opens.
    void setCommands(std::vector<Command> commands);
    CommandMenu* commandMenu() const { return commands_; }

    // Places a control at left, top, width and height in twips within its parent.
    static void place(QWidget* control, double left, double top, double width, double height);

    // Left and top of Picture1 in twips by the centring rule.
    static double panelLeftTwips(CentreOffsets offsets);
    static double panelTopTwips(CentreOffsets offsets);

signals:
    // The window manager's close (Alt+F4, a close button it draws anyway).
    // The screen stays; what it means is the screen's own affair, reported
    // after the close event has been refused.
    void closeRequested();

protected:
    // The screen's load handler.
    virtual void load() = 0;
    // Lets go of what the controls hold (a grid's query) when unloaded.
    virtual void unload() {}
    // Places Picture1 by the centring rule; in a window that is not
    // maximised, centred on the window itself with its top-left corner
    // inside it.
    void centrePanel();

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CentreOffsets offsets_;
    Stacking stacking_;
    QPointer<QAbstractButton> backButton_;
    CommandMenu* commands_ = nullptr;
    bool loaded_ = false;
    bool unloading_ = false;
};

// Deletes every window still open, the loaded screens among them, so that
// each lets go of what it holds (the entry screen's connection to the file)
// while the toolkit is still there; for the end of the program.
void dropWindows();

}  // namespace ui
