// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Room the host's fonts need. The layouts were drawn for narrower fonts than most hosts have;
// where a text would be cut, its control grows instead.

#include <QStringList>

class QFont;

namespace installer {

struct WindowResources;

// A caption as shown: without its mnemonic "&", "&&" as one "&".
QString shownCaption(const QString& caption);
// Width in pixels of a caption as shown (its mnemonic "&" takes no room), as a label or
// button counts it.
int captionWidth(const QFont& font, const QString& caption);
// The caption, or where it is wider than width pixels as shown, its start with an ellipsis
// that fits: cut at a character, never inside a surrogate pair or an "&&", and keeping its
// mnemonic when that lies in the part kept.
QString elidedCaption(const QFont& font, const QString& caption, int width);
// The push-button width in points: the configured one, or more when a caption would not fit
// inside the button's frame and margins.
int buttonWidthFor(const WindowResources& resources, const QFont& font, const QStringList& captions);

// A tool tip that shows the text as it is (no markup taken from it) and wraps when long.
QString wrappingToolTip(const QString& text);

// The text with a zero-width break opportunity after every character of a run longer than
// runLength without blanks (a long path or value), so that a word-wrapping box can wrap it
// anywhere instead of cutting it at its edge. Shorter words are left alone.
QString breakableAnywhere(const QString& text, int runLength = 24);

} // namespace installer
