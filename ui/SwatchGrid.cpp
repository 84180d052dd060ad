#include "SwatchGrid.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>

namespace ui {
namespace {

const char* const gridSquareProperty = "ledgerGridSquare";

// A square of a grid as a screen reader sees it: a button named by its
// colour, which its press action presses as a click does.
class SquareAccessible : public QAccessibleWidget {
public:
    explicit SquareAccessible(SwatchLabel* square) : QAccessibleWidget(square, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            emit static_cast<SwatchLabel*>(widget())->clicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Squares that belong to a grid are read as SquareAccessible.
QAccessibleInterface* squareAccessible(const QString&, QObject* object)
{
    auto* square = qobject_cast<SwatchLabel*>(object);
    if (square && square->property(gridSquareProperty).toBool())
        return new SquareAccessible(square);
    return nullptr;
}

}  // namespace

SwatchGrid::SwatchGrid(QObject* parent, int columns, int rows)
    : QObject(parent), columns_(std::max(1, columns)), rows_(std::max(1, rows)),
      squares_(static_cast<size_t>(columns_ * rows_), nullptr)
{
}

void SwatchGrid::add(SwatchLabel* square, int column, int row)
{
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
        return;
    squares_[static_cast<size_t>(column * rows_ + row)] = square;
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(squareAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    square->setProperty(gridSquareProperty, true);
    // A screen reader may have been told of the square before (when it was
    // named), as a plain label: that description is dropped, so that the
    // one it gets from now on is a square's.
    if (QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(square);
        seen && seen->role() != QAccessible::Button)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(seen));
    square->setFocusPolicy(Qt::ClickFocus);
    square->installEventFilter(this);
    if (!tabStop_ || (column == 0 && row == 0))
        makeTabStop(square);
}

SwatchLabel* SwatchGrid::at(int column, int row) const
{
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
        return nullptr;
    return squares_[static_cast<size_t>(column * rows_ + row)];
}

void SwatchGrid::makeTabStop(SwatchLabel* square)
{
    if (tabStop_ == square)
        return;
    if (tabStop_)
        tabStop_->setFocusPolicy(Qt::ClickFocus);
    tabStop_ = square;
    tabStop_->setFocusPolicy(Qt::StrongFocus);
}

SwatchLabel* SwatchGrid::neighbour(const SwatchLabel* from, int key) const
{
    const auto it = std::find(squares_.begin(), squares_.end(), from);
    if (it == squares_.end())
        return nullptr;
    const int place = static_cast<int>(it - squares_.begin());
    const int column = place / rows_;
    const int row = place % rows_;
    switch (key) {
    case Qt::Key_Left:
        return at(column - 1, row);
    case Qt::Key_Right:
        return at(column + 1, row);
    case Qt::Key_Up:
        return at(column, row - 1);
    case Qt::Key_Down:
        return at(column, row + 1);
    case Qt::Key_Home:
        return at(0, row);
    case Qt::Key_End:
        return at(columns_ - 1, row);
    default:
        return nullptr;
    }
}

bool SwatchGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* square = qobject_cast<SwatchLabel*>(watched);
    if (!square)
        return false;
    if (event->type() == QEvent::FocusIn) {
        makeTabStop(square);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        // An arrow at the edge stays where it is, and is spent there, so
        // that it does not move the focus out of the grid.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (SwatchLabel* next = neighbour(square, key->key()))
            next->setFocus(Qt::OtherFocusReason);
        key->accept();
        return true;
    default:
        return false;
    }
}

}  // namespace ui
