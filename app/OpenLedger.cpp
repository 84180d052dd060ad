#include "OpenLedger.h"

#include "core/Clock.h"
#include "Failure.h"
#include "FileRefusal.h"
#include "LedgerAidsAtStart.h"
#include "LedgerApp.h"
#include "SharedLedgerFile.h"
#include "data/Opening.h"
#include "store/CreationFile.h"
#include "store/FileAccess.h"
#include "interaction/Interaction.h"

#include <optional>

namespace ledger {
namespace {

// Tells the user why the file is refused; start-up ends with the file as
// it was.
LedgerOpening refused(const QString& text)
{
    ui::interaction().message(text);
    return {};
}

// Whether the look for damage is due: once a day, the first start of the
// day reading every page of the file. The other starts read only what the
// first screen shows, and a damaged page among it ends the program there.
bool damageCheckDue(data::Opening& file) { return file.lastSoundCheck() != TodayText(); }

}  // namespace

bool OpenLedgerDatabase(AidsAtOpen aids)
{
    // Nothing waits for a build until this opening says one is to come.
    ExpectLedgerAidsBuild(false);
    const LedgerOpening opening = OpenLedgerFile(SharedLedgerFile(), aids);
    if (opening.aidsKept)
        Shared().LedgerAidsKept = *opening.aidsKept;
    ExpectLedgerAidsBuild(aids == AidsAtOpen::Later && opening.aidsKept == false);
    return opening.opened;
}

LedgerOpening OpenLedgerFile(const data::LedgerFile& file, AidsAtOpen aids)
{
    const LedgerApp& s = Shared();
    const QString& name = file.fileName;
    store::removeInterruptedCreations(name);
    const store::FileLook look = store::lookAtFile(name);
    if (look.kind == store::FileKind::Missing) {
        // On Cancel start-up goes on without a file: the colour scheme's
        // load then fails to open it, and that failure's message ends the
        // program, as the user who declined a new file expects.
        if (!ui::interaction().question(name + QStringLiteral("が見つかりません､新規作成しますか?")))
            return {.opened = true, .aidsKept = std::nullopt};
        data::CreateLedgerFile(file, s.CreationLocale, TodayText());
        return {.opened = true, .aidsKept = true};
    }
    // Something is there: it is opened or refused, never taken for missing,
    // since a new file is never made over an existing name.
    if (look.kind != store::FileKind::File) {
        if (look.kind == store::FileKind::Unreadable)
            LogFailureDetail(look.detail);
        return refused(UnusableFileMessage(name, look));
    }
    if (const store::WriteAccess access = store::writeAccess(name); access != store::WriteAccess::Writable)
        return refused(NotWritableMessage(name, access));
    store::removeStaleLogFiles(name);

    std::optional<data::Opening> db;
    bool isLedger = false;
    try {
        db.emplace(file);
        isLedger = db->holdsLedgerTables();
    } catch (const store::DbError& error) {
        db.reset();
        LogFailureDetail(error.text());
        return refused(OpeningFailureMessage(name, error));
    }
    // Nothing is written into a file before it is known to be a sound
    // ledger: neither the conversion, nor the switch of its journal,
    // nor the indexes and sums kept beside the ledger.
    if (!isLedger) {
        db.reset();
        return refused(NotALedgerMessage(name));
    }
    const bool checked = damageCheckDue(*db);
    if (checked) {
        QStringList problems;
        {
            ui::BusyPointer busy;
            problems = db->findDamage();
        }
        if (!problems.isEmpty()) {
            db.reset();
            LogFailureDetail(problems.join(QLatin1Char('\n')));
            return refused(DamageFoundMessage(name));
        }
    }
    // The journal comes first: on a network folder nothing is written in
    // the write-ahead log, which another computer's program would not see.
    if (!db->useSafeJournal()) {
        db.reset();
        return refused(SharedFolderInUseMessage(name));
    }
    db->convertPreviousVersion();
    const bool aidsKept = aids == AidsAtOpen::Make ? KeepLedgerAidsAtStart(*db) : db->ledgerAidsInPlace();
    if (checked)
        db->recordSoundCheck(TodayText());
    return {.opened = true, .aidsKept = aidsKept};
}

}  // namespace ledger
