/*
 * Converts twips and pixels by the horizontal logical resolution of the widget's screen, else the
 * primary screen, else 96 dpi; each rectangle field is rounded separately.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace twips {

namespace {

constexpr double kTwipsPerInch = 1440.0;

} // namespace

void useDesignFont(QWidget &window)
{
    QFont font = window.font();
    font.setPointSize(kDesignPointSize);
    window.setFont(font);
}

double perPixel(const QWidget *widget)
{
    const QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // A non-positive resolution also falls back to 96 dpi; at 120 dpi each pixel is 12 twips, so
    // 3000 twips give 250 pixels.
    return kTwipsPerInch / (dpi > 0 ? dpi : 96.0);
}

int toPixels(double twips, const QWidget *widget)
{
    return int(std::lround(twips / perPixel(widget)));
}

double fromPixels(int pixels, const QWidget *widget)
{
    return pixels * perPixel(widget);
}

QRect toPixels(double left, double top, double width, double height, const QWidget *widget)
{
    return QRect(toPixels(left, widget), toPixels(top, widget), toPixels(width, widget), toPixels(height, widget));
}

} // namespace twips
