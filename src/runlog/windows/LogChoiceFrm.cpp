// SPDX-License-Identifier: GPL-3.0-or-later
#include "runlog/windows/LogChoiceFrm.h"

#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WindowFrame.h"

#include <QCheckBox>
#include <QPushButton>

namespace runlog {
namespace {

// One check box is built per log column from a fixed table, and the boxes are converted to and
// from the integer flags of the log settings. A single index ties everything together: entry i of
// the table, box i and flag i belong to the same column, so the table cannot be reordered alone.
// The owner fills the boxes with setFlags, waits for saveSettingsClicked and then reads them back
// with flags. Nothing is stored in the settings from here.
struct ColumnBox {
    const char* name;
    const char* caption;
};

// In the order of the log's columns.
const std::array<ColumnBox, settings::LogColumnCount> ColumnBoxes = {{
    {"WrtDateCheck", "Write Date To File"},
    {"wrtTimeCheck", "Write Time to File"},
    {"wrtDistKmCheck", "Write Distance in km to File"},
    {"wrtPaceKmCheck", "Write Pace in  min/km to File"},
    {"wrtSpeedKmCheck", "Write Speed in  km/hour to File"},
    {"wrtDistMiCheck", "Write Distance in miles to File"},
    {"wrtPaceMiCheck", "Write Pace in mins/mile to File"},
    {"wrtSpeedMiCheck", "Write Speed in miles/hour to File"},
    {"wrtCommentCheck", "Write Comment String to File"},
}};

// Layout in twips: the boxes in a column, the two buttons side by side below them.
constexpr int ClientWidth = 3588;
// The ninth box starts at 120 + 8 * 315 = 2640 and ends at 2940, which leaves 180 above the
// buttons; these end at 3540, again 180 above the lower edge. Another column needs a larger height
// and button top.
constexpr int ClientHeight = 3720;
constexpr int Margin = 120;
constexpr int BoxStep = 315;
constexpr int BoxHeight = 300;
constexpr int ButtonTop = 3120;
constexpr int ButtonHeight = 420;
// Three margins are taken off, left, middle and right: (3588 - 360) / 2 = 1614.
constexpr int ButtonWidth = (ClientWidth - 3 * Margin) / 2;

} // namespace

LogChoiceFrm::LogChoiceFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("logChoiceFrm"));
    setWindowTitle(QStringLiteral("Information Written to Run Log"));
    setWindowFlags(platform::windowFrame(platform::CaptionButtons::Close));
    platform::resizeTwips(this, ClientWidth, ClientHeight);
    platform::setHelpContext(this, HelpContext);

    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const QString caption = QString::fromLatin1(ColumnBoxes[i].caption);
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(ColumnBoxes[i].name));
        box->setAccessibleName(caption);
        platform::setGeometryTwips(box, Margin, Margin + int(i) * BoxStep, ClientWidth - 2 * Margin,
                                   BoxHeight);
        // Greyed is a state the settings can hold, not one a click leads to.
        connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
        m_boxes[i] = box;
    }
    QPushButton* save = platform::createButtonTwips(this, "Command1", QStringLiteral("Save Settings"), Margin,
                                                    ButtonTop, ButtonWidth, ButtonHeight);
    QPushButton* quit =
        platform::createButtonTwips(this, "Command2", QStringLiteral("Quit"), 2 * Margin + ButtonWidth,
                                    ButtonTop, ButtonWidth, ButtonHeight);
    // The click is passed on as the window's own signal. Hiding after a save is left to the
    // receiver, whereas Quit hides the window directly and leaves the boxes as clicked.
    connect(save, &QPushButton::clicked, this, &LogChoiceFrm::saveSettingsClicked);
    connect(quit, &QPushButton::clicked, this, &LogChoiceFrm::hide);
}

void LogChoiceFrm::setFlags(const Flags& flags) {
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        // Flags outside 1 and 2 clear the box, so a stored 5 is read back by flags() as 0.
        const Qt::CheckState state = flags[i] == 1   ? Qt::Checked
                                     : flags[i] == 2 ? Qt::PartiallyChecked
                                                     : Qt::Unchecked;
        // Only a greyed box gets three states; the first click ticks it, and the handler set in
        // the constructor then makes it an ordinary two-state box. Passing false for the others
        // also undoes the third state left by an earlier call.
        m_boxes[i]->setTristate(state == Qt::PartiallyChecked);
        m_boxes[i]->setCheckState(state);
    }
}

LogChoiceFrm::Flags LogChoiceFrm::flags() const {
    Flags flags{};
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const Qt::CheckState state = m_boxes[i]->checkState();
        // The reverse of setFlags: 0, 1 and 2 come back unchanged when no box was clicked in
        // between.
        flags[i] = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
    }
    return flags;
}

} // namespace runlog
