#include "ListBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace ui {
namespace {

// The item's text as it is drawn on one line: a line break shown as a
// space.
QString oneLine(QString text)
{
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

// Draws every item on one line and gives every item the same size: one
// line of the list's font high, and no width of its own, so that an item
// is as wide as its column (or the list) and a longer name is shortened to
// fit rather than widening anything. The shortening is done here, in the
// list's elide mode, so that what is drawn and whether the whole text goes
// to a tooltip come from the one measure.
class OneLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Measured on a fixed sample: the list takes one item's size for
        // all of them, and no item's characters (a glyph from a taller
        // fallback font, say) may change it.
        QStyleOptionViewItem sample = option;
        sample.features |= QStyleOptionViewItem::HasDisplay;
        sample.text = QStringLiteral("国");
        const QSize size = QStyledItemDelegate::sizeHint(sample, QModelIndex());
        return {0, size.height()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        shown.text = shortened(shown);
        // Drawn as shortened here, and not again by the style.
        shown.textElideMode = Qt::ElideNone;
        const QWidget* view = shown.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, view);
    }

    // A name drawn shortened shows its whole text as a tooltip; a name
    // shown whole needs none.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        if (shortened(shown) == shown.text) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(event->globalPos(), shown.text, view, option.rect);
        }
        return true;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = oneLine(option->text);
    }

private:
    // The text as it fits the item: the width the style leaves for the
    // text, inside the margins it keeps on either side of it.
    static QString shortened(const QStyleOptionViewItem& option)
    {
        const QWidget* view = option.widget;
        const QStyle* style = view ? view->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int width = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view).width() - 2 * margin;
        const QFontMetrics& metrics = option.fontMetrics;
        const QString cut = metrics.elidedText(option.text, option.textElideMode, std::max(0, width));
        // Cut in the middle, a name keeps its start and its end; where the
        // column holds too little for both, it keeps its start alone.
        const QChar ellipsis(0x2026);
        if (option.textElideMode == Qt::ElideMiddle && cut != option.text &&
            (cut.isEmpty() || cut.startsWith(ellipsis) || cut.endsWith(ellipsis)))
            return metrics.elidedText(option.text, Qt::ElideRight, std::max(0, width));
        return cut;
    }
};

bool isMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

}  // namespace

ListBoxWidget::ListBoxWidget(QWidget* parent, int columns) : QListWidget(parent), columns_(std::max(1, columns))
{
    setItemDelegate(new OneLineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // A row of a one-column list is a line laid out in fields of its own
    // (a name and its remark, a ranking), read from its start; an item of
    // several columns is one name, told apart from the names beside it by
    // its start and its end alike.
    setTextElideMode(columns_ > 1 ? Qt::ElideMiddle : Qt::ElideRight);
    setWordWrap(false);
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    if (columns_ > 1) {
        // Down each column, then on to the next; the height decides how
        // many items a column holds, so a change of height lays them out
        // again.
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The strip beside the columns is the list's own background.
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
        layOutColumns();
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int row = selectedIndex();
        const bool byUser = !selectingByProgram_ && row >= 0 && row != lastSelected_;
        lastSelected_ = row;
        if (byUser)
            emit rowSelected(row);
    });
}

void ListBoxWidget::clear()
{
    QListWidget::clear();
    lastSelected_ = -1;
}

void ListBoxWidget::addItem(const QString& text)
{
    QListWidget::addItem(text);
}

void ListBoxWidget::setItems(const QStringList& texts)
{
    clear();
    QListWidget::addItems(texts);
}

QString ListBoxWidget::item(int index) const
{
    const QListWidgetItem* it = QListWidget::item(index);
    return it ? it->text() : QString();
}

int ListBoxWidget::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBoxWidget::setSelectedIndex(int index)
{
    selectingByProgram_ = true;
    if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
    selectingByProgram_ = false;
    lastSelected_ = selectedIndex();
}

int ListBoxWidget::textLeft() const
{
    // The item delegate draws the text this far inside the item's rect.
    return frameWidth() + style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

int ListBoxWidget::rowHeight() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegate()->sizeHint(option, QModelIndex()).height();
}

void ListBoxWidget::layOutColumns()
{
    if (columns_ <= 1)
        return;
    // The items' area is made exactly as wide as the columns: what a
    // division by the number of columns leaves over (a few pixels) is
    // kept beside it, so that no sliver of the next column shows there.
    const int available = contentsRect().width();
    const int width = std::max(1, available / columns_);
    setViewportMargins(0, 0, std::max(0, available - width * columns_), 0);
    setGridSize(QSize(width, rowHeight()));
}

int ListBoxWidget::itemsPerColumn() const
{
    // Read off the layout: the items up to the first one that starts a
    // new column.
    const int n = count();
    if (n == 0)
        return 1;
    const int firstLeft = rectForIndex(model()->index(0, 0)).left();
    int k = 1;
    while (k < n && rectForIndex(model()->index(k, 0)).left() == firstLeft)
        ++k;
    return k;
}

int ListBoxWidget::columnMove(CursorAction action, int from) const
{
    const int last = count() - 1;
    const int k = itemsPerColumn();
    switch (action) {
    case MoveUp:
        return std::max(from - 1, 0);
    case MoveDown:
        return std::min(from + 1, last);
    case MoveLeft:
        return from - k >= 0 ? from - k : from;
    case MoveRight:
        // Into the same place of the next column, or onto the last item
        // when the next column is shorter; nowhere from the last column.
        if (from + k <= last)
            return from + k;
        return last / k > from / k ? last : from;
    case MoveHome:
        return 0;
    case MoveEnd:
        return last;
    case MovePageUp:
        // A page is what the list shows: all its columns.
        return std::max(from - k * columns_, 0);
    case MovePageDown:
        return std::min(from + k * columns_, last);
    case MoveNext:
    case MovePrevious:
        break;
    }
    return -1;
}

QModelIndex ListBoxWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const int n = count();
    const bool firstMove = selectedIndex() < 0 && action != MoveNext && action != MovePrevious;
    if (n > 0 && firstMove)
        return model()->index(action == MoveEnd ? n - 1 : 0, 0);
    const QModelIndex current = currentIndex();
    if (n > 0 && columns_ > 1 && current.isValid()) {
        const int row = columnMove(action, current.row());
        if (row >= 0)
            return model()->index(row, 0);
    }
    return QListWidget::moveCursor(action, modifiers);
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (enterNeedsSelection_ && selectedIndex() < 0) {
            // Nothing shown as selected, nothing chosen: the key is spent
            // here and goes no further either.
            event->accept();
            return;
        }
        // Chosen here, and kept from the window: the caller's handler is
        // the one answer to Enter in the list.
        event->accept();
        emit chosen();
        return;
    }
    // The focus coming in makes the first item current without selecting
    // it. A move that lands on the current item counts for nothing, so
    // that item stops being current before the first move.
    if (isMoveKey(event->key()) && selectedIndex() < 0 && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QListWidget::keyPressEvent(event);
}

void ListBoxWidget::mousePressEvent(QMouseEvent* event)
{
    // The right button asks for the screen's menu (the context menu event
    // that follows), not for an item.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void ListBoxWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The toolkit reports a double click only when the press before it was
    // delivered on the same item; taken here, the double click on an item
    // selects it (when that press has not) and chooses it either way. A
    // double click beside the items chooses nothing.
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit chosen();
}

void ListBoxWidget::resizeEvent(QResizeEvent* event)
{
    layOutColumns();
    QListWidget::resizeEvent(event);
}

void ListBoxWidget::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layOutColumns();
}

}  // namespace ui
