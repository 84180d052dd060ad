// The layers of the source tree: the check on small trees that show each
// way to break them, then on the tree itself with its rules (layers.txt).
#include "LayerCheck.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using testing::CheckLayers;
using testing::LayerBreak;
using testing::ParseLayerRules;

namespace {

// Four layers for the small trees: store and ui list nothing, so neither may include another
// layer, while screens may include both data and ui. The full-line comment and the one after
// "data: store" are there for the parser to drop.
const QString kRules = QStringLiteral(
    "# a small house\n"
    "store:\n"
    "data: store   # the data layer over the plumbing\n"
    "ui:\n"
    "screens: data ui\n");

// Files "path=line;line" written under a temporary root.
void writeTree(const QTemporaryDir& dir, const QStringList& files)
{
    for (const QString& file : files) {
        const QString path = file.section(QLatin1Char('='), 0, 0);
        // QFile creates no folders, so "screens/entry" must exist before Screen.h is opened in it.
        QDir(dir.path()).mkpath(QFileInfo(path).path());
        QFile f(dir.filePath(path));
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (const QString& line : file.section(QLatin1Char('='), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            f.write(line.toUtf8() + "\n");
    }
}

}  // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void rules()
    {
        const testing::LayerRules rules = ParseLayerRules(kRules);
        // Four, not five: the comment line makes no layer.
        QCOMPARE(rules.size(), size_t(4));
        // A layer with nothing after its colon is still present, with an empty list; at() would
        // throw if it were missing.
        QCOMPARE(rules.at(QStringLiteral("store")), QStringList());
        QCOMPARE(rules.at(QStringLiteral("data")), QStringList{QStringLiteral("store")});
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(rules.at(QStringLiteral("screens")), (QStringList{QStringLiteral("data"), QStringLiteral("ui")}));
    }

    void smallTrees_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("breaks");  // "file:line why" each

        // The base of every row, which must give no break by itself. It holds a header named bare
        // from its own folder, the same header named with its folder, a source including its own
        // header, and a tests/ folder that kRules doesn't list.
        const QStringList sound = {
            QStringLiteral("store/Db.h=#pragma once;#include <QString>"),
            QStringLiteral("store/Db.cpp=#include \"Db.h\";#include \"store/Db.h\""),
            QStringLiteral("data/Rows.h=#include \"store/Db.h\""),
            QStringLiteral("screens/entry/Screen.cpp=#include \"Screen.h\";#include \"data/Rows.h\";#include \"ui/Box.h\""),
            QStringLiteral("screens/entry/Screen.h=#pragma once"),
            QStringLiteral("ui/Box.h=#pragma once"),
            QStringLiteral("tests/t.cpp=#include \"screens/entry/Screen.h\""),
        };
        QTest::newRow("sound") << sound << QStringList();
        QTest::newRow("a layer includes one above it")
            << (sound + QStringList{QStringLiteral("store/Up.cpp=#include <vector>;#include \"data/Rows.h\"")})
            << QStringList{QStringLiteral("store/Up.cpp:2 store/ may not include data/")};
        QTest::newRow("a layer includes one beside it")
            << (sound + QStringList{QStringLiteral("ui/List.cpp=#include \"data/Rows.h\"")})
            << QStringList{QStringLiteral("ui/List.cpp:1 ui/ may not include data/")};
        // screens may include ui, so the layer is not what breaks here, only the missing folder in
        // the name.
        QTest::newRow("a header reached through an exposed folder")
            << (sound + QStringList{QStringLiteral("screens/Menu.cpp=#include \"Box.h\"")})
            << QStringList{QStringLiteral("screens/Menu.cpp:1 names ui/Box.h without its folder")};
        QTest::newRow("two headers include each other")
            << (sound + QStringList{QStringLiteral("store/A.h=#include \"B.h\""),
                                    QStringLiteral("store/B.h=#pragma once;#include \"store/A.h\"")})
            << QStringList{QStringLiteral("store/B.h:2 a cycle of includes: store/A -> store/B -> store/A")};
        // Neither header includes the other. The cycle appears only because a header and its
        // source count as one unit, store/A or store/B.
        QTest::newRow("two units use each other in their sources")
            << (sound + QStringList{QStringLiteral("store/A.h=#pragma once"),
                                    QStringLiteral("store/A.cpp=#include \"A.h\";#include \"B.h\""),
                                    QStringLiteral("store/B.h=#pragma once"),
                                    QStringLiteral("store/B.cpp=#include \"B.h\";#include \"A.h\"")})
            << QStringList{QStringLiteral("store/B.cpp:2 a cycle of includes: store/A -> store/B -> store/A")};
    }

    void smallTrees()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, breaks);
        QTemporaryDir dir;
        writeTree(dir, files);
        QStringList found;
        for (const LayerBreak& b : CheckLayers(dir.path(), ParseLayerRules(kRules)))
            found << QStringLiteral("%1:%2 %3").arg(b.file).arg(b.line).arg(b.why);
        // The whole list is compared, so an extra break, a repeated one or another order fails
        // too.
        QCOMPARE(found, breaks);
    }

    // The tree itself keeps the rules it states.
    void theTree()
    {
        QFile rules(QStringLiteral(LEDGER_SOURCE_DIR "/layers.txt"));
        QVERIFY(rules.open(QIODevice::ReadOnly));
        const testing::LayerRules parsed = ParseLayerRules(QString::fromUtf8(rules.readAll()));
        // Shows that the rules were really read before the result of the check is relied on.
        QVERIFY(parsed.contains(QStringLiteral("store")));
        const std::vector<LayerBreak> breaks = CheckLayers(QStringLiteral(LEDGER_SOURCE_DIR), parsed);
        // Printed before the check below, since a failing QVERIFY2 leaves the function at once.
        for (const QString& line : testing::Describe(breaks).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            qWarning().noquote() << line;
        QVERIFY2(breaks.empty(), "a file includes what its layer may not (the lines above)");
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "test_layers.moc"
