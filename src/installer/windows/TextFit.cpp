// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/TextFit.h"

#include "installer/windows/WindowResources.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace installer {

QString shownCaption(const QString& caption) {
    QString shown = caption;
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return shown;
}

int captionWidth(const QFont& font, const QString& caption) {
    // Measured as labels and buttons measure their texts for their size hints, which can be a
    // pixel wider than the advance.
    return QFontMetrics(font).size(Qt::TextShowMnemonic, caption).width();
}

namespace {

// The first length characters of the caption without the blanks that end them, shortened
// where the cut would fall inside a surrogate pair or leave a lone "&" that would make the
// ellipsis after it the mnemonic.
QString captionStart(const QString& caption, qsizetype length) {
    if (length > 0 && caption[length - 1].isHighSurrogate())
        --length;
    const auto dropBlanks = [&] {
        while (length > 0 && caption[length - 1].isSpace())
            --length;
    };
    dropBlanks();
    qsizetype ampersands = 0;
    while (ampersands < length && caption[length - 1 - ampersands] == QLatin1Char('&'))
        ++ampersands;
    if (ampersands % 2 == 1) {
        --length;
        dropBlanks();
    }
    return caption.left(length);
}

} // namespace

QString elidedCaption(const QFont& font, const QString& caption, int width) {
    const auto fits = [&](const QString& text) { return captionWidth(font, text) <= width; };
    if (fits(caption))
        return caption;
    const QString ellipsis(QChar(0x2026));
    for (qsizetype length = caption.size() - 1; length > 0; --length) {
        const QString start = captionStart(caption, length);
        if (!start.isEmpty() && fits(start + ellipsis))
            return start + ellipsis;
    }
    return ellipsis;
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

QString wrappingToolTip(const QString& text) {
    // Rich text wraps where plain text would make one line across the screen.
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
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
