#pragma once
// A read-only grid whose rows the user chooses: a click on a row or on its
// record selector, or moving the current row with the keyboard, reports the
// row when it is another than the one chosen last. Rows made current by the
// program (a new listing, the focus coming in) are not reported, and a
// second click on the chosen row reports nothing.
#include <QTableView>

namespace ui {

class RecordGrid : public QTableView {
    Q_OBJECT
public:
    explicit RecordGrid(QWidget* parent = nullptr);

signals:
    void rowChosen(int row);

public:
    void setModel(QAbstractItemModel* model) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int row);

    bool keyboardMove_ = false;
    int chosenRow_ = -1;
};

}  // namespace ui
