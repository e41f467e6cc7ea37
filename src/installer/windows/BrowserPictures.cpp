// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/BrowserPictures.h"

#include <QBitmap>
#include <QColor>

namespace installer {
namespace {

// clang-format off
// One palette for all six; "b" is the transparent pure blue.
#define BROWSER_PALETTE \
    "b c #0000FF", ". c #000000", "w c #FFFFFF", "g c #C0C0C0", "d c #808080", "y c #FFFF00", \
    "o c #808000", "G c #00FF00", "r c #FF0000", "c c #00FFFF", "n c #000080"

// Holds the browser's six pictures as XPM text and turns one into a pixmap with a transparent
// background. browserPicture has pixelsOf choose the array, lets QPixmap parse it and then masks
// out pure blue. The first string gives width, height, number of colours and characters per pixel,
// so it must agree with the palette's 11 entries and with 16 rows of 16 characters.
const char* const removableDrive[] = {
    "16 16 11 1",
    BROWSER_PALETTE,
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "b..............b",
    ".wwwwwwwwwwwwww.",
    ".wggggggggggggd.",
    ".wgg........ggd.",
    ".wgggggggggggGd.",
    ".wggggggggggggd.",
    ".wddddddddddddd.",
    "b..............b",
    "bb.bbbbbbbbbb.bb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
};

// Unlike the removable drive it has no dark slot, and its light is two green pixels wide instead
// of one.
const char* const fixedDrive[] = {
    "16 16 11 1",
    BROWSER_PALETTE,
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "b..............b",
    ".wwwwwwwwwwwwww.",
    ".wggggggggggggd.",
    ".wggggggggggGGd.",
    ".wggggggggggggd.",
    ".wddddddddddddd.",
    "b..............b",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
};

// The fixed drive's seven rows moved up by three, which makes room for the cable below.
const char* const remoteDrive[] = {
    "16 16 11 1",
    BROWSER_PALETTE,
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "b..............b",
    ".wwwwwwwwwwwwww.",
    ".wggggggggggggd.",
    ".wggggggggggGGd.",
    ".wggggggggggggd.",
    ".wddddddddddddd.",
    "b..............b",
    "bbbbbbb..bbbbbbb",
    "bbbbbbb..bbbbbbb",
    "bbbbbbb..bbbbbbb",
    "b..............b",
    "b.nnnn....nnnn.b",
    "b..............b",
    "bbbbbbbbbbbbbbbb",
};

// The only folder drawn with a closed front; it is also what pixelsOf falls back to.
const char* const closedFolder[] = {
    "16 16 11 1",
    BROWSER_PALETTE,
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bb.....bbbbbbbbb",
    "b.yyyyy.bbbbbbbb",
    ".yyyyyyy.......b",
    ".wwwwwwwwwwwww.b",
    ".wyyyyyyyyyyyo.b",
    ".wyyyyyyyyyyyo.b",
    ".wyyyyyyyyyyyo.b",
    ".wyyyyyyyyyyyo.b",
    ".wyyyyyyyyyyyo.b",
    ".ooooooooooooo.b",
    "b..............b",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
};

// The slanted front overlaps the back, so the black outline between them is what keeps the two
// yellow areas apart.
const char* const openFolder[] = {
    "16 16 11 1",
    BROWSER_PALETTE,
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bb.....bbbbbbbbb",
    "b.yyyyy.bbbbbbbb",
    ".yyyyyyy......bb",
    ".yyyyyyyyyyyy.bb",
    ".yyy...........b",
    ".yy.wwwwwwwwwww.",
    ".y.wyyyyyyyyyo.b",
    ".y.wyyyyyyyyo.bb",
    "..wyyyyyyyyo.bbb",
    ".wyyyyyyyyo.bbbb",
    "b...........bbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
};

// Nearly the open folder's outline in darker colours: olive for its yellow, light grey for its
// white and dark grey for its olive. A change to one shape usually concerns the other.
const char* const currentFolder[] = {
    "16 16 11 1",
    BROWSER_PALETTE,
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bb.....bbbbbbbbb",
    "b.ooooo.bbbbbbbb",
    ".ooooooo......bb",
    ".oooooooooooo.bb",
    ".ooo...........b",
    ".oo.ggggggggggg.",
    ".o.goooooooood.b",
    ".o.gooooooood.bb",
    "..goooooooood.bb",
    ".goooooooood.bbb",
    "b...........bbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
};

#undef BROWSER_PALETTE
// clang-format on

const char* const* pixelsOf(BrowserPicture picture) {
    // Has no default case, so a compiler can warn when a new picture is added to the enumeration
    // but not here.
    switch (picture) {
    case BrowserPicture::RemovableDrive:
        return removableDrive;
    case BrowserPicture::FixedDrive:
        return fixedDrive;
    case BrowserPicture::RemoteDrive:
        return remoteDrive;
    case BrowserPicture::ClosedFolder:
        return closedFolder;
    case BrowserPicture::OpenFolder:
        return openFolder;
    case BrowserPicture::CurrentFolder:
        return currentFolder;
    }
    // Reached only by a value outside the enumeration; the caller still gets a valid array to
    // parse.
    return closedFolder;
}

} // namespace

// Parses and masks anew on each call, so a caller that draws often does better to keep the result.
// As with any QPixmap, the GUI application object must exist first.
QPixmap browserPicture(BrowserPicture picture) {
    QPixmap pixmap(pixelsOf(picture));
    // The colour must equal the palette's "b" exactly, and every pixel of it turns transparent,
    // inside a shape as well as around it. The navy "n", #000080, does not match and stays
    // visible.
    pixmap.setMask(pixmap.createMaskFromColor(QColor(0, 0, 255), Qt::MaskInColor));
    return pixmap;
}

} // namespace installer
