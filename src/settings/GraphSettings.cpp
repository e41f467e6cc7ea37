// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/GraphSettings.h"

namespace settings {
namespace {

const QString GraphSection = QStringLiteral("Graphics");

struct GraphKey {
    const char* key;
    int GraphSettings::*field;
};
const GraphKey GraphKeys[] = {
    {"Background", &GraphSettings::background},   {"Colordata", &GraphSettings::colorData},
    {"Foreground", &GraphSettings::foreground},   {"Graphtype", &GraphSettings::graphType},
    {"Graphstyle", &GraphSettings::graphStyle},   {"Gridstyle", &GraphSettings::gridStyle},
    {"PatternData", &GraphSettings::patternData}, {"Patternedlines", &GraphSettings::patternedLines},
    {"Symboldata", &GraphSettings::symbolData},   {"Thicklines", &GraphSettings::thickLines},
    {"YAxisStyle", &GraphSettings::yAxisStyle},
};
} // namespace

GraphSettings LoadGraphSettings(const SettingsFile& file) {
    GraphSettings graph;
    for (const GraphKey& key : GraphKeys) {
        // Only a whole integer (blanks and a sign allowed) counts: a damaged value such as "abc"
        // or "3x" keeps the default instead of reading as a stray code.
        bool isInteger = false;
        const int value =
            file.readText(GraphSection, QString::fromLatin1(key.key), QString()).trimmed().toInt(&isInteger);
        if (isInteger)
            graph.*key.field = value;
    }
    return graph;
}

SaveResult SaveGraphSettings(const SettingsFile& file, const GraphSettings& graph) {
    WriteBatch batch(file);
    for (const GraphKey& key : GraphKeys)
        batch.write(GraphSection, QString::fromLatin1(key.key), QString::number(graph.*key.field));
    return batch.commit();
}

} // namespace settings
