#pragma once
// Twips (1/1440 inch), the unit in which positions and sizes are kept, converted with the
// screen's logical resolution (15 twips per pixel at 96 dpi).

#include <QRect>

class QWidget;

namespace twips {

// The font size, in points, for which the windows' positions in twips were laid out.
constexpr int kDesignPointSize = 8;

// Gives the window the font of the design size.
void useDesignFont(QWidget &window);

// Twips per pixel of the screen the widget is on (the primary screen when it has none).
double perPixel(const QWidget *widget = nullptr);
int toPixels(double twips, const QWidget *widget = nullptr);
double fromPixels(int pixels, const QWidget *widget = nullptr);
// A rectangle given in twips (left, top, width, height), in pixels.
QRect toPixels(double left, double top, double width, double height, const QWidget *widget = nullptr);

} // namespace twips
