#pragma once
// What the program's logic asks of the toolkit besides its screens: message
// boxes, questions, the busy pointer, the save dialog, the progress of a
// long task and the end of the program. The logic
// reaches them only through here, so a test can put in its own answers and
// see which message was shown.
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ui {

// The answer of a save dialog: the file chosen and which of the offered
// file types (by its place in the list) was chosen with it.
struct SaveChoice {
    QString path;
    int fileType = 0;
};

// The progress of a long task, shown with a cancel button once the task
// has taken half a second (a quicker one shows nothing); it closes when
// this goes.
class Progress {
public:
    virtual ~Progress() = default;
    // Told how much is done (a count of the task's own units); false once
    // the task has been cancelled.
    virtual bool advance(long long done) = 0;
    // Names the part of the task now under way, in place of the text the
    // progress was started with.
    virtual void describe(const QString& text) = 0;
};

class Interaction {
public:
    virtual ~Interaction() = default;
    // A message with OK.
    virtual void message(const QString& text) = 0;
    // A question with OK and Cancel; true when OK was chosen.
    virtual bool question(const QString& text) = 0;
    // The busy pointer over every screen, or back to the default.
    virtual void setBusy(bool busy) = 0;
    // The save dialog: its title, the folder it starts in, the name it
    // proposes and the file types it offers ("CSV UTF-8 (*.csv)"), the
    // first one chosen at first; a name typed without a suffix gets the
    // first type's. Nothing when it was cancelled. By default it is always
    // cancelled.
    virtual std::optional<SaveChoice> chooseSaveFile(const QString& title, const QString& folder,
                                                     const QString& proposedName, const QStringList& fileTypes);
    // The open dialog: its title, the folder it starts in and the file types
    // it offers ("CSV (*.csv *.txt)"). The chosen file's path; nothing when
    // it was cancelled. By default it is always cancelled.
    virtual std::optional<QString> chooseOpenFile(const QString& title, const QString& folder,
                                                  const QStringList& fileTypes);
    // The progress of a task described by `text`, of `total` units in all
    // (0 when not known beforehand). By default nothing is shown and it is
    // never cancelled.
    virtual std::unique_ptr<Progress> startProgress(const QString& text, long long total = 0);
    // Every screen closes and the process ends with `status`. Asked while
    // the event loop runs, the loop ends; asked before it runs (in start-up,
    // in the first screen's load), start-up stops there and the loop is
    // never entered. A failure status, once asked for, is the one the
    // process ends with.
    void endProgram(int status);
    // The status the program is to end with; nothing while it goes on.
    std::optional<int> endRequested() const { return endStatus_; }

protected:
    // What ending means for this interaction (close the windows, leave the
    // event loop); called by endProgram with the status in force.
    virtual void closeProgram(int status) = 0;

private:
    std::optional<int> endStatus_;
};

// The interaction in use; a default one that answers nothing (every message
// is dropped, every question answered Cancel) until one is installed.
Interaction& interaction();
// Installs `it` (not owned); nullptr goes back to the default.
void setInteraction(Interaction* it);

// Sets the busy pointer for the lifetime of the guard.
class BusyPointer {
public:
    BusyPointer() { interaction().setBusy(true); }
    ~BusyPointer() { interaction().setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace ui
