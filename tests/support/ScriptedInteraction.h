#pragma once
// An interaction for tests: records every message and question in the order
// shown, answers questions from a script (OK when the script is empty),
// follows the busy pointer and records the end of the program.
#include "interaction/Interaction.h"

#include <QStringList>

#include <deque>
#include <optional>

namespace testing {

class ScriptedInteraction : public ui::Interaction {
public:
    ScriptedInteraction() { ui::setInteraction(this); }
    ~ScriptedInteraction() override { ui::setInteraction(nullptr); }

    void message(const QString& text) override { shown << text; }
    bool question(const QString& text) override
    {
        shown << text;
        questions << text;
        if (answers.empty())
            return true;
        const bool ok = answers.front();
        answers.pop_front();
        return ok;
    }
    void setBusy(bool busy) override
    {
        busyDepth += busy ? 1 : -1;
        if (busy)
            ++busyCount;
    }
    void closeProgram(int status) override { endStatus = status; }

    void answer(bool ok) { answers.push_back(ok); }

    QStringList shown;      // messages and questions, in order
    QStringList questions;  // the questions alone
    std::deque<bool> answers;
    int busyDepth = 0;
    int busyCount = 0;
    std::optional<int> endStatus;
};

}  // namespace testing
