// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/windows/TwoThreeFrm.h"

#include "calculators/TwoOfThree.h"
#include "platform/HelpService.h"
#include "platform/UiServices.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WindowFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace calculators {

namespace {

// Builds a fixed-size dialog of three input boxes and three buttons, and wires the buttons to
// solving, help and hiding. A click on Calculate sends the box texts to SolveTwoOfThree and writes
// back at most one box, so the boxes themselves are the only state carried from one solve to the
// next. Refusals and notes about a replaced value go through the UI service, while an arithmetic
// failure ends without a word.
constexpr int HelpContext = 6020;

// Layout in twips: the instruction on top, three labelled boxes, the three buttons in a row.
constexpr int ClientWidth = 3408;
constexpr int ClientHeight = 2676;
constexpr int Margin = 120;
constexpr int LabelWidth = 960;
// Comes to 1140, which leaves a box width of 2148 up to the right margin.
constexpr int BoxLeft = Margin + LabelWidth + 60;
constexpr int BoxWidth = ClientWidth - Margin - BoxLeft;
constexpr int BoxHeight = 390;
// The last box ends at 1680 + 390 = 2070, so moving or enlarging the boxes means moving this too.
constexpr int ButtonTop = 2160;
constexpr int ButtonHeight = 420;
constexpr int ButtonGap = 60;
// Divides evenly: (3408 - 240 - 120) / 3 = 1016.
constexpr int ButtonWidth = (ClientWidth - 2 * Margin - 2 * ButtonGap) / 3;

} // namespace

// Both services are kept as references and must outlive the window. The help file name is moved
// into the member, so the body has to use m_helpFile and not the emptied parameter.
TwoThreeFrm::TwoThreeFrm(platform::UiServices& ui, platform::HelpService& help, QString helpFile,
                         QWidget* parent)
    : QDialog(parent), m_ui(ui), m_help(help), m_helpFile(std::move(helpFile)) {
    setObjectName(QStringLiteral("TwoThreeFrm"));
    setWindowTitle(QStringLiteral("Two of Three"));
    setWindowFlags(platform::windowFrame(platform::CaptionButtons::Close));
    setFixedSize(platform::twips(this, ClientWidth), platform::twips(this, ClientHeight));
    // The same context number serves the help key here and the Help button below, so both open one
    // topic.
    platform::setHelpContext(this, HelpContext);

    auto* instruction = new QLabel(QStringLiteral("Fill Out Any Two Fields"), this);
    instruction->setObjectName(QStringLiteral("Label4"));
    instruction->setAlignment(Qt::AlignCenter);
    instruction->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
    QPalette palette = instruction->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    instruction->setPalette(palette);
    platform::setGeometryTwips(instruction, Margin, Margin, ClientWidth - 2 * Margin, 480);

    // The tops are 450 apart, a box height of 390 plus a gap of 60. Creation order is also the tab
    // order, so keep distance, time, pace and then the buttons.
    m_distance = addBox(QStringLiteral("DistanceBox"), QStringLiteral("Distance"), 780);
    m_time = addBox(QStringLiteral("TimeBox"), QStringLiteral("Time"), 1230);
    m_pace = addBox(QStringLiteral("PaceBox"), QStringLiteral("Pace"), 1680);

    QPushButton* calculate = addButton(QStringLiteral("Command1"), QStringLiteral("Calculate"), 0);
    QPushButton* helpButton = addButton(QStringLiteral("Command2"), QStringLiteral("Help"), 1);
    QPushButton* quit = addButton(QStringLiteral("Command3"), QStringLiteral("Quit"), 2);
    // Lets Enter in a box run the calculation.
    calculate->setDefault(true);
    connect(calculate, &QPushButton::clicked, this, &TwoThreeFrm::solve);
    connect(helpButton, &QPushButton::clicked, this, [this] { m_help.showContext(m_helpFile, HelpContext); });
    connect(quit, &QPushButton::clicked, this, &TwoThreeFrm::hide);
}

QLineEdit* TwoThreeFrm::addBox(const QString& objectName, const QString& caption, int top) {
    auto* label = platform::createLabelTwips(this, QString(), caption, Margin, top, LabelWidth, BoxHeight);
    auto* box = platform::createChildTwips<QLineEdit>(this, objectName, BoxLeft, top, BoxWidth, BoxHeight);
    platform::labelBox(label, box);
    // Text and background are set as a pair, so that a light system text colour cannot end up on
    // the yellow.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::yellow);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    return box;
}

// Columns count from 0: column 2 starts at 120 + 2 * 1076 = 2272 and ends at 3288, exactly one
// margin from the right edge.
QPushButton* TwoThreeFrm::addButton(const QString& objectName, const QString& caption, int column) {
    return platform::createButtonTwips(this, objectName, caption, Margin + column * (ButtonWidth + ButtonGap),
                                       ButtonTop, ButtonWidth, ButtonHeight);
}

// A box filled by one click counts as typed on the next. After the distance has been calculated,
// changing the time and clicking again recomputes the pace, until the distance is emptied.
void TwoThreeFrm::solve() {
    const TwoOfThreeAnswer answer = SolveTwoOfThree(
        m_distance->text().toStdString(), m_time->text().toStdString(), m_pace->text().toStdString());
    switch (answer.outcome) {
    case TwoOfThreeAnswer::Outcome::InsufficientEntries:
        tell(QString::fromLatin1(InsufficientEntriesText));
        return;
    case TwoOfThreeAnswer::Outcome::UnusableEntry:
        tell(QString::fromStdString(answer.message));
        return;
    // Leaves the boxes as typed, with no message.
    case TwoOfThreeAnswer::Outcome::ArithmeticFailure:
        return;
    case TwoOfThreeAnswer::Outcome::Solved:
        break;
    }
    QLineEdit* target = answer.box == TwoOfThreeBox::Distance ? m_distance
                        : answer.box == TwoOfThreeBox::Time   ? m_time
                                                              : m_pace;
    // Written before the note is shown, so the value the note speaks of is already in its box.
    target->setText(QString::fromStdString(answer.text));
    if (!answer.message.empty())
        tell(QString::fromStdString(answer.message));
}

void TwoThreeFrm::tell(const QString& text) {
    m_ui.showMessage({QString::fromLatin1(TwoOfThreeTitle), text, platform::MessageIcon::Exclamation,
                      platform::MessageButtons::Ok},
                     this);
}

} // namespace calculators
