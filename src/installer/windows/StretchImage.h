// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stretching a picture to another size as the old display did for the desktop backdrop. When
// it grows, every mode repeats pixels; when it shrinks, the pixels that fall together are
// combined: AND in mode 1 (black on white, so thin dark lines survive), OR in mode 2 (white on
// black, so thin light lines survive), and in mode 3 (colour on colour) only the first is kept.

#include <QImage>
#include <QSize>

namespace installer {

enum class StretchMode : int { BlackOnWhite = 1, WhiteOnBlack = 2, ColourOnColour = 3 };

QImage stretchImage(const QImage& source, QSize size, StretchMode mode);

} // namespace installer
