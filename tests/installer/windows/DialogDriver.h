// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives the installer's message dialog from a test: the dialog runs its own nested loop, so
// what the test does to it is scheduled before the call that opens it.

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace windowstest {

// What a message dialog showed, taken as soon as it was up.
struct SeenDialog {
    bool opened = false;
    QString title;
    QString text;
    QStringList buttons;   // objectNames, left to right
    QString focused;       // objectName of the focus widget
    QString defaultButton; // objectName of the default button
    QString source;        // the source field's text, if any
    bool ownerEnabled = true;
};

// When the next message dialog is up: records it into seen (if given), then runs act, which
// must end the dialog. owner, if given, is checked for being disabled meanwhile.
void onNextDialog(std::function<void(QDialog&)> act, SeenDialog* seen = nullptr, QWidget* owner = nullptr);
// Clicks the dialog's button with that number (1 OK … 7 No, 500 Help); without such a button
// the test fails and the dialog is closed, so the test cannot hang.
void clickButton(QDialog& dialog, int number);
// The message dialog that is up, if any.
QDialog* openMessageDialog();

} // namespace windowstest
