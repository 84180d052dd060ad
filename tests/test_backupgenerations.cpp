// Which copies of the ledger are kept at a given time: the ten newest, the
// newest of each of the last 30 days and of each of the last 12 months;
// copies dated after now (a clock set back) are kept without taking a
// place of the ten newest.
#include "core/BackupGenerations.h"

#include <QtTest>

#include <set>

namespace {

QDateTime at(const QString& text) { return QDateTime::fromString(text, "yyyy-MM-dd HH:mm"); }

// Ten copies a minute apart in the hour `hour` ("2026-12-20 10").
QStringList tenIn(const QString& hour)
{
    QStringList times;
    for (int minute = 0; minute < 10; ++minute)
        times << QString("%1:%2").arg(hour).arg(minute, 2, 10, QChar('0'));
    return times;
}

}  // namespace

class TestBackupGenerations : public QObject {
    Q_OBJECT
private slots:
    void keptByGeneration_data();
    void keptByGeneration();
    void copiesOfManyYears();
};

void TestBackupGenerations::keptByGeneration_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("taken");  // in no particular order
    QTest::addColumn<QStringList>("kept");   // as listed in taken

    QTest::newRow("ten or fewer: all kept")
        << "2026-12-20 21:30" << QStringList{"2020-01-01 10:00", "2026-12-20 21:00", "1999-03-04 05:06"}
        << QStringList{"2020-01-01 10:00", "2026-12-20 21:00", "1999-03-04 05:06"};

    // Twelve copies in one day: the ten newest stay; the two oldest are
    // neither the newest of their day nor of their month.
    QStringList sameDay;
    for (int hour = 8; hour < 20; ++hour)
        sameDay << QString("2026-12-20 %1:00").arg(hour, 2, 10, QChar('0'));
    QTest::newRow("several a day") << "2026-12-20 21:30" << sameDay << sameDay.mid(2);

    // Ten newest today, then older ones: the 30th day back (21 November)
    // is the last whose newest is kept, and its month has no other.
    const QStringList tenToday = tenIn("2026-12-20 10");
    QTest::newRow("day 30 kept, day 31 not")
        << "2026-12-20 21:30"
        << tenToday + QStringList{"2026-11-21 09:00", "2026-11-21 08:00", "2026-11-20 23:59", "2026-11-20 08:00",
                                  "2026-11-19 12:00"}
        << tenToday + QStringList{"2026-11-21 09:00"};
    // 2028 is a leap year: 30 days back from 1 March is 31 January. The
    // twelfth month back is April 2027.
    QTest::newRow("month ends and the leap day")
        << "2028-03-01 00:10"
        << tenIn("2028-03-01 00") +
               QStringList{"2028-02-29 23:59", "2028-02-29 00:00", "2028-01-31 23:59", "2028-01-01 00:00",
                           "2027-12-31 23:59", "2027-04-30 12:00", "2027-04-01 00:00", "2027-03-31 12:00"}
        << tenIn("2028-03-01 00") +
               QStringList{"2028-02-29 23:59", "2028-01-31 23:59", "2027-12-31 23:59", "2027-04-30 12:00"};
    QTest::newRow("twelve months back, this month among them")
        << "2026-12-20 21:30"
        << tenToday + QStringList{"2026-12-01 00:00", "2026-01-15 00:00", "2026-01-02 00:00", "2025-12-31 23:59"}
        << tenToday + QStringList{"2026-12-01 00:00", "2026-01-15 00:00"};
    // The clock was set back: three copies dated after now are kept, and
    // the copies taken since still hold the ten newest places.
    QTest::newRow("copies dated in the future")
        << "2026-12-20 10:30"
        << QStringList{"2027-06-01 00:00", "2026-12-20 11:00", "2026-12-21 09:00"} + tenToday +
               QStringList{"2026-12-19 08:00", "2026-12-19 07:00"}
        << QStringList{"2027-06-01 00:00", "2026-12-20 11:00", "2026-12-21 09:00"} + tenToday +
               QStringList{"2026-12-19 08:00"};
}

void TestBackupGenerations::keptByGeneration()
{
    QFETCH(QString, now);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, kept);
    std::vector<QDateTime> times;
    for (const QString& t : taken) {
        times.push_back(at(t));
        QVERIFY2(times.back().isValid(), qPrintable(t));
    }
    const std::vector<bool> keep = ledger::backupsKept(times, at(now));
    QCOMPARE(keep.size(), times.size());
    QStringList found;
    for (size_t i = 0; i < keep.size(); ++i)
        if (keep[i])
            found << taken[qsizetype(i)];
    QCOMPARE(found, kept);
}

// A copy every hour for three years: the ten newest (all of today), the
// newest of each of the 29 days before, and of each month of the year
// before those 30 days (January to October: November's newest, on the
// 30th, is among the days).
void TestBackupGenerations::copiesOfManyYears()
{
    const QDateTime now = at("2026-12-20 21:30");
    std::vector<QDateTime> times;
    for (QDateTime t = now.addYears(-3); t <= now; t = t.addSecs(3600))
        times.push_back(t);
    const std::vector<bool> keep = ledger::backupsKept(times, now);
    QVERIFY(keep.back());
    std::set<QDate> days;
    std::set<int> months;
    int kept = 0;
    for (size_t i = 0; i < keep.size(); ++i) {
        if (!keep[i])
            continue;
        ++kept;
        days.insert(times[i].date());
        months.insert(times[i].date().year() * 12 + times[i].date().month());
    }
    QCOMPARE(days.size(), size_t(30 + 10));
    QCOMPARE(months.size(), size_t(12));
    QCOMPARE(kept, 10 + 29 + 10);
}

QTEST_MAIN(TestBackupGenerations)
#include "test_backupgenerations.moc"
