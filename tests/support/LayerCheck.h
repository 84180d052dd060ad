#pragma once
// The layers of the source tree as the compiler cannot see them: which
// folders the files of a folder may include, and which includes break it.
//
// Every quoted include of a file of a layer folder must name a header of its
// own folder (by a path relative to the file, as the compiler looks first)
// or one of a folder it may include ("data/Entries.h"); and no unit (a
// header with its source) may come back to itself through its includes.
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace testing {

// Folder -> the other folders its files may include. Read from lines
// "folder: other other ..."; a '#' starts a comment.
using LayerRules = std::map<QString, QStringList>;
LayerRules ParseLayerRules(const QString& text);

struct LayerBreak {
    QString file;      // relative to the root
    int line = 0;
    QString included;  // as written
    QString why;
    bool operator==(const LayerBreak&) const = default;
};

// Every include of the files (*.h, *.cpp) under the rules' folders of `root`
// that breaks the rules, then every cycle of units (one break for the
// include that closes it), in the order of the files' paths.
std::vector<LayerBreak> CheckLayers(const QString& root, const LayerRules& rules);

QString Describe(const std::vector<LayerBreak>& breaks);

}  // namespace testing
