#pragma once
// The names offered under a text box while it is typed in: a list of at
// most a few rows, each a name with its remark beside it, that follows
// every edit the user makes and closes when nothing matches.
//
// The text box keeps the focus all along, so its own handling of being
// left runs as it always does. While the list shows, Up and Down (and Page
// Up, Page Down) move the highlight, Enter writes the highlighted name into
// the box exactly as the master holds it, a click on a row writes that
// row's name, and Escape closes the list leaving the text as typed; every
// other key goes to the box, and Tab or a click elsewhere leaves it with
// what was typed. The list opens on the first row highlighted.
//
// Only the user's edits open it: a text the program puts into the box
// does not, and neither does an input method's text still being composed;
// the list follows once that text is committed.
#include "core/NameMatcher.h"

#include <QObject>

#include <functional>
#include <vector>

class QListView;
class QStandardItemModel;

namespace ui {

class TextBox;

class NamePopup : public QObject {
    Q_OBJECT
public:
    // The names to offer for the text typed so far, in the order shown.
    using Source = std::function<std::vector<ledger::MatchableName>(const QString& typed)>;

    // Offers names under `field`, which owns the popup.
    NamePopup(TextBox* field, Source source);

    bool isOpen() const;
    // The list as shown: a screen reader reads each row as its name, with
    // the remark for its description.
    QListView* list() const { return list_; }

signals:
    // The box has got the focus, before any key typed into it arrives.
    void entered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fieldEvent(QEvent* event);
    void offerFor(const QString& typed);
    void close();
    void highlight(int row);
    void take(int row);
    void place();

    TextBox* field_;
    Source source_;
    QListView* list_;
    QStandardItemModel* rows_;
    bool writing_ = false;  // a chosen name is being written into the box
};

}  // namespace ui
