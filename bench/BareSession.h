#pragma once
// A session with the database server over a plain POSIX socket, frames written and read by hand:
// the floor against which the benchmarks measure the client. Result-set batches are counted,
// never decoded.

#include <QtGlobal>

#include <string>
#include <vector>

namespace bench {

class BareSession {
public:
    explicit BareSession(quint16 port);
    ~BareSession();
    BareSession(const BareSession &) = delete;
    BareSession &operator=(const BareSession &) = delete;

    // One request; the answer's fields after "OK".
    std::vector<std::string> call(const std::vector<std::string> &fields);
    // Streams the batches of an executed result set until the end; the row count.
    qint64 fetchAll(const std::string &resultSetId);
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

// A goods-receipt journal drained over a bare session, timed in its parts.
struct Drain {
    double prepare = 0;       // getliste: the server fixes the selection
    double execute = 0;       // the class query Liste executed with the handle
    double fetch = 0;         // every batch streamed
    double serverPrepare = 0; // processor time of the session job in getliste
    double serverFetch = 0;   // and while it streamed the rows (building them)
    qint64 rows = 0;
    quint64 bytes = 0;        // received from the execute on
};

// Processor time a job of this machine has used so far (the server runs beside the benchmark).
double jobCpuSeconds(const std::string &job);

// Connects to the namespace VELTAR, prepares the journal with the six getliste values, drains it.
Drain drainJournal(quint16 port, const std::vector<std::string> &getlisteArguments);

} // namespace bench
