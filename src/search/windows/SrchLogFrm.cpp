// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/windows/SrchLogFrm.h"

#include "platform/widgets/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace search {
namespace {

// Extends the shared search list window with a group of three tick boxes for the outputs of a run.
// The base class is built first from this layout and the names; the constructor then fits the
// boxes in above the buttons and threads them into the tab order between list and action button.
// setChoices and choices convert between the boxes and stored numbers.
const SearchListLayout ChooseLayout{"SrchLogFrm",
                                    "Choose Search",
                                    SrchLogFrm::HelpContext,
                                    5928,
                                    3576,
                                    false,
                                    "ChoiceList",
                                    QRect(120, 120, 3000, 3336),
                                    "Search",
                                    "Begin Search",
                                    QRect(3300, 2000, 2508, 450),
                                    QRect(3300, 2600, 2508, 450)};

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, int top) {
    auto* box = platform::createChildTwips<QCheckBox>(parent, QString::fromLatin1(name), 150, top, 2200, 315);
    box->setText(QString::fromLatin1(caption));
    return box;
}

int ticked(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

} // namespace

SrchLogFrm::SrchLogFrm(const QStringList& names, QWidget* parent)
    : SearchListFrm(ChooseLayout, names, parent) {
    auto* output =
        platform::createChildTwips<QGroupBox>(this, QStringLiteral("Output"), 3300, 120, 2508, 1700);
    output->setTitle(QStringLiteral("Display  Results Choices"));
    m_graph = checkBox(output, "GraphBox", "Graph", 400);
    m_statistics = checkBox(output, "StatBox", "Statistics Info Box", 800);
    m_listing = checkBox(output, "TextBox", "Text File Listing", 1200);
    // Without this chain the boxes, created after the base class's widgets, would come last in the
    // tab order.
    setTabOrder(list(), m_graph);
    setTabOrder(m_graph, m_statistics);
    setTabOrder(m_statistics, m_listing);
    setTabOrder(m_listing, actionButton());
    setTabOrder(actionButton(), quitButton());
}

// Only 1 ticks a box: a stored -1 or 2 clears it, and choices then returns 0.
void SrchLogFrm::setChoices(const settings::SearchOutputChoices& choices) {
    m_graph->setChecked(choices.graph == 1);
    m_statistics->setChecked(choices.statistics == 1);
    m_listing->setChecked(choices.file == 1);
}

// The values go in by position, so their order must follow that of the fields in
// SearchOutputChoices.
settings::SearchOutputChoices SrchLogFrm::choices() const {
    return {ticked(m_graph), ticked(m_statistics), ticked(m_listing)};
}

} // namespace search
