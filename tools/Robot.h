#pragma once
// A user who follows a script at the screen: each step waits until the screen shows what it needs
// (a window with its caption, a list with rows), then acts as a person would, with keyboard and
// mouse, or takes a picture of a window as it stands on the screen, frame and caption included.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

class Robot : public QObject {
    Q_OBJECT

public:
    using Ready = std::function<bool()>;
    using Act = std::function<void()>;

    // Pictures go into `folder`.
    explicit Robot(const QString &folder);

    // Adds a step: once `ready` has held for a moment (the windows have painted and the window
    // manager has framed them), `act` runs. It
    // runs from the event loop, so that an act that opens a modal window does not hold up the
    // robot, which goes on inside that window's loop.
    void then(const QString &what, Ready ready, Act act);
    void start();

    // A picture of the window as the screen shows it, with the popup over it when there is one,
    // saved as `name`.png.
    void picture(const QString &name, const QWidget &window, const QWidget *popup = nullptr) const;

signals:
    // A step waited in vain for what it needs.
    void stuck(const QString &what);

private:
    struct Step {
        QString what;
        Ready ready;
        Act act;
    };

    void tick();

    QString m_folder;
    QList<Step> m_steps;
    int m_next = 0;
    int m_readyTicks = 0;
    int m_waitedTicks = 0;
    QTimer m_timer;
};

// The shown top-level window with this caption; null when there is none.
QWidget *shownWindow(const QString &caption);
