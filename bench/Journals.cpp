/*
 * Prepares the benchmark servers and wraps benchmark bodies. startWithJournals starts a reference
 * server and generates each journal in turn, throwing std::runtime_error with the server's message
 * on any failure. runReporting catches whatever a body throws and turns it into one line on stderr
 * and exit code 1.
 */
#include "Journals.h"

#include "access/Factory.h"

#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

namespace bench {

double startWithJournals(testsupport::ReferenceServer &server, const QString &firma,
                         const std::vector<Journal> &journals, int days, const QStringList &startOptions)
{
    QString error;
    if (!server.start(&error, startOptions))
        throw std::runtime_error(error.toStdString());
    double total = 0;
    for (const Journal &journal : journals) {
        QElapsedTimer clock;
        clock.start();
        if (!server.generate(journal.receipts, firma, journal.fil, days, &error))
            throw std::runtime_error(error.toStdString());
        // elapsed() counts milliseconds, so a value of 2500 gives 2.5 s.
        const double seconds = clock.elapsed() / 1000.0;
        total += seconds;
        std::printf("generated %d receipts for company %s, branch %s in %.1f s\n", journal.receipts,
                    qPrintable(firma), qPrintable(journal.fil), seconds);
    }
    return total;
}

int runReporting(const std::function<void()> &body)
{
    try {
        body();
    } catch (const server::ServerError &error) {
        std::fprintf(stderr, "server error %d: %s\n", error.number(), qPrintable(error.description()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}

} // namespace bench
