// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Points to pixels and the installer's fonts, all measured in points on the display.

#include <QFont>
#include <QString>

#include <optional>

namespace installer {

// n x pixelsPerInch / 72, rounded to the nearest integer (halves away from zero).
int PointsToPixels(int n, int pixelsPerInch);

// A proportional sans-serif font of that face whose character height is the size in points
// converted with the vertical pixels per inch; weight 700 when bold, else 400. Empty when no
// size can be had (pixelsPerInchY or points not positive).
std::optional<QFont> CreateUiFont(const QString& face, int points, bool bold, bool italic,
                                  int pixelsPerInchY);

} // namespace installer
