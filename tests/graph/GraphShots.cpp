// Shows the graph window with a sample search for a screenshot; not a test.
//   graph_shots symbols|lines|bars|bars3d|mono|sticks [points]
#include "graph/GraphCommands.h"
#include "graph/GraphFrm.h"
#include "graph/RunGraph.h"
#include "platform/DriveMap.h"
#include "platform/HelpService.h"
#include "platform/widgets/PrintService.h"
#include "support/RecordingHelpService.h"
#include "support/ScriptedUiServices.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>

namespace {

class NoPrinter : public platform::PrintService {
public:
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }
};

// Run times in seconds around 26 minutes, slowly getting faster.
std::vector<double> sampleRuns(int n) {
    std::vector<double> values;
    for (int i = 0; i < n; ++i)
        values.push_back(1620 - 2.0 * i + 45 * std::sin(i * 1.3));
    return values;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    const QString kind = app.arguments().value(1, QStringLiteral("symbols"));
    const int n = app.arguments().value(2, QStringLiteral("24")).toInt();
    QTemporaryDir root;
    platform::DriveMap drives(root.path());
    const settings::SettingsFile file(drives.toHostPath(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI")));
    platform::ScriptedUiServices ui;
    platform::RecordingHelpService help;
    NoPrinter printer;
    graph::GraphFrm window({ui, help, printer, drives, file, QStringLiteral("C:\\KALVORA\\KALVORA3.HLP")});
    window.plotSearchResults(sampleRuns(n), true, QStringLiteral("10 km runs"));
    graph::GraphProperties& p = window.graph().properties();
    if (kind == QLatin1String("lines")) {
        graph::ChooseLine(p, 0);
        graph::ApplyStats(p, 15, false);
    } else if (kind == QLatin1String("bars")) {
        graph::ChooseBar(p, 0);
    } else if (kind == QLatin1String("bars3d")) {
        graph::ChooseBar(p, 1);
    } else if (kind == QLatin1String("sticks")) {
        graph::ChooseBar(p, 2);
    } else if (kind == QLatin1String("mono")) {
        graph::ToggleDrawStyle(p);
        graph::ChooseBar(p, 1);
    } else {
        graph::ChooseSymbol(p, app.arguments().value(3, QStringLiteral("3")).toInt());
    }
    window.graph().redraw();
    window.move(20, 20);
    return app.exec();
}
