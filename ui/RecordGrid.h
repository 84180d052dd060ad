#pragma once
// A read-only grid whose rows the user chooses: a click on a row or on its
// record selector, or moving the current row with the keyboard, reports the
// row. Rows made current by the program (a new listing) are not reported.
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
    bool keyboardMove_ = false;
};

}  // namespace ui
