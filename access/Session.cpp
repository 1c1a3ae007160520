/*
 * Connects the live factory with retries and messages, then sets up each fresh connection with the
 * session routine lines. ZugriffBeginn and ZugriffEnde count the nesting of the busy guard.
 * Platform and window actions go through the replaceable SessionHooks held in one static. Server
 * objects are closed with their errors swallowed. Ende closes every reported window from last to
 * first and then calls the program-end hook.
 */
#include "Session.h"

#include "Global.h"
#include "ServerInterface.h"
#include "TcpFactory.h"
#include "shared/Log.h"
#include "shared/Prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <thread>

namespace cacheapi {

namespace {

// Verbinden shows its message after three failed attempts in a row. It gives up after three more
// once the server list was shown.
constexpr int kAttemptsBeforeMessage = 3;
// Ten seconds between attempts.
constexpr int kRetryWaitHundredths = 1000;
const QString kConnectTitle = QStringLiteral("Anmeldung an Caché");

SessionHooks defaultHooks()
{
    SessionHooks h;
    h.makeFactory = [] { return std::make_unique<server::TcpFactory>(); };
    h.endProgram = [] { std::exit(0); };
    h.commandLine = [] { return QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')); };
    return h;
}

void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

// Tells the server of a fresh connection who works for which company, branch and location.
void prepareSession()
{
    const global::Connection &c = global::connection();
    // XTT runs last, after FIRMA, FIL, PERSONAL and ^STAND($J) are set.
    runLines(routine::sessionValues(c.Firma, c.Filiale, c.PersonalCode, global::person().Standort) << routine::XTT());
}

// One connection attempt with a new factory; true when connected.
bool attempt()
{
    global::Session &g = global::session();
    g.Factory = hooks().makeFactory();
    // Both checks must pass; a connect that returns true while isConnected is false counts as a
    // failure.
    return g.Factory->connect(global::connection().ConnString) && g.Factory->isConnected();
}

bool connected(const std::unique_ptr<server::Factory> &factory)
{
    try {
        // A missing factory, or one whose check raises, counts as not connected, so Verbinden
        // builds a new one.
        return factory && factory->isConnected();
    } catch (const server::ServerError &) {
        return false;
    }
}

void disconnectQuietly(const std::unique_ptr<server::Factory> &factory)
{
    try {
        if (factory && factory->isConnected())
            factory->disconnect();
    } catch (const server::ServerError &) {
        // Dropping a session that is already gone needs no report.
    }
}

void giveUp()
{
    prompt::show({kConnectTitle,
                  QStringLiteral("Der Server ist nicht erreichbar!\r\nBitte Versuchen Sie die Anmeldung zu einem "
                                 "späteren Zeitpunk noch ein mal."),
                  prompt::Icon::Critical});
    call(hooks().hideServerList);
    global::person().PName.clear();
    disconnectQuietly(global::session().Factory);
    call(hooks().loginExit);
}

} // namespace

SessionHooks &hooks()
{
    // Starts with the real factory, std::exit and the program's arguments; the window hooks stay
    // empty until set.
    static SessionHooks h = defaultHooks();
    return h;
}

void resetHooks()
{
    hooks() = defaultHooks();
}

void runLines(const QList<RoutineLine> &lines)
{
    // Every text() is taken first, so a refused value raises before any object is made or any line
    // is sent.
    QStringList texts;
    for (const RoutineLine &line : lines)
        texts << line.text();
    auto windows = global::session().Factory->newObject(VT::Windows::Class);
    for (const QString &text : texts)
        windows->call(VT::Windows::Xecute, {text});
    ObjektSchliessen(windows);
}

void Verbinden(bool keepTrying)
{
    if (connected(global::session().Factory))
        return;
    int failures = 0;
    bool serverListShown = false;
    for (;;) {
        if (attempt()) {
            try {
                prepareSession();
            } catch (const server::ServerError &) {
                // A session without its set-up lines must not pass for a ready one.
                disconnectQuietly(global::session().Factory);
                throw;
            }
            return;
        }
        // With keepTrying the count never advances, so attempts repeat every ten seconds without
        // end.
        if (!keepTrying && ++failures == kAttemptsBeforeMessage) {
            // Second round: giveUp clears the person, drops the session and runs the login exit.
            if (serverListShown) {
                giveUp();
                return;
            }
            prompt::show({kConnectTitle,
                          QStringLiteral("Server nach 3 Versuchen nicht erreichbar!\r\nBitte Kontrollieren Sie "
                                         "die Verbindungsdaten"),
                          prompt::Icon::Exclamation});
            call(hooks().showServerList);
            serverListShown = true;
            // The server list gets its own three attempts; continue skips the wait, so the next
            // attempt follows at once.
            failures = 0;
            continue;
        }
        Warten(kRetryWaitHundredths);
    }
}

void ZugriffBeginn(bool hourglass, bool keepTrying)
{
    if (hourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    Verbinden(keepTrying);
    call(hooks().stopLockTimer);
    // A set-up failure raised by Verbinden leaves the count unchanged; giving up still raises it.
    ++global::session().BusyCount;
}

void ZugriffEnde(bool resetPointer)
{
    if (resetPointer) {
        // Undoes every stacked override cursor, not only the one ZugriffBeginn set.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    // Here the lock timer stops only when the count falls to zero or below.
    if (--global::session().BusyCount <= 0)
        call(hooks().stopLockTimer);
}

int Warten(int hundredths)
{
    QElapsedTimer clock;
    clock.start();
    if (hooks().wait) {
        hooks().wait(hundredths);
    } else {
        // Polls every millisecond while processing events. Example: 1000 hundredths run until more
        // than 10000 ms have passed.
        while (clock.elapsed() <= qint64(hundredths) * 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QCoreApplication::processEvents();
        }
    }
    // Truncated to whole seconds, so 1050 ms gives 1. With a wait hook, it measures how long the
    // hook took.
    return int(clock.elapsed() / 1000);
}

namespace {

template <typename Handle>
void closeQuietly(std::unique_ptr<Handle> &handle, void (*closeIt)(Handle &))
{
    try {
        if (handle)
            closeIt(*handle);
    } catch (const server::ServerError &) {
        // A failing close only means the server has forgotten the object already.
    }
    // The reference is dropped even when the close raised.
    handle.reset();
}

} // namespace

void ObjektSchliessen(std::unique_ptr<server::ServerObject> &object)
{
    closeQuietly<server::ServerObject>(object, [](server::ServerObject &o) { o.call(VT::sys_close); });
}

void ObjektSchliessen(std::unique_ptr<server::ResultSet> &resultSet)
{
    closeQuietly<server::ResultSet>(resultSet, [](server::ResultSet &r) { r.close(); });
}

void SitzungTrennen()
{
    global::session().BusyCount = 0;
    call(hooks().stopLockTimer);
    disconnectQuietly(global::session().Factory);
}

void ArchivTrennen()
{
    disconnectQuietly(global::session().ArchivFactory);
}

namespace {

QList<QPointer<QWidget>> &loadedWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

} // namespace

void windowLoaded(QWidget *window)
{
    // Pointers to windows already destroyed are removed first, so dead entries do not pile up.
    loadedWindows().removeAll(nullptr);
    loadedWindows().append(window);
}

void Ende()
{
    logeintrag(QStringLiteral("cacheapi.Ende"), QStringLiteral("Start ENDE"), QString(), 0);
    // A copy is walked, so windows reporting while others close do not change the loop.
    const QList<QPointer<QWidget>> windows = loadedWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        try {
            if (*it)
                (*it)->close();
        } catch (const std::exception &) {
            // A window that fails to unload must not keep the others loaded.
        }
    }
    logeintrag(QStringLiteral("cacheapi.Ende"), QStringLiteral("Ende ENDE"), QStringLiteral("es folgt end"), 0);
    // By default this ends the process with exit code 0.
    hooks().endProgram();
}

} // namespace cacheapi
