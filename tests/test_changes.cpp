// What the writes tell the screens: every committed write of the data layer
// announces what it changed, a failed or rolled-back one nothing; held
// announcements wait for their release; and the entry screen, driven with
// the master and colour screens offscreen, is loaded anew from what it hears
// at the moment and in the order the screens have always done it.
#include "ChangedText.h"
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/Changes.h"
#include "data/Entries.h"
#include "data/Masters.h"
#include "data/Settings.h"
#include "data/WriteGuard.h"
#include "screens/colours/ColourScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "store/Connection.h"
#include "store/TestHooks.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QtTest>

#include <functional>

using data::Changed;
using ledger::ColourScreen;
using ledger::EntryScreen;
using ledger::MasterEditScreen;
using ledger::MasterListScreen;
using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;
using testing::settle;

namespace {

using testing::describe;

const std::vector<Entry> kFixture = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261202", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    {"20261203", "", "ﾆﾝｼﾞﾝ", 50, 3, 150, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
};

const Entry kKnownNames = {"20261204", "", "ﾀﾞｲｺﾝ", 80, 1, 80, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"};
const Entry kNewExpense = {"20261205", "", "ｶﾌﾞ", 90, 1, 90, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"};

Changed changed(bool entries, std::initializer_list<ledger::MasterKind> masters, bool scheme = false)
{
    Changed c;
    c.entries = entries;
    for (ledger::MasterKind k : masters)
        c.masters[k] = true;
    c.colourScheme = scheme;
    return c;
}

QStringList describe(const std::vector<Changed>& all)
{
    QStringList out;
    for (const Changed& c : all)
        out << describe(c);
    return out;
}

// One write of the data layer, on the file of the shared state.
struct Write {
    const char* name;
    std::function<void(const data::LedgerFile&)> run;
    Changed announced;
    // The statement or commit that fails it: the n-th statement from the
    // write's own first one, or 0 for its commit.
    int failingStatement;
    // A query whose first value shows the write in the file.
    const char* probe;
    const char* written;
};

const QStringList kRed = {"255", "0", "0", "0", "0", "0", "0", "0", "0", "0"};

const Write kWrites[] = {
    {"entry register", [](const data::LedgerFile& f) { data::EntryWrites(f).insert(kKnownNames, "登録"); },
     changed(true, {}), 0, "SELECT count(*) FROM ルバノ3", "4"},
    {"entry register, a new name", [](const data::LedgerFile& f) { data::EntryWrites(f).insert(kNewExpense, "登録"); },
     changed(true, {ledger::Expense}), 3, "SELECT count(*) FROM 支出 WHERE 支出名='ｶﾌﾞ'", "1"},
    {"entry change", [](const data::LedgerFile& f) { data::EntryWrites(f).replace(kFixture[0], kNewExpense, "変更"); },
     changed(true, {ledger::Expense}), 2, "SELECT count(*) FROM ルバノ3 WHERE 支出='ｶﾌﾞ'", "1"},
    {"entry delete", [](const data::LedgerFile& f) { data::EntryWrites(f).remove(kFixture[2], "削除"); },
     changed(true, {}), 1, "SELECT count(*) FROM ルバノ3", "2"},
    {"master register",
     [](const data::LedgerFile& f) { QVERIFY(data::MasterWrites(f, ledger::Payment).registerIfNew("ﾎﾟｲﾝﾄ", "", "支払 登録 ﾎﾟｲﾝﾄ")); },
     changed(false, {ledger::Payment}), 0, "SELECT count(*) FROM 支払 WHERE 支払名='ﾎﾟｲﾝﾄ'", "1"},
    {"master overwrite",
     [](const data::LedgerFile& f) { data::MasterWrites(f, ledger::Expense).overwriteRemark("ﾀﾞｲｺﾝ", "だいこん", "支出 上書 ﾀﾞｲｺﾝ"); },
     changed(false, {ledger::Expense}), 1, "SELECT 備考 FROM 支出 WHERE 支出名='ﾀﾞｲｺﾝ'", "だいこん"},
    {"master change",
     [](const data::LedgerFile& f) { data::MasterWrites(f, ledger::Expense).rename("ﾀﾞｲｺﾝ", "ｶﾌﾞ", "蕪", "支出 変更 ﾀﾞｲｺﾝ → ｶﾌﾞ"); },
     changed(true, {ledger::Expense}), 0, "SELECT count(*) FROM ルバノ3 WHERE 支出='ｶﾌﾞ'", "1"},
    {"master delete", [](const data::LedgerFile& f) { data::MasterWrites(f, ledger::Expense).remove("ﾆﾝｼﾞﾝ", "支出 削除 ﾆﾝｼﾞﾝ"); },
     changed(false, {ledger::Expense}), 1, "SELECT count(*) FROM 支出 WHERE 支出名='ﾆﾝｼﾞﾝ'", "0"},
    {"scheme", [](const data::LedgerFile& f) { data::StoreColourScheme(f, kRed, "配色 登録"); }, changed(false, {}, true), 1,
     "SELECT 画面背景 FROM 設定", "255"},
};

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

template <class S>
S* active()
{
    S* s = ui::LoadedScreen<S>();
    return s && QTest::qWaitForWindowActive(s) ? s : nullptr;
}

// Notes every screen as it is shown, with what the user saw at that moment.
class ShownScreens : public QObject {
public:
    struct Showing {
        QString screen;
        int busyDepth;
        QString background;    // the scheme's first colour as held
        bool colourScreenLoaded;
    };

    explicit ShownScreens(const ScriptedInteraction& ui) : ui_(ui) { qApp->installEventFilter(this); }
    ~ShownScreens() override { qApp->removeEventFilter(this); }

    QStringList names() const
    {
        QStringList out;
        for (const Showing& s : shown)
            out << s.screen;
        return out;
    }

    std::vector<Showing> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && watched->objectName().startsWith("RBN_") &&
            static_cast<QWidget*>(watched)->isWindow())
            shown.push_back({watched->objectName(), ui_.busyDepth, ledger::Shared().SchemeColours[0],
                             ui::LoadedScreen<ColourScreen>() != nullptr});
        return false;
    }

private:
    const ScriptedInteraction& ui_;
};

// Notes, with each message, whether the entry screen was loaded when it was shown.
class WatchingInteraction : public ScriptedInteraction {
public:
    void message(const QString& text) override
    {
        ScriptedInteraction::message(text);
        entryLoadedAtMessage << (ui::LoadedScreen<EntryScreen>() != nullptr);
    }
    QList<bool> entryLoadedAtMessage;
};

}  // namespace

class TestChanges : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void init();
    void cleanup();

    void eachWriteAnnouncesWhatItChanged_data();
    void eachWriteAnnouncesWhatItChanged();
    void failedWriteAnnouncesNothing_data();
    void failedWriteAnnouncesNothing();
    void writesThatChangeNothingAnnounceNothing();
    void heldAnnouncementsWaitForTheRelease();
    void listenersStopWhenTheirListeningEnds();

    void renameReloadsTheEntryScreenBeforeTheList();
    void otherMasterWritesLeaveTheEntryScreen_data();
    void otherMasterWritesLeaveTheEntryScreen();
    void storedSchemeIsReadBackBeforeTheEntryScreenLoads();
    void schemeWithoutItsRowReloadsInTheOldColours();
    void entryRowWritesKeepTheEntryScreen();

private:
    void listen()
    {
        listening_ = data::ListenToChanges([this](const Changed& c) {
            heard_.push_back(c);
            if (probe_)
                probeAtAnnouncement_ = f_->column(probe_).value(0);
        });
    }
    MasterEditScreen* openMasterEdit(int kind, int row);

    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<WatchingInteraction> ui_;
    EntryScreen* s_ = nullptr;
    data::ChangeListening listening_;
    std::vector<Changed> heard_;
    const char* probe_ = nullptr;  // what the listener reads of the file when it hears
    QString probeAtAnnouncement_;
};

void TestChanges::init()
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<WatchingInteraction>();
    s_ = testing::startOnLedger(*f_, kFixture);
    QVERIFY(s_);
    heard_.clear();
    probe_ = nullptr;
    probeAtAnnouncement_.clear();
    listen();
}

void TestChanges::cleanup()
{
    store::testing::failAtStatement(0);
    listening_ = data::ChangeListening();
    testing::unloadEveryScreen();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

void TestChanges::eachWriteAnnouncesWhatItChanged_data()
{
    QTest::addColumn<int>("write");
    for (int i = 0; i < int(std::size(kWrites)); ++i)
        QTest::newRow(kWrites[i].name) << i;
}

void TestChanges::eachWriteAnnouncesWhatItChanged()
{
    QFETCH(int, write);
    const Write& w = kWrites[write];
    // The entry screen is out of the way: what it does on hearing is
    // checked on its own below.
    ui::UnloadScreen<EntryScreen>();
    settle();
    probe_ = w.probe;
    w.run(ledger::SharedLedgerFile());
    QCOMPARE(describe(heard_), QStringList{describe(w.announced)});
    // Announced once it is in the file, for every other connection to see.
    QCOMPARE(probeAtAnnouncement_, QString(w.written));
    QCOMPARE(f_->column(w.probe).value(0), QString(w.written));
    QVERIFY(ui_->shown.isEmpty());
}

void TestChanges::failedWriteAnnouncesNothing_data()
{
    QTest::addColumn<int>("write");
    for (int i = 0; i < int(std::size(kWrites)); ++i)
        QTest::newRow(kWrites[i].name) << i;
}

void TestChanges::failedWriteAnnouncesNothing()
{
    QFETCH(int, write);
    const Write& w = kWrites[write];
    ui::UnloadScreen<EntryScreen>();
    settle();
    const QString before = f_->column(w.probe).value(0);
    QVERIFY(before != w.written);
    const data::LedgerFile file = ledger::SharedLedgerFile();
    // The connection opens before the fault is armed, so that the count
    // starts at the write's own first statement.
    bool failed = false;
    try {
        if (w.failingStatement == 0)
            store::testing::failNextCommit(store::DbFailure::DiskFull);
        else
            store::testing::failAtStatement(w.failingStatement, store::DbFailure::DiskFull);
        w.run(file);
    } catch (const store::DbError& error) {
        failed = error.kind() == store::DbFailure::DiskFull;
    }
    store::testing::failAtStatement(0);
    QVERIFY(failed);
    QCOMPARE(describe(heard_), QStringList());
    QCOMPARE(f_->column(w.probe).value(0), before);
}

void TestChanges::writesThatChangeNothingAnnounceNothing()
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    // A name already registered: the check's transaction is rolled back.
    QVERIFY(!data::MasterWrites(file, ledger::Expense).registerIfNew("ﾀﾞｲｺﾝ", "x", "支出 登録 ﾀﾞｲｺﾝ"));
    QCOMPARE(describe(heard_), QStringList());
    QCOMPARE(f_->column("SELECT 備考 FROM 支出 WHERE 支出名='ﾀﾞｲｺﾝ'"), QStringList{"大根"});
    // A write that notes nothing, as the work table's, is told to no one.
    {
        store::Connection db(file.fileName);
        data::WriteGuard w(db);
        db.exec("DELETE FROM 計算");
        w.commit();
    }
    QCOMPARE(describe(heard_), QStringList());
}

void TestChanges::heldAnnouncementsWaitForTheRelease()
{
    ui::UnloadScreen<EntryScreen>();
    settle();
    const data::LedgerFile file = ledger::SharedLedgerFile();
    {
        data::ChangeHold outer;
        {
            data::ChangeHold inner;
            data::MasterWrites(file, ledger::Payment).registerIfNew("ﾎﾟｲﾝﾄ", "", "支払 登録 ﾎﾟｲﾝﾄ");
            inner.release();  // the outer one still holds
        }
        data::EntryWrites(file).remove(kFixture[0], "削除");
        QCOMPARE(describe(heard_), QStringList());
        outer.release();
        // Both writes at once, in one announcement.
        QCOMPARE(describe(heard_), QStringList{"entries,支払"});
    }
    // Let go without a release, as when the action failed: dropped.
    heard_.clear();
    {
        data::ChangeHold dropped;
        data::EntryWrites(file).remove(kFixture[1], "削除");
    }
    QCOMPARE(describe(heard_), QStringList());
    // And nothing of it is held for the next write.
    data::EntryWrites(file).remove(kFixture[2], "削除");
    QCOMPARE(describe(heard_), QStringList{"entries"});
}

void TestChanges::listenersStopWhenTheirListeningEnds()
{
    ui::UnloadScreen<EntryScreen>();
    settle();
    std::vector<QString> order;
    std::optional<data::ChangeListening> second;
    data::ChangeListening first = data::ListenToChanges([&](const Changed&) {
        order.push_back("first");
        second.reset();  // stops one that has not heard yet
    });
    second = data::ListenToChanges([&](const Changed&) { order.push_back("second"); });
    data::EntryWrites(ledger::SharedLedgerFile()).remove(kFixture[0], "削除");
    QCOMPARE(order, std::vector<QString>{"first"});
    QCOMPARE(describe(heard_), QStringList{"entries"});
}

MasterEditScreen* TestChanges::openMasterEdit(int kind, int row)
{
    click(s_->Command3[kind]);
    MasterListScreen* list = active<MasterListScreen>();
    if (!list)
        return nullptr;
    testing::clickItem(list->List1, row);
    click(list->Command2);
    return active<MasterEditScreen>();
}

void TestChanges::renameReloadsTheEntryScreenBeforeTheList()
{
    MasterEditScreen* edit = openMasterEdit(2, 0);  // 支出, ﾀﾞｲｺﾝ
    QVERIFY(edit);
    QCOMPARE(edit->Text1->text(), "ﾀﾞｲｺﾝ");
    testing::typeInto(edit->Text3, "ｶﾌﾞ");
    const ShownScreens screens(*ui_);
    click(edit->Command4);
    settle();

    QVERIFY(ui_->shown.isEmpty());
    QCOMPARE(describe(heard_), QStringList{"entries,支出"});
    // The entry screen first, then the list, both under the busy pointer,
    // which stays from the click until they are back.
    QCOMPARE(screens.names(), (QStringList{"RBN_ENTR", "RBN_LIST"}));
    QVERIFY(screens.shown[0].busyDepth > 0);
    QVERIFY(screens.shown[1].busyDepth > 0);
    QCOMPARE(ui_->busyDepth, 0);
    EntryScreen* entry = ui::LoadedScreen<EntryScreen>();
    QVERIFY(entry && entry != s_);
    s_ = entry;
    QStringList expenses;
    for (const QStringList& row : testing::gridRows(entry->DBGrid1))
        expenses << row[2];
    expenses.sort();
    QCOMPARE(expenses, (QStringList{"", "ｶﾌﾞ", "ﾆﾝｼﾞﾝ"}));
    QVERIFY(active<MasterListScreen>());
    QVERIFY(!ui::LoadedScreen<MasterEditScreen>());
}

void TestChanges::otherMasterWritesLeaveTheEntryScreen_data()
{
    QTest::addColumn<int>("button");  // 2 登録, 3 削除
    QTest::addColumn<QString>("heard");
    QTest::newRow("overwrite") << 2 << "支出";
    QTest::newRow("delete") << 3 << "支出";
}

void TestChanges::otherMasterWritesLeaveTheEntryScreen()
{
    QFETCH(int, button);
    QFETCH(QString, heard);
    testing::typeOver(s_->Text1, "20261203");  // typed, to see it kept
    MasterEditScreen* edit = openMasterEdit(2, 1);  // ﾆﾝｼﾞﾝ
    QVERIFY(edit);
    const ShownScreens screens(*ui_);
    click(button == 2 ? edit->Command2 : edit->Command3);
    settle();
    QCOMPARE(ui_->questions.size(), 1);
    QCOMPARE(describe(heard_), QStringList{heard});
    QCOMPARE(screens.names(), QStringList{"RBN_LIST"});
    QCOMPARE(ui::LoadedScreen<EntryScreen>(), s_);
    QCOMPARE(s_->Text1->text(), "20261203");
}

void TestChanges::storedSchemeIsReadBackBeforeTheEntryScreenLoads()
{
    click(s_->Command7);
    ColourScreen* c = active<ColourScreen>();
    QVERIFY(c);
    click(c->Label2[0]);
    click(c->Label1[8]);  // square 10, red
    const ShownScreens screens(*ui_);
    click(c->Command2);
    settle();

    QVERIFY(ui_->shown.isEmpty());
    QCOMPARE(describe(heard_), QStringList{"scheme"});
    QCOMPARE(f_->column("SELECT 画面背景 FROM 設定"), QStringList{"255"});
    // The entry screen loads over the scheme read back, while the colour
    // screen is still there; it goes after.
    QCOMPARE(screens.names(), QStringList{"RBN_ENTR"});
    QCOMPARE(screens.shown[0].background, "255");
    QVERIFY(screens.shown[0].colourScreenLoaded);
    QVERIFY(!ui::LoadedScreen<ColourScreen>());
    EntryScreen* entry = active<EntryScreen>();
    QVERIFY(entry && entry != s_);
    s_ = entry;
    QCOMPARE(entry->palette().color(entry->backgroundRole()), QColor(255, 0, 0));
}

void TestChanges::schemeWithoutItsRowReloadsInTheOldColours()
{
    f_->exec("DELETE FROM 設定");
    const QString held = ledger::Shared().SchemeColours[0];
    click(s_->Command7);
    ColourScreen* c = active<ColourScreen>();
    QVERIFY(c);
    click(c->Label1[8]);
    const ShownScreens screens(*ui_);
    click(c->Command2);
    settle();
    QCOMPARE(ui_->shown, QStringList{"設定ﾃｰﾌﾞﾙのﾚｺｰﾄﾞがありません"});
    // The message comes while the entry screen is unloaded, before it loads again.
    QCOMPARE(ui_->entryLoadedAtMessage, QList<bool>{false});
    QCOMPARE(screens.names(), QStringList{"RBN_ENTR"});
    QCOMPARE(screens.shown[0].background, held);
    EntryScreen* entry = ui::LoadedScreen<EntryScreen>();
    QVERIFY(entry && entry != s_);
    s_ = entry;
}

void TestChanges::entryRowWritesKeepTheEntryScreen()
{
    testing::typeOver(s_->Text1, "20261205");
    testing::typeOver(s_->Text5, "ｶﾌﾞ");
    testing::typeOver(s_->Text2, "90");
    testing::typeOver(s_->Text3, "1");
    testing::typeOver(s_->Text6, "ｼｮｸﾋ");
    testing::typeOver(s_->Text7, "ｹﾞﾝｷﾝ");
    const ShownScreens screens(*ui_);
    click(s_->Command2);
    settle();
    QVERIFY(ui_->shown.isEmpty());
    QCOMPARE(describe(heard_), QStringList{"entries,支出"});
    // The entry row lists its own write: the same screen, its fields kept.
    QCOMPARE(ui::LoadedScreen<EntryScreen>(), s_);
    QVERIFY(screens.names().isEmpty());
    QCOMPARE(s_->Text5->text(), "ｶﾌﾞ");
    QCOMPARE(s_->Label1->text(), "90");
    QCOMPARE(testing::gridRows(s_->DBGrid1).size(), size_t(4));
}

QTEST_MAIN(TestChanges)
#include "test_changes.moc"
