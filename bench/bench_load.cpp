// Many sessions at once against one reference server. Bursts: 20, 100 and 200 clients connect
// at the same moment; how long until each one's CON is answered. Load: 20, 100 and 200 sessions
// at once each run goods-receipt journals, supplier searches and article searches. Prints the
// errors and the p50/p99 of every operation, the memory of the session jobs, and what is left
// once the sessions have ended.

#include "BareSession.h"
#include "Journals.h"
#include "support/Processes.h"
#include "support/ReferenceServer.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::processAlive;

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
const std::vector<int> kSizes = {20, 100, 200};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A point where threads wait until `count` have arrived, or the main thread opens it.
class Meeting {
public:
    explicit Meeting(int count) : m_count(count) {}
    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (++m_arrived >= m_count)
            m_open = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitForAll()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_arrived >= m_count; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count;
    int m_arrived = 0;
    bool m_open = false;
};

// Durations of one kind of operation, and its failures, from many threads.
class Samples {
public:
    void add(double ms)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ms.push_back(ms);
    }
    void fail(const char *what)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_errors++ == 0)
            m_firstError = what;
    }
    void print(const char *name)
    {
        std::sort(m_ms.begin(), m_ms.end());
        std::printf("  %-18s %6zu done, %4d errors, p50 %8.1f ms, p99 %8.1f ms, max %8.1f ms\n", name, m_ms.size(),
                    m_errors, at(0.50), at(0.99), m_ms.empty() ? 0.0 : m_ms.back());
        if (m_errors)
            std::printf("  %-18s first error: %s\n", "", m_firstError.c_str());
    }

private:
    double at(double fraction) const
    {
        if (m_ms.empty())
            return 0;
        return m_ms[std::min(m_ms.size() - 1, size_t(fraction * double(m_ms.size())))];
    }

    std::mutex m_mutex;
    std::vector<double> m_ms;
    int m_errors = 0;
    std::string m_firstError;
};

// Runs one timed operation into its samples.
template <typename Body>
void timed(Samples &samples, Body body)
{
    const Clock::time_point start = Clock::now();
    try {
        body();
        samples.add(msSince(start));
    } catch (const std::exception &error) {
        samples.fail(error.what());
    }
}

// Runs body(i) on n threads at once and waits for them.
template <typename Body>
void onThreads(int n, Body body)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back(body, i);
    for (std::thread &t : threads)
        t.join();
}

long kilobytes(const QString &file, const QByteArray &field)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Processes started from the server's folder other than the listener: session and waiting jobs.
int serverJobs(const testsupport::ReferenceServer &server)
{
    const QByteArray mark = "VELTAR_SERVER_DIR=" + QDir(server.dir()).canonicalPath().toLocal8Bit();
    int n = 0;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid)), cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!pid.toInt() || !environ.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        if (environ.readAll().split('\0').contains(mark) && !cmdline.readAll().contains("start^VTSRV") && processAlive(pid.toInt()))
            ++n;
    }
    return n;
}

void burst(quint16 port, int n)
{
    Samples connects, byes;
    Meeting start(n), allIn(n);
    onThreads(n, [&](int) {
        start.arriveAndWait();
        std::unique_ptr<bench::BareSession> session;
        timed(connects, [&] {
            session = std::make_unique<bench::BareSession>(port);
            session->call({"CON", "VELTAR"});
        });
        allIn.arriveAndWait(); // every session is open at the same time before any ends
        if (session)
            timed(byes, [&] { session->call({"BYE"}); });
    });
    std::printf("burst of %d connects at once:\n", n);
    connects.print("connect + CON");
    byes.print("BYE");
}

// One client session of the load: its job and the ids of its objects.
struct Client {
    std::unique_ptr<bench::BareSession> session;
    int job = 0;
    std::string journal, windows;
};

const char *const kOperations[] = {"connect + CON", "journal (156 rows)", "supplier search", "article search", "BYE"};

void work(Client &client, int round, std::map<std::string, Samples> &samples)
{
    static const char *const suppliers[] = {"E", "JAEGER", "WEBER"};
    static const char *const articles[] = {"", "TOMATEN", "KAFFEE"};
    bench::BareSession &s = *client.session;
    const std::string today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    timed(samples.at("journal (156 rows)"), [&] {
        const std::string handle = s.call({"CAL", client.journal, "getliste", "1", "0", today, "", "6", ""}).at(0);
        const std::string rs = s.call({"RSO", "VT.XW", "Liste"}).at(0);
        s.call({"RSX", rs, handle});
        if (s.fetchAll(rs) != 156)
            throw std::runtime_error("journal of the wrong length");
        s.call({"RSC", rs});
    });
    timed(samples.at("supplier search"), [&] {
        const std::string rs = s.call({"RSO", "VT.Windows", "KkrSuche"}).at(0);
        s.call({"RSX", rs, "1", "L", suppliers[round % 3], "", ""});
        s.fetchAll(rs);
        s.call({"RSC", rs});
    });
    timed(samples.at("article search"), [&] {
        const std::string text = articles[round % 3];
        s.call({"CAL", client.windows, "Xecute", "S FIRMA=1 D GETARF^VTCLSU(\"" + text + "\",\"\",\"\",\"\",\"\",\"\",\"\")"});
        s.call({"CAL", client.windows, "Xecute", "D GETARN^VTCLSU"});
    });
}

void load(const testsupport::ReferenceServer &server, int n)
{
    std::map<std::string, Samples> samples; // filled before the threads start, so they only read it
    for (const char *operation : kOperations)
        samples[operation];
    std::vector<Client> clients(n);
    Meeting start(n), worked(n);
    std::thread sessions([&] {
        onThreads(n, [&](int i) {
            Client &c = clients[i];
            timed(samples.at("connect + CON"), [&] {
                c.session = std::make_unique<bench::BareSession>(server.port());
                c.job = std::stoi(c.session->call({"CON", "VELTAR"}).at(0));
                c.journal = c.session->call({"NEW", "VT.WazugJour"}).at(0);
                c.windows = c.session->call({"NEW", "VT.Windows"}).at(0);
            });
            start.arriveAndWait();
            for (int round = 0; c.job && round < kRounds; ++round)
                work(c, round, samples);
            worked.arriveAndWait(); // the main thread measures the jobs while every session is open
            if (c.job)
                timed(samples.at("BYE"), [&] { c.session->call({"BYE"}); });
        });
    });
    worked.waitForAll();
    long rss = 0, pss = 0, most = 0;
    int measured = 0;
    for (const Client &c : clients) {
        const long r = kilobytes(QStringLiteral("/proc/%1/status").arg(c.job), "VmRSS:");
        if (!r)
            continue;
        ++measured;
        rss += r;
        most = std::max(most, r);
        pss += kilobytes(QStringLiteral("/proc/%1/smaps_rollup").arg(c.job), "Pss:");
    }
    worked.open();
    sessions.join();

    std::printf("%d sessions at once, %d rounds each of a journal, a supplier and an article search:\n", n, kRounds);
    for (auto &[name, s] : samples)
        s.print(name.c_str());
    if (measured)
        std::printf("  session jobs: RSS %.1f MB on average (largest %.1f MB), proportional share %.1f MB each\n",
                    rss / 1024.0 / measured, most / 1024.0, pss / 1024.0 / measured);
    // What stays once every client has said BYE: session jobs, and all jobs of the server.
    QThread::sleep(5);
    int alive = 0;
    for (const Client &c : clients)
        alive += processAlive(c.job);
    std::printf("  5 s after the end: %d session jobs left, %d jobs of the server in all (waiting ones included)\n",
                alive, serverJobs(server));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return bench::runReporting([] {
        testsupport::ReferenceServer server;
        QString error;
        if (!server.start(&error))
            throw std::runtime_error(error.toStdString());
        for (int n : kSizes) {
            burst(server.port(), n);
            QThread::sleep(3);
        }
        for (int n : kSizes) {
            load(server, n);
            QThread::sleep(3);
        }
        QThread::sleep(10);
        std::printf("after the last load, 10 s on: %d jobs of the server (the waiting ones)\n", serverJobs(server));
    });
}
