// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls the search windows share: cyan list boxes (the item with the focus framed),
// yellow text boxes and labels that lend their text to the control they name, all placed in
// twips.

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace search {

QListWidget* createCyanList(QWidget* parent, const QString& name, const QString& spokenName, int left,
                            int top, int width, int height);
QLineEdit* createYellowBox(QWidget* parent, const QString& name, int left, int top, int width, int height);
// A label that is the buddy's spoken name too.
QLabel* createLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy, int left,
                    int top, int width, int height);
// Fixed client size in twips, with a title bar and a close box but no maximize box (and no
// minimize box unless asked).
void setFixedDialogTwips(QWidget* dialog, int width, int height, bool minimizeBox = false);

} // namespace search
