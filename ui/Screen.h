#pragma once
// A screen: a maximised window without close, minimise or maximise box,
// whose controls all lie on one borderless panel Picture1 of 9615 by 6975
// twips, centred on the whole display (shifted by the shared offsets) at
// load and on every resize. Places and sizes are given in twips, 1440 to
// the logical inch.
#include <QFrame>
#include <QWidget>

namespace ui {

// Twips to device-independent pixels and back, at the display's logical DPI.
int toPixels(double twips);
double toTwips(int pixels);

// Width and height of the whole display in twips.
double screenWidthTwips();
double screenHeightTwips();

class Screen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 9615;
    static constexpr int kPanelHeight = 6975;

    Screen(const QString& name, const QString& caption);

    // Shows the screen maximised over the current one; a screen not yet
    // loaded runs its load handler first. A loaded one only comes forward.
    void showScreen();
    // Closes the screen; the one below becomes active without a new load.
    // The caller drops the screen afterwards (deleteLater).
    void unloadScreen();
    bool isLoaded() const { return loaded_; }

    QFrame* Picture1;

    // Left and top of Picture1 in twips by the centring rule.
    static double panelLeftTwips();
    static double panelTopTwips();

protected:
    // The screen's load handler.
    virtual void load() = 0;
    // Places Picture1 by the centring rule.
    void centrePanel();
    // Places a control at left, top, width and height in twips within its parent.
    static void place(QWidget* control, int left, int top, int width, int height);

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool loaded_ = false;
    bool unloading_ = false;
};

}  // namespace ui
