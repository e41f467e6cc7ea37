// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/AboutBoxFrm.h"

#include "platform/UiServices.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WindowFrame.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace mainwin {
namespace {
// Builds a fixed-size dialog with the program's name, licence and host figures, laid out in twips
// and closed by its OK button. The host data is read only while the constructor runs, so an open
// box does not follow later changes. The figures are two labels side by side: infoText() gives the
// captions and infoValuesText() the values, and they match up only by having the same line breaks.
const QString LineBreak = QStringLiteral("\n\r");

// The program's licence (LICENSE in the source, the package's copyright file).
QString rightsText() {
    return QStringLiteral("Copyright \u00a9 the Kalvora developers.") + LineBreak +
           QStringLiteral("Free software: GNU GPL, version 3 or later.");
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                 int height) {
    return platform::createLabelTwips(parent, QString::fromLatin1(name), platform::displayText(text), left,
                                      top, width, height);
}
} // namespace

AboutBoxFrm::AboutBoxFrm(QWidget* parent, const platform::HostInfo& host) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBoxFrm"));
    setWindowTitle(QStringLiteral("About Kalvora"));
    setWindowFlags(platform::windowFrame(platform::CaptionButtons::Close));
    const QSize size(platform::twips(this, 5640), platform::twips(this, 3180));
    setFixedSize(size);

    QFont titleFont = font();
    titleFont.setBold(true);
    // Scaled from the dialog's own font: 8 points become 12.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    QLabel* title = addLabel(this, "Lbl_Title", QStringLiteral("Kalvora 3.0"), 240, 120, 5160, 420);
    title->setFont(titleFont);
    addLabel(this, "Lbl_Description", QStringLiteral("Pace, predictions and a log book for runners"), 240,
             540, 5160, 300);
    addLabel(this, "Lbl_Rights", rightsText(), 240, 840, 5160, 480);
    addLabel(this, "Lbl_Info", infoText(host), 240, 1380, 2520, 900);
    // Starts where the caption label ends, at 240 + 2520 = 2760, with the same top and height, so
    // that the lines of both labels meet.
    addLabel(this, "Lbl_InfoValues", infoValuesText(host), 2760, 1380, 2640, 900);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Cmd_OK"));
    ok->setDefault(true);
    platform::setGeometryTwips(ok, 2220, 2520, 1200, 400);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The parent's screen comes first, so the box opens on the monitor the program is on. Half the
    // size is taken off because move() places the top left corner.
    if (const QScreen* screen =
            parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
}

QString AboutBoxFrm::infoText(const platform::HostInfo& host) {
    const QString mode =
        host.enhancedMode ? QStringLiteral("386 Enhanced Mode") : QStringLiteral("Standard Mode");
    return mode + LineBreak + QStringLiteral("Free Memory:") + LineBreak +
           QStringLiteral("Math Co-processor:");
}

QString AboutBoxFrm::infoValuesText(const platform::HostInfo& host) {
    // The leading break leaves the first line empty, beside the mode, which has no value. 8388608
    // bytes show as "8192 KB".
    return LineBreak + QString::number(host.freeMemoryBytes / 1024) + QStringLiteral(" KB") + LineBreak +
           (host.coprocessor ? QStringLiteral("Present") : QStringLiteral("None"));
}

} // namespace mainwin
