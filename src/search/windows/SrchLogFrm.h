// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Choose Search": the search names and the three outputs of a run (graph, statistics box,
// text listing). "Begin Search" is the owner's; the ticks stay while the window is only hidden.

#include "search/windows/SearchListFrm.h"
#include "settings/SearchStore.h"

class QCheckBox;

namespace search {

class SrchLogFrm : public SearchListFrm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 5035;

    explicit SrchLogFrm(const QStringList& names, QWidget* parent = nullptr);

    // A value of 1 ticks its box.
    void setChoices(const settings::SearchOutputChoices& choices);
    settings::SearchOutputChoices choices() const;

private:
    QCheckBox* m_graph = nullptr;
    QCheckBox* m_statistics = nullptr;
    QCheckBox* m_listing = nullptr;
};

} // namespace search
