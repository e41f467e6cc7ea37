/*
 * Reads and writes the chart's codes through one table that ties a key name to a struct field and
 * a validity test. Loading starts from the defaults and overwrites a field when its text parses
 * and passes the test; saving walks the same table in the same order. Two further functions copy
 * the struct to and from the chart's properties, so file access and the chart stay apart.
 */
#include "graph/GraphSettings.h"

#include <array>
#include <functional>
#include <optional>

namespace graph {
namespace {

const QString Section = QStringLiteral("Graphics");

// One table row. The pointer to member lets the load and save loops reach the right field of
// whichever GraphSettings they hold.
struct Key {
    const char* name;
    int GraphSettings::*field;
    std::function<bool(int)> valid;
};

bool isColor(int v) {
    return v >= 0 && v < ColorCount;
}
bool isFlag(int v) {
    return v == 0 || v == 1;
}

// In the order of the file's table, which is the order they are written.
const std::array<Key, 11>& keys() {
    // Built on the first call and shared afterwards. A new property needs a row here, a larger
    // array size, and a line in both copy functions below.
    static const std::array<Key, 11> table = {{
        {"Background", &GraphSettings::background, isColor},
        {"Colordata", &GraphSettings::colorData, isColor},
        {"Foreground", &GraphSettings::foreground, isColor},
        {"Graphtype", &GraphSettings::graphType,
         [](int v) { return v == GraphType::Bars || v == GraphType::Bars3D || v == GraphType::LineFamily; }},
        {"Graphstyle", &GraphSettings::graphStyle,
         [](int v) { return v == GraphStyle::Symbols || v == GraphStyle::Sticks || v == GraphStyle::Lines; }},
        {"Gridstyle", &GraphSettings::gridStyle, [](int v) { return v >= Grid::None && v <= Grid::Both; }},
        {"PatternData", &GraphSettings::patternData,
         [](int v) { return v >= Pattern::Solid && v <= Pattern::Hatched; }},
        {"Patternedlines", &GraphSettings::patternedLines, isFlag},
        {"Symboldata", &GraphSettings::symbolData, [](int v) { return v >= 0 && v < SymbolCount; }},
        {"Thicklines", &GraphSettings::thickLines, isFlag},
        {"YAxisStyle", &GraphSettings::yAxisStyle,
         [](int v) { return v >= YAxis::FromZero && v <= YAxis::UserLimits; }},
    }};
    return table;
}

// An integer as the old reader took it (leading blanks, an optional sign, digits), with nothing
// but blanks after it; anything else is no integer.
std::optional<int> plainInteger(const QString& text) {
    bool ok = false;
    // Base 10 is explicit and the whole text must be digits after trimming: " 6 " gives 6, while
    // "6.0" and "6x" give nothing.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

GraphSettings LoadGraphSettings(const settings::SettingsFile& file) {
    GraphSettings values;
    for (const Key& key : keys()) {
        const QString stored = file.readText(Section, QString::fromLatin1(key.name), QString());
        const std::optional<int> value = plainInteger(stored);
        // The presence test must come first, since the optional may be dereferenced only when it
        // holds a number. A stored Graphtype of 5 parses but fails the row's test, so the field
        // stays at LineFamily.
        if (value && key.valid(*value))
            values.*key.field = *value;
    }
    return values;
}

// Values are written as given, without the validity tests; a bad code would be caught on the next
// load.
settings::SaveResult SaveGraphSettings(const settings::SettingsFile& file, const GraphSettings& values) {
    settings::WriteBatch batch(file);
    for (const Key& key : keys())
        batch.write(Section, QString::fromLatin1(key.name), QString::number(values.*key.field));
    // The loop does not stop at a failed write; the batch is asked for its error once, after the
    // last key.
    return batch.error();
}

// Copies without testing, so the codes must already be valid, as those from LoadGraphSettings are.
// The chart needs at least one point for front().
void applyGraphSettings(GraphProperties& chart, const GraphSettings& values) {
    chart.background = values.background;
    chart.points.front().color = values.colorData;
    chart.foreground = values.foreground;
    chart.graphType = values.graphType;
    chart.graphStyle = values.graphStyle;
    chart.gridStyle = values.gridStyle;
    chart.points.front().pattern = values.patternData;
    chart.patternedLines = values.patternedLines;
    chart.symbol = values.symbolData;
    chart.thickLines = values.thickLines;
    chart.yAxisStyle = values.yAxisStyle;
}

GraphSettings graphSettingsOf(const GraphProperties& chart) {
    GraphSettings values;
    values.background = chart.background;
    values.colorData = chart.point(1).color;
    values.foreground = chart.foreground;
    values.graphType = chart.graphType;
    values.graphStyle = chart.graphStyle;
    values.gridStyle = chart.gridStyle;
    values.patternData = chart.point(1).pattern;
    values.patternedLines = chart.patternedLines;
    values.symbolData = chart.symbol;
    values.thickLines = chart.thickLines;
    values.yAxisStyle = chart.yAxisStyle;
    return values;
}

} // namespace graph
