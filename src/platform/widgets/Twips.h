// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window geometry in twips (1440 per inch), converted with the screen's logical DPI.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace platform {

int twipsToPixels(int twips, double logicalDpi);
// The logical DPI of the widget's screen (96 where no screen is known).
double logicalDpiOf(const QWidget* widget);
int twips(const QWidget* widget, int value);
// Places a child at (left, top) with the size (width, height), all in twips.
void setGeometryTwips(QWidget* widget, int left, int top, int width, int height);
void resizeTwips(QWidget* widget, int width, int height);

// A child widget with its objectName, placed in twips.
template <typename W>
W* createChildTwips(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    setGeometryTwips(widget, left, top, width, height);
    return widget;
}

// A command button with its objectName and caption (also its spoken name), placed in twips.
QPushButton* createButtonTwips(QWidget* parent, const QString& name, const QString& caption, int left,
                               int top, int width, int height);

// A label with its objectName (may be empty) and text, placed in twips.
QLabel* createLabelTwips(QWidget* parent, const QString& name, const QString& text, int left, int top,
                         int width, int height);
// The label names the box: Alt and its letter move there, and the box's spoken name is the
// label's text without the mnemonic, the blanks around it and a closing colon.
void labelBox(QLabel* label, QWidget* box);

} // namespace platform
