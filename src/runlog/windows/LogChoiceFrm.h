// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Information Written to Run Log": a check box per log column. The boxes hold the flags of
// the log settings (0 clear, 1 ticked, 2 greyed); "Save Settings" is handled by the owner, and
// both buttons only hide the window, so unsaved clicks stay until the next showing.

#include "settings/LogSettings.h"

#include <QDialog>

#include <array>

class QCheckBox;

namespace runlog {

class LogChoiceFrm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4040;
    using Flags = std::array<int, settings::LogColumnCount>;

    explicit LogChoiceFrm(QWidget* parent = nullptr);

    // A flag of 1 ticks its box, 2 greys it, anything else clears it.
    void setFlags(const Flags& flags);
    Flags flags() const;

signals:
    void saveSettingsClicked();

private:
    std::array<QCheckBox*, settings::LogColumnCount> m_boxes{};
};

} // namespace runlog
