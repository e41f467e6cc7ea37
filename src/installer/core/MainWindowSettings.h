// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window takes from the script when it is created ([MainWindow] and two keys of
// [FileCopy]), and the option-mask rules of its Normal and Minimum buttons. Reading happens
// with the continue flag set and the option string still empty, so every entry counts.

#include <QList>
#include <QString>

namespace installer {

class ScriptConventions;

// The most option buttons the main window shows.
constexpr int MaxOptions = 20;

struct InstallOption {
    QString text;
    bool initiallySelected = false;
};

struct MainWindowSettings {
    int extraWidth = 0;  // ExtraWindowWidth, points
    int extraHeight = 0; // "ExtraWindowHight", points
    bool hideBrowseButton = false;
    bool showSourceDir = false;
    bool showAsRadio = false;     // ShowAsRadio exactly 1
    QString windowText;           // expanded (unexpanded when that fails)
    QString startDestDir;         // expanded, "C:\PROG" by default
    int optionCount = 0;          // CountEntries("MainWindow"): all entries, beyond 20 too
    QList<InstallOption> options; // the buttons, at most 20
    QString normalMask;           // "{" + initial states + "}", empty without options
    QString minimumMask;          // [FileCopy] MinOptions, 20 characters at most

    static MainWindowSettings read(const ScriptConventions& script);
};

// The button states after applying a mask: from its first "{" on, one character per button
// ("1" checked, anything else unchecked) until "}" or its end; buttons past that keep their
// state. A mask without "{" changes nothing.
QList<bool> applyOptionMask(const QString& mask, QList<bool> states);

// One "1" or "0" per button, in button order.
QString optionStringOf(const QList<bool>& states);

} // namespace installer
