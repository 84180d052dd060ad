#pragma once
// Message boxes, the busy pointer and the end of the program on the widget
// toolkit. A message box has OK, a question OK and Cancel; Enter answers OK
// and Escape Cancel. The file dialogs are the toolkit's own, in Japanese.
#include "interaction/Interaction.h"

namespace ui {

class WidgetInteraction : public Interaction {
public:
    void message(const QString& text) override;
    bool question(const QString& text) override;
    void setBusy(bool busy) override;
    std::optional<SaveChoice> chooseSaveFile(const QString& title, const QString& folder, const QString& proposedName,
                                             const QStringList& fileTypes) override;
    std::optional<QString> chooseOpenFile(const QString& title, const QString& folder,
                                          const QStringList& fileTypes) override;
    std::unique_ptr<Progress> startProgress(const QString& text, long long total) override;
    void closeProgram(int status) override;

    // True once the program has been asked to end: screens then let themselves be closed.
    static bool ending();

private:
    int busyDepth_ = 0;
};

}  // namespace ui
