// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/PlaceWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace installer {

// Computes a window's corner from plain sizes, which PlaceWindow then applies to a real widget on
// its own screen.
QPoint windowPosition(QSize window, QSize screen, int mode) {
    const int w = window.width();
    const int h = window.height();
    const int sw = screen.width();
    const int sh = screen.height();
    // A screen 1080 high gives 216 - 60 = 156; below 300 the margin turns negative and pushes the
    // window past the edge.
    const int margin = sh / 5 - 60;
    switch (mode) {
    case 0:
        return {sw / 2 - w / 2, sh / 2 - h / 2};
    case 1:
        return {margin, sh / 2 - h / 2};
    case 2:
        return {sw / 2 - w / 2, margin};
    case 3:
        return {sw - w - margin, sh / 2 - h / 2};
    case 4:
        return {sw / 2 - w / 2, sh - h - margin};
    default:
        return {0, 0};
    }
}

void PlaceWindow(QWidget* window, int mode) {
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The position is relative to the screen, so the screen's own corner is added for displays not
    // at 0,0.
    window->move(area.topLeft() + windowPosition(window->frameGeometry().size(), area.size(), mode));
}

} // namespace installer
