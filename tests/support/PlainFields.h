#pragma once
// Fields without widgets, for running the screens' logic on its own. The
// fields of one form share a focus record, so a test can see where the
// focus went.
#include "interaction/Fields.h"

#include <QString>
#include <QStringList>

namespace testing {

class PlainCaption : public ui::Caption {
public:
    QString text() const override { return text_; }
    void setText(const QString& text) override { text_ = text; }

private:
    QString text_;
};

class PlainField : public ui::Field {
public:
    explicit PlainField(const ui::Field** focus = nullptr, QString text = {}) : focus_(focus), text_(std::move(text)) {}
    QString text() const override { return text_; }
    void setText(const QString& text) override { text_ = text; }
    void setFocus() override
    {
        if (focus_)
            *focus_ = this;
    }
    void select(int start, int length) override
    {
        selectionStart = start;
        selectionLength = length;
    }
    int selectionStart = -1;
    int selectionLength = -1;

private:
    const ui::Field** focus_;
    QString text_;
};

class PlainChoice : public ui::OptionGroup {
public:
    int value = 0;
    int current() const override { return value; }
    void setCurrent(int index) override { value = index; }
};

class PlainList : public ui::ListBox {
public:
    void clear() override
    {
        items.clear();
        selected = -1;
    }
    void addItem(const QString& text) override { items.append(text); }
    int count() const override { return static_cast<int>(items.size()); }
    QString item(int index) const override { return index >= 0 && index < count() ? items.at(index) : QString(); }
    int selectedIndex() const override { return selected; }
    void setSelectedIndex(int index) override { selected = index >= 0 && index < count() ? index : -1; }
    QStringList items;
    // The item the test has the user select, -1 for none.
    int selected = -1;
};

class PlainSwatch : public ui::Swatch {
public:
    long long colour() const override { return value; }
    void setColour(long long v) override { value = v; }
    long long value = 0;
};

}  // namespace testing
