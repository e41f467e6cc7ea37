// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the graph of a 500-point search (the most a search gives) at the window's size,
// against the chart library drawing the same points with its plain series and default axes.
// Run: build/bench/graph_bench; compare each pair's times (ours / peer).
#include "graph/GraphCommands.h"
#include "graph/windows/RunGraph.h"
#include "graph/SearchPlot.h"

#include <QApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

namespace {

constexpr int Points = 500;
const QSize WindowSize(494, 300); // the window's client area below the menu bar

std::vector<double> runTimes() {
    std::vector<double> values;
    for (int i = 0; i < Points; ++i)
        values.push_back(1620 - 0.5 * i + 45 * std::sin(i * 1.3));
    return values;
}

void drawOurs(benchmark::State& state, const std::function<void(graph::GraphProperties&)>& kind) {
    graph::RunGraph chart;
    chart.resize(WindowSize);
    graph::PlotSearchResults(chart.properties(), runTimes(), true, QStringLiteral("500 runs"));
    kind(chart.properties());
    chart.redraw();
    // toImage builds the chart from the properties, lays it out and paints it: a whole redraw.
    for (auto _ : state)
        benchmark::DoNotOptimize(chart.toImage());
}

// The library's own chart with the same points, laid out and painted the same way.
void drawPeer(benchmark::State& state, const std::function<void(QChart&, const std::vector<double>&)>& fill) {
    std::vector<double> minutes = runTimes();
    for (double& v : minutes)
        v /= 60;
    for (auto _ : state) {
        QGraphicsScene scene;
        auto* chart = new QChart;
        scene.addItem(chart);
        chart->resize(WindowSize);
        chart->setTitle(QStringLiteral("500 runs"));
        fill(*chart, minutes);
        chart->createDefaultAxes();
        QCoreApplication::sendPostedEvents();
        chart->layout()->activate();
        QImage image(WindowSize, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(image.rect()), QRectF(QPointF(0, 0), WindowSize));
        benchmark::DoNotOptimize(image);
    }
}

template <typename Series> Series* pointsSeries(const std::vector<double>& values) {
    auto* series = new Series;
    for (std::size_t i = 0; i < values.size(); ++i)
        series->append(double(i + 1), values[i]);
    return series;
}

void Ours_GraphDrawSymbols(benchmark::State& state) {
    drawOurs(state, [](graph::GraphProperties& p) { graph::ChooseSymbol(p, 3); });
}
void Peer_GraphDrawSymbols(benchmark::State& state) {
    drawPeer(state, [](QChart& chart, const std::vector<double>& v) {
        chart.addSeries(pointsSeries<QScatterSeries>(v));
    });
}

void Ours_GraphDrawAllStats(benchmark::State& state) {
    drawOurs(state, [](graph::GraphProperties& p) {
        graph::ChooseLine(p, 0);
        graph::ApplyStats(p, 15, false);
    });
}
// The data line and six two-point lines, as many series as the overlays add.
void Peer_GraphDrawAllStats(benchmark::State& state) {
    drawPeer(state, [](QChart& chart, const std::vector<double>& v) {
        chart.addSeries(pointsSeries<QLineSeries>(v));
        for (int k = 0; k < 6; ++k)
            chart.addSeries(pointsSeries<QLineSeries>({v[0], v.back()}));
    });
}

void Ours_GraphDraw3DBars(benchmark::State& state) {
    drawOurs(state, [](graph::GraphProperties& p) { graph::ChooseBar(p, 1); });
}
void Peer_GraphDraw3DBars(benchmark::State& state) {
    drawPeer(state, [](QChart& chart, const std::vector<double>& v) {
        auto* set = new QBarSet(QStringLiteral("runs"));
        for (double value : v)
            set->append(value);
        auto* series = new QBarSeries;
        series->append(set);
        chart.addSeries(series);
    });
}

BENCHMARK(Ours_GraphDrawSymbols)->Unit(benchmark::kMillisecond);
BENCHMARK(Peer_GraphDrawSymbols)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_GraphDrawAllStats)->Unit(benchmark::kMillisecond);
BENCHMARK(Peer_GraphDrawAllStats)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_GraphDraw3DBars)->Unit(benchmark::kMillisecond);
BENCHMARK(Peer_GraphDraw3DBars)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
