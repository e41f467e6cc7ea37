// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the graph window with a sample search for a screenshot; not a test.
//   graph_shots symbols|lines|bars|bars3d|mono|monosymbols|sticks [points [symbol]]
//   graph_shots print FILE.pdf [points]    prints the line plot with all stats in monochrome
//   graph_shots commands [points]          the line plot after twenty menu commands (grid toggled)
#include "graph/GraphCommands.h"
#include "graph/windows/GraphFrm.h"
#include "graph/windows/RunGraph.h"
#include "platform/DriveMap.h"
#include "platform/HelpService.h"
#include "platform/PrintService.h"
#include "state/AppContext.h"
#include "support/FixedClock.h"
#include "support/RecordingHelpService.h"
#include "support/RecordingTextEditor.h"
#include "support/ScriptedUiServices.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Prints to the PDF file given, if any.
class PdfPrinter : public platform::PrintService {
public:
    explicit PdfPrinter(QString path) : m_path(std::move(path)) {}
    // Stands in for the printer dialog. An empty path returns false, so only the print kind, which
    // passes a file name, gets a printer. Setting the format explicitly gives PDF even when the
    // name has another suffix.
    bool choosePrinter(QPrinter& printer, QWidget*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        return !m_path.isEmpty();
    }

private:
    QString m_path;
};

// Run times in seconds around 26 minutes, slowly getting faster.
std::vector<double> sampleRuns(int n) {
    std::vector<double> values;
    // Each run is 2 seconds faster by trend, with a sine swing of up to 45 seconds on top: i = 0
    // gives 1620 and i = 1 about 1661. A count of zero or less gives an empty list.
    for (int i = 0; i < n; ++i)
        values.push_back(1620 - 2.0 * i + 45 * std::sin(i * 1.3));
    return values;
}

} // namespace

// Builds the services and the window, plots the sample, then adjusts the chart properties for the
// chosen kind and redraws. The print kind ends after printing; the others stay in the event loop.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Set before the window is built, so that its widgets start with this font.
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    const QString kind = app.arguments().value(1, QStringLiteral("symbols"));
    const bool print = kind == QLatin1String("print");
    // For print, argument 2 is the file name, so the count moves to argument 3. Text that is not a
    // number gives 0.
    const int n = app.arguments().value(print ? 3 : 2, QStringLiteral("24")).toInt();
    // The services are declared before the context and the window, so they are destroyed after
    // them; the temporary directory goes last of these.
    QTemporaryDir root;
    platform::DriveMap drives(root.path());
    platform::ScriptedUiServices ui;
    platform::RecordingHelpService help;
    platform::FixedClock clock{QDate(1995, 12, 20)};
    platform::RecordingTextEditor textEditor;
    platform::HostTempFileService tempFiles;
    PdfPrinter printer(print ? app.arguments().value(2) : QString());
    const state::AppContext context{ui,
                                    help,
                                    drives,
                                    clock,
                                    settings::SettingsFile(
                                        drives.toHostPath(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI"))),
                                    QStringLiteral("C:\\KALVORA\\KALVORA3.HLP"),
                                    textEditor,
                                    tempFiles,
                                    printer};
    graph::GraphFrm window(context);
    // Plotted before the style is chosen, so the choices below act on the full set of points.
    window.plotSearchResults(sampleRuns(n), true, QStringLiteral("10 km runs"));
    // A reference: the changes below go straight into the window's chart, and redraw() then shows
    // them.
    graph::GraphProperties& p = window.graph().properties();
    if (kind == QLatin1String("lines") || kind == QLatin1String("commands") || print) {
        graph::ChooseLine(p, 0);
        graph::ApplyStats(p, 15, false);
        p.yAxisStyle = graph::YAxis::Zoom;
    } else if (kind == QLatin1String("bars")) {
        graph::ChooseBar(p, 0);
    } else if (kind == QLatin1String("bars3d")) {
        graph::ChooseBar(p, 1);
    } else if (kind == QLatin1String("sticks")) {
        graph::ChooseBar(p, 2);
    } else if (kind == QLatin1String("mono")) {
        // Toggled first; ChooseBar keeps the monochrome pattern.
        graph::ToggleDrawStyle(p);
        graph::ChooseBar(p, 1);
    } else if (kind == QLatin1String("monosymbols")) {
        graph::ToggleDrawStyle(p);
        graph::ChooseSymbol(p, 6);
        graph::ApplyStats(p, graph::Overlay::Mean | graph::Overlay::BestFit, false);
    } else {
        // An unknown kind also ends up here and is shown as symbols.
        graph::ChooseSymbol(p, app.arguments().value(3, QStringLiteral("3")).toInt());
    }
    window.graph().redraw();
    // Items 3 and 0 are triggered in turn, ten times each, ending with item 0.
    if (kind == QLatin1String("commands"))
        for (int command = 0; command < 20; ++command)
            window.menuItem(QStringLiteral("MnuAxes"), command % 2 == 0 ? 3 : 0)->trigger();
    window.move(20, 20);
    if (print) {
        window.menuItem(QStringLiteral("MnuFile"), 1)->trigger();
        return 0;
    }
    return app.exec();
}
