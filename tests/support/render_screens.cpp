// Renders every screen of the program to PNG files for review, on the
// sample file a new ledger starts with and on a household's ledger of a few
// hundred entries over two years. Each screen is opened as a person opens
// it, with clicks on the real buttons, offscreen.
//
// Usage: ledger_render <folder>; writes sample-*.png and household-*.png.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "data/Backups.h"
#include "program/Startup.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/colours/ColourScreen.h"
#include "logic/entry/EntryEditing.h"
#include "screens/entry/EntryScreen.h"
#include "screens/entry/BackupListScreen.h"
#include "screens/entry/ImportPreviewScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "screens/masters/PickListScreen.h"
#include "store/Connection.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

using testing::Entry;

// A household's two years: a salary every month and a bonus twice a year,
// and some three hundred expenses under eight descriptions, paid three ways.
std::vector<Entry> householdLedger()
{
    struct Expense {
        const char* name;
        const char* description;
        double price;
    };
    const Expense expenses[] = {
        {"野菜", "食費", 380},      {"肉", "食費", 720},          {"魚", "食費", 540},
        {"米", "食費", 2400},       {"パン", "食費", 260},        {"牛乳", "食費", 210},
        {"卵", "食費", 230},        {"果物", "食費", 480},        {"外食", "食費", 1800},
        {"電気", "光熱費", 7200},   {"ガス", "光熱費", 4300},     {"水道", "光熱費", 3100},
        {"家賃", "住居費", 68000},  {"携帯電話", "通信費", 3980}, {"インターネット", "通信費", 4400},
        {"電車", "交通費", 420},    {"バス", "交通費", 230},      {"ガソリン", "交通費", 4800},
        {"洗剤", "日用品", 350},    {"ティッシュ", "日用品", 298}, {"歯ブラシ", "日用品", 180},
        {"風邪薬", "医療費", 1280}, {"歯医者", "医療費", 2800},   {"本", "教養娯楽", 1540},
        {"映画", "教養娯楽", 1900}, {"雑誌", "教養娯楽", 680},
    };
    const char* payments[] = {"現金", "VISAｶｰﾄﾞ", "口座振替"};
    std::vector<Entry> out;
    unsigned seed = 20261220;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int year = 2025; year <= 2026; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const QString ym = QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
            out.push_back({ym + QStringLiteral("25"), QStringLiteral("給料"), QString(), 285000, 1, 285000,
                           QStringLiteral("収入"), QString()});
            if (month == 6 || month == 12)
                out.push_back({ym + QStringLiteral("10"), QStringLiteral("賞与"), QString(), 420000, 1, 420000,
                               QStringLiteral("収入"), QString()});
            for (int i = 0; i < 13; ++i) {
                const Expense& e = expenses[next(std::size(expenses))];
                const double quantity = 1 + next(3);
                const QString day = QStringLiteral("%1").arg(1 + next(28), 2, 10, QLatin1Char('0'));
                out.push_back({ym + day, QString(), QString::fromUtf8(e.name), e.price, quantity, e.price * quantity,
                               QString::fromUtf8(e.description), QString::fromUtf8(payments[next(3)])});
            }
        }
    }
    return out;
}

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

void save(QWidget* screen, const QString& folder, const QString& name)
{
    QCoreApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!screen->grab().save(path))
        std::fprintf(stderr, "ledger_render: cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

void pickRow(ui::ListBoxWidget* list, int row)
{
    if (row < list->count())
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
}

// A card's statement as a bank gives it: amounts with grouping and a yen
// sign, a refund, a line that is no date, and one purchase twice.
const char kStatement[] = "利用日,摘要,出金,入金\r\n"
                          "2026/12/01,ｽｰﾊﾟｰ,\"1,280\",\r\n"
                          "2026/12/02,ﾃﾞﾝｷﾀﾞｲ,\"¥7,200\",\r\n"
                          "2026/12/03,ﾍﾝﾋﾟﾝ,,▲350\r\n"
                          "2026/13/04,ｺﾝﾋﾞﾆ,540,\r\n"
                          "2026/12/05,ｶﾌｪ,480,\r\n"
                          "2026/12/05,ｶﾌｪ,480,\r\n";

// Chooses the entry screen's menu item that starts with `item` as a
// keyboard user does: Shift+F10, then the arrows and Enter.
bool chooseFromMenu(ledger::EntryScreen* entry, const QString& item)
{
    entry->activateWindow();
    if (!QTest::qWaitForWindowActive(entry))
        std::fprintf(stderr, "ledger_render: the entry screen did not become active\n");
    testing::pressChord(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = testing::openMenu();
    if (!menu || !testing::chooseMenuItem(menu, item)) {
        std::fprintf(stderr, "ledger_render: no %s in the entry screen's menu\n", qPrintable(item));
        return false;
    }
    return true;
}

// The preview of importing the statement, opened from the entry screen's
// menu as a keyboard user opens it.
void renderImportPreview(ledger::EntryScreen* entry, testing::ScriptedInteraction& interaction,
                         const QString& folder, const QString& prefix)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("明細.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kStatement) < 0)
        return;
    file.close();
    interaction.openAnswers.push_back(path);
    if (!chooseFromMenu(entry, QStringLiteral("CSV から取り込む")))
        return;
    auto* preview = ui::LoadedScreen<ledger::ImportPreviewScreen>();
    if (!preview)
        return;
    save(preview, folder, prefix + QStringLiteral("-import"));
    click(preview->Command2);
}

// The list of backup copies, with two copies of the ledger taken, opened
// from the entry screen's menu as a keyboard user opens it.
void renderBackupList(ledger::EntryScreen* entry, const QString& folder, const QString& prefix)
{
    const QString ledgerFile = ledger::Shared().DbFileName;
    data::makeBackup(ledgerFile, QDateTime(QDate(2026, 12, 1), QTime(21, 30, 0)));
    data::makeBackup(ledgerFile, QDateTime(QDate(2026, 12, 19), QTime(8, 5, 12)));
    if (!chooseFromMenu(entry, QStringLiteral("バックアップから戻す")))
        return;
    auto* list = ui::LoadedScreen<ledger::BackupListScreen>();
    if (!list)
        return;
    save(list, folder, prefix + QStringLiteral("-backups"));
    click(list->Command2);
}

// Opens each screen from the entry screen, pictures it and goes back.
void renderAll(const QString& folder, const QString& prefix, testing::ScriptedInteraction& interaction)
{
    using namespace ledger;
    EntryScreen* entry = ui::LoadedScreen<EntryScreen>();
    save(entry, folder, prefix + QStringLiteral("-entry"));
    renderImportPreview(entry, interaction, folder, prefix);
    renderBackupList(entry, folder, prefix);

    click(entry->Command3[2]);
    auto* list = ui::LoadedScreen<MasterListScreen>();
    pickRow(list->List1, 1);
    save(list, folder, prefix + QStringLiteral("-masterlist"));
    click(list->Command2);
    auto* edit = ui::LoadedScreen<MasterEditScreen>();
    save(edit, folder, prefix + QStringLiteral("-masteredit"));
    click(edit->Command1);
    click(list->Command1);

    click(entry->Command5[0]);
    auto* pick = ui::LoadedScreen<PickListScreen>();
    pickRow(pick->List1, 0);
    save(pick, folder, prefix + QStringLiteral("-picklist"));
    click(pick->Command1);

    click(entry->Command4);
    auto* analysis = ui::LoadedScreen<AnalysisScreen>();
    save(analysis, folder, prefix + QStringLiteral("-analysis"));
    click(analysis->Command1);

    click(entry->Command7);
    auto* colours = ui::LoadedScreen<ColourScreen>();
    save(colours, folder, prefix + QStringLiteral("-colours"));
    // The palette as a keyboard user sees it: Tab into it and an arrow on.
    colours->activateWindow();
    if (!QTest::qWaitForWindowActive(colours))
        std::fprintf(stderr, "ledger_render: the colour screen did not become active\n");
    for (int i = 0; i < 40 && !colours->Label1[0]->hasFocus(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : colours, Qt::Key_Tab);
    }
    QTest::keyClick(colours->Label1[0], Qt::Key_Right);
    save(colours, folder, prefix + QStringLiteral("-colours-keyboard"));
    click(colours->Command1);
    ui::UnloadScreen<EntryScreen>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ledger_render <folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::installFontSubstitutes();
    ui::installToolkitTranslation();
    testing::ScriptedInteraction interaction;

    {
        testing::LedgerFixture f;
        f.createSampleFile();
        if (ledger::Main(testing::kLocale))
            return 1;
        renderAll(folder, QStringLiteral("sample"), interaction);
    }
    {
        testing::LedgerFixture f;
        f.createEmptyLedger();
        const std::vector<Entry> entries = householdLedger();
        f.insert(entries);
        store::Connection db(ledger::Shared().DbFileName);
        for (const Entry& e : entries)
            data::AddMissingMasterNames(
                db, {.description = e.description, .income = e.income, .expense = e.expense, .payment = e.payment});
        if (ledger::Main(testing::kLocale))
            return 1;
        renderAll(folder, QStringLiteral("household"), interaction);
    }
    return interaction.shown.isEmpty() ? 0 : 1;
}
