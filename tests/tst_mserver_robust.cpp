// The reference server under bad input: malformed frames, unknown names, M errors in routine lines,
// clients that vanish, a server that dies in the middle of a journal. Every case ends in a clear
// error or a closed connection; the listener and the other sessions keep serving; no job stays.

#include "access/Wire.h"
#include "support/Processes.h"
#include "support/RawPeer.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"

#include <QtTest>

#include <QRandomGenerator>

using server::ServerError;
using testsupport::errorNumberOf;
using testsupport::jobEnds;
using testsupport::processAlive;
using testsupport::RawPeer;
using testsupport::xecute;

namespace {

// Requests the server knows, as the starting points of the random frames.
const QList<QByteArray> kRequests = {
    server::wire::frame({"NEW", "VT.Windows"}),
    server::wire::frame({"CAL", "1", "Xecute", "W 1"}),
    server::wire::frame({"GET", "1", "IP"}),
    server::wire::frame({"SET", "1", "IP", "x"}),
    server::wire::frame({"RSO", "VT.XW", "Liste"}),
    server::wire::frame({"RSX", "1", "1"}),
    server::wire::frame({"RSF", "1"}),
    server::wire::frame({"RSS", "1"}),
    server::wire::frame({"OPN", "VT.KassaSW", "0"}),
    server::wire::frame({"CON", "VELTAR"}),
};

// A request changed at random: bytes flipped, inserted, dropped, cut off, or a new header.
QByteArray mutated(QRandomGenerator &random)
{
    // Each mutation starts from one of the valid requests and applies one to four random edits, so
    // most results still look almost like a real frame.
    QByteArray bytes = kRequests.at(random.bounded(kRequests.size()));
    const int changes = 1 + random.bounded(4);
    for (int i = 0; i < changes; ++i) {
        // The position runs from 0 to the current size inclusive, so an insert can land at the
        // very end; case 0 checks the bound because there is no byte at that last position.
        const int at = random.bounded(bytes.size() + 1);
        switch (random.bounded(6)) {
        case 0: if (at < bytes.size()) bytes[at] = char(random.bounded(256)); break;
        case 1: bytes.insert(at, char(random.bounded(256))); break;
        case 2: bytes.remove(at, 1 + random.bounded(4)); break;
        case 3: bytes.truncate(at); break;
        // Overwrites the first eight bytes with a random zero-padded number; for example 42
        // becomes "00000042". This makes the header claim a payload length that no longer matches
        // the bytes that follow.
        case 4: bytes.replace(0, 8, QByteArray::number(random.bounded(100000000)).rightJustified(8, '0')); break;
        // Inserts a stray length prefix such as "1234:" at a random spot, so a field's declared
        // length disagrees with its content.
        default: bytes.insert(at, QByteArray::number(random.bounded(2000)) + ':'); break;
        }
    }
    return bytes;
}

// Bytes from the server are whole frames, each an OK or ER answer; an answer may stop short
// only where the server closed the connection.
bool wellFormedAnswers(QByteArray bytes, bool closed)
{
    // Consumes one frame per pass until nothing is left; an empty buffer counts as well formed.
    while (!bytes.isEmpty()) {
        // Reads the header from at most the first eight bytes, so a remainder shorter than a
        // header is not read past its end.
        const auto length = server::wire::parseHeader(QByteArrayView(bytes).first(qMin<qsizetype>(8, bytes.size())));
        if (!length)
            return false;
        // The header parsed but the payload is incomplete, for example a header of 7 followed by
        // only 5 bytes. This is accepted only when the server has already closed the socket.
        if (bytes.size() < 8 + *length)
            return closed;
        const auto message = server::wire::Message::parse(bytes.mid(8, *length));
        // Every complete frame must parse as a message whose first field is "OK" or "ER"; anything
        // else fails the check.
        if (!message || message->size() < 1 || (message->field(0) != "OK" && message->field(0) != "ER"))
            return false;
        // Drops the frame just checked (header plus payload) before looking at the next one.
        bytes.remove(0, 8 + *length);
    }
    return true;
}

} // namespace

// All tests share one reference server and one long-lived witness session. That lets each case
// show that a failure stays inside its own connection.
class TstMserverRobust : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    std::unique_ptr<server::TcpFactory> m_witness; // a session that must keep working throughout

    // Checks two things: that the shared witness still evaluates M code, and that the listener
    // still accepts a fresh connection. Most tests call this last.
    void witnessStillServes()
    {
        QVERIFY(m_witness->isConnected());
        QCOMPARE(xecute(*m_witness, QStringLiteral("W 6*7")), QStringLiteral("42"));
        auto fresh = testsupport::connectedSession(m_server.connString());
        QVERIFY(fresh->isConnected());
    }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void malformedFrames_data();
    void malformedFrames();
    void firstRequestMustConnect();
    void unknownNames_data();
    void unknownNames();
    void errorInRoutineLine_data();
    void errorInRoutineLine();
    void errorAnswerNeverLeavesAPrompt();
    void lineThatHaltsEndsOnlyItsSession();
    void clientVanishingMidAnswer();
    void clientVanishingMidFrame();
    void clientVanishingMidStream();
    void noJobLeftBehind();
    void randomFramesOnlyGetAnswersOrAClose();
    void serverDyingMidJournalIsAnError();
};

void TstMserverRobust::initTestCase()
{
    QString error;
    // The error text reported by start is shown if the server fails to come up.
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // The witness is created once here and reused by every test, so it has lived through all
    // earlier failures by the time each test checks it.
    m_witness = testsupport::connectedSession(m_server.connString());
    QVERIFY(m_witness->isConnected());
}

void TstMserverRobust::cleanupTestCase()
{
    // Drops the witness connection first, then stops the server.
    m_witness.reset();
    m_server.stop();
}

void TstMserverRobust::malformedFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The eight header bytes are not digits.
    QTest::newRow("header not digits") << QByteArray("abcdefgh3:CON");
    QTest::newRow("length beyond the longest string") << QByteArray("99999999xyz");
    // The header says 5, so the payload is "9:CON". That field declares nine bytes but only three
    // follow.
    QTest::newRow("field overruns the payload") << QByteArray("000000059:CON");
    // The payload is "CON", with no length-and-colon prefix.
    QTest::newRow("field without colon") << QByteArray("00000003CON");
    // The payload is "x:CON1"; the field length "x" is not a number.
    QTest::newRow("field length not a number") << QByteArray("00000006x:CON1");
}

void TstMserverRobust::malformedFrames()
{
    QFETCH(QByteArray, bytes);
    RawPeer peer(m_server.port());
    // connect returns the server-side job number as text; the test checks that this process exists
    // before sending the bad bytes.
    QVERIFY(processAlive(peer.connect().toInt()));
    peer.send(bytes);
    const QByteArray answer = peer.drain();
    // Either the server closes silently or it answers with an error frame whose fields are "ER"
    // and "1".
    QVERIFY2(answer.isEmpty() || answer.contains("2:ER1:1"), answer.constData());
    QVERIFY2(!answer.contains(">"), answer.constData()); // never a prompt
    QVERIFY(peer.closedByServer());
    witnessStillServes();
}

void TstMserverRobust::firstRequestMustConnect()
{
    // No connect call is made, so the very first request this peer sends is NEW.
    RawPeer peer(m_server.port());
    peer.send(server::wire::frame({"NEW", "VT.Windows"}));
    // The answer must be error 8, and the server must then close the connection.
    QVERIFY(peer.drain().contains("2:ER1:8"));
    QVERIFY(peer.closedByServer());
    witnessStillServes();
}

void TstMserverRobust::unknownNames_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("number");
    // Error 3 is expected for an unknown class, 4 for an unknown method, property or query, and 5
    // for a closed object.
    QTest::newRow("class") << "class" << 3;
    QTest::newRow("method") << "method" << 4;
    QTest::newRow("property") << "property" << 4;
    QTest::newRow("query") << "query" << 4;
    QTest::newRow("class name that is M code") << "code" << 3;
    QTest::newRow("closed object") << "closed" << 5;
}

void TstMserverRobust::unknownNames()
{
    QFETCH(QString, what);
    QFETCH(int, number);
    // Runs every case on the witness session, so each error must leave that session usable.
    auto &s = *m_witness;
    // Maps each row's name to the call that should fail; errorNumberOf runs the chosen call and
    // returns the server's error number.
    const std::map<QString, std::function<void()>> calls = {
        {"class", [&] { s.newObject(QStringLiteral("VT.Gibtsnicht")); }},
        {"method", [&] { s.newObject(QStringLiteral("VT.Windows"))->call(QStringLiteral("Loeschen")); }},
        {"property", [&] { s.openObject(QStringLiteral("VT.KassaSW"), QStringLiteral("0"))->property(QStringLiteral("IP")); }},
        {"query", [&] { s.resultSet(QStringLiteral("VT.XW"), QStringLiteral("Alles"))->execute({}); }},
        {"code", [&] { s.newObject(QStringLiteral("VT.Windows\" K ^KASSA W \"")); }},
        {"closed", [&] {
             auto o = s.newObject(QStringLiteral("VT.Windows"));
             // The object is closed first, so the next call on the same handle must be refused.
             o->call(QStringLiteral("sys_close"));
             o->call(QStringLiteral("Xecute"), {QStringLiteral("W 1")});
         }},
    };
    QCOMPARE(errorNumberOf(calls.at(what)), number);
    // ^KASSA(0) is still defined, so no case deleted the global.
    QCOMPARE(xecute(s, QStringLiteral("W $D(^KASSA(0))")), QStringLiteral("1"));
    witnessStillServes();
}

void TstMserverRobust::errorInRoutineLine_data()
{
    QTest::addColumn<QString>("routineLine");
    QTest::addColumn<QString>("mnemonic");
    // The mnemonic is matched after "%GTM-E-" in the error description; an empty mnemonic checks
    // only that prefix.
    QTest::newRow("division by zero") << "S X=1/0" << "DIVZERO";
    QTest::newRow("undefined variable") << "W GIBTSNICHT" << "UNDEF";
    QTest::newRow("undefined routine") << "D ^GIBTSNICHT" << "ZLINKFILE";
    QTest::newRow("syntax error") << "S X=(" << "";
    QTest::newRow("error after output") << "W \"halb\" S X=1/0" << "DIVZERO";
    QTest::newRow("error in a called routine") << "D UGRP^VTCLSU(1/0)" << "DIVZERO";
}

void TstMserverRobust::errorInRoutineLine()
{
    QFETCH(QString, routineLine);
    QFETCH(QString, mnemonic);
    auto windows = m_witness->newObject(QStringLiteral("VT.Windows"));
    try {
        windows->call(QStringLiteral("Xecute"), {routineLine});
        QFAIL("the line must fail");
    } catch (const ServerError &e) {
        // M runtime errors must carry numbers above the small protocol numbers that unknownNames
        // expects.
        QVERIFY2(e.number() > 10, qPrintable(QString::number(e.number())));
        QVERIFY2(e.description().contains(QStringLiteral("%GTM-E-") + mnemonic), qPrintable(e.description()));
    }
    // The same object and the same session serve on.
    QCOMPARE(windows->call(QStringLiteral("Xecute"), {QStringLiteral("W \"weiter\"")}), QStringLiteral("weiter"));
    witnessStillServes();
}

void TstMserverRobust::errorAnswerNeverLeavesAPrompt()
{
    RawPeer peer(m_server.port());
    peer.connect();
    peer.send(server::wire::frame({"NEW", "VT.Windows"}));
    // The payload "2:OK1:1" is 4 + 3 = 7 bytes long, hence the header "00000007".
    QCOMPARE(peer.drain(500), QByteArray("00000007") + "2:OK1:1");
    peer.send(server::wire::frame({"CAL", "1", "Xecute", "S X=1/0"}));
    const QByteArray error = peer.drain(500);
    // The header must start with "000", and the error frame must carry the number 150373210.
    QVERIFY2(error.startsWith("000") && error.contains("2:ER9:150373210"), error.constData());
    // Whatever comes next is a frame, not a direct-mode prompt.
    peer.send("GTM>\n" + QByteArray("W $ZV\n"));
    const QByteArray after = peer.drain();
    // Neither that version output nor a "GTM>" prompt may appear in the reply.
    QVERIFY2(!after.contains("GT.M V") && !after.contains("GTM>"), after.constData());
}

void TstMserverRobust::lineThatHaltsEndsOnlyItsSession()
{
    auto s = testsupport::connectedSession(m_server.connString());
    const QString job = s->jobNumber();
    // Executing H ends the M process, so the call must fail with a non-zero error number.
    QVERIFY(errorNumberOf([&] { xecute(*s, QStringLiteral("H")); }) != 0);
    QVERIFY(!s->isConnected());
    // The halted job ends, and the witness is not affected.
    QVERIFY(jobEnds(job));
    witnessStillServes();
}

void TstMserverRobust::clientVanishingMidAnswer()
{
    RawPeer peer(m_server.port());
    const QString job = peer.connect();
    QVERIFY(processAlive(job.toInt()));
    peer.send(server::wire::frame({"NEW", "VT.Windows"}));
    // Reads and discards the NEW answer so that the next reply belongs to the CAL.
    peer.drain(500);
    // An answer of 900 KB, and the client goes away without reading it.
    peer.send(server::wire::frame({"CAL", "1", "Xecute", "F I=1:1:9000 W $J(I,100)"}));
    // Abort resets the socket at once, without reading, while the server is still writing.
    peer.socket.abort();
    QVERIFY(jobEnds(job));
    witnessStillServes();
}

void TstMserverRobust::clientVanishingMidFrame()
{
    RawPeer peer(m_server.port());
    const QString job = peer.connect();
    // Only the first 20 bytes of a frame that would delete ^KASSA are sent, so the server never
    // holds a complete request.
    peer.send(server::wire::frame({"CAL", "1", "Xecute", "K ^KASSA"}).left(20));
    // A graceful close, unlike the aborts in the neighbouring tests.
    peer.socket.disconnectFromHost();
    QVERIFY(jobEnds(job));
    // The partial frame was not executed.
    QCOMPARE(xecute(*m_witness, QStringLiteral("W $D(^KASSA(0))")), QStringLiteral("1"));
    witnessStillServes();
}

void TstMserverRobust::clientVanishingMidStream()
{
    QString error;
    QVERIFY2(m_server.generate(60000, QStringLiteral("9"), QStringLiteral("2"), 30, &error), qPrintable(error));
    RawPeer peer(m_server.port());
    const QString job = peer.connect();
    // Today's date is formatted as dd.MM.yyyy and passed to getliste as bytes.
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
    // Creates the journal object, fills the list, opens the result set and executes it; each step
    // must answer OK before the stream starts.
    for (const auto &request : {server::wire::frame({"NEW", "VT.WazugJour"}),
                                server::wire::frame({"CAL", "1", "getliste", "9", "2", today, "", "40", "0"}),
                                server::wire::frame({"RSO", "VT.XW", "Liste"}), server::wire::frame({"RSX", "1", "1"})}) {
        peer.send(request);
        // A missing answer becomes an empty list, so the check fails cleanly instead of
        // dereferencing nothing.
        QCOMPARE(peer.answer().value_or(QList<QByteArray>{}).value(0), QByteArray("OK"));
    }
    // Six megabytes of rows on their way, and the client goes away after the first batch.
    peer.send(server::wire::frame({"RSS", "1"}));
    const auto first = peer.answer();
    // The first batch must arrive with "M" as its second field before the client goes away.
    QVERIFY(first && first->value(1) == "M");
    peer.socket.abort();
    QVERIFY(jobEnds(job));
    witnessStillServes();
}

void TstMserverRobust::noJobLeftBehind()
{
    QStringList jobs;
    for (int i = 0; i < 4; ++i) {
        auto s = testsupport::connectedSession(m_server.connString());
        jobs << s->jobNumber();
        xecute(*s, QStringLiteral("S FIRMA=1 D GETARF^VTCLSU(\"\",\"\",\"\",\"\",\"\",\"\",\"\")"));
        // Odd-numbered sessions disconnect cleanly; the even ones are simply destroyed at the end
        // of the iteration.
        if (i % 2)
            s->disconnect(); // the others just drop their socket
    }
    for (const auto &job : jobs) {
        QVERIFY2(jobEnds(job), qPrintable(job));
        // The ended session's scratch data went with it.
        QCOMPARE(xecute(*m_witness, "W $D(^VTMP(" + job + "))"), QStringLiteral("0"));
    }
}

// Connections that send changed requests at random: the server answers with frames or closes
// the connection, its job ends with the connection, and the server goes on serving.
// The same requests every run; VELTAR_FUZZ_SEED chooses others.
void TstMserverRobust::randomFramesOnlyGetAnswersOrAClose()
{
    // A fixed default seed makes runs repeatable. qEnvironmentVariableIntValue gives 0 for a value
    // that is not a number, so such a value still yields a fixed seed.
    const quint32 seed = qEnvironmentVariableIsSet("VELTAR_FUZZ_SEED") ? qEnvironmentVariableIntValue("VELTAR_FUZZ_SEED") : 1973;
    // The seed is logged so that a failing run can be replayed.
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    QStringList jobs;
    // Thirty connections with at most six requests each; a connection stops as soon as the server
    // closes it.
    for (int connection = 0; connection < 30; ++connection) {
        RawPeer peer(m_server.port());
        jobs << peer.connect();
        for (int request = 0; request < 6 && peer.socket.state() == QAbstractSocket::ConnectedState; ++request) {
            const QByteArray bytes = mutated(random);
            peer.send(bytes);
            const QByteArray answer = peer.drain(60);
            // The socket state is read after draining, so an answer cut short by a close is
            // tolerated.
            const bool closed = peer.socket.state() != QAbstractSocket::ConnectedState;
            // The failure message carries the seed, the bytes sent and the bytes received, all
            // percent-encoded.
            QVERIFY2(wellFormedAnswers(answer, closed),
                     qPrintable(QStringLiteral("seed %1: %2 -> %3").arg(seed).arg(QString::fromLatin1(bytes.toPercentEncoding()),
                                                                               QString::fromLatin1(answer.toPercentEncoding()))));
        }
    }
    // Every peer has gone out of scope by now, so every job must have ended.
    for (const QString &job : jobs)
        QVERIFY2(jobEnds(job), qPrintable(QStringLiteral("seed %1: job %2").arg(seed).arg(job)));
    witnessStillServes();
}

void TstMserverRobust::serverDyingMidJournalIsAnError()
{
    // Uses a separate server so that stopping it leaves the shared server and the witness
    // untouched.
    testsupport::ReferenceServer dying;
    QString error;
    QVERIFY2(dying.start(&error), qPrintable(error));
    QVERIFY2(dying.generate(60000, QStringLiteral("9"), QStringLiteral("1"), 30, &error), qPrintable(error));
    auto s = testsupport::connectedSession(dying.connString());
    auto wz = s->newObject(QStringLiteral("VT.WazugJour"));
    // The handle returned by getliste is what the result set executes on.
    const QString handle = wz->call(QStringLiteral("getliste"),
                                    {"9", "1", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), "", "40", "0"});
    auto rs = s->resultSet(QStringLiteral("VT.XW"), QStringLiteral("Liste"));
    rs->execute({handle});
    // One row is read while the server is still up, so the stream is open when the server is
    // stopped.
    QVERIFY(rs->next());
    dying.stop();
    // Counts the row already read.
    int rows = 1;
    const int number = errorNumberOf([&] {
        while (rs->next())
            ++rows;
    });
    // The error number must lie between 10001 and 10004.
    QVERIFY2(number >= 10001 && number <= 10004, qPrintable(QStringLiteral("%1 after %2 rows").arg(number).arg(rows)));
    // Fewer than all 60000 rows arrived, so the stream really was cut off.
    QVERIFY(rows < 60000);
    QVERIFY(!s->isConnected());
}

QTEST_GUILESS_MAIN(TstMserverRobust)
#include "tst_mserver_robust.moc"
