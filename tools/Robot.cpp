/*
 * Runs a scripted list of steps against the live screen, driven by a 200 ms timer. start() creates
 * the picture folder and starts the timer. Each tick checks only the current step, and acts once
 * its readiness and the window manager's frames have held for three ticks in a row. Unready ticks
 * are counted, and after 600 of them the robot stops and emits stuck. picture() grabs the screen
 * area of a window, widened by its frame and any popup.
 */
#include "Robot.h"

#include <QApplication>
#include <QDir>
#include <QMargins>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace {

constexpr int kTickMs = 200;
constexpr int kSettleTicks = 3;    // what a step needs holds this long before it acts
constexpr int kPatienceTicks = 600; // two minutes

// The frame that the window manager put around the window (its _NET_FRAME_EXTENTS: left, right,
// top, bottom); none while it has not framed the window yet.
std::optional<QMargins> frameOf(const QWidget &window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    // Gives xprop up to 2000 ms. A missing answer counts as not framed yet.
    if (!xprop.waitForFinished(kTickMs * 10))
        return std::nullopt;
    const QString answer = QString::fromLatin1(xprop.readAllStandardOutput());
    // When xprop prints no '=' the section is empty, so the size check below fails.
    const QStringList values = answer.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (values.size() != 4)
        return std::nullopt;
    // xprop reports left, right, top, bottom, but QMargins takes left, top, right, bottom; hence
    // the indices 0, 2, 1, 3.
    return QMargins(values[0].trimmed().toInt(), values[2].trimmed().toInt(), values[1].trimmed().toInt(),
                    values[3].trimmed().toInt());
}

// Every window on screen has been framed by the window manager (popups get no frame).
bool framesKnown()
{
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window->isVisible() && type != Qt::Popup && type != Qt::ToolTip && !frameOf(*window))
            return false;
    }
    return true;
}

} // namespace

Robot::Robot(const QString &folder)
    : m_folder(folder)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &Robot::tick);
}

void Robot::then(const QString &what, Ready ready, Act act)
{
    m_steps.append({what, std::move(ready), std::move(act)});
}

void Robot::start()
{
    QDir().mkpath(m_folder);
    m_timer.start();
}

void Robot::tick()
{
    // Once every step has run, the timer stops, and later calls to then() are not picked up
    // without another start().
    if (m_next >= m_steps.size()) {
        m_timer.stop();
        return;
    }
    const Step &step = m_steps[m_next];
    // Any unready tick resets the count, so a step acts only after three consecutive ready ticks
    // (600 ms).
    m_readyTicks = step.ready() && framesKnown() ? m_readyTicks + 1 : 0;
    if (m_readyTicks < kSettleTicks) {
        // The wait count persists across ready ticks and resets only when a step acts. 601 unready
        // ticks, about two minutes, end the run.
        if (++m_waitedTicks > kPatienceTicks) {
            m_timer.stop();
            emit stuck(step.what);
        }
        return;
    }
    // The index moves on before the act is queued, so ticks that arrive inside a modal act's own
    // loop test the next step instead of repeating this one.
    ++m_next;
    m_readyTicks = m_waitedTicks = 0;
    qInfo("%s", qPrintable(step.what));
    QTimer::singleShot(0, this, step.act);
}

void Robot::picture(const QString &name, const QWidget &window, const QWidget *popup) const
{
    // geometry() excludes the frame. Adding the frame extents brings in the caption; without a
    // known frame only the client area is grabbed.
    QRect area = window.geometry().marginsAdded(frameOf(window).value_or(QMargins()));
    if (popup)
        area = area.united(popup->geometry());
    // Window id 0 grabs from the whole screen, so the rectangle is taken in screen coordinates and
    // includes whatever lies on top.
    const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    shot.save(QDir(m_folder).filePath(name + QStringLiteral(".png")));
}

QWidget *shownWindow(const QString &caption)
{
    // With several shown windows of the same caption, the first in topLevelWidgets() order wins.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == caption)
            return window;
    }
    return nullptr;
}
