#pragma once
// What the program's logic asks of the toolkit besides its screens: message
// boxes, questions, the busy pointer and the end of the program. The logic
// reaches them only through here, so a test can put in its own answers and
// see which message was shown.
#include <QString>

namespace ui {

class Interaction {
public:
    virtual ~Interaction() = default;
    // A message with OK.
    virtual void message(const QString& text) = 0;
    // A question with OK and Cancel; true when OK was chosen.
    virtual bool question(const QString& text) = 0;
    // The busy pointer over every screen, or back to the default.
    virtual void setBusy(bool busy) = 0;
    // Every screen closes and the process ends with `status`.
    virtual void endProgram(int status) = 0;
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
