/*
 * Speaks the server's frame protocol directly over a blocking TCP socket to localhost. Each frame
 * is an 8-digit decimal length followed by fields, each written as its length, a colon and its
 * text. call sends a request, reads the whole answer into m_answer and splits it, and it requires
 * the first field to be OK. fetchAll keeps reading answers to one RSS request until the state
 * field is E. drainJournal uses these steps in a fixed order and times them both by wall clock and
 * by the server job's CPU time read from /proc.
 */
#include "BareSession.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace bench {

BareSession::BareSession(quint16 port)
    : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A server that falls silent fails the benchmark instead of stalling it.
    const timeval silence{120, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &silence, sizeof silence);
    // Connection refused and unreachable server both end here; the descriptor is closed before
    // throwing, because the destructor does not run for a failed constructor.
    if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_fd);
        throw std::runtime_error("bare connect failed");
    }
}

BareSession::~BareSession()
{
    ::close(m_fd);
}

void BareSession::send(const std::vector<std::string> &fields)
{
    std::string payload;
    for (const std::string &f : fields)
        payload += std::to_string(f.size()) + ':' + f;
    char header[16];
    // For example, the fields {"CON","VELTAR"} give the payload "3:CON6:VELTAR" of 13 characters,
    // so the frame is "000000133:CON6:VELTAR".
    std::snprintf(header, sizeof header, "%08zu", payload.size());
    const std::string frame = header + payload;
    for (size_t sent = 0; sent < frame.size();) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE signal;
        // partial sends loop until the whole frame is out.
        const ssize_t n = ::send(m_fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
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
            // Zero means the server closed the connection; a negative result also covers the
            // 120-second SO_RCVTIMEO timeout.
            if (n <= 0)
                throw std::runtime_error("bare receive failed");
            got += size_t(n);
        }
    };
    // Nine bytes, so the eight digits are followed by the terminator that stoul needs.
    char header[9] = {};
    readExactly(header, 8);
    m_answer.resize(std::stoul(header));
    readExactly(m_answer.data(), m_answer.size());
    // Counts the header as well as the payload, so bytesReceived matches the bytes on the wire.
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

qint64 BareSession::fetchAll(const std::string &resultSetId)
{
    send({"RSS", resultSetId});
    for (;;) {
        receive();
        size_t pos = 0;
        // Each batch answer begins with OK, a state and a count; the rows after them are never
        // parsed, and the count of the E answer is the result.
        const std::string ok = field(pos), state = field(pos), count = field(pos);
        if (ok != "OK")
            throw std::runtime_error("server error: " + m_answer);
        if (state == "E")
            return std::stoll(count);
    }
}

double jobCpuSeconds(const std::string &job)
{
    // The first number in schedstat is the job's running time in nanoseconds; if the file cannot
    // be read, the result stays 0.
    std::ifstream schedstat("/proc/" + job + "/schedstat");
    double nanoseconds = 0;
    schedstat >> nanoseconds;
    return nanoseconds / 1e9;
}

Drain drainJournal(quint16 port, const std::vector<std::string> &getlisteArguments)
{
    BareSession session(port);
    // The first field of the CON answer is the job, which is then used as the /proc process id for
    // the CPU readings.
    const std::string job = session.call({"CON", "VELTAR"}).at(0);
    const std::string journal = session.call({"NEW", "VT.WazugJour"}).at(0);
    std::vector<std::string> request{"CAL", journal, "getliste"};
    request.insert(request.end(), getlisteArguments.begin(), getlisteArguments.end());
    Drain drain;
    QElapsedTimer clock;
    double cpu = jobCpuSeconds(job);
    clock.start();
    const std::string handle = session.call(request).at(0);
    const std::string resultSet = session.call({"RSO", "VT.XW", "Liste"}).at(0);
    drain.prepare = clock.nsecsElapsed() / 1e9;
    drain.serverPrepare = jobCpuSeconds(job) - cpu;
    const quint64 bytesBefore = session.bytesReceived();
    clock.restart();
    // Timed on its own, separate from both getliste and the fetch.
    session.call({"RSX", resultSet, handle});
    drain.execute = clock.nsecsElapsed() / 1e9;
    cpu = jobCpuSeconds(job);
    clock.restart();
    drain.rows = session.fetchAll(resultSet);
    drain.fetch = clock.nsecsElapsed() / 1e9;
    drain.serverFetch = jobCpuSeconds(job) - cpu;
    drain.bytes = session.bytesReceived() - bytesBefore;
    session.call({"RSC", resultSet});
    session.call({"BYE"});
    return drain;
}

} // namespace bench
