/*
 * Keeps the process-wide pointer to the interaction in use, and the fallbacks behind it: a silent
 * object while none is installed, and base-class answers for the dialogs and progress an
 * implementation does not override.
 */
#include "Interaction.h"

namespace ui {
namespace {

class Silent : public Interaction {
public:
    void message(const QString&) override {}
    bool question(const QString&) override { return false; }
    void setBusy(bool) override {}
    void closeProgram(int) override {}
};

Silent silent;

// Tells the task to go on at each call, so work without a progress display runs to its end.
class Unseen : public Progress {
public:
    bool advance(long long) override { return true; }
    void describe(const QString&) override {}
};
Interaction* current = &silent;

}  // namespace

std::optional<SaveChoice> Interaction::chooseSaveFile(const QString&, const QString&, const QString&,
                                                     const QStringList&)
{
    return std::nullopt;
}

std::optional<QString> Interaction::chooseOpenFile(const QString&, const QString&, const QStringList&)
{
    return std::nullopt;
}

std::unique_ptr<Progress> Interaction::startProgress(const QString&, long long) { return std::make_unique<Unseen>(); }

void Interaction::endProgram(int status)
{
    // The first nonzero status sticks: requests of 0, 2 and 3 in turn end with 2.
    if (!endStatus_ || *endStatus_ == 0)
        endStatus_ = status;
    closeProgram(*endStatus_);
}

Interaction& interaction() { return *current; }

void setInteraction(Interaction* it) { current = it ? it : &silent; }

}  // namespace ui
