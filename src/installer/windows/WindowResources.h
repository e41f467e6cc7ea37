// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every installer window is drawn with: the display's pixels per inch, the five fonts,
// the push-button width, the program icon, the percentage bar's colour and the help file.
// Built once at start-up and shared by reference.

#include "installer/windows/PointScale.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace platform {
class HelpService;
}

namespace installer {

struct InstallerEnvironment;

struct WindowFonts {
    QFont normal; // "MS Sans Serif" 9: option buttons, edit fields, disk-space lines
    QFont button; // bold: push buttons, the "Kb" units
    QFont label;  // bold italic: group box, field labels, the status dialog's labels
    QFont text;   // "Arial" 10: WindowText, the status dialog's values
    QFont system; // the host's general font: message texts
    QFont dialog; // "Helv" 9: the status dialog's template units

    // The fonts at the display's vertical resolution; faces the host lacks fall back through
    // fontconfig to its sans-serif face.
    static WindowFonts create(int pixelsPerInchY);
};

struct WindowResources {
    PointScale scale{96, 96};
    WindowFonts fonts;
    int buttonWidth = 45; // points: 45 + ExtraButtonWidth
    QIcon programIcon;
    QColor barColour{0, 0, 255}; // black on a two-colour display
    bool helpAvailable = false;
    QString helpFile; // host path of the HTML help copy; empty without help
    platform::HelpService* help = nullptr;
    int pictureCount = 0;

    // From the primary screen and the environment start-up prepared.
    static WindowResources forScreen(const InstallerEnvironment& environment, platform::HelpService& help);
    // Opens the help copy at a context, when help is available.
    void showHelp(int context) const;
};

} // namespace installer
