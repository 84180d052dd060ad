#include "Controls.h"

#include "CommandButton.h"
#include "Fonts.h"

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

}  // namespace ui
