// Streams large goods-receipt journals of a generated company through TcpFactory's result set
// and, for comparison, drains the same rows over a bare socket that speaks the frames minimally
// and counts rows without decoding any text. Prints the rates of both, their ratio and how the
// time grows from 100,000 to 200,000 rows.

#include "BareSession.h"
#include "Journals.h"
#include "access/ServerInterface.h"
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
#include <vector>

namespace {

// Measures how fast goods-receipt journal rows reach the client in two ways: through TcpFactory's
// result set, which decodes each row, and through bench::drainJournal on a bare socket. The server
// is started with the generated journals before anything is measured. For each journal, measure
// alternates the two ways kRuns times, keeps the fastest run of each, and prints their rates,
// bytes and ratio. main then compares the 200,000-row time with the 100,000-row time.
constexpr int kRuns = 3;
const QString kFirma = QStringLiteral("9");
const QString kDaysBack = QStringLiteral("400");

// Each entry pairs a branch with the number of receipts generated for it; measure warns when a
// stream's row count differs from that number.
const std::vector<bench::Journal> kJournals = {{QStringLiteral("1"), 100000}, {QStringLiteral("2"), 200000}};

// One measured stream: execute to last row.
struct Timing {
    // Infinity makes the first real run always win the strict comparison in keepFaster.
    double seconds = std::numeric_limits<double>::infinity();
    qint64 rows = 0;
    quint64 bytes = 0;

    // Rows per second, e.g. 100,000 rows in 0.5 s gives 200,000.
    double rate() const { return rows / seconds; }
    void keepFaster(const Timing &other)
    {
        // Replaces the whole Timing, so seconds, rows and bytes always come from the same run; on
        // a tie the earlier run stays.
        if (other.seconds < seconds)
            *this = other;
    }
};

QStringList journalArguments(const QString &fil)
{
    // Both ways build their arguments here, so they ask for the same rows; the date is read at
    // each call.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    return {kFirma, fil, today, QString(), kDaysBack, QStringLiteral("0")};
}

Timing throughTransport(const QString &connString, const QString &fil)
{
    server::TcpFactory factory;
    if (!factory.connect(connString))
        throw std::runtime_error("connect: " + factory.connectError().toStdString());
    const auto journal = factory.newObject(VT::WazugJour::Class);
    const QString handle = journal->call(VT::WazugJour::getliste, journalArguments(fil));
    const auto rows = factory.resultSet(VT::XW::Class, VT::XW::Liste);
    // Counting starts after connect and object creation, so those bytes stay out of the figure.
    const quint64 bytesBefore = factory.bytesReceived();
    QElapsedTimer clock;
    clock.start();
    rows->execute({handle});
    Timing timing;
    // Summing text lengths makes each row's column get read, so the transport pays the decoding
    // the drain skips; rows with no text at all count as an error.
    qsizetype characters = 0;
    for (; rows->next(); ++timing.rows)
        characters += rows->columnValue(1).size();
    // The clock stops before close and sys_close, so only execute through the last row is timed.
    timing.seconds = clock.nsecsElapsed() / 1e9;
    timing.bytes = factory.bytesReceived() - bytesBefore;
    if (characters == 0 && timing.rows > 0)
        throw std::runtime_error("journal rows without text");
    rows->close();
    journal->call(VT::sys_close);
    return timing;
}

Timing throughBareSocket(quint16 port, const QString &fil)
{
    std::vector<std::string> arguments;
    for (const QString &argument : journalArguments(fil))
        arguments.push_back(argument.toStdString());
    const bench::Drain drain = bench::drainJournal(port, arguments);
    Timing timing;
    // Execute and fetch are added to cover the same span as the transport's timing.
    timing.seconds = drain.execute + drain.fetch;
    timing.rows = drain.rows;
    timing.bytes = drain.bytes;
    return timing;
}

void print(const char *name, const Timing &timing)
{
    std::printf("  %-9s %8lld rows in %7.3f s = %9.0f rows/s, %10llu bytes received\n", name,
                static_cast<long long>(timing.rows), timing.seconds, timing.rate(),
                static_cast<unsigned long long>(timing.bytes));
}

// Best of kRuns for both ways, alternating so that both see the same server state.
std::pair<Timing, Timing> measure(const testsupport::ReferenceServer &server, const bench::Journal &journal)
{
    Timing transport, bare;
    for (int run = 0; run < kRuns; ++run) {
        transport.keepFaster(throughTransport(server.connString(), journal.fil));
        bare.keepFaster(throughBareSocket(server.port(), journal.fil));
    }
    std::printf("journal of company %s, branch %s (%d receipts generated):\n", qPrintable(kFirma),
                qPrintable(journal.fil), journal.receipts);
    print("transport", transport);
    print("drain", bare);
    // A ratio of 0.7 means the transport reaches 70% of the bare socket's rows per second.
    std::printf("  transport/drain rate ratio: %.2f (goal >= 0.7)\n", transport.rate() / bare.rate());
    if (transport.rows != journal.receipts || bare.rows != journal.receipts)
        std::printf("  WARNING: row counts differ from the receipts generated\n");
    return {transport, bare};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return bench::runReporting([] {
        testsupport::ReferenceServer server;
        bench::startWithJournals(server, kFirma, kJournals, 365);
        const auto [transport100k, drain100k] = measure(server, kJournals[0]);
        const auto [transport200k, drain200k] = measure(server, kJournals[1]);
        // The row count doubles, so a ratio near 2.0 means time grows in proportion to rows.
        std::printf("200k/100k time ratio: transport %.2f, drain %.2f (goal <= 2.2)\n",
                    transport200k.seconds / transport100k.seconds, drain200k.seconds / drain100k.seconds);
    });
}
