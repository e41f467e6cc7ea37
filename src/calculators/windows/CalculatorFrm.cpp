// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/windows/CalculatorFrm.h"

#include "platform/UiServices.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WindowFrame.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace calculators {

namespace {

constexpr int HelpContext = 6010;
constexpr int ReadoutPointSize = 12;
constexpr int SmallestReadoutPointSize = 7;

// Layout in twips: the readout across the top, a grid of five columns of keys under it and a row
// of the three conversion keys at the bottom.
constexpr int ClientWidth = 3252;
constexpr int ClientHeight = 3636;
constexpr int Margin = 120;
constexpr int ReadoutHeight = 540;
constexpr int KeyWidth = 552;
constexpr int KeyHeight = 480;
constexpr int ColumnGap = 63;
constexpr int RowGap = 60;
constexpr int KeysTop = Margin + ReadoutHeight + Margin;
constexpr int WideKeyWidth = (ClientWidth - 2 * Margin - 2 * ColumnGap) / 3;

struct GridPlace {
    CalculatorKey key;
    int column;
    int row; // row 4 holds the wide conversion keys, one per column
};

// clang-format off
constexpr GridPlace Places[] = {
    {CalculatorKey::Number7, 0, 0}, {CalculatorKey::Number8, 1, 0}, {CalculatorKey::Number9, 2, 0},
    {CalculatorKey::Divide, 3, 0},  {CalculatorKey::Cancel, 4, 0},
    {CalculatorKey::Number4, 0, 1}, {CalculatorKey::Number5, 1, 1}, {CalculatorKey::Number6, 2, 1},
    {CalculatorKey::Times, 3, 1},   {CalculatorKey::CancelEntry, 4, 1},
    {CalculatorKey::Number1, 0, 2}, {CalculatorKey::Number2, 1, 2}, {CalculatorKey::Number3, 2, 2},
    {CalculatorKey::Minus, 3, 2},   {CalculatorKey::Percent, 4, 2},
    {CalculatorKey::Number0, 0, 3}, {CalculatorKey::Colon, 1, 3},   {CalculatorKey::Point, 2, 3},
    {CalculatorKey::Plus, 3, 3},    {CalculatorKey::Equals, 4, 3},
    {CalculatorKey::Hms, 0, 4},     {CalculatorKey::MilesToKm, 1, 4}, {CalculatorKey::KmToMiles, 2, 4},
};
// clang-format on

void place(QPushButton* button, const GridPlace& place) {
    const int top = KeysTop + place.row * (KeyHeight + RowGap);
    if (place.row == 4)
        platform::setGeometryTwips(button, Margin + place.column * (WideKeyWidth + ColumnGap), top,
                                   WideKeyWidth, KeyHeight);
    else
        platform::setGeometryTwips(button, Margin + place.column * (KeyWidth + ColumnGap), top, KeyWidth,
                                   KeyHeight);
}

// What a screen reader says for the keys whose caption is a sign.
QString spokenName(CalculatorKey key) {
    switch (key) {
    case CalculatorKey::Colon:
        return QStringLiteral("Time separator");
    case CalculatorKey::Point:
        return QStringLiteral("Decimal point");
    case CalculatorKey::Divide:
        return QStringLiteral("Divide");
    case CalculatorKey::Plus:
        return QStringLiteral("Plus");
    case CalculatorKey::Times:
        return QStringLiteral("Times");
    case CalculatorKey::Minus:
        return QStringLiteral("Minus");
    case CalculatorKey::Equals:
        return QStringLiteral("Equals");
    case CalculatorKey::Percent:
        return QStringLiteral("Percent");
    case CalculatorKey::Hms:
        return QStringLiteral("Convert between time and seconds");
    case CalculatorKey::MilesToKm:
        return QStringLiteral("Miles to kilometres");
    case CalculatorKey::KmToMiles:
        return QStringLiteral("Kilometres to miles");
    case CalculatorKey::Cancel:
        return QStringLiteral("Clear");
    case CalculatorKey::CancelEntry:
        return QStringLiteral("Clear entry");
    default:
        return QString::fromStdString(keyCaption(key));
    }
}

} // namespace

CalculatorFrm::CalculatorFrm(platform::UiServices& ui, QWidget* parent) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("CalculatorFrm"));
    setWindowTitle(QStringLiteral("Time Calculator"));
    setWindowFlags(platform::windowFrame(platform::CaptionButtons::MinimizeAndClose));
    setFixedSize(platform::twips(this, ClientWidth), platform::twips(this, ClientHeight));
    platform::setHelpContext(this, HelpContext);

    m_readout = new QLabel(this);
    m_readout->setObjectName(QStringLiteral("Readout"));
    // Its spoken name is the shown value (set on every change, see refresh); this says what it is.
    m_readout->setAccessibleDescription(QStringLiteral("Calculator display"));
    m_readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_readout->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_readout->setFont(QFont(QStringLiteral("MS Sans Serif"), ReadoutPointSize));
    m_readout->setAutoFillBackground(true);
    QPalette palette = m_readout->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_readout->setPalette(palette);
    platform::setGeometryTwips(m_readout, Margin, Margin, ClientWidth - 2 * Margin, ReadoutHeight);

    // Made in reading order, which is also the tab order.
    for (const GridPlace& gridPlace : Places) {
        QPushButton* button = addKey(gridPlace.key);
        place(button, gridPlace);
        if (gridPlace.key == CalculatorKey::Hms)
            m_hms = button;
    }

    // Typed keys reach the calculator first, whichever key has the focus.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    refresh();
}

QString CalculatorFrm::controlName(CalculatorKey key) {
    for (std::size_t i = 0; i < NumberKeys.size(); ++i)
        if (NumberKeys[i] == key)
            return QStringLiteral("Number%1").arg(i);
    for (std::size_t i = 0; i < OperatorKeys.size(); ++i)
        if (OperatorKeys[i] == key)
            return QStringLiteral("Operator%1").arg(i);
    switch (key) {
    case CalculatorKey::Hms:
        return QStringLiteral("HMS");
    case CalculatorKey::MilesToKm:
        return QStringLiteral("mi2km");
    case CalculatorKey::KmToMiles:
        return QStringLiteral("km2mi");
    case CalculatorKey::Cancel:
        return QStringLiteral("Cancel");
    default:
        return QStringLiteral("CancelEntry");
    }
}

QPushButton* CalculatorFrm::addKey(CalculatorKey key) {
    auto* button = new QPushButton(QString::fromStdString(keyCaption(key)), this);
    button->setObjectName(controlName(key));
    button->setAccessibleName(spokenName(key));
    connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
    return button;
}

bool CalculatorFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QString text = keyEvent->text();
        const bool chord = keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!chord && (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)) {
            // Return and the keypad's Enter mean "=", whichever key has the focus.
            press(CalculatorKey::Equals);
            return true;
        }
        if (!chord && text.size() == 1 && text[0].unicode() < 128) {
            if (const std::optional<CalculatorKey> key = keyForTypedCharacter(text[0].toLatin1())) {
                press(*key);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CalculatorFrm::showEvent(QShowEvent* event) {
    // Opening the window again starts a fresh entry; a restore from the task bar does not.
    if (!event->spontaneous()) {
        m_calculator.load();
        refresh();
    }
    QDialog::showEvent(event);
}

void CalculatorFrm::press(CalculatorKey key) {
    const std::optional<CalculatorMessage> message = m_calculator.press(key);
    refresh();
    if (message)
        m_ui.showMessage({QString::fromStdString(message->title), QString::fromStdString(message->text),
                          platform::MessageIcon::Exclamation, platform::MessageButtons::Ok},
                         this);
}

void CalculatorFrm::refresh() {
    const QString text = QString::fromStdString(m_calculator.display());
    // A long number steps the font down so that it stays whole; past the smallest size the
    // right-aligned readout keeps the latest digits in view.
    QFont font = m_readout->font();
    font.setPointSize(ReadoutPointSize);
    // A framed label indents its text by half an "x" from the frame.
    const auto fits = [&](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        return metrics.horizontalAdvance(text) + metrics.horizontalAdvance(QLatin1Char('x')) <=
               m_readout->contentsRect().width();
    };
    while (font.pointSize() > SmallestReadoutPointSize && !fits(font))
        font.setPointSize(font.pointSize() - 1);
    m_readout->setFont(font);
    m_readout->setText(text);
    m_readout->setAccessibleName(text.trimmed());
    m_hms->setText(QString::fromStdString(m_calculator.hmsCaption()));
}

} // namespace calculators
