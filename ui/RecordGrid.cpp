#include "RecordGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace ui {
namespace {

// The record selectors: a vertical header whose sections carry no text,
// so that one of a fixed width (as the screen gives it) has that width for
// its size, where the toolkit would measure two hundred of its sections at
// every listing to find it.
class RecordSelectors : public QHeaderView {
public:
    explicit RecordSelectors(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        // As the table's own header is made.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        if (minimumWidth() > 0 && minimumWidth() == maximumWidth())
            return {minimumWidth(), defaultSectionSize()};
        return QHeaderView::sizeHint();
    }
};

}  // namespace

RecordGrid::RecordGrid(QWidget* parent) : QTableView(parent)
{
    setVerticalHeader(new RecordSelectors(this));
    setTabKeyNavigation(false);
    verticalScrollBar()->installEventFilter(this);
    connect(this, &QTableView::pressed, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) { choose(row); });
}

void RecordGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    chosenRow_ = -1;
    if (!model)
        return;
    // A new listing: no row of it is chosen yet.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { chosenRow_ = -1; });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (keyboardMove_ && current.isValid())
                    choose(current.row());
            });
}

void RecordGrid::choose(int row)
{
    if (row < 0 || row == chosenRow_)
        return;
    chosenRow_ = row;
    emit rowChosen(row);
}

void RecordGrid::takeRowsToCome()
{
    if (model() && model()->canFetchMore(rootIndex()))
        model()->fetchMore(rootIndex());
}

namespace {
bool isInput(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
           event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress;
}
}  // namespace

bool RecordGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer coming onto the scroll bar: its thumb is then where the
    // whole listing puts it before the press.
    if (watched == verticalScrollBar() && (isInput(event) || event->type() == QEvent::Enter))
        takeRowsToCome();
    return QTableView::eventFilter(watched, event);
}

bool RecordGrid::viewportEvent(QEvent* event)
{
    if (isInput(event))
        takeRowsToCome();
    return QTableView::viewportEvent(event);
}

void RecordGrid::keyPressEvent(QKeyEvent* event)
{
    takeRowsToCome();
    // Tab with Ctrl (the toolkit hands it to the view rather than moving
    // the focus) leaves the grid as plain Tab does.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(!back);
        event->accept();
        return;
    }
    keyboardMove_ = true;
    QTableView::keyPressEvent(event);
    keyboardMove_ = false;
}

void RecordGrid::mousePressEvent(QMouseEvent* event)
{
    // The right button asks for the screen's menu (the context menu event
    // that follows), not for a row: the press would make one current and
    // report it chosen.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

QModelIndex RecordGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The grid chooses whole rows: Home and End go to the first and the
    // last row, not to the ends of the current one.
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

}  // namespace ui
