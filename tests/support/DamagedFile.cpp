/*
 * Looks up pages through the fixture's queries and damages the file by its path; writeGarbage
 * turns a page number into an offset and leaves the writing to overwrite.
 */
#include "DamagedFile.h"

#include <QFile>
#include <QtTest>

namespace testing {

int pageSize(const LedgerFixture& f) { return f.column(QStringLiteral("PRAGMA page_size")).value(0).toInt(); }

QList<int> treePages(const LedgerFixture& f, const QString& name, const QString& pageType)
{
    QList<int> pages;
    const QString sql = QStringLiteral("SELECT pageno FROM dbstat WHERE name=?") +
                        (pageType.isEmpty() ? QString() : QStringLiteral(" AND pagetype=?")) +
                        QStringLiteral(" ORDER BY path");
    QVariantList values{name};
    if (!pageType.isEmpty())
        values << pageType;
    for (const QString& page : f.column(sql, values))
        pages << page.toInt();
    return pages;
}

int rootPage(const LedgerFixture& f, const QString& name)
{
    // An unknown name gives 0, which is no page, as pages count from 1.
    return f.column(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name=?"), {name}).value(0).toInt();
}

void writeGarbage(const QString& path, int page, int pageSize)
{
    // A page type byte that is none of the engine's, then a pattern that
    // reads as neither cell pointers nor cells.
    QByteArray garbage(pageSize, '\0');
    for (int i = 0; i < pageSize; ++i)
        garbage[i] = static_cast<char>(0xA7 ^ (i * 31));
    // Set after the loop, which also writes byte 0.
    garbage[0] = '\x11';
    // Page 3 of 4096-byte pages starts at 8192; widening before the multiplication keeps large
    // offsets from overflowing int.
    overwrite(path, qint64(page - 1) * pageSize, garbage);
}

void overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    // ReadWrite keeps the rest of the file, where WriteOnly alone would truncate it.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void truncateFile(const QString& path, qint64 size) { QVERIFY(QFile::resize(path, size)); }

}  // namespace testing
