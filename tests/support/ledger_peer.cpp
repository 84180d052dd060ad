// Another instance of the program on the same ledger file, for the tests
// of two programs sharing it. Run in the ledger's directory as
//   ledger_peer read          holds a read snapshot (an unfinished query)
//   ledger_peer write         holds the write lock with a row written
//   ledger_peer work N        N times: registers an entry and lists anew,
//                             with a listing of its own held open
//   ledger_peer open          opens the file as start-up does
//   ledger_peer create        is in the middle of creating a new file
//   ledger_peer undo | redo   takes back (makes again) the newest step
//                             (oldest undone step) of the file's history
//                             on "go", printing "done", "nothing" or the
//                             refusal as a message
//   ledger_peer step          holds a recorded step with an entry written,
//                             committed on a line
//   ledger_peer master NAME REMARK
//                             registers NAME in the expense master with
//                             REMARK, as the master's screen does
//   ledger_peer hold          has the file open as the program has it: its
//                             mark beside the file held (a restore in
//                             another program is refused)
//   ledger_peer copy STAGE    takes a copy of the file into its backup
//                             folder and stops at STAGE of it (made,
//                             copied, checked, synced), to be killed there
// It prints "ready" once it holds what it holds (or is about to start),
// then waits for a line on its input: "go" starts the work of work and
// open; for the others any line ends it. Every message it would show is
// printed as "message: <text>". It ends with 0, or 1 after a failure,
// whose text it prints.
#include "app/LedgerApp.h"
#include "app/OpenLedger.h"
#include "app/SharedLedgerFile.h"
#include "data/Backups.h"
#include "data/History.h"
#include "data/Masters.h"
#include "data/WriteGuard.h"
#include "logic/entry/LedgerListing.h"
#include "store/Connection.h"
#include "store/LedgerHistory.h"
#include "store/TestHooks.h"
#include "interaction/Interaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <iostream>
#include <string>

namespace {

class PrintingInteraction : public ui::Interaction {
public:
    void message(const QString& text) override { std::cout << "message: " << text.toStdString() << std::endl; }
    bool question(const QString& text) override
    {
        message(text);
        return false;
    }
    void setBusy(bool) override {}
    void closeProgram(int) override {}
};

void ready() { std::cout << "ready" << std::endl; }

std::string waitForLine()
{
    std::string line;
    std::getline(std::cin, line);
    return line;
}

const QString& ledgerFile() { return ledger::Shared().DbFileName; }

void work(int times)
{
    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, data::ByDate, "00000000", "99999999", {});
    ready();
    waitForLine();
    QElapsedTimer timer;
    timer.start();
    const QString tag = QString::number(QCoreApplication::applicationPid());
    for (int i = 0; i < times; ++i) {
        {
            store::Connection db(ledgerFile());
            store::Transaction t(db);
            db.exec("INSERT INTO ルバノ3 VALUES ('20270101','','peer',?,1,1,?,'')", {i, tag});
            t.commit();
        }
        ledger::RefreshLedgerList(grid, data::ByDate, "00000000", "99999999", {});
    }
    std::cout << "elapsed " << timer.elapsed() << std::endl;
}

void replay(bool back)
{
    ready();
    waitForLine();
    const data::StepOutcome outcome = back ? data::UndoStep(ledger::SharedLedgerFile())
                                           : data::RedoStep(ledger::SharedLedgerFile());
    if (outcome.kind == data::StepOutcome::Done)
        std::cout << "done" << std::endl;
    else if (outcome.kind == data::StepOutcome::Nothing)
        std::cout << "nothing" << std::endl;
    else
        std::cout << "message: " << outcome.message.toStdString() << std::endl;
}

// Takes a copy that stops at the stage named `at` until a line comes.
void copyStoppingAt(const std::string& at)
{
    using store::hookpoints::CopyStage;
    const CopyStage stage = at == "made"     ? CopyStage::Made
                            : at == "copied" ? CopyStage::Copied
                            : at == "checked" ? CopyStage::Checked
                                              : CopyStage::Synced;
    store::testing::onCopyStage([stage](CopyStage reached, const QString&) {
        if (reached != stage)
            return;
        ready();
        waitForLine();
    });
    data::makeBackup(ledgerFile(), QDateTime::currentDateTime());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ledger::SetStartValues(";LANGID=0x0411;CP=932;COUNTRY=0");
    PrintingInteraction interaction;
    ui::setInteraction(&interaction);
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "read") {
            store::Connection db(ledgerFile());
            store::Query rows = db.select("SELECT * FROM ルバノ3");
            ready();
            waitForLine();
        } else if (mode == "write") {
            store::Connection db(ledgerFile());
            store::Transaction t(db);
            db.exec("INSERT INTO ルバノ3 VALUES ('20270101','','peer',1,1,1,'held','')");
            ready();
            waitForLine();
        } else if (mode == "work") {
            work(argc > 2 ? std::atoi(argv[2]) : 1);
        } else if (mode == "open") {
            ready();
            waitForLine();
            ledger::OpenLedgerDatabase();
        } else if (mode == "undo" || mode == "redo") {
            replay(mode == "undo");
        } else if (mode == "step") {
            store::Connection db(ledgerFile());
            data::WriteGuard w(db, ledger::SharedLedgerFile(), "登録 20270101 held 1");
            db.exec("INSERT INTO ルバノ3 VALUES ('20270101','','peer',1,1,1,'held','')");
            store::recordInsertedRow(db, "ルバノ3");
            ready();
            waitForLine();
            w.commit();
        } else if (mode == "master" && argc > 3) {
            data::MasterWrites writes(ledger::SharedLedgerFile(), ledger::Expense);
            writes.registerIfNew(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]), "登録");
            ready();
            waitForLine();
        } else if (mode == "hold") {
            ledger::HoldLedgerFile();
            ready();
            waitForLine();
        } else if (mode == "copy") {
            copyStoppingAt(argc > 2 ? argv[2] : "");
        } else if (mode == "create") {
            store::createDatabase(ledgerFile(), ledger::Shared().CreationLocale, [](store::Connection& c) {
                c.exec("CREATE TABLE 設定 ( 画面背景 TEXT ) ;");
                ready();
                waitForLine();
            });
        } else {
            std::cout << "unknown mode" << std::endl;
            return 2;
        }
    } catch (const store::DbError& e) {
        std::cout << "failure: " << e.text().toStdString() << std::endl;
        return 1;
    }
    ui::setInteraction(nullptr);
    return 0;
}
