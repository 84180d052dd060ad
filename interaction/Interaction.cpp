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
Interaction* current = &silent;

}  // namespace

void Interaction::endProgram(int status)
{
    if (!endStatus_ || *endStatus_ == 0)
        endStatus_ = status;
    closeProgram(*endStatus_);
}

Interaction& interaction() { return *current; }

void setInteraction(Interaction* it) { current = it ? it : &silent; }

}  // namespace ui
