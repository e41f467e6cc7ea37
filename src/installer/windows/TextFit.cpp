// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/TextFit.h"

#include "installer/windows/WindowResources.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace installer {

int captionWidth(const QFont& font, const QString& caption) {
    QString shown = caption;
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return QFontMetrics(font).horizontalAdvance(shown);
}

int buttonWidthFor(const WindowResources& resources, const QFont& font, const QStringList& captions) {
    int widest = 0;
    for (const QString& caption : captions)
        widest = std::max(widest, captionWidth(font, caption));
    const QStyle* style = QApplication::style();
    const int chrome =
        2 * (style->pixelMetric(QStyle::PM_ButtonMargin) + style->pixelMetric(QStyle::PM_DefaultFrameWidth));
    return std::max(resources.buttonWidth, resources.scale.pointsAcross(widest + chrome));
}

QString breakableAnywhere(const QString& text, int runLength) {
    constexpr QChar ZeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size() * 2);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace())
            continue;
        const QStringView run = QStringView(text).mid(runStart, i - runStart);
        if (run.size() > runLength) {
            for (qsizetype k = 0; k < run.size(); ++k) {
                out += run[k];
                // Never between the halves of a surrogate pair.
                if (k + 1 < run.size() && !run[k].isHighSurrogate())
                    out += ZeroWidthSpace;
            }
        } else {
            out += run;
        }
        if (i < text.size())
            out += text[i];
        runStart = i + 1;
    }
    return out;
}

} // namespace installer
