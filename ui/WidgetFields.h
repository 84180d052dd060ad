#pragma once
// The toolkit's own text boxes and labels, seen by the logic as ui::Field
// and ui::Caption. A text box reports when it gets and loses the focus.
#include "Fields.h"

#include <QLabel>
#include <QLineEdit>

namespace ui {

class TextBox : public QLineEdit, public Field {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString text() const override { return QLineEdit::text(); }
    void setText(const QString& text) override { QLineEdit::setText(text); }
    void setFocus() override { QLineEdit::setFocus(Qt::OtherFocusReason); }
    void select(int start, int length) override;

signals:
    void gotFocus();
    void lostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class Label : public QLabel, public Caption {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr, bool bordered = false);
    QString text() const override { return QLabel::text(); }
    void setText(const QString& text) override { QLabel::setText(text); }
};

}  // namespace ui
