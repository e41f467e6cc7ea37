// SPDX-License-Identifier: GPL-3.0-or-later
#include "runlog/windows/LogUpdateFrm.h"

#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WindowFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace runlog {
namespace {

// Layout in twips: the label over the path box across the window, three buttons below.
constexpr int ClientWidth = 5376;
// From the top: the label takes 120 to 375, the path box 405 to 750 and the buttons 900 to 1320,
// which leaves 180 below them.
constexpr int ClientHeight = 1500;
constexpr int Margin = 120;
constexpr int ButtonTop = 900;
constexpr int ButtonHeight = 420;
constexpr int ButtonGap = 120;
// Two margins and two gaps are taken off before dividing by three: (5376 - 240 - 240) / 3 = 1632.
constexpr int ButtonWidth = (ClientWidth - 2 * Margin - 2 * ButtonGap) / 3;

// Columns count from 0, giving 120, 1872 and 3624. The third button ends at 3624 + 1632 = 5256,
// exactly one margin short of the window's width.
int buttonLeft(int column) {
    return Margin + column * (ButtonWidth + ButtonGap);
}

} // namespace

LogUpdateFrm::LogUpdateFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("logUpdateFrm"));
    setWindowTitle(QStringLiteral("Update Log File"));
    setWindowFlags(platform::windowFrame(platform::CaptionButtons::Close));
    // The children sit at fixed coordinates without a layout, so the window is not allowed to
    // change size.
    setFixedSize(platform::twips(this, ClientWidth), platform::twips(this, ClientHeight));
    platform::setHelpContext(this, HelpContext);

    auto* label =
        platform::createLabelTwips(this, QStringLiteral("Label1"), QStringLiteral("Present Log File:"),
                                   Margin, 120, ClientWidth - 2 * Margin, 255);

    // Shows the path only: what is typed here is never read, so typing is not offered.
    m_logStr = platform::createChildTwips<QLineEdit>(this, QStringLiteral("LogStr"), Margin, 405,
                                                     ClientWidth - 2 * Margin, 345);
    m_logStr->setReadOnly(true);
    platform::labelBox(label, m_logStr);
    // The palette is copied, changed and set back, which keeps its other colours. Text is set
    // along with the background because a light text colour from the desktop theme would be hard
    // to read on yellow.
    QPalette yellow = m_logStr->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 0));
    yellow.setColor(QPalette::Text, Qt::black);
    m_logStr->setPalette(yellow);

    QPushButton* saveRun = platform::createButtonTwips(this, "Command2", QStringLiteral("Save Run to File"),
                                                       buttonLeft(0), ButtonTop, ButtonWidth, ButtonHeight);
    QPushButton* change = platform::createButtonTwips(this, "Command1", QStringLiteral("Change Log File"),
                                                      buttonLeft(1), ButtonTop, ButtonWidth, ButtonHeight);
    QPushButton* quit = platform::createButtonTwips(this, "Command3", QStringLiteral("Quit"), buttonLeft(2),
                                                    ButtonTop, ButtonWidth, ButtonHeight);
    // Saving and changing are only announced, and the window stays open until the receiver hides
    // it. Quit hides it without a signal; the object lives on and can be shown again.
    connect(saveRun, &QPushButton::clicked, this, &LogUpdateFrm::saveRunClicked);
    connect(change, &QPushButton::clicked, this, &LogUpdateFrm::changeLogFileClicked);
    connect(quit, &QPushButton::clicked, this, &LogUpdateFrm::hide);
}

void LogUpdateFrm::showLogPath(const QString& shownPath) {
    m_logStr->setText(shownPath);
    // setText leaves the cursor at the end, which would scroll a path wider than the box to its
    // tail. Moving it to 0 shows the path from its start.
    m_logStr->setCursorPosition(0);
}

} // namespace runlog
