// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/windows/LabelFrm.h"

#include "graph/windows/RunGraph.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace graph {
namespace {

// Shows a fixed-size modal window for one chart title and writes the typed text back to the
// graph's properties. edit() puts the number of the title in a hidden label and loads the current
// text; accept() reads that number back to choose which title to set, then hides the window and
// redraws the graph. The graph is held by reference, so it must outlive the window. Both buttons
// hide the window without destroying it, and each edit() call loads it afresh.
constexpr int HelpContext = 5110;
constexpr int ClientWidth = 6948;
constexpr int ClientHeight = 1788;
constexpr int Margin = 120;
constexpr int ButtonWidth = 1200;
constexpr int ButtonHeight = 420;
constexpr int ButtonTop = 1200;

} // namespace

LabelFrm::LabelFrm(RunGraph& graph, QWidget* parent) : QDialog(parent), m_graph(graph) {
    setObjectName(QStringLiteral("LabelFrm"));
    setWindowTitle(QStringLiteral("Graph Labels"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(platform::twips(this, ClientWidth), platform::twips(this, ClientHeight));
    platform::setHelpContext(this, HelpContext);

    auto* caption = platform::createChildTwips<QLabel>(this, QStringLiteral("Label1"), Margin, Margin,
                                                       ClientWidth - 2 * Margin, 300);
    caption->setText(QStringLiteral("Enter Your Title or Label Below:"));
    m_text = platform::createChildTwips<QLineEdit>(this, QStringLiteral("labelText"), Margin, 480,
                                                   ClientWidth - 2 * Margin, 390);
    caption->setBuddy(m_text);
    m_text->setAccessibleName(caption->text());
    // Works on a copy of the box's palette, so the other colours stay. The text colour is set
    // along with the yellow base, because a light theme text would be hard to read on it.
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, Qt::yellow);
    palette.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(palette);

    m_passIndex =
        platform::createChildTwips<QLabel>(this, QStringLiteral("PassIndex"), Margin, ButtonTop, 600, 300);
    m_passIndex->hide();

    // Places the two buttons against the right margin: 6948 - 2 * (1200 + 120) = 4308 for OK, then
    // 5628 for Quit, which ends at 6828, one margin short of the edge.
    const int okLeft = ClientWidth - 2 * (ButtonWidth + Margin);
    QPushButton* ok = platform::createButtonTwips(this, QStringLiteral("ok"), QStringLiteral("OK"), okLeft,
                                                  ButtonTop, ButtonWidth, ButtonHeight);
    QPushButton* quit =
        platform::createButtonTwips(this, QStringLiteral("quit"), QStringLiteral("Quit"),
                                    okLeft + ButtonWidth + Margin, ButtonTop, ButtonWidth, ButtonHeight);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &LabelFrm::accept);
    connect(quit, &QPushButton::clicked, this, &LabelFrm::hide);
}

void LabelFrm::edit(TitleKind kind) {
    // The number is the only link between edit() and accept(), so the enum's values must match the
    // strings compared there. The leading space is trimmed off again on reading.
    m_passIndex->setText(QStringLiteral(" %1").arg(int(kind)));
    m_text->setText(TitleText(m_graph.properties(), kind));
    show();
    m_text->setFocus();
    m_text->selectAll();
}

// Replaces the dialog's own accept() without calling it. An index other than 1 to 3 changes no
// title, but the window is still hidden and the graph redrawn.
void LabelFrm::accept() {
    const QString index = m_passIndex->text().trimmed();
    if (index == QLatin1String("1"))
        SetTitleText(m_graph.properties(), TitleKind::Graph, m_text->text());
    else if (index == QLatin1String("2"))
        SetTitleText(m_graph.properties(), TitleKind::Bottom, m_text->text());
    else if (index == QLatin1String("3"))
        SetTitleText(m_graph.properties(), TitleKind::Left, m_text->text());
    hide();
    m_graph.redraw();
}

} // namespace graph
