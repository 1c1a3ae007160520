// What journaling costs: the same work on a server whose business data are journaled (the
// standard) and on one made with --no-journal. Generating a journal of 200,000 receipts (bulk
// writes), loading it the way a journal window does (getliste selects into the session's scratch
// data, which is never journaled, then Liste streams the rows), and bursts of 10,000 saves of a
// stored object (VT.KassaSW, a property set and sys_save, answered only when journaled on disk)
// from one session and from four at once. Best of three runs each; prints both and their ratio.

#include "BareSession.h"
#include "Journals.h"
#include "access/TcpFactory.h"
#include "support/ReferenceServer.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr int kSaves = 10000;
constexpr int kReceipts = 200000;
const QString kFirma = QStringLiteral("9");
const QString kFil = QStringLiteral("1");

struct Figures {
    double generate = 0;
    double load = std::numeric_limits<double>::infinity();
    double select = 0; // getliste's part of the load
    qint64 rows = 0;
    double savesOne = std::numeric_limits<double>::infinity();
    double savesFour = std::numeric_limits<double>::infinity();
};

double journalWindow(quint16 port, Figures &figures)
{
    const std::string today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    const bench::Drain drain = bench::drainJournal(port, {kFirma.toStdString(), kFil.toStdString(), today, "", "40", "0"});
    figures.rows = drain.rows;
    const double seconds = drain.prepare + drain.execute + drain.fetch;
    if (seconds < figures.load)
        figures.select = drain.prepare;
    return seconds;
}

// `count` saves of one server-list entry from one session.
void saves(const QString &connString, int entry, int count)
{
    server::TcpFactory factory;
    if (!factory.connect(connString))
        throw std::runtime_error("connect: " + factory.connectError().toStdString());
    const auto kasse = factory.openObject(QStringLiteral("VT.KassaSW"), QString::number(entry));
    for (int i = 1; i <= count; ++i) {
        kasse->setProperty(QStringLiteral("PORT"), QString::number(i));
        kasse->call(QStringLiteral("sys_save"));
    }
}

// Seconds for kSaves saves spread over `sessions` sessions working at once.
double saveBurst(const QString &connString, int sessions)
{
    std::vector<std::thread> workers;
    std::vector<std::string> failures(sessions);
    QElapsedTimer clock;
    clock.start();
    for (int s = 0; s < sessions; ++s)
        workers.emplace_back([&, s] {
            try {
                saves(connString, s % 3, kSaves / sessions); // the demo has entries 0 to 2
            } catch (const std::exception &e) {
                failures[s] = e.what();
            }
        });
    for (auto &worker : workers)
        worker.join();
    const double seconds = clock.nsecsElapsed() / 1e9;
    for (const auto &failure : failures)
        if (!failure.empty())
            throw std::runtime_error(failure);
    return seconds;
}

// One run of each measurement on a server, keeping the best figures.
void measureRun(const testsupport::ReferenceServer &server, Figures &figures)
{
    figures.load = std::min(figures.load, journalWindow(server.port(), figures));
    figures.savesOne = std::min(figures.savesOne, saveBurst(server.connString(), 1));
    figures.savesFour = std::min(figures.savesFour, saveBurst(server.connString(), 4));
}

void line(const char *what, double journaled, double plain, const char *unit = "s")
{
    std::printf("%-44s %10.3f %s %10.3f %s %8.2f\n", what, journaled, unit, plain, unit, journaled / plain);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runReporting([] {
        testsupport::ReferenceServer journaledServer;
        testsupport::ReferenceServer plainServer;
        Figures journaled;
        Figures plain;
        std::printf("journaled server:\n");
        journaled.generate = bench::startWithJournals(journaledServer, kFirma, {{kFil, kReceipts}}, 30);
        std::printf("server without journaling:\n");
        plain.generate = bench::startWithJournals(plainServer, kFirma, {{kFil, kReceipts}}, 30, {QStringLiteral("--no-journal")});
        for (int run = 0; run < kRuns; ++run) { // in turn, so that a noisy moment hits both
            measureRun(journaledServer, journaled);
            measureRun(plainServer, plain);
        }
        if (journaled.rows != plain.rows || journaled.rows == 0)
            throw std::runtime_error("the two journals differ");
        std::printf("\n%-44s %12s %12s %8s\n", "best of 3", "journaled", "not", "ratio");
        line("generate 200,000 receipts (one run)", journaled.generate, plain.generate);
        line(qPrintable(QStringLiteral("journal window, %1 rows").arg(journaled.rows)), journaled.load, plain.load);
        line("  of it getliste (selection into scratch)", journaled.select, plain.select);
        line("10,000 saves, one session", journaled.savesOne, plain.savesOne);
        line("10,000 saves, four sessions at once", journaled.savesFour, plain.savesFour);
        std::printf("%-44s %10.0f /s %10.0f /s\n", "saves per second, one session", kSaves / journaled.savesOne,
                    kSaves / plain.savesOne);
    });
}
