/*
 * Reads the sources of a tree as text and holds their quoted includes against a table of allowed
 * folders. ParseLayerRules() makes that table. CheckLayers() first gathers the includes of the
 * files under its folders through includesOf(), and both of its passes work from that one map. The
 * first pass judges an include by the top folder of its target; the second follows includes from
 * unit to unit to find cycles. Describe() turns the breaks into text for a failure message.
 */
#include "LayerCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <set>

namespace testing {
namespace {

struct Include {
    int line;
    QString written;
    QString resolved;  // relative to the root; empty when not a file of the tree
};

QString folderOf(const QString& relative) { return relative.section(QLatin1Char('/'), 0, 0); }

std::vector<Include> includesOf(const QDir& root, const QString& relative)
{
    // Anchored at the start of the line, so an include behind // is passed over, as is one in
    // angle brackets.
    static const QRegularExpression quoted(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QFile file(root.filePath(relative));
    std::vector<Include> out;
    // A file that cannot be opened counts as one without includes.
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QString here = QFileInfo(relative).path();
    int line = 0;
    while (!file.atEnd()) {
        ++line;
        const QRegularExpressionMatch m = quoted.match(QString::fromUtf8(file.readLine()));
        if (!m.hasMatch())
            continue;
        const QString written = m.captured(1);
        // The compiler looks beside the including file first, then in the
        // include directories, of which the tree's root is the one shared.
        QString resolved;
        // From data/Grid.cpp, "core/Clock.h" is tried as data/core/Clock.h, then as core/Clock.h.
        // When neither is a file, resolved stays empty.
        for (const QString& candidate : {QDir::cleanPath(here + QLatin1Char('/') + written), QDir::cleanPath(written)})
            if (QFileInfo(root.filePath(candidate)).isFile()) {
                resolved = candidate;
                break;
            }
        out.push_back({line, written, resolved});
    }
    return out;
}

}  // namespace

LayerRules ParseLayerRules(const QString& text)
{
    LayerRules rules;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QString folder = line.section(QLatin1Char(':'), 0, 0).trimmed();
        // "data: core store # note" gives data -> {core, store}, and "core:" alone allows no other
        // folder. A folder named on two lines keeps the later list.
        rules[folder] = line.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return rules;
}

std::vector<LayerBreak> CheckLayers(const QString& rootPath, const LayerRules& rules)
{
    const QDir root(rootPath);
    std::map<QString, std::vector<Include>> files;  // by path: sorted
    for (const auto& [folder, allowed] : rules) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = root.relativeFilePath(it.next());
            files[relative] = includesOf(root, relative);
        }
    }

    std::vector<LayerBreak> breaks;
    for (const auto& [file, includes] : files) {
        const QString folder = folderOf(file);
        // at() throws for a folder without a rule, so a rule must name a single top folder: files
        // found under "a/b" would be looked up here as "a".
        const QStringList& allowed = rules.at(folder);
        for (const Include& inc : includes) {
            if (inc.resolved.isEmpty()) {
                // A header of the tree named without its folder, found only
                // through an include directory that exposes a folder itself.
                const auto named = std::find_if(files.begin(), files.end(), [&](const auto& f) {
                    // The slash keeps "Entries.h" from matching data/OldEntries.h.
                    return f.first.endsWith(QLatin1Char('/') + inc.written);
                });
                if (named != files.end())
                    breaks.push_back({file, inc.line, inc.written,
                                      QStringLiteral("names %1 without its folder").arg(named->first)});
                continue;  // otherwise a system or Qt header
            }
            const QString target = folderOf(inc.resolved);
            if (target == folder || allowed.contains(target))
                continue;
            breaks.push_back({file, inc.line, inc.written,
                              rules.contains(target) ? QStringLiteral("%1/ may not include %2/").arg(folder, target)
                                                     : QStringLiteral("%1/ includes outside the layers").arg(folder)});
        }
    }

    // Cycles between units (a header and its source are one unit): a
    // depth-first walk; an include of a unit still on the walk's path
    // closes one.
    const auto unitOf = [](const QString& file) { return file.left(file.lastIndexOf(QLatin1Char('.'))); };
    // The pointers lead into the vectors of `files`, which must stay unchanged until the walk is
    // over. Includes within a unit are left out, so A.cpp naming A.h is no cycle.
    std::map<QString, std::vector<std::pair<QString, const Include*>>> uses;  // unit -> (file, include)
    for (const auto& [file, includes] : files)
        for (const Include& inc : includes)
            if (files.contains(inc.resolved) && unitOf(inc.resolved) != unitOf(file))
                uses[unitOf(file)].emplace_back(file, &inc);
    std::set<QString> done;
    std::vector<QString> path;
    const std::function<void(const QString&)> walk = [&](const QString& unit) {
        path.push_back(unit);
        // uses[unit] adds an empty entry for a unit without includes. A std::map keeps references
        // to its other entries valid then, so the loops of the outer walks go on undisturbed.
        for (const auto& [file, inc] : uses[unit]) {
            const QString used = unitOf(inc->resolved);
            // The includes of a finished unit have been followed already; passing it over walks a
            // unit once and keeps the work from growing with the number of ways to reach it.
            if (done.contains(used))
                continue;
            if (const auto on = std::find(path.begin(), path.end(), used); on != path.end()) {
                // With the path A, B, C and C including B this reads "B -> C -> B"; A, which
                // merely leads there, is left out.
                QStringList cycle(on, path.end());
                cycle << used;
                breaks.push_back({file, inc->line, inc->written,
                                  QStringLiteral("a cycle of includes: ") + cycle.join(QStringLiteral(" -> "))});
                continue;
            }
            walk(used);
        }
        path.pop_back();
        done.insert(unit);
    };
    // A header and its source both stand in `files`; whichever comes second finds their unit done.
    for (const auto& entry : files)
        if (!done.contains(unitOf(entry.first)))
            walk(unitOf(entry.first));
    return breaks;
}

QString Describe(const std::vector<LayerBreak>& breaks)
{
    QStringList lines;
    // The include and the reason go in by one arg() call, so a "%4" within the include would not
    // be taken for the place of the reason.
    for (const LayerBreak& b : breaks)
        lines << QStringLiteral("%1:%2: \"%3\": %4").arg(b.file).arg(b.line).arg(b.included, b.why);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace testing
