#pragma once
// Window geometry in twips (1440 per inch), converted with the screen's logical DPI.

class QWidget;

namespace platform {

int twipsToPixels(int twips, double logicalDpi);
// The logical DPI of the widget's screen (96 where no screen is known).
double logicalDpiOf(const QWidget* widget);
int twips(const QWidget* widget, int value);
// Places a child at (left, top) with the size (width, height), all in twips.
void setGeometryTwips(QWidget* widget, int left, int top, int width, int height);
void resizeTwips(QWidget* widget, int width, int height);

} // namespace platform
