// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/windows/YaxisFrm.h"

#include "graph/GraphCommands.h"
#include "graph/windows/RunGraph.h"
#include "pace/TimeText.h"
#include "platform/UiServices.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace graph {
namespace {

// Shows a fixed-size modal window with three text boxes and applies their contents as the chart's
// y axis limits. showLimits() fills the boxes from the graph's properties when user limits are in
// force; accept() hands the raw texts to SetYLimits() and redraws the graph only if they are
// taken. The message service and the graph are held by reference, so both must outlive the window.
// Its buttons hide it without destroying it, so the boxes keep their text between showings.
constexpr int HelpContext = 5110;
constexpr int ClientWidth = 2880;
constexpr int ClientHeight = 2208;
constexpr int Margin = 120;
constexpr int LabelWidth = 1380;
// The box column starts at 120 + 1380 + 60 = 1560, which leaves 2880 - 120 - 1560 = 1200 for its
// width.
constexpr int BoxLeft = Margin + LabelWidth + 60;
constexpr int BoxWidth = ClientWidth - Margin - BoxLeft;
constexpr int BoxHeight = 360;
constexpr int ButtonTop = 1620;
constexpr int ButtonHeight = 420;
// Two buttons and three margins fill the width exactly: (2880 - 360) / 2 = 1260 each.
constexpr int ButtonWidth = (ClientWidth - 3 * Margin) / 2;

QString plainNumber(double value) {
    return QString::fromStdString(pace::PlainText(value));
}

} // namespace

YaxisFrm::YaxisFrm(platform::UiServices& ui, RunGraph& graph, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_graph(graph) {
    setObjectName(QStringLiteral("YaxisFrm"));
    setWindowTitle(YLimitsTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(platform::twips(this, ClientWidth), platform::twips(this, ClientHeight));
    platform::setHelpContext(this, HelpContext);

    m_max = addBox(QStringLiteral("Ymax"), QStringLiteral("Maximum Y"), Margin);
    m_min = addBox(QStringLiteral("Ymin"), QStringLiteral("Minimum Y"), Margin + 480);
    m_ticks = addBox(QStringLiteral("numTicks"), QStringLiteral("Number of Ticks"), Margin + 960);
    // A starting value for the ticks only; the two limits start empty.
    m_ticks->setText(QStringLiteral("5"));

    QPushButton* ok = platform::createButtonTwips(this, QStringLiteral("OK"), QStringLiteral("OK"), Margin,
                                                  ButtonTop, ButtonWidth, ButtonHeight);
    QPushButton* quit =
        platform::createButtonTwips(this, QStringLiteral("Quit"), QStringLiteral("Quit"),
                                    2 * Margin + ButtonWidth, ButtonTop, ButtonWidth, ButtonHeight);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &YaxisFrm::accept);
    connect(quit, &QPushButton::clicked, this, &YaxisFrm::hide);
}

// Adds one row, a caption with its edit box, and returns the box. Both are children of the window,
// which deletes them, so the stored pointers own nothing. Rows are 480 apart for a height of 360.
QLineEdit* YaxisFrm::addBox(const QString& name, const QString& caption, int top) {
    auto* label = platform::createChildTwips<QLabel>(this, name + QStringLiteral("Label"), Margin, top,
                                                     LabelWidth, BoxHeight);
    label->setText(caption);
    auto* box = platform::createChildTwips<QLineEdit>(this, name, BoxLeft, top, BoxWidth, BoxHeight);
    label->setBuddy(box);
    box->setAccessibleName(caption);
    return box;
}

void YaxisFrm::showLimits() {
    const GraphProperties& chart = m_graph.properties();
    // Without user limits the boxes are left alone, so they still show what was last typed, even
    // if that was dismissed with Quit.
    if (chart.yAxisStyle == YAxis::UserLimits) {
        m_max->setText(plainNumber(chart.yMax));
        m_min->setText(plainNumber(chart.yMin));
        m_ticks->setText(QString::number(chart.yTicks));
    }
    show();
    m_max->setFocus();
}

void YaxisFrm::accept() {
    // A refusal returns before hide() and redraw(), so the typed texts stay there to be corrected.
    // The properties must be set before redraw(), which builds the chart from them.
    if (!SetYLimits(m_graph.properties(), m_max->text(), m_min->text(), m_ticks->text())) {
        m_ui.showMessage(
            {YLimitsTitle, YLimitsRefused, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok},
            this);
        return;
    }
    hide();
    m_graph.redraw();
}

} // namespace graph
