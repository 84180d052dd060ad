/*
 * Builds each control ready for use: created under the given parent, given its object name, then
 * its font and whatever text or accessible name it takes. The parent owns the result, so callers
 * keep the pointer without deleting it.
 */
#include "Controls.h"

#include "CommandButton.h"
#include "Fonts.h"

#include <QHeaderView>

namespace ui {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new CommandButton(caption, parent);
    b->setObjectName(name);
    b->setFont(minchoFont(9.75));
    return b;
}

Label* makeLabel(QWidget* parent, const QString& name, const QString& caption, bool bordered)
{
    auto* l = new Label(parent, bordered);
    l->setObjectName(name);
    l->setText(caption);
    l->setFont(minchoFont(9));
    return l;
}

TextBox* makeTextBox(QWidget* parent, const QString& name, const QString& accessibleName, const QFont& font)
{
    auto* t = new TextBox(parent);
    t->setObjectName(name);
    t->setAccessibleName(accessibleName);
    t->setFont(font);
    return t;
}

QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    o->setFont(minchoFont(9.75));
    return o;
}

QTableView* makeRowTable(QWidget* parent, const QString& name, const QString& accessibleName, const QFont& font,
                         QAbstractItemModel* model)
{
    auto* t = new QTableView(parent);
    t->setObjectName(name);
    t->setAccessibleName(accessibleName);
    t->setFont(font);
    // The view does not own the model, which has to outlive its use here.
    t->setModel(model);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setWordWrap(false);
    t->setTabKeyNavigation(false);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height comes from the font passed in, not from the rows' contents: a font 12 pixels high
    // gives rows of 16. A font set on the table later leaves it unchanged.
    t->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    // Selecting a row touches every column, so highlighting would mark all the headings at once.
    t->horizontalHeader()->setHighlightSections(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

}  // namespace ui
