#include "NamePopup.h"

#include "Fonts.h"
#include "WidgetFields.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {
namespace {

constexpr int kNameRole = Qt::UserRole;
constexpr int kRemarkRole = Qt::UserRole + 1;

// Pixels between the name column and the remarks, and inside the row's edges.
constexpr int kColumnGap = 12;
constexpr int kRowMargin = 4;

// Draws each row as two columns, the names in line and the remarks in line
// after the widest name of the rows shown.
class NameRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setNameWidth(int pixels) { nameWidth_ = pixels; }
    int rowWidth(const QFontMetrics& metrics, const QString& remark) const
    {
        return kRowMargin + nameWidth_ + kColumnGap + metrics.horizontalAdvance(remark) + kRowMargin;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        row.text.clear();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &row, painter, view);
        const bool highlighted = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = option.rect.adjusted(kRowMargin, 0, -kRowMargin, 0);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->drawText(r, flags, index.data(kNameRole).toString());
        painter->drawText(r.adjusted(nameWidth_ + kColumnGap, 0, 0, 0), flags, index.data(kRemarkRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        return {rowWidth(metrics, index.data(kRemarkRole).toString()), metrics.height() + 4};
    }

private:
    int nameWidth_ = 0;
};

bool isPlainKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier;
}

// The keys the list takes from the box while it shows.
bool isListKey(const QKeyEvent& key)
{
    if (!isPlainKey(key))
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

}  // namespace

NamePopup::NamePopup(TextBox* field, Source source)
    : QObject(field), field_(field), source_(std::move(source))
{
    // A child of the window rather than a window of its own: it never
    // takes the focus or the keyboard from the box, and no window manager
    // places it.
    list_ = new QListView(field->window());
    list_->setObjectName(field->objectName() + QStringLiteral("_候補"));
    list_->setAccessibleName(field->accessibleName() + QStringLiteral("の候補"));
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setFrameStyle(QFrame::Box | QFrame::Plain);
    list_->setFont(gothicFont(9));
    list_->setItemDelegate(new NameRowDelegate(list_));
    rows_ = new QStandardItemModel(list_);
    list_->setModel(rows_);
    list_->hide();

    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textEdited, this, &NamePopup::offerFor);
    connect(list_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { take(index.row()); });
    connect(list_, &QAbstractItemView::entered, this, [this](const QModelIndex& index) { highlight(index.row()); });
}

bool NamePopup::isOpen() const { return list_->isVisible(); }

bool NamePopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_)
        return fieldEvent(event);
    return QObject::eventFilter(watched, event);
}

bool NamePopup::fieldEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The keys the list takes are no shortcut of the screen while it shows.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isOpen() && isListKey(*key)) {
            key->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isOpen() || !isListKey(*key))
            return false;
        const int current = list_->currentIndex().row();
        const int last = rows_->rowCount() - 1;
        switch (key->key()) {
        case Qt::Key_Up:
            highlight(std::max(current - 1, 0));
            break;
        case Qt::Key_Down:
            highlight(std::min(current + 1, last));
            break;
        case Qt::Key_PageUp:
            highlight(0);
            break;
        case Qt::Key_PageDown:
            highlight(last);
            break;
        case Qt::Key_Escape:
            close();
            break;
        default:  // Enter
            take(current);
            break;
        }
        return true;
    }
    case QEvent::InputMethod:
        // A text being composed replaces what the list was offered for.
        if (!static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty())
            close();
        return false;
    case QEvent::FocusIn:
        emit entered();
        return false;
    case QEvent::FocusOut:
    case QEvent::Hide:
        close();
        return false;
    default:
        return false;
    }
}

void NamePopup::offerFor(const QString& typed)
{
    if (writing_)
        return;
    const std::vector<ledger::MatchableName> names = source_(typed);
    if (names.empty() || !field_->hasFocus()) {
        close();
        return;
    }
    rows_->clear();
    const QFontMetrics metrics(list_->font());
    int nameWidth = 0;
    for (const ledger::MatchableName& n : names) {
        auto* row = new QStandardItem;
        row->setData(n.name, kNameRole);
        row->setData(n.remark, kRemarkRole);
        // What a screen reader reads of the row.
        row->setData(n.name, Qt::DisplayRole);
        row->setData(n.remark, Qt::AccessibleDescriptionRole);
        rows_->appendRow(row);
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(n.name));
    }
    static_cast<NameRowDelegate*>(list_->itemDelegate())->setNameWidth(nameWidth);
    // The list in the box's own colours, framed in its text colour so that
    // it stands out from a panel of the same colour.
    QPalette colours = list_->palette();
    const QColor text = field_->palette().color(QPalette::Text);
    colours.setColor(QPalette::Base, field_->palette().color(QPalette::Base));
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::WindowText, text);
    list_->setPalette(colours);
    list_->setCurrentIndex(rows_->index(0, 0));
    place();
    list_->show();
    list_->raise();
}

void NamePopup::close()
{
    if (list_->isVisible())
        list_->hide();
}

void NamePopup::highlight(int row)
{
    if (row < 0 || row >= rows_->rowCount())
        return;
    list_->setCurrentIndex(rows_->index(row, 0));
    // The box keeps the focus, so the view does not tell a screen reader
    // of the row itself.
    QAccessibleEvent moved(list_, QAccessible::Focus);
    moved.setChild(row);
    QAccessible::updateAccessibility(&moved);
}

void NamePopup::take(int row)
{
    if (row < 0 || row >= rows_->rowCount())
        return;
    const QString name = rows_->index(row, 0).data(kNameRole).toString();
    close();
    // Written as an edit of the box, so that its own undo takes it back;
    // the edit offers nothing again.
    const QScopedValueRollback writing(writing_, true);
    field_->selectAll();
    field_->insert(name);
}

void NamePopup::place()
{
    QWidget* window = list_->parentWidget();
    const int frame = 2 * list_->frameWidth();
    const auto* rows = static_cast<NameRowDelegate*>(list_->itemDelegate());
    const QFontMetrics metrics(list_->font());
    int width = field_->width();
    for (int r = 0; r < rows_->rowCount(); ++r)
        width = std::max(width, rows->rowWidth(metrics, rows_->index(r, 0).data(kRemarkRole).toString()) + frame);
    width = std::min(width, window->width());
    const int height = rows_->rowCount() * list_->sizeHintForRow(0) + frame;
    // Under the box, or over it when the window has no room below.
    const QPoint below = field_->mapTo(window, QPoint(0, field_->height()));
    int y = below.y();
    if (y + height > window->height())
        y = std::max(0, below.y() - field_->height() - height);
    const int x = std::clamp(below.x(), 0, std::max(0, window->width() - width));
    list_->setGeometry(x, y, width, height);
}

}  // namespace ui
