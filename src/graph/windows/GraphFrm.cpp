// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/windows/GraphFrm.h"

#include "graph/GraphPropertiesStore.h"
#include "graph/SearchPlot.h"
#include "graph/windows/ChartStyle.h"
#include "graph/windows/LabelFrm.h"
#include "graph/windows/RunGraph.h"
#include "graph/windows/YaxisFrm.h"
#include "platform/DriveMap.h"
#include "platform/HelpService.h"
#include "platform/PrintService.h"
#include "platform/UiServices.h"
#include "platform/widgets/AssistedCommand.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QPrinter>

namespace graph {
namespace {

// Sets up the graph window and turns its menu commands into edits of the chart's properties. The
// chart widget owns those properties; most commands edit them through change(), which then
// redraws, while printing, copying and saving hand the work to the widget. The constructor makes
// the chart first, then the dialogs and menus that refer to it, and finally applies the stored
// settings. Settings are written back by unload(), reached from both the close event and the
// destructor and guarded by a flag.
constexpr int WidthTwips = 7416;
constexpr int HeightTwips = 4860;
constexpr int HelpContext = 5110;

// The position is the symbol number given to ChooseSymbol. As in MarkerImage, even numbers from 2
// are hollow and odd ones solid.
const QStringList SymbolCaptions = {
    QStringLiteral("Plus Mark"),
    QStringLiteral("X mark"),
    QStringLiteral("Hollow Up Triangle"),
    QStringLiteral("Solid Up Triangle"),
    QStringLiteral("Hollow Down Triangle"),
    QStringLiteral("Solid Down Triangle"),
    QStringLiteral("Hollow Square"),
    QStringLiteral("Solid Square"),
    QStringLiteral("Hollow Diamond"),
    QStringLiteral("Solid Diamond"),
};
const QStringList LineCaptions = {QStringLiteral("Solid Line"), QStringLiteral("Dashed Line"),
                                  QStringLiteral("Dotted Line"), QStringLiteral("Dash Dot Line"),
                                  QStringLiteral("Thick Line")};
const QStringList BarCaptions = {QStringLiteral("Normal Bar"), QStringLiteral("3D Bars"),
                                 QStringLiteral("Thin Bars")};
// The position is stored unchanged as gridStyle, so the order matters: 1 is horizontal, 2
// vertical, and 3 both.
const QStringList GridCaptions = {QStringLiteral("No Grid"), QStringLiteral("Horizontal Grid"),
                                  QStringLiteral("Vertical Grid"),
                                  QStringLiteral("Horizontal And Vertical Grid")};
// The position is a bit mask: Mean 1, MinMax 2, Std Dev 4, Best Fit 8. Entry 6 is therefore 4 + 2,
// "Std Dev and MinMax", and entry 15 has all four. Inserting or moving a caption would select the
// wrong statistics.
const QStringList StatsCaptions = {
    QStringLiteral("No Stats"),
    QStringLiteral("Mean"),
    QStringLiteral("MinMax"),
    QStringLiteral("Mean and MinMax"),
    QStringLiteral("Std Dev."),
    QStringLiteral("Std Dev. and Mean"),
    QStringLiteral("Std Dev and MinMax"),
    QStringLiteral("Std Dev, Mean and MinMax"),
    QStringLiteral("Best Fit"),
    QStringLiteral("Best Fit and Mean"),
    QStringLiteral("Best Fit and MinMax"),
    QStringLiteral("Best Fit, MinMax and Mean"),
    QStringLiteral("Best Fit and Std. Dev"),
    QStringLiteral("Best Fit, Std. Dev and Mean"),
    QStringLiteral("Best Fit, StdDev and MinMax"),
    QStringLiteral("All Stats"),
};

const QString PictureTitle = QStringLiteral("Save Picture As");

} // namespace

// Keeps only a reference to the context, which must therefore outlive the window. The window is
// not shown here; plotSearchResults() does that.
GraphFrm::GraphFrm(const state::AppContext& context, QWidget* parent)
    : QMainWindow(parent), m_context(context) {
    setObjectName(QStringLiteral("GraphFrm"));
    setWindowTitle(QStringLiteral("Graph From Running Log"));
    setWindowFlag(Qt::Window);
    platform::resizeTwips(this, WidthTwips, HeightTwips);
    platform::setHelpContext(this, HelpContext);

    // As the central widget the chart fills the client area at every size.
    m_graph = new RunGraph(this);
    setCentralWidget(m_graph);
    // The window's dark grey, behind the chart (the menu bar keeps the desktop's colours).
    m_graph->setBackgroundBrush(QColor(64, 64, 64));
    // Both dialogs keep to this one chart, so it has to exist before them. As children of the
    // window they are deleted with it.
    m_labelFrm = new LabelFrm(*m_graph, this);
    m_yaxisFrm = new YaxisFrm(m_context.ui, *m_graph, this);

    // The Colors menu reads the chart's properties for a caption while it is being built, so the
    // menus too must come after the chart.
    buildFileMenu();
    buildGraphMenu();
    buildLabelsMenu();
    buildAxesMenu();
    buildColorsMenu();
    buildStatsMenu();
    buildHelpMenu();

    // The settings go into the properties directly rather than through change(), so the redraw has
    // to be asked for here.
    applyGraphSettings(m_graph->properties(), settings::LoadGraphSettings(m_context.settings));
    m_graph->redraw();
}

// The chart is a child widget and is deleted only in the base class destructor, so its properties
// can still be read here. After a close event this call returns at once.
GraphFrm::~GraphFrm() {
    unload();
}

// Replaces the plotted data in the existing properties, then redraws. Showing and raising also
// brings back a window that "Exit" has hidden or that lies behind others.
void GraphFrm::plotSearchResults(const std::vector<double>& yValues, bool timeMode,
                                 const QString& searchName) {
    PlotSearchResults(m_graph->properties(), yValues, timeMode, searchName);
    m_graph->redraw();
    show();
    raise();
}

void GraphFrm::unload() {
    if (m_unloaded)
        return;
    // Set before the save is tried, so a failed write is neither repeated nor reported again when
    // the destructor calls this function.
    m_unloaded = true;
    const settings::SaveResult result =
        settings::SaveGraphSettings(m_context.settings, graphSettingsOf(m_graph->properties()));
    if (!result)
        return;
    // The result carries a host path; it is turned into the DOS form that the user sees elsewhere,
    // as in savePicture().
    const QString text = QStringLiteral("The settings could not be saved to %1:\n\r%2")
                             .arg(m_context.drives.toDosPath(result->path), result->reason);
    // The message gets no parent, because this may run from the destructor, when the window is
    // already going away.
    m_context.ui.showMessage(
        {windowTitle(), text, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok}, nullptr);
}

void GraphFrm::closeEvent(QCloseEvent* event) {
    unload();
    event->accept();
    // The window is still handling its own event, so deletion waits for the event loop. Pointers
    // that track the object, such as the QPointer in GraphPlotter, become null only then.
    deleteLater();
}

// Searches submenus as well, because findChildren is recursive. The name alone is not enough,
// since a whole group of items shares it. An action without the property reads as index 0, so
// "MnuFileSavePicture" is found with 0. Gives null when nothing matches.
QAction* GraphFrm::menuItem(const QString& arrayName, int index) const {
    for (QAction* action : findChildren<QAction*>(arrayName))
        if (action->property("index").toInt() == index)
            return action;
    return nullptr;
}

// A caption of "-" makes a separator, which still takes a name and an index. The handler is copied
// into the connection, so callers may pass a temporary, and it receives the item's index when
// triggered. An empty handler connects nothing.
QAction* GraphFrm::addItem(QMenu* menu, const QString& arrayName, int index, const QString& caption,
                           const Handler& handler) {
    QAction* action = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    action->setObjectName(arrayName);
    action->setProperty("index", index);
    if (handler)
        connect(action, &QAction::triggered, this,
                [this, handler, index] { platform::runCommand(this, [handler, index] { handler(index); }); });
    return action;
}

// The menu and its action get the same name, but only the action carries the index, so
// menuItem("MnuNone", 1) gives the action of the Graph menu.
QMenu* GraphFrm::addTopMenu(int index, const QString& caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QStringLiteral("MnuNone"));
    menu->menuAction()->setObjectName(QStringLiteral("MnuNone"));
    menu->menuAction()->setProperty("index", index);
    return menu;
}

// The edit runs to its end before the redraw and before this returns, so a caller can read the new
// properties straight afterwards.
void GraphFrm::change(const std::function<void(GraphProperties&)>& edit) {
    edit(m_graph->properties());
    m_graph->redraw();
}

void GraphFrm::buildFileMenu() {
    QMenu* file = addTopMenu(0, QStringLiteral("&File"));
    const QString name = QStringLiteral("MnuFile");
    addItem(file, name, 0, QStringLiteral("Print Color"), [this](int) { printChart(PrintStyle::Color); });
    addItem(file, name, 1, QStringLiteral("Print Monochrome"),
            [this](int) { printChart(PrintStyle::Monochrome); });
    addItem(file, name, 2, QStringLiteral("-"), {});
    addItem(file, name, 3, QStringLiteral("Copy to Clipboard"), [this](int) { copyChart(); });
    // Added without addItem() because it has a name of its own and stands outside the numbered
    // group. The items after it therefore go on with 4 and 5.
    QAction* save = file->addAction(QStringLiteral("Save Picture As ..."));
    save->setObjectName(QStringLiteral("MnuFileSavePicture"));
    connect(save, &QAction::triggered, this,
            [this] { platform::runCommand(this, [this] { savePicture(); }); });
    addItem(file, name, 4, QStringLiteral("-"), {});
    // Hiding sends no close event, so nothing is unloaded or written here and the chart is kept
    // for the next showing.
    addItem(file, name, 5, QStringLiteral("Exit"), [this](int) { hide(); });
}

void GraphFrm::buildGraphMenu() {
    QMenu* graphMenu = addTopMenu(1, QStringLiteral("&Graph"));
    QMenu* symbols = graphMenu->addMenu(QStringLiteral("Symbols"));
    symbols->setObjectName(QStringLiteral("MnuSymbols"));
    // The loop variable serves only to create the item. When it is triggered, the index comes back
    // as i and is copied into the edit.
    for (int k = 0; k < SymbolCaptions.size(); ++k)
        addItem(symbols, QStringLiteral("MnuSymbol"), k, SymbolCaptions[k],
                [this](int i) { change([i](GraphProperties& p) { ChooseSymbol(p, i); }); });
    QMenu* lines = graphMenu->addMenu(QStringLiteral("Lines"));
    lines->setObjectName(QStringLiteral("MnuLines"));
    for (int k = 0; k < LineCaptions.size(); ++k)
        addItem(lines, QStringLiteral("MnuLine"), k, LineCaptions[k],
                [this](int i) { change([i](GraphProperties& p) { ChooseLine(p, i); }); });
    QMenu* bars = graphMenu->addMenu(QStringLiteral("Bars"));
    bars->setObjectName(QStringLiteral("MnuBars"));
    for (int k = 0; k < BarCaptions.size(); ++k)
        addItem(bars, QStringLiteral("MnuBar"), k, BarCaptions[k],
                [this](int i) { change([i](GraphProperties& p) { ChooseBar(p, i); }); });
}

void GraphFrm::buildLabelsMenu() {
    QMenu* labels = addTopMenu(2, QStringLiteral("&Labels"));
    const QString name = QStringLiteral("MnuLabel");
    // toggleLabels() looks this item up by name and index 0 to change its caption, so the two
    // places must agree.
    addItem(labels, name, 0, m_labels.caption(), [this](int) { toggleLabels(); });
    addItem(labels, name, 1, QStringLiteral("Title ..."),
            [this](int) { m_labelFrm->edit(TitleKind::Graph); });
    addItem(labels, name, 2, QStringLiteral("X Axis ..."),
            [this](int) { m_labelFrm->edit(TitleKind::Bottom); });
    addItem(labels, name, 3, QStringLiteral("Y Axis ..."),
            [this](int) { m_labelFrm->edit(TitleKind::Left); });
}

void GraphFrm::buildAxesMenu() {
    QMenu* axes = addTopMenu(3, QStringLiteral("&Axes"));
    const QString name = QStringLiteral("MnuYAxes");
    addItem(axes, name, 0, QStringLiteral("Y Axis Starts at 0"),
            [this](int) { change([](GraphProperties& p) { p.yAxisStyle = YAxis::FromZero; }); });
    addItem(axes, name, 1, QStringLiteral("Y Zoom in on Data"),
            [this](int) { change([](GraphProperties& p) { p.yAxisStyle = YAxis::Zoom; }); });
    // Only opens the dialog; unlike the two items above, it does not change the axis style here.
    addItem(axes, name, 2, QStringLiteral("Set Y Axis Limits ..."),
            [this](int) { m_yaxisFrm->showLimits(); });
    axes->addSeparator()->setObjectName(QStringLiteral("MnuNone5"));
    QMenu* grid = axes->addMenu(QStringLiteral("Grid"));
    grid->setObjectName(QStringLiteral("MnuGrid"));
    // The index becomes the grid style without translation, in the order of GridCaptions.
    for (int k = 0; k < GridCaptions.size(); ++k)
        addItem(grid, QStringLiteral("MnuAxes"), k, GridCaptions[k],
                [this](int i) { change([i](GraphProperties& p) { p.gridStyle = i; }); });
}

// The item's index is the palette code, so the handler can store it in the properties as it is.
void GraphFrm::addColorMenu(QMenu* parent, const QString& caption, const QString& menuName,
                            const QString& arrayName, const Handler& handler) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(menuName);
    for (int k = 0; k < ColorCount; ++k)
        addItem(menu, arrayName, k, PaletteName(k), handler);
}

void GraphFrm::buildColorsMenu() {
    QMenu* colors = addTopMenu(4, QStringLiteral("&Colors"));
    QAction* mono = colors->addAction(DrawStyleCaption(m_graph->properties()));
    mono->setObjectName(QStringLiteral("MnuColorsMono"));
    connect(mono, &QAction::triggered, this, [this, mono] {
        change(ToggleDrawStyle);
        // The caption is read after the toggle, since DrawStyleCaption works from the current
        // properties.
        mono->setText(DrawStyleCaption(m_graph->properties()));
    });
    // Writes the colour to the points, while ResolveColors reads it back from point 1 only.
    addColorMenu(colors, QStringLiteral("Data"), QStringLiteral("MnuColorsData"),
                 QStringLiteral("mnuDataColor"),
                 [this](int k) { change([k](GraphProperties& p) { p.setEveryPointColor(k); }); });
    // This sets the chart's foreground code, the one that ResolveColors turns into the foreground
    // colour.
    addColorMenu(colors, QStringLiteral("Grid"), QStringLiteral("MnuColorsGrid"),
                 QStringLiteral("mnuGridColor"),
                 [this](int k) { change([k](GraphProperties& p) { p.foreground = k; }); });
    addColorMenu(colors, QStringLiteral("BackGround"), QStringLiteral("MnuColorsBack"),
                 QStringLiteral("MnuBackColor"),
                 [this](int k) { change([k](GraphProperties& p) { p.background = k; }); });
}

void GraphFrm::buildStatsMenu() {
    QMenu* stats = addTopMenu(5, QStringLiteral("&Stats"));
    for (int k = 0; k < StatsCaptions.size(); ++k)
        addItem(stats, QStringLiteral("MnuStats"), k, StatsCaptions[k],
                [this](int mask) { chooseStats(mask); });
}

void GraphFrm::buildHelpMenu() {
    // The index is a key for menuItem(), not a position, so it may jump from 5 to 7.
    QMenu* help = addTopMenu(7, QStringLiteral("&Help"));
    addItem(help, QStringLiteral("MnuHelp"), 0, QStringLiteral("Search For Help ..."),
            [this](int) { m_context.help.searchKeyword(m_context.helpFile, QString()); });
    addItem(help, QStringLiteral("MnuHelp"), 1, QStringLiteral("Help on Graphings ..."),
            [this](int) { m_context.help.showContext(m_context.helpFile, HelpContext); });
}

void GraphFrm::printChart(int printStyle) {
    // Set before the printer is chosen, so it stays in the properties even when the choice is
    // cancelled. No redraw follows.
    m_graph->properties().printStyle = printStyle;
    QPrinter printer(QPrinter::HighResolution);
    // Orientation and document name are set first, so that the printer choice already starts from
    // them.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(m_graph->properties().graphTitle);
    if (m_context.print.choosePrinter(printer, this))
        m_graph->print(printer);
}

void GraphFrm::copyChart() {
    // The guard has a name so that it lives to the end of the function and covers the copying.
    const platform::BusyGuard busy(m_context.ui);
    m_graph->copyToClipboard();
}

void GraphFrm::savePicture() {
    const std::optional<platform::SaveFileAnswer> answer = m_context.ui.askSaveFile(
        {PictureTitle, QStringLiteral("PNG Picture (*.png)|*.png|SVG Drawing (*.svg)|*.svg"),
         QStringLiteral("C:\\KALVORA"), QStringLiteral("GRAPH.PNG")},
        this);
    if (!answer)
        return;
    QString dosPath = answer->directory;
    // A root such as "C:\" already ends in a separator, other directories usually do not; this
    // gives exactly one before the file name.
    if (!dosPath.endsWith(QLatin1Char('\\')))
        dosPath += QLatin1Char('\\');
    dosPath += answer->fileName;
    const QString hostPath = m_context.drives.toHostPath(dosPath);
    // An empty host path means the drive is not mapped, and then no directory is created.
    // Otherwise missing directories are made before writing.
    if (!hostPath.isEmpty())
        QDir().mkpath(QFileInfo(hostPath).absolutePath());
    // The typed suffix decides the format, whatever filter was chosen, and case does not matter:
    // "A.SVG" is written as SVG, while "A.BMP" or a name without a suffix goes to savePng().
    const bool svg =
        QFileInfo(answer->fileName).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    // An empty optional means success. With an unmapped drive neither writer is called, and the
    // reason goes through the same message as a failed write.
    const std::optional<QString> error =
        hostPath.isEmpty() ? std::optional<QString>(QStringLiteral("The drive is not mapped."))
        : svg              ? m_graph->saveSvg(hostPath)
                           : m_graph->savePng(hostPath);
    if (!error)
        return;
    m_context.ui.showMessage(
        {PictureTitle, QStringLiteral("The picture could not be saved to %1:\n\r%2").arg(dosPath, *error),
         platform::MessageIcon::Exclamation, platform::MessageButtons::Ok},
        this);
}

void GraphFrm::chooseStats(int mask) {
    bool switchToSymbols = false;
    // Asked before anything is changed, so any answer but Yes leaves the chart and its statistics
    // as they were.
    if (StatsNeedSwitch(m_graph->properties())) {
        const platform::MessageResult answer =
            m_context.ui.showMessage({StatsQuestionTitle, StatsQuestionText,
                                      platform::MessageIcon::Exclamation, platform::MessageButtons::YesNo},
                                     this);
        if (answer != platform::MessageResult::Yes)
            return;
        switchToSymbols = true;
    }
    // Both values are captured by copy, and switchToSymbols is true only after a Yes. The
    // statistics and the switch are applied in one edit, hence one redraw.
    change([mask, switchToSymbols](GraphProperties& p) { ApplyStats(p, mask, switchToSymbols); });
}

void GraphFrm::toggleLabels() {
    // m_labels keeps its state between calls, so the caption has to be read after the toggle to
    // match it.
    change([this](GraphProperties& p) { m_labels.toggle(p); });
    menuItem(QStringLiteral("MnuLabel"), 0)->setText(m_labels.caption());
}

} // namespace graph
