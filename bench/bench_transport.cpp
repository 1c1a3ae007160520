// Streams large goods-receipt journals of a generated company through TcpFactory's result set
// and, for comparison, drains the same rows over a bare socket that speaks the frames minimally
// and counts rows without decoding any text. Prints the rates of both, their ratio and how the
// time grows from 100,000 to 200,000 rows.

#include "server/TcpFactory.h"
#include "support/ReferenceServer.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 3;
const QString kFirma = QStringLiteral("9");
const QString kDaysBack = QStringLiteral("400");

struct Journal {
    QString fil;
    int receipts;
};

const Journal kJournals[] = {{QStringLiteral("1"), 100000}, {QStringLiteral("2"), 200000}};

// One measured stream: execute to last row.
struct Timing {
    double seconds = std::numeric_limits<double>::infinity();
    qint64 rows = 0;
    quint64 bytes = 0;

    double rate() const { return rows / seconds; }
    void keepFaster(const Timing &other)
    {
        if (other.seconds < seconds)
            *this = other;
    }
};

QStringList journalArguments(const QString &fil)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    return {kFirma, fil, today, QString(), kDaysBack, QStringLiteral("0")};
}

Timing throughTransport(const QString &connString, const QString &fil)
{
    server::TcpFactory factory;
    if (!factory.connect(connString))
        throw std::runtime_error("connect: " + factory.connectError().toStdString());
    const auto journal = factory.newObject(QStringLiteral("VT.WazugJour"));
    const QString handle = journal->call(QStringLiteral("getliste"), journalArguments(fil));
    const auto rows = factory.resultSet(QStringLiteral("VT.XW"), QStringLiteral("Liste"));
    const quint64 bytesBefore = factory.bytesReceived();
    QElapsedTimer clock;
    clock.start();
    rows->execute({handle});
    Timing timing;
    qsizetype characters = 0;
    for (; rows->next(); ++timing.rows)
        characters += rows->columnValue(1).size();
    timing.seconds = clock.nsecsElapsed() / 1e9;
    timing.bytes = factory.bytesReceived() - bytesBefore;
    if (characters == 0 && timing.rows > 0)
        throw std::runtime_error("journal rows without text");
    rows->close();
    journal->call(QStringLiteral("sys_close"));
    return timing;
}

// A session over a plain POSIX socket: frames written and read by hand.
class BareSession {
public:
    explicit BareSession(quint16 port);
    ~BareSession() { ::close(m_fd); }
    BareSession(const BareSession &) = delete;
    BareSession &operator=(const BareSession &) = delete;

    // One request; the answer's fields after "OK".
    std::vector<std::string> call(const std::vector<std::string> &fields);
    // Executes the result set and fetches batches until the end; the row count.
    qint64 drain(const std::string &resultSetId, const std::string &argument);
    quint64 bytesReceived() const { return m_bytes; }

private:
    void send(const std::vector<std::string> &fields);
    void receive();
    // The next field of the answer in m_answer from pos, moving pos behind it.
    std::string field(size_t &pos) const;
    std::vector<std::string> okFields();

    int m_fd;
    std::string m_answer;
    quint64 m_bytes = 0;
};

BareSession::BareSession(quint16 port)
    : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_fd);
        throw std::runtime_error("bare connect failed");
    }
}

void BareSession::send(const std::vector<std::string> &fields)
{
    std::string payload;
    for (const std::string &f : fields)
        payload += std::to_string(f.size()) + ':' + f;
    char header[16];
    std::snprintf(header, sizeof header, "%08zu", payload.size());
    const std::string frame = header + payload;
    for (size_t sent = 0; sent < frame.size();) {
        const ssize_t n = ::send(m_fd, frame.data() + sent, frame.size() - sent, 0);
        if (n <= 0)
            throw std::runtime_error("bare send failed");
        sent += size_t(n);
    }
}

void BareSession::receive()
{
    auto readExactly = [this](char *into, size_t count) {
        for (size_t got = 0; got < count;) {
            const ssize_t n = ::recv(m_fd, into + got, count - got, 0);
            if (n <= 0)
                throw std::runtime_error("bare receive failed");
            got += size_t(n);
        }
    };
    char header[9] = {};
    readExactly(header, 8);
    m_answer.resize(std::stoul(header));
    readExactly(m_answer.data(), m_answer.size());
    m_bytes += 8 + m_answer.size();
}

std::string BareSession::field(size_t &pos) const
{
    const size_t colon = m_answer.find(':', pos);
    const size_t length = std::stoul(m_answer.substr(pos, colon - pos));
    pos = colon + 1 + length;
    return m_answer.substr(colon + 1, length);
}

std::vector<std::string> BareSession::okFields()
{
    std::vector<std::string> fields;
    for (size_t pos = 0; pos < m_answer.size();)
        fields.push_back(field(pos));
    if (fields.empty() || fields.front() != "OK")
        throw std::runtime_error("server error: " + m_answer);
    fields.erase(fields.begin());
    return fields;
}

std::vector<std::string> BareSession::call(const std::vector<std::string> &fields)
{
    send(fields);
    receive();
    return okFields();
}

qint64 BareSession::drain(const std::string &resultSetId, const std::string &argument)
{
    call({"RSX", resultSetId, argument});
    qint64 rows = 0;
    for (;;) {
        send({"RSF", resultSetId});
        receive();
        size_t pos = 0;
        const std::string ok = field(pos), state = field(pos), count = field(pos);
        if (ok != "OK")
            throw std::runtime_error("server error: " + m_answer);
        if (state == "E")
            return std::stoll(count);
        rows += std::stoll(count);
    }
}

Timing throughBareSocket(quint16 port, const QString &fil)
{
    BareSession session(port);
    session.call({"CON", "VELTAR"});
    const std::string journal = session.call({"NEW", "VT.WazugJour"}).at(0);
    std::vector<std::string> request{"CAL", journal, "getliste"};
    for (const QString &argument : journalArguments(fil))
        request.push_back(argument.toStdString());
    const std::string handle = session.call(request).at(0);
    const std::string resultSet = session.call({"RSO", "VT.XW", "Liste"}).at(0);
    const quint64 bytesBefore = session.bytesReceived();
    QElapsedTimer clock;
    clock.start();
    Timing timing;
    timing.rows = session.drain(resultSet, handle);
    timing.seconds = clock.nsecsElapsed() / 1e9;
    timing.bytes = session.bytesReceived() - bytesBefore;
    session.call({"RSC", resultSet});
    session.call({"BYE"});
    return timing;
}

void print(const char *name, const Timing &timing)
{
    std::printf("  %-9s %8lld rows in %7.3f s = %9.0f rows/s, %10llu bytes received\n", name,
                static_cast<long long>(timing.rows), timing.seconds, timing.rate(),
                static_cast<unsigned long long>(timing.bytes));
}

// Best of kRuns for both ways, alternating so that both see the same server state.
std::pair<Timing, Timing> measure(const testsupport::ReferenceServer &server, const Journal &journal)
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
    std::printf("  transport/drain rate ratio: %.2f (goal >= 0.7)\n", transport.rate() / bare.rate());
    if (transport.rows != journal.receipts || bare.rows != journal.receipts)
        std::printf("  WARNING: row counts differ from the receipts generated\n");
    return {transport, bare};
}

void prepare(testsupport::ReferenceServer &server)
{
    QString error;
    if (!server.start(&error))
        throw std::runtime_error(error.toStdString());
    for (const Journal &journal : kJournals) {
        QElapsedTimer clock;
        clock.start();
        if (!server.generate(journal.receipts, kFirma, journal.fil, 365, &error))
            throw std::runtime_error(error.toStdString());
        std::printf("generated %d receipts for company %s, branch %s in %.1f s\n", journal.receipts,
                    qPrintable(kFirma), qPrintable(journal.fil), clock.elapsed() / 1000.0);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        testsupport::ReferenceServer server;
        prepare(server);
        const auto [transport100k, drain100k] = measure(server, kJournals[0]);
        const auto [transport200k, drain200k] = measure(server, kJournals[1]);
        std::printf("200k/100k time ratio: transport %.2f, drain %.2f (goal <= 2.2)\n",
                    transport200k.seconds / transport100k.seconds, drain200k.seconds / drain100k.seconds);
    } catch (const server::ServerError &error) {
        std::fprintf(stderr, "server error %d: %s\n", error.number(), qPrintable(error.description()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
