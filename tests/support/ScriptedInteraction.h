#pragma once
// An interaction for tests: records every message and question in the order
// shown, answers questions from a script (OK when the script is empty),
// follows the busy pointer and records the end of the program. The save
// dialog answers from its own script (cancelled when it is empty) and
// records the folder it started in; a task's progress records its text and
// every part it names, and is cancelled once it has been told
// `cancelAfter` times, or at the first telling once it has named
// `cancelAtPart` parts (never when negative): a task told on a timer as
// well as at each part is cancelled at a part however slow the machine.
#include "interaction/Interaction.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <memory>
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
    std::optional<ui::SaveChoice> chooseSaveFile(const QString& title, const QString& folder, const QString& proposedName,
                                                 const QStringList& fileTypes) override
    {
        saveDialogs << QStringList{title, folder, proposedName, fileTypes.join(u';')};
        if (saveAnswers.empty())
            return std::nullopt;
        ui::SaveChoice c = saveAnswers.front();
        saveAnswers.pop_front();
        return c;
    }
    std::optional<QString> chooseOpenFile(const QString& title, const QString& folder,
                                          const QStringList& fileTypes) override
    {
        openDialogs << QStringList{title, folder, fileTypes.join(u';')};
        if (openAnswers.empty())
            return std::nullopt;
        QString path = openAnswers.front();
        openAnswers.pop_front();
        return path;
    }
    std::unique_ptr<ui::Progress> startProgress(const QString& text, long long total) override
    {
        progressTexts << text;
        progressTotals << total;
        return std::make_unique<Counted>(*this);
    }

    void answer(bool ok) { answers.push_back(ok); }

    QStringList shown;      // messages and questions, in order
    QStringList questions;  // the questions alone
    std::deque<bool> answers;
    int busyDepth = 0;
    int busyCount = 0;
    std::optional<int> endStatus;
    std::deque<ui::SaveChoice> saveAnswers;
    QList<QStringList> saveDialogs;  // title, folder, proposed name, file types joined by ';'
    std::deque<QString> openAnswers;
    QList<QStringList> openDialogs;  // title, folder, file types joined by ';'
    QStringList progressTexts;  // started with and named since, in order
    QList<long long> progressTotals;
    int cancelAfter = -1;
    int cancelAtPart = -1;
    int advances = 0;     // the progress's tellings, over every task
    int partsNamed = 0;   // the parts named, over every task

private:
    class Counted : public ui::Progress {
    public:
        explicit Counted(ScriptedInteraction& owner) : owner_(owner) {}
        bool advance(long long) override
        {
            ++owner_.advances;
            const bool atPart = owner_.cancelAtPart >= 0 && owner_.partsNamed >= owner_.cancelAtPart;
            return !atPart && (owner_.cancelAfter < 0 || owner_.advances < owner_.cancelAfter);
        }
        void describe(const QString& text) override
        {
            ++owner_.partsNamed;
            owner_.progressTexts << text;
        }

    private:
        ScriptedInteraction& owner_;
    };
};

}  // namespace testing
