// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/WindowResources.h"

#include "installer/core/InstallerEnvironment.h"
#include "installer/windows/ProgramIcon.h"
#include "installer/windows/UiFonts.h"
#include "platform/HelpService.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>

namespace installer {
namespace {

// Collects what the installer's windows share for drawing. forScreen() takes the resolution from
// the primary screen first, since the fonts are built from it, and then copies the button width,
// help settings and picture count out of the environment. A font that cannot be made is replaced
// by the application's font, so the result holds a usable font in each place. showHelp() later
// uses the stored help file and service.
QFont uiFont(const QString& face, int points, bool bold, bool italic, int pixelsPerInchY) {
    return CreateUiFont(face, points, bold, italic, pixelsPerInchY).value_or(QApplication::font());
}

} // namespace

WindowFonts WindowFonts::create(int pixelsPerInchY) {
    const QString sansSerif = QStringLiteral("MS Sans Serif");
    WindowFonts fonts;
    fonts.normal = uiFont(sansSerif, 9, false, false, pixelsPerInchY);
    fonts.button = uiFont(sansSerif, 9, true, false, pixelsPerInchY);
    fonts.label = uiFont(sansSerif, 9, true, true, pixelsPerInchY);
    fonts.text = uiFont(QStringLiteral("Arial"), 10, false, false, pixelsPerInchY);
    // Taken with the size the host gives it, not converted from points.
    fonts.system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    fonts.dialog = uiFont(QStringLiteral("Helv"), 9, false, false, pixelsPerInchY);
    return fonts;
}

WindowResources WindowResources::forScreen(const InstallerEnvironment& environment,
                                           platform::HelpService& help) {
    WindowResources resources;
    // Without a screen the scale stays at its default of 96 by 96 and the bar stays blue.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resources.scale =
            PointScale(qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY()));
        if (screen->depth() == 1)
            resources.barColour = Qt::black;
    }
    // Must follow the scale set above, or the fonts would be sized for 96 pixels per inch.
    resources.fonts = WindowFonts::create(resources.scale.dpiY());
    resources.buttonWidth = environment.buttonWidth;
    resources.programIcon = installer::programIcon();
    resources.helpAvailable = environment.helpAvailable;
    // Start-up keeps the help copy only when it is an HTML page; the help service shows it.
    resources.helpFile = environment.helpCopy;
    // Just the address is kept, so the service must outlive these resources and their copies.
    resources.help = &help;
    resources.pictureCount = environment.pictureCount();
    return resources;
}

void WindowResources::showHelp(int context) const {
    if (helpAvailable && help)
        help->showContext(helpFile, context);
}

} // namespace installer
