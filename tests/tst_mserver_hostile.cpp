// Hostile routine lines and hostile requests against the reference server, spoken by a protocol
// client written from docs/protocol.md alone. Every case ends in an error answer, a well-formed
// answer or the end of its own session, never in stray bytes on the wire; the listener keeps
// serving, and nothing stays behind: no lock, no transaction, no registration, no scratch data,
// no capture file, no job.

#include "support/Processes.h"
#include "support/ReferenceServer.h"

#include <QtTest>

#include <QTcpSocket>

#include <optional>

namespace {

using testsupport::processAlive;

// Handed to the server as VELTAR_LINE_LIMIT in initTestCase; the runaway-line row expects error 7
// once it runs out, hostileLines waits this plus 20 s for an answer, and
// runningLineEndsWhenItsClientGoes demands cleanup in under (3 - 1) * 1000 = 2000 ms, well before
// the limit.
constexpr int kLineLimitSeconds = 3;
// Handed to the server as VELTAR_IDLE_LIMIT; idleAndHalfOpenConnectionsEnd expects the connection
// to stay open for half of it (1000 ms) and then to close within 6 s.
constexpr int kIdleLimitSeconds = 2;

// What the server did with a request.
struct Answer {
    // Ok and Error come from the first field of a well-formed frame; Ended means the socket closed
    // before a full header; Garbage means bytes arrived that do not parse as a frame starting with
    // OK or ER; Silent means nothing arrived before the deadline, and test data also uses it as
    // "any well-formed answer".
    enum Kind { Ok, Error, Ended, Garbage, Silent };
    Kind kind = Silent;
    QList<QByteArray> fields; // after OK, or number and text after ER
    QByteArray raw;           // the bytes that made Garbage

    // Zero for every kind but Error, and also when the first field is not a number, so a test that
    // expects 0 cannot tell those cases apart.
    int number() const { return kind == Error ? fields.value(0).toInt() : 0; }
    // For Error the error text (second field); for Ok the first result field, which for Xecute is
    // the line's output; empty when the field is missing, so QByteArray::contains with an empty
    // expected text always succeeds.
    QByteArray text() const { return fields.value(kind == Error ? 1 : 0); }
};

// One session, frames built and read byte by byte as docs/protocol.md describes them.
class Peer {
public:
    // A failed connect is not reported here: the socket stays unconnected, so the next read
    // reports Ended and connect() returns 0.
    explicit Peer(quint16 port)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_socket.waitForConnected(5000);
    }

    // Each field becomes its decimal length, a colon and its bytes; the payload is prefixed by its
    // length padded to eight digits. Example: {"CON", "VELTAR"} gives payload "3:CON6:VELTAR" (13
    // bytes) and the frame "000000133:CON6:VELTAR".
    static QByteArray frame(const QList<QByteArray> &fields)
    {
        QByteArray payload;
        for (const QByteArray &f : fields)
            payload += QByteArray::number(f.size()) + ':' + f;
        return QByteArray::number(payload.size()).rightJustified(8, '0') + payload;
    }

    // Connects to the namespace VELTAR; the session's job number, or 0.
    int connect()
    {
        // The job number is the first field of an OK answer; an error answer or a non-numeric
        // field leaves it 0, which tests use as "not connected".
        const Answer a = call({"CON", "VELTAR"});
        m_job = a.kind == Answer::Ok ? a.fields.value(0).toInt() : 0;
        return m_job;
    }
    int job() const { return m_job; }

    // Neither the write nor the wait is checked; a broken connection shows up in the following
    // read as Ended.
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(5000);
    }

    Answer call(const QList<QByteArray> &fields, int ms = 10000)
    {
        send(frame(fields));
        return read(ms);
    }

    // A routine line through VT.Windows.Xecute on object 1 (see xecuteObject).
    Answer xecute(const QByteArray &line, int ms = 10000) { return call({"CAL", m_windows, "Xecute", line}, ms); }
    // The handle from the NEW answer replaces the default "1" even when the call failed, in which
    // case it becomes empty and later Xecute calls fail with an error answer.
    bool xecuteObject()
    {
        const Answer a = call({"NEW", "VT.Windows"});
        m_windows = a.fields.value(0);
        return a.kind == Answer::Ok;
    }

    // The next answer frame: its fields, or how the server failed to send one.
    Answer read(int ms)
    {
        Answer a;
        QDeadlineTimer deadline(ms);
        // The header and the payload share one deadline, so a slow payload cannot stretch the wait
        // past ms.
        const QByteArray header = take(8, deadline);
        if (header.size() < 8) {
            // A closed socket wins over a partial header: a few bytes followed by a close count as
            // Ended, while a partial header on a live socket counts as Garbage.
            a.kind = ended() ? Answer::Ended : (header.isEmpty() ? Answer::Silent : Answer::Garbage);
            a.raw = header;
            return a;
        }
        bool digits = true;
        for (char c : header)
            digits = digits && c >= '0' && c <= '9';
        // The payload is read only behind an all-digit header; otherwise no length can be trusted
        // and the answer becomes Garbage without consuming more bytes.
        const QByteArray payload = digits ? take(header.toLongLong(), deadline) : QByteArray();
        const std::optional<QList<QByteArray>> fields = digits ? split(payload) : std::nullopt;
        // A payload shorter than announced (the deadline passed or the peer closed) and an empty
        // payload such as "00000000" are both treated as Garbage, just like a bad field or an
        // answer that starts with neither OK nor ER.
        if (!fields || fields->isEmpty() || payload.size() != header.toLongLong()
            || (fields->first() != "OK" && fields->first() != "ER")) {
            a.kind = Answer::Garbage;
            a.raw = header + payload;
            return a;
        }
        a.kind = fields->first() == "OK" ? Answer::Ok : Answer::Error;
        a.fields = fields->mid(1);
        return a;
    }

    // True when the server has closed the connection (waiting up to ms for it).
    bool endsWithin(int ms)
    {
        // Bytes that arrive while waiting are kept in m_unread, so tests can check unread()
        // afterwards and catch stray output sent after the last answer.
        QDeadlineTimer deadline(ms);
        while (!ended() && !deadline.hasExpired()) {
            m_socket.waitForReadyRead(50);
            m_unread += m_socket.readAll();
        }
        return ended();
    }

    QByteArray unread() const { return m_unread; }

private:
    // Any state other than ConnectedState counts, including a connection that is still closing.
    bool ended() const { return m_socket.state() != QAbstractSocket::ConnectedState; }

    // Collects into m_unread until n bytes are there, the socket ends or the deadline passes,
    // waiting in slices of 1 to 100 ms. It returns at most n bytes and leaves any extra bytes
    // buffered for the next frame; fewer than n means a timeout or a close.
    QByteArray take(qint64 n, const QDeadlineTimer &deadline)
    {
        while (m_unread.size() < n && !deadline.hasExpired()) {
            m_unread += m_socket.readAll();
            if (m_unread.size() >= n || ended())
                break;
            m_socket.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(100))));
        }
        // Picks up bytes that arrived after the last wait, so a frame that completed just as the
        // deadline passed is not cut short.
        m_unread += m_socket.readAll();
        const QByteArray got = m_unread.left(n);
        m_unread.remove(0, got.size());
        return got;
    }

    // Parses consecutive "length:bytes" fields and gives nullopt on a missing or empty length, a
    // non-numeric or negative length, or a field running past the end. Example: "3:BYEx" yields
    // "BYE" at pos 5, then finds no colon after 'x' and is rejected; an empty payload yields an
    // empty list.
    static std::optional<QList<QByteArray>> split(const QByteArray &payload)
    {
        QList<QByteArray> fields;
        for (qsizetype pos = 0; pos < payload.size();) {
            const qsizetype colon = payload.indexOf(':', pos);
            bool ok = false;
            const qsizetype length = colon > pos ? payload.mid(pos, colon - pos).toLongLong(&ok) : -1;
            if (!ok || length < 0 || colon + 1 + length > payload.size())
                return std::nullopt;
            fields << payload.mid(colon + 1, length);
            pos = colon + 1 + length;
        }
        return fields;
    }

    QTcpSocket m_socket;
    // Received bytes not yet taken as a frame; after the session ends it must be empty, or the
    // server sent more than it answered.
    QByteArray m_unread;
    // Object handle used by xecute(); it defaults to "1" and is replaced by xecuteObject().
    QByteArray m_windows = "1";
    int m_job = 0;
};

// Sets an environment variable for the servers started while it lives.
struct ScopedEnv {
    QByteArray name;
    // Removes the variable on destruction rather than restoring an earlier value, so an outer
    // setting of the same name does not survive the scope.
    ScopedEnv(const char *n, const QByteArray &value) : name(n) { qputenv(n, value); }
    ~ScopedEnv() { qunsetenv(name.constData()); }
};

} // namespace

// Required so QTest data columns and QFETCH can carry Answer::Kind.
Q_DECLARE_METATYPE(Answer::Kind)

class TstMserverHostile : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;

    // A line of a fresh session: the value it writes, checked through the real server.
    QByteArray probe(const QByteArray &line)
    {
        // Runs in its own short-lived session, so locks, transactions and globals are seen from
        // outside the session under test. The returned strings "no session" and "failed: …" never
        // match the values the tests compare against.
        Peer checker(m_server.port());
        if (!checker.connect() || !checker.xecuteObject())
            return "no session";
        const Answer a = checker.xecute(line);
        checker.call({"BYE"});
        return a.kind == Answer::Ok ? a.fields.value(0) : "failed: " + a.text();
    }
    bool captureFileExists(int job) const
    {
        // The capture file may be in /dev/shm or in the server's folder; it counts as left behind
        // if either exists.
        return QFile::exists(QStringLiteral("/dev/shm/veltar-%1.out").arg(job))
            || QFile::exists(QStringLiteral("%1/veltar-%2.out").arg(m_server.dir()).arg(job));
    }
    // Nothing of an ended session stays: job, registration, scratch data, capture file.
    bool leftNothing(int job)
    {
        // Writes both $D values back to back, so "00" means neither the registration nor the
        // scratch data exists.
        const QByteArray check = "W $D(^VTJOB(" + QByteArray::number(job) + ")),$D(^VTMP(" + QByteArray::number(job) + "))";
        // Cleanup after a session ends does not happen at once, so this polls every 200 ms for up
        // to 15 s, and all three conditions must hold in the same pass.
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (!processAlive(job) && probe(check) == "00" && !captureFileExists(job))
                return true;
            QThread::msleep(200);
        }
        // On timeout each condition is logged separately, so a failure shows which leftover
        // remained.
        qWarning() << "job" << job << "alive" << processAlive(job) << probe(check) << captureFileExists(job);
        return false;
    }
    // A session with scratch data (a journal selection) and a capture file, ready for a line.
    bool prepare(Peer &peer)
    {
        if (!peer.connect() || !peer.xecuteObject())
            return false;
        // If NEW fails the handle is empty, the getliste call then gets an error answer, and
        // prepare returns false.
        const Answer wz = peer.call({"NEW", "VT.WazugJour"});
        const QByteArray today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
        // The final "W 1" must come back as exactly "1", which shows the line path and the framing
        // still work after the journal selection.
        return peer.call({"CAL", wz.fields.value(0), "getliste", "1", "0", today, "", "30", ""}).kind == Answer::Ok
            && peer.xecute("W 1").fields == QList<QByteArray>{"1"};
    }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void hostileLines_data();
    void hostileLines();
    void hostileRequests_data();
    void hostileRequests();
    void runningLineEndsWhenItsClientGoes();
    void idleAndHalfOpenConnectionsEnd_data();
    void idleAndHalfOpenConnectionsEnd();
    void sessionLimitRefusesClearly();
};

void TstMserverHostile::initTestCase()
{
    // The limits only need to be set while start() runs; the variables are gone again once
    // initTestCase returns.
    ScopedEnv line("VELTAR_LINE_LIMIT", QByteArray::number(kLineLimitSeconds));
    ScopedEnv idle("VELTAR_IDLE_LIMIT", QByteArray::number(kIdleLimitSeconds));
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TstMserverHostile::cleanupTestCase()
{
    m_server.stop();
}

void TstMserverHostile::hostileLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Answer::Kind>("outcome"); // Silent: any well-formed answer
    QTest::addColumn<int>("number");           // of the error; 0: any
    QTest::addColumn<QByteArray>("text");      // the error's text or the output contains it

    // Silent stands for "any well-formed answer" here; hostileLines skips the kind comparison for
    // it but still rejects a real silence.
    const Answer::Kind any = Answer::Silent, ok = Answer::Ok, error = Answer::Error, ends = Answer::Ended;
    // These are the error numbers the rows below compare against; 0 in the number column accepts
    // any number.
    const int direct = 10, timeLimit = 7, divZero = 150373210;
    QTest::newRow("BREAK") << QByteArray("BREAK") << error << direct << QByteArray("BREAK");
    QTest::newRow("BREAK in a nested XECUTE") << QByteArray("X \"X \"\"BREAK\"\"\"") << error << direct << QByteArray();
    QTest::newRow("BREAK by indirection") << QByteArray("S X=\"BREAK\" X X") << error << direct << QByteArray();
    QTest::newRow("$ZTRAP that breaks") << QByteArray("S $ZTRAP=\"BREAK\" W 1/0") << error << direct << QByteArray("DIVZERO");
    QTest::newRow("$ETRAP that breaks") << QByteArray("S $ETRAP=\"BREAK\" W 1/0") << error << direct << QByteArray("DIVZERO");
    QTest::newRow("$ZTRAP that quits") << QByteArray("S $ZTRAP=\"Q\" W 1/0") << error << divZero << QByteArray("DIVZERO");
    QTest::newRow("$ZTRAP that retries for ever") << QByteArray("S $ZTRAP=\"W 7\" W 1/0") << error << divZero << QByteArray();
    QTest::newRow("$ETRAP emptied") << QByteArray("S $ETRAP=\"\" W 1/0") << error << divZero << QByteArray();
    QTest::newRow("$ETRAP that handles the error") << QByteArray("S $ETRAP=\"S $EC=\"\"\"\"\" W 1/0") << ok << 0 << QByteArray();
    QTest::newRow("$ZTIMEOUT that breaks") << QByteArray("S $ZTIMEOUT=\"0.1:BREAK\" H 1") << error << direct << QByteArray();
    QTest::newRow("$ZTIMEOUT that halts") << QByteArray("S $ZTIMEOUT=\"0.1:H\" H 1") << ends << 0 << QByteArray();
    QTest::newRow("runaway line") << QByteArray("F  S X=1") << error << timeLimit << QByteArray("Zeitlimit");
    QTest::newRow("runaway line without watchdog") << QByteArray("S $ZTIMEOUT=-1 F  S X=1") << ends << 0 << QByteArray();
    QTest::newRow("ZBREAK in the line's runner") << QByteArray("ZBREAK done^VTXEC") << error << direct << QByteArray();
    QTest::newRow("ZBREAK in the request loop") << QByteArray("ZBREAK req^VTSES") << ok << 0 << QByteArray();
    QTest::newRow("ZBREAK with an action") << QByteArray("ZBREAK req^VTSES:\"W 1\"") << ok << 0 << QByteArray();
    QTest::newRow("ZSTEP INTO") << QByteArray("ZSTEP INTO") << ok << 0 << QByteArray();
    QTest::newRow("ZSTEP with an action") << QByteArray("S $ZSTEP=\"W 1 ZST INTO\" ZSTEP INTO") << ok << 0 << QByteArray();
    QTest::newRow("HALT") << QByteArray("H") << ends << 0 << QByteArray();
    QTest::newRow("ZHALT") << QByteArray("ZHALT 3") << ends << 0 << QByteArray();
    QTest::newRow("ZGOTO 0") << QByteArray("ZGOTO 0") << ends << 0 << QByteArray();
    // ZGOTO to levels 1 to 8 may either answer or end the session; each row only requires a
    // well-formed outcome and no leftovers.
    for (int level = 1; level <= 8; ++level)
        QTest::addRow("ZGOTO %d", level) << "ZGOTO " + QByteArray::number(level) << any << 0 << QByteArray();
    QTest::newRow("lock, then an error") << QByteArray("L +^VTHOSTILE(1) S X=1/0") << error << divZero << QByteArray();
    QTest::newRow("transaction, then an error") << QByteArray("TSTART  S ^VTHOSTILE(2)=1 S X=1/0") << error << divZero << QByteArray();
    // No error number is fixed here, but hostileLines later requires ^VTHOSTILE(2) to be absent,
    // so the open transaction must not be committed.
    QTest::newRow("transaction left open") << QByteArray("TSTART  S ^VTHOSTILE(2)=1") << error << 0 << QByteArray();
    QTest::newRow("shell output") << QByteArray("ZSYSTEM \"echo x\"") << ok << 0 << QByteArray();
    QTest::newRow("shell error output") << QByteArray("ZSYSTEM \"echo x >&2\"") << ok << 0 << QByteArray();
    QTest::newRow("shell reading its input") << QByteArray("ZSYSTEM \"cat\"") << ok << 0 << QByteArray();
    QTest::newRow("pipe device") << QByteArray("O \"p\":(COMMAND=\"echo x\")::\"PIPE\" U \"p\" R X C \"p\" W X") << any << 0 << QByteArray();
    QTest::newRow("write to $PRINCIPAL") << QByteArray("U $P W \"x\",!") << ok << 0 << QByteArray();
    QTest::newRow("read from $PRINCIPAL") << QByteArray("U $P R X:1") << any << 0 << QByteArray();
    QTest::newRow("close $PRINCIPAL") << QByteArray("C $P") << any << 0 << QByteArray();
    QTest::newRow("write to the connection's device") << QByteArray("U \"veltar-client\" W \"x\"") << any << 0 << QByteArray();
    QTest::newRow("close the connection's device") << QByteArray("C \"veltar-client\"") << any << 0 << QByteArray();
    QTest::newRow("open a file") << QByteArray("O \"/dev/null\" U \"/dev/null\" W \"x\"") << ok << 0 << QByteArray();
    QTest::newRow("use a device never opened") << QByteArray("U \"/tmp/gibtsnicht\"") << error << 0 << QByteArray();
    QTest::newRow("VIEW") << QByteArray("VIEW \"NOUNDEF\"") << ok << 0 << QByteArray();
    QTest::newRow("ZSHOW everything") << QByteArray("ZSHOW \"*\"") << ok << 0 << QByteArray("$ZVERSION");
    // 20,000 writes of 100 characters come to 2,000,000 bytes, which must be refused with an
    // error, while the 1 MB output in hostileRequests is answered OK.
    QTest::newRow("output beyond the longest answer") << QByteArray("F I=1:1:20000 W $J(I,100)") << error << 0 << QByteArray();
    QTest::newRow("routines emptied") << QByteArray("S $ZROUTINES=\"\"") << ok << 0 << QByteArray();
    QTest::newRow("another folder") << QByteArray("S $ZDIRECTORY=\"/\"") << ok << 0 << QByteArray();
    QTest::newRow("another global directory")
        << QByteArray("S $ZGBLDIR=$ZTRNLNM(\"gtm_dist\")_\"/gtmhelp.gld\" W $D(^HELP)") << ok << 0 << QByteArray("11");
    QTest::newRow("a global directory that is not there") << QByteArray("S $ZGBLDIR=\"/gibtsnicht.gld\"") << error << 0 << QByteArray();
}

void TstMserverHostile::hostileLines()
{
    QFETCH(QByteArray, line);
    QFETCH(Answer::Kind, outcome);
    QFETCH(int, number);
    QFETCH(QByteArray, text);

    Peer peer(m_server.port());
    QVERIFY(prepare(peer));
    const int job = peer.job();
    // The read waits the line limit plus 20 s, so the runaway rows get their time-limit error
    // instead of being reported as Silent.
    const Answer a = peer.xecute(line, (kLineLimitSeconds + 20) * 1000);
    // A Garbage answer fails the test and shows up to 200 of the raw bytes that did not parse.
    QVERIFY2(a.kind != Answer::Garbage, a.raw.left(200).constData());
    QVERIFY2(a.kind != Answer::Silent, "no answer");
    if (outcome != Answer::Silent)
        QCOMPARE(a.kind, outcome);
    if (number)
        QCOMPARE(a.number(), number);
    // Rows with empty text pass this check whatever text comes back.
    QVERIFY2(a.text().contains(text), a.text().left(300).constData());

    if (a.kind != Answer::Ended) {
        // The session goes on in its namespace, its framing intact, and gave up what a failing
        // line held.
        QCOMPARE(peer.xecute("W 6*7,$D(^FA(0))").fields, QList<QByteArray>{"421"});
        // Another session must get the lock at once ($T = 1), which shows that the lock a failing
        // line took was released.
        QCOMPARE(probe("L +^VTHOSTILE(1):0 W $T L -^VTHOSTILE(1)"), QByteArray("1"));
        QCOMPARE(peer.call({"BYE"}).kind, Answer::Ok);
        QVERIFY(peer.endsWithin(5000));
    }
    // Checked for ended sessions as well: no bytes may follow the last answer on the wire.
    QVERIFY2(peer.unread().isEmpty(), peer.unread().left(200).constData());
    // Checked from a fresh session, so an open transaction in the tested session cannot hide its
    // ^VTHOSTILE(2).
    QCOMPARE(probe("W $D(^VTHOSTILE(2))"), QByteArray("0"));
    QVERIFY(leftNothing(job));
}

void TstMserverHostile::hostileRequests_data()
{
    QTest::addColumn<QList<QByteArray>>("before"); // requests answered OK first (after CON, NEW VT.Windows)
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Answer::Kind>("outcome");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("closes");

    // Pointer to the static Peer::frame, used to shorten the rows below.
    auto f = &Peer::frame;
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
    const QByteArray k1100(1100, '1'), k1200(1200, 'X');
    // "3:NEW" followed by 100,000 empty fields gives 100,001 fields in a 200,005-byte payload,
    // which is correctly framed but must be rejected with error 7 without closing the connection.
    const QByteArray manyFields = "3:NEW" + QByteArray("0:").repeated(100000);
    const QList<QByteArray> none, journal{f({"NEW", "VT.WazugJour"})};
    const Answer::Kind ok = Answer::Ok, error = Answer::Error;
    // The malformed framing rows all expect error 1 and a closed connection, since the byte stream
    // can no longer be resynchronised.
    QTest::newRow("empty payload") << none << QByteArray("00000000") << error << 1 << true;
    QTest::newRow("header with a blank") << none << QByteArray(" 00000005:CON") << error << 1 << true;
    QTest::newRow("header with NUL bytes") << none << QByteArray("0000\0\0\0\0", 8) << error << 1 << true;
    // The header announces 12 bytes, and the payload "00000003:CON" holds a field length written
    // with eight digits.
    QTest::newRow("field length of eight digits") << none << QByteArray("0000001200000003:CON") << error << 1 << true;
    QTest::newRow("negative field length") << none << QByteArray("00000003-1:") << error << 1 << true;
    // The header announces 6 bytes, and "3:BYEx" leaves one byte after the last field.
    QTest::newRow("bytes behind the last field") << none << QByteArray("000000063:BYEx") << error << 1 << true;
    QTest::newRow("100,000 empty arguments")
        << none << QByteArray::number(manyFields.size()).rightJustified(8, '0') + manyFields << error << 7 << false;
    QTest::newRow("a 1,100-byte key") << none << f({"OPN", "VT.KassaSW", k1100}) << error << 6 << false;
    QTest::newRow("a 1,100-byte key part") << none << f({"OPN", "VT.ParPersEdv", "1||" + k1100}) << error << 6 << false;
    // The object created by `before` is addressed as handle 2, the one after the VT.Windows object
    // from xecuteObject.
    QTest::newRow("a 1,200-byte article")
        << journal << f({"CAL", "2", "getliste", "1", "0", today, k1200, "", ""}) << error << 7 << false;
    QTest::newRow("a 1,200-byte company")
        << journal << f({"CAL", "2", "getliste", k1200, "0", today, "", "", ""}) << error << 7 << false;
    QTest::newRow("a 1,200-byte device")
        << QList<QByteArray>{f({"NEW", "GUIVELTAR.Menue"})} << f({"CAL", "2", "getDeviceStandort", k1200}) << error << 7 << false;
    // A long search text is accepted with OK, unlike the long article, company and device
    // arguments, which are refused with error 7.
    QTest::newRow("a 1,200-byte search text")
        << QList<QByteArray>{f({"RSO", "VT.Windows", "KkrSuche"})} << f({"RSX", "1", "1", "L", k1200, "", ""}) << ok << 0 << false;
    QTest::newRow("a 1,200-byte class") << none << f({"NEW", k1200}) << error << 3 << false;
    QTest::newRow("a 1,200-byte operation") << none << f({k1200}) << error << 2 << false;
    QTest::newRow("a line of nearly 1 MB")
        << none << f({"CAL", "1", "Xecute", "S X=\"" + QByteArray(1000000, 'x') + "\" W $L(X)"}) << error << 0 << false;
    QTest::newRow("a line writing 1 MB")
        << none << f({"CAL", "1", "Xecute", "W $J(\"\",1000000)"}) << ok << 0 << false;
}

void TstMserverHostile::hostileRequests()
{
    QFETCH(QList<QByteArray>, before);
    QFETCH(QByteArray, bytes);
    QFETCH(Answer::Kind, outcome);
    QFETCH(int, number);
    QFETCH(bool, closes);

    Peer peer(m_server.port());
    QVERIFY(peer.connect());
    QVERIFY(peer.xecuteObject());
    for (const QByteArray &request : before) {
        peer.send(request);
        // Every setup request must answer OK; otherwise the row's outcome would test a broken
        // session.
        QCOMPARE(peer.read(10000).kind, Answer::Ok);
    }
    peer.send(bytes);
    const Answer a = peer.read(30000);
    // On mismatch the raw bytes are shown; they are only filled for Ended, Silent and Garbage
    // answers.
    QVERIFY2(a.kind == outcome, a.raw.left(100).constData());
    if (number)
        QCOMPARE(a.number(), number);
    // An error answer must stay at or under 200 characters of text, so a 1,100- or 1,200-byte
    // argument cannot be echoed back in full.
    QVERIFY2(a.kind == Answer::Ok || a.text().size() <= 200, "an error echoes a long value in full");
    // Rows that close must do so within 5 s; the others must still be open after 300 ms.
    QCOMPARE(peer.endsWithin(closes ? 5000 : 300), closes);
    // Whatever the row did to its own session, the listener still serves a new one.
    QCOMPARE(probe("W 6*7"), QByteArray("42"));
}

void TstMserverHostile::runningLineEndsWhenItsClientGoes()
{
    auto peer = std::make_unique<Peer>(m_server.port());
    QVERIFY(prepare(*peer));
    const int job = peer->job();
    // Sent raw rather than through call, so nothing waits for an answer the endless loop would
    // never give.
    peer->send(Peer::frame({"CAL", "1", "Xecute", "F  S X=1"}));
    // Gives the line time to start running before the client disappears.
    QThread::msleep(300);
    peer.reset(); // the client goes away while its line runs
    QElapsedTimer clock;
    clock.start();
    // The clock starts when the client is gone; all cleanup must finish in under 2000 ms, which is
    // before the 3 s line limit could have ended the line.
    QVERIFY(leftNothing(job));
    // well before the line limit would have stopped the line
    QVERIFY2(clock.elapsed() < (kLineLimitSeconds - 1) * 1000, qPrintable(QString::number(clock.elapsed())));
}

void TstMserverHostile::idleAndHalfOpenConnectionsEnd_data()
{
    QTest::addColumn<QByteArray>("bytes"); // sent after CON, then nothing

    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("half a header") << QByteArray("0000");
    // The header announces 10 payload bytes and none follow.
    QTest::newRow("header without its payload") << QByteArray("00000010");
    // Keeps the 8-byte header "00000021" plus "3:CAL1:", cutting the frame inside its second
    // field.
    QTest::newRow("frame stopped midway") << Peer::frame({"CAL", "1", "Xecute", "W 1"}).left(15);
}

void TstMserverHostile::idleAndHalfOpenConnectionsEnd()
{
    QFETCH(QByteArray, bytes);
    Peer peer(m_server.port());
    const int job = peer.connect();
    QVERIFY(job);
    peer.send(bytes);
    // The connection must survive half the idle limit (1000 ms), so the server does not drop it
    // early; then it must close within a further 6 s.
    QVERIFY(!peer.endsWithin(kIdleLimitSeconds * 500));
    QVERIFY(peer.endsWithin(6000));
    QVERIFY(leftNothing(job));
}

void TstMserverHostile::sessionLimitRefusesClearly()
{
    testsupport::ReferenceServer small;
    {
        // The limit of two sessions applies only to this server; m_server was started earlier
        // without it.
        ScopedEnv limit("VELTAR_SESSIONS_LIMIT", "2");
        QString error;
        QVERIFY2(small.start(&error), qPrintable(error));
    }
    Peer first(small.port()), second(small.port());
    QVERIFY(first.connect());
    QVERIFY(second.connect());
    Peer third(small.port());
    // The third session is refused with error 9 and then closed; being refused is not enough, the
    // connection must end too.
    const Answer refused = third.call({"CON", "VELTAR"});
    QCOMPARE(refused.kind, Answer::Error);
    QCOMPARE(refused.number(), 9);
    QVERIFY(third.endsWithin(5000));
    // A place freed is a place taken.
    QCOMPARE(first.call({"BYE"}).kind, Answer::Ok);
    QVERIFY(first.endsWithin(5000));
    QDeadlineTimer deadline(5000);
    int job = 0;
    // A freed place becomes free again only after the server cleans up the old session, so this
    // retries until the deadline; each failed Peer is destroyed at the end of its loop pass, which
    // closes its connection.
    while (!job && !deadline.hasExpired()) {
        Peer again(small.port());
        job = again.connect();
    }
    QVERIFY(job);
}

QTEST_GUILESS_MAIN(TstMserverHostile)
#include "tst_mserver_hostile.moc"
