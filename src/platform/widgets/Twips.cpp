// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace platform {

// Converts twips to pixels at the logical DPI of a widget's screen and places widgets, buttons and
// labels with the result. Values are rounded to the nearest pixel: 100 twips at 96 DPI are 6.67,
// so 7.
int twipsToPixels(int twips, double logicalDpi) {
    return int(std::lround(twips * logicalDpi / 1440.0));
}

double logicalDpiOf(const QWidget* widget) {
    // A null widget, or one without a screen, falls back to the primary screen.
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

int twips(const QWidget* widget, int value) {
    return twipsToPixels(value, logicalDpiOf(widget));
}

void setGeometryTwips(QWidget* widget, int left, int top, int width, int height) {
    // Each value is rounded on its own: at 96 DPI, left 22 and width 22 give 1 pixel each, though
    // 44 twips alone give 3.
    widget->setGeometry(twips(widget, left), twips(widget, top), twips(widget, width), twips(widget, height));
}

void resizeTwips(QWidget* widget, int width, int height) {
    widget->resize(twips(widget, width), twips(widget, height));
}

QPushButton* createButtonTwips(QWidget* parent, const QString& name, const QString& caption, int left,
                               int top, int width, int height) {
    auto* button = createChildTwips<QPushButton>(parent, name, left, top, width, height);
    button->setText(caption);
    button->setAccessibleName(caption);
    return button;
}

QLabel* createLabelTwips(QWidget* parent, const QString& name, const QString& text, int left, int top,
                         int width, int height) {
    auto* label = createChildTwips<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    return label;
}

void labelBox(QLabel* label, QWidget* box) {
    label->setBuddy(box);
    // Works on a copy, so the label keeps its mnemonic. Trimming comes first so that a blank after
    // the colon cannot hide it: "&Search: " becomes "Search".
    QString spoken = label->text().remove(QLatin1Char('&')).trimmed();
    if (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    box->setAccessibleName(spoken);
}

} // namespace platform
