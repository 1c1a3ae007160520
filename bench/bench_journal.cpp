// Loads large goods-receipt journals into the main window the way "Suchen" does (Timer1_Timer:
// the session, getliste, the streamed result set, the journal list and its view) and, for
// comparison, drains the same rows over a bare socket. Prints each figure against its goal: the
// time from "Suchen" to the last row, the server's preparation and row building, the window
// against the server's preparation plus a bare fetch, how the time grows from 100,000 to 200,000
// rows, and the client's memory growth per byte received. Every figure is the best of a few
// runs; the spread of the window times shows how noisy the machine was.

#include "BareSession.h"
#include "Journals.h"
#include "access/Global.h"
#include "access/Session.h"
#include "access/TcpFactory.h"
#include "app/FMStart.h"
#include "app/JournalModel.h"
#include "login/UserLogin.h"
#include "support/ReferenceServer.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr int kDays = 30;
const QString kFirma = QStringLiteral("1");
const QString kDaysBack = QString::number(kDays);

const std::vector<bench::Journal> kJournals = {
    {QStringLiteral("5"), 100000},
    {QStringLiteral("6"), 200000},
    {QStringLiteral("7"), 1000000},
};

// Goals: seconds from "Suchen" to the last row of 100,000 and of 1,000,000 rows; rows per second
// the server prepares; the window against the server's preparation plus a bare fetch; streaming
// into the window against the bare fetch; 200,000 rows against 100,000; memory per byte received.
constexpr double kGoal100k = 0.2;
constexpr double kGoal1M = 2.0;
constexpr double kGoalPrepareRate = 1e6;
constexpr double kGoalWindowRatio = 1.3;
constexpr double kGoalStreamingRatio = 1.3;
constexpr double kGoalGrowth = 2.1;
constexpr double kGoalMemory = 2.5;

// One load into the window, timed from the press to the end and from the emptied list (the
// journal prepared and executed on the server) to the end.
struct Load {
    double seconds = std::numeric_limits<double>::infinity();
    double streaming = 0;
    qint64 rows = 0;
    quint64 bytes = 0;
    double cpu = 0;    // processor time of the client
    qint64 memory = 0; // growth of the resident set
};

double cpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

template <typename T>
T &child(const char *name)
{
    auto *found = FMStart::instance().findChild<T *>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

server::TcpFactory &session()
{
    auto *factory = dynamic_cast<server::TcpFactory *>(global::session().Factory.get());
    if (!factory)
        throw std::runtime_error("no server session");
    return *factory;
}

journal::JournalModel &journalList()
{
    return *qobject_cast<journal::JournalModel *>(child<QTableView>("List1").model());
}

// Empties the list and gives its memory back, so that the next load starts from the same ground.
void emptyList()
{
    journalList().clear();
    QCoreApplication::processEvents();
    ::malloc_trim(0);
}

Load loadThroughWindow(const bench::Journal &journal)
{
    global::connection().Filiale = journal.fil;
    emptyList();
    journal::JournalModel &list = journalList();
    Load load;
    QElapsedTimer clock;
    double emptiedAt = 0;
    const auto emptied = QObject::connect(&list, &QAbstractItemModel::modelReset,
                                          [&] { emptiedAt = clock.nsecsElapsed() / 1e9; });
    const qint64 memoryBefore = residentBytes();
    const quint64 bytesBefore = session().bytesReceived();
    const double cpuBefore = cpuSeconds();
    clock.start();
    FMStart::instance().Timer1_Timer();
    load.seconds = clock.nsecsElapsed() / 1e9;
    load.cpu = cpuSeconds() - cpuBefore;
    load.streaming = load.seconds - emptiedAt;
    load.memory = residentBytes() - memoryBefore;
    load.bytes = session().bytesReceived() - bytesBefore;
    load.rows = list.rowCount();
    QObject::disconnect(emptied);
    return load;
}

bench::Drain drain(const testsupport::ReferenceServer &server, const bench::Journal &journal)
{
    const std::string today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    return bench::drainJournal(server.port(), {kFirma.toStdString(), journal.fil.toStdString(), today, "",
                                               kDaysBack.toStdString(), "0"});
}

double drainSeconds(const bench::Drain &d)
{
    return d.prepare + d.execute + d.fetch;
}

double windowGoal(int receipts)
{
    return receipts == 100000 ? kGoal100k : receipts == 1000000 ? kGoal1M : 0;
}

// Best of kRuns for both ways, alternating so that both see the same server state.
Load measure(const testsupport::ReferenceServer &server, const bench::Journal &journal)
{
    Load best;
    double slowest = 0;
    bench::Drain bare;
    bare.fetch = std::numeric_limits<double>::infinity();
    for (int run = 0; run < kRuns; ++run) {
        const Load load = loadThroughWindow(journal);
        slowest = std::max(slowest, load.seconds);
        if (load.seconds < best.seconds)
            best = load;
        const bench::Drain d = drain(server, journal);
        if (drainSeconds(d) < drainSeconds(bare))
            bare = d;
    }
    emptyList();
    std::printf("journal of company %s, branch %s (%d receipts generated):\n", qPrintable(kFirma),
                qPrintable(journal.fil), journal.receipts);
    std::printf("  window  %8lld rows from \"Suchen\" to the last row in %6.3f s = %8.0f rows/s (%d runs: %.3f-%.3f s)",
                static_cast<long long>(best.rows), best.seconds, best.rows / best.seconds, kRuns, best.seconds, slowest);
    if (const double goal = windowGoal(journal.receipts))
        std::printf(" (goal <= %.1f s)", goal);
    std::printf("\n          client CPU %.3f s, %llu bytes received, streaming after execute %.3f s\n", best.cpu,
                static_cast<unsigned long long>(best.bytes), best.streaming);
    std::printf("  server  getliste %.3f s = %.1f M rows/s (goal >= %.0f M rows/s); rows built while streamed: "
                "%.2f M rows/s of the job's CPU (%.3f s)\n",
                bare.prepare, bare.rows / bare.prepare / 1e6, kGoalPrepareRate / 1e6,
                bare.rows / bare.serverFetch / 1e6, bare.serverFetch);
    std::printf("  drain   %8lld rows: getliste %.3f s + execute %.3f s + fetch %.3f s = %.3f s\n",
                static_cast<long long>(bare.rows), bare.prepare, bare.execute, bare.fetch, drainSeconds(bare));
    std::printf("  window / (getliste + bare fetch): %.2f (goal <= %.1f); streaming / bare fetch: %.2f (goal <= %.1f)\n",
                best.seconds / drainSeconds(bare), kGoalWindowRatio, best.streaming / bare.fetch, kGoalStreamingRatio);
    std::printf("  memory growth: %lld bytes = %.2f per byte received (goal <= %.1f)\n",
                static_cast<long long>(best.memory), double(best.memory) / double(best.bytes), kGoalMemory);
    if (best.rows != journal.receipts || bare.rows != journal.receipts)
        std::printf("  WARNING: row counts differ from the receipts generated\n");
    return best;
}

// The main window, logged in by a start-up record; the days-back field set to the generated days.
void openWindow(const testsupport::ReferenceServer &server)
{
    cacheapi::installSessionHooks();
    cacheapi::hooks().endProgram = [] {};
    global::connection().ServerRecord =
        QStringLiteral("1 %1 ADM geheim 127.0.0.1 %2 VELTAR").arg(kJournals[0].fil).arg(server.port());
    FMStart::instance().show();
    child<QComboBox>("litage").setCurrentText(kDaysBack);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    // Never the user's own settings; no display needed.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runReporting([] {
        testsupport::ReferenceServer server;
        bench::startWithJournals(server, kFirma, kJournals, kDays);
        openWindow(server);
        std::vector<Load> loads;
        for (const bench::Journal &journal : kJournals)
            loads.push_back(measure(server, journal));
        std::printf("200k/100k window time ratio: %.2f (goal <= %.1f)\n", loads[1].seconds / loads[0].seconds,
                    kGoalGrowth);
        FMStart::instance().close();
    });
}
