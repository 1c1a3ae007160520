#include "Placement.h"

#include "Twips.h"
#include "shared/Settings.h"
#include "shared/Text.h"

#include <QGuiApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <limits>
#include <optional>

namespace Module1 {

namespace {

const QString kApplication = QStringLiteral("RazodorOD");
const QString kSection = QStringLiteral("Windowpos");

// The screen area nearest to the frame (by the distance of their centres).
QRect nearestScreenArea(const QRect &frame)
{
    QRect best;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QPoint d = area.center() - frame.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (distance < bestDistance)
            bestDistance = distance, best = area;
    }
    return best;
}

bool onSomeScreen(const QRect &frame)
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(frame))
            return true;
    return false;
}

// Moves a frame that lies off every screen onto the nearest one, as far inside as its size allows.
QPoint reachable(const QRect &frame)
{
    if (onSomeScreen(frame))
        return frame.topLeft();
    const QRect area = nearestScreenArea(frame);
    if (area.isNull())
        return frame.topLeft();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1));
    return QPoint(x, y);
}

// Twips beyond any screen, yet far inside what a window's pixels can count.
constexpr double kLargestTwips = 1e7;

// The stored frame, or nothing when none is stored or its numbers lie beyond any screen (damaged settings). A frame
// without a size is one: the window takes its smallest size there.
std::optional<QRect> storedFrame(const QString &value, const QWidget &window)
{
    if (value.isEmpty())
        return std::nullopt;
    double twips[4];
    for (int n = 0; n < 4; ++n) {
        twips[n] = cacheapi::readNumber(cacheapi::piece(value, QStringLiteral("|"), n + 1));
        if (!(std::abs(twips[n]) <= kLargestTwips))
            return std::nullopt;
    }
    return twips::toPixels(twips[0], twips[1], twips[2], twips[3], &window);
}

QString twipsText(int pixels, const QWidget &window)
{
    return QString::number(std::lround(twips::fromPixels(pixels, &window)));
}

// Puts the window's outer frame at `frame`. The window's own size leaves out the border of the
// frame, which is known only once the window is shown.
void applyFrame(QWidget &window, const QRect &frame)
{
    const QSize border = window.frameGeometry().size() - window.geometry().size();
    window.resize(std::max(frame.width() - border.width(), 0), std::max(frame.height() - border.height(), 0));
    window.move(reachable(QRect(frame.topLeft(), window.frameGeometry().size())));
}

// Applies the frame again once a window that is not shown yet has been shown and its border
// is known, so that a restored window does not grow by its border at every start.
class ApplyWhenShown : public QObject {
public:
    ApplyWhenShown(QWidget &window, const QRect &frame) : QObject(&window), m_window(window), m_frame(frame)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] {
                applyFrame(m_window, m_frame);
                deleteLater();
            });
        return false;
    }

private:
    QWidget &m_window;
    QRect m_frame;
};

} // namespace

bool FensterPosLaden(QWidget &window, const QString &key)
{
    const auto frame = storedFrame(settings::read(kApplication, kSection, key), window);
    if (!frame)
        return false;
    applyFrame(window, *frame);
    if (!window.isVisible())
        new ApplyWhenShown(window, *frame);
    return true;
}

void FensterPosSpeichern(QWidget &window, const QString &key)
{
    if (window.isMinimized())
        return;
    const QRect frame = window.frameGeometry();
    const QStringList parts{twipsText(frame.left(), window), twipsText(frame.top(), window),
                            twipsText(frame.width(), window), twipsText(frame.height(), window)};
    settings::write(kApplication, kSection, key, parts.join(QLatin1Char('|')));
}

} // namespace Module1
