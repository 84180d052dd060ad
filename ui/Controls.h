#pragma once
// The controls every screen is built of, made the same way on each: named
// as the screen names them, in the face and size the screens use.
#include "WidgetFields.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace ui {

// A command button in Mincho 9.75 points; Enter and Space press it when it
// has the focus, and only then (CommandButton.h).
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);
// A caption in Mincho 9 points, with a plain border when `bordered`.
Label* makeLabel(QWidget* parent, const QString& name, const QString& caption, bool bordered = false);
// A text box in `font`, read out by a screen reader as `accessibleName`.
TextBox* makeTextBox(QWidget* parent, const QString& name, const QString& accessibleName, const QFont& font);
// An option button in Mincho 9.75 points.
QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption);
// A read-only table of `model`'s rows in `font`, one row chosen at a time,
// one stop for Tab, without row numbers, its last column taking the rest
// of its width; read out by a screen reader as `accessibleName`.
QTableView* makeRowTable(QWidget* parent, const QString& name, const QString& accessibleName, const QFont& font,
                         QAbstractItemModel* model);

}  // namespace ui
