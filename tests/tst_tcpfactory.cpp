// The TCP factory against a scripted stand-in for the database server: the bytes it writes for
// each operation, and how it treats error answers, broken result sets, dead and silent peers.

#include "access/TcpFactory.h"
#include "access/Wire.h"
#include "support/LoopbackPort.h"
#include "support/ScriptedPeer.h"
#include "support/ServerCalls.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>

using server::ServerError;
using testsupport::ScriptedPeer;
using Reply = ScriptedPeer::Reply;
using Replies = QList<Reply>;
// One or more factory operations; returns what the last one answered, or an empty text.
using Operation = std::function<QString(server::Factory &)>;

// Registering both types lets QTest data columns carry a callable and a list of scripted replies.
// addColumn and QFETCH need these metatypes to store and read the values.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Replies)

namespace {

// This limit applies to every Session. silentServerTimesOut lowers it so that a peer that never
// answers fails within a fraction of a second.
constexpr std::chrono::milliseconds kTestReadTimeout{5000};

// Frames the fields as one wire message. The resulting reply leaves the connection open because
// closeAfter keeps its default.
Reply answer(const QList<QByteArray> &fields)
{
    return {server::wire::frame(fields)};
}

// Answers sent one after the other as the answer to one request (a stream of batches).
Reply stream(const Replies &answers)
{
    // Concatenates the bytes so that the peer writes every batch as a single reply to one request.
    // The joined reply closes the connection if any part asked for that.
    Reply all;
    for (const Reply &a : answers) {
        all.bytes += a.bytes;
        all.closeAfter = all.closeAfter || a.closeAfter;
    }
    return all;
}

// This is the answer to CON. Its second field comes back from the factory as jobNumber(), as
// connectOpensTheNamespace checks.
const Reply kConnected = answer({"OK", "40312"});

// A factory connected to a scripted peer whose first reply accepts the namespace.
struct Session {
    // kConnected goes first so that the peer's first scripted reply answers the CON request. The
    // connect result is stored instead of asserted, so each test checks it itself.
    explicit Session(const Replies &afterConnect)
        : peer(Replies{kConnected} + afterConnect)
    {
        factory.setReadTimeout(kTestReadTimeout);
        connected = factory.connect(peer.connString());
    }
    // Drops the CON request, which is always the first one recorded. Tests then compare only what
    // their own operations wrote.
    QList<QByteArray> requestsAfterConnect() const { return peer.requests().mid(1); }

    server::TcpFactory factory;  // declared first: the peer goes away before the factory
    ScriptedPeer peer;
    bool connected = false;
};


// Steps through every row and appends columns 1 to columns in row order, so two rows of two
// columns give four values. An error thrown by next() reaches the caller unchanged, which
// errorNumberOf relies on.
QStringList readAll(server::ResultSet &rows, int columns)
{
    QStringList values;
    while (rows.next()) {
        for (int column = 1; column <= columns; ++column)
            values.append(rows.columnValue(column));
    }
    return values;
}

// Opens the result set VT.XW Liste and executes it; the peer answers with two columns.
std::unique_ptr<server::ResultSet> executedList(server::Factory &factory)
{
    // kListOpened answers this RSO with 3. That value reappears as the set id in the RSX, RSS and
    // RSC requests that follow.
    auto rows = factory.resultSet(QStringLiteral("VT.XW"), QStringLiteral("Liste"));
    // Execute alone writes only RSX. The "result set open, execute, close" row shows that RSS goes
    // out only once rows are read.
    rows->execute({QStringLiteral("7")});
    return rows;
}

// These are the answers to RSO and to RSX, in that order.
const Replies kListOpened{answer({"OK", "3"}), answer({"OK", "2"})};
// A fully read list writes exactly these three requests: open, execute with set id 3 and argument
// 7, and one RSS that starts the whole batch stream.
const QList<QByteArray> kListRequests{server::wire::frame({"RSO", "VT.XW", "Liste"}), server::wire::frame({"RSX", "3", "7"}),
                                      server::wire::frame({"RSS", "3"})};
// Each batch carries a state, a count and the values two per row. An M batch counts its own rows,
// while the final E batch counts the total: 1+1+1 = 3 rows a1 to a3.
const Replies kThreeBatches{answer({"OK", "M", "1", "a1", "b1"}), answer({"OK", "M", "1", "a2", "b2"}),
                            answer({"OK", "E", "3", "a3", "b3"})};

} // namespace

class TestTcpFactory : public QObject {
    Q_OBJECT

private slots:
    void connectOpensTheNamespace();
    void requestBytes_data();
    void requestBytes();
    void errorAnswer_data();
    void errorAnswer();
    void resultSetInBatches_data();
    void resultSetInBatches();
    void resultSetCutShort_data();
    void resultSetCutShort();
    void streamMeetsAnotherRequest_data();
    void streamMeetsAnotherRequest();
    void malformedAnswer_data();
    void malformedAnswer();
    void silentServerTimesOut();
    void connectRefusedByServer();
    void connectToClosedPortFailsAtOnce();
    void badConnStringSendsNothing();
    void disconnectSaysGoodbye();
    void handlesAfterDisconnect();
    void handleOutlivesFactory();
    void overlongRequestIsNotSent();
};

// The header is the payload's byte length padded to nine digits. Here it is 13 for
// "3:CON6:VELTAR", whose fields each carry their length and a colon; VELTAR is the namespace in
// peer.connString().
void TestTcpFactory::connectOpensTheNamespace()
{
    Session session({});
    QVERIFY(session.connected);
    QVERIFY(session.factory.isConnected());
    QCOMPARE(session.factory.jobNumber(), QStringLiteral("40312"));
    QCOMPARE(session.peer.requests(), QList<QByteArray>{"000000133:CON6:VELTAR"});
}

void TestTcpFactory::requestBytes_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QString>("result");

    // The NEW payload "3:NEW10:VT.Windows" is 5+13 = 18 bytes. The CAL request then carries id 1
    // from NEW's answer, the method and the argument, for 5+3+8+11 = 27 bytes.
    QTest::newRow("new object, routine line")
        << Operation([](server::Factory &f) {
               return f.newObject("VT.Windows")->call("Xecute", {"W 1+1,\"x\""});
           })
        << Replies{answer({"OK", "1"}), answer({"OK", "2x"})}
        << QList<QByteArray>{"000000183:NEW10:VT.Windows", "000000273:CAL1:16:Xecute9:W 1+1,\"x\""}
        << "2x";
    // GET uses id 12 from the OPN answer. The answer bytes in code page 1252 are expected back as
    // Unicode text, including the euro sign.
    QTest::newRow("stored object, property in code page 1252")
        << Operation([](server::Factory &f) {
               return f.openObject("VT.ParPersEdv", "1||ADM")->property("PNAME");
           })
        << Replies{answer({"OK", "12"}), answer({"OK", "M\xFCller, J\xFCrgen \x80"})}
        << QList<QByteArray>{"000000293:OPN13:VT.ParPersEdv6:1||ADM", "000000163:GET2:125:PNAME"}
        << QString::fromUtf8("Müller, Jürgen €");
    // The value is written in the same single-byte form, so "B\xFCro \x80" is prefixed with 6. The
    // setter returns nothing, so this operation returns an empty text.
    QTest::newRow("set property with umlaut and euro")
        << Operation([](server::Factory &f) {
               f.newObject("VT.KassaSW")->setProperty("ip", QString::fromUtf8("Büro €"));
               return QString();
           })
        << Replies{answer({"OK", "4"}), answer({"OK"})}
        << QList<QByteArray>{"000000183:NEW10:VT.KassaSW", "000000203:SET1:42:ip6:B\xFCro \x80"}
        << QString();
    // The empty argument goes out as "0:". Length prefixes count encoded bytes: "a\xFF?" is 3,
    // because the character with no single-byte form becomes '?'.
    QTest::newRow("method with empty, separator and foreign characters")
        << Operation([](server::Factory &f) {
               return f.newObject("VT.WazugJour")->call("getliste", {"1", "", QString::fromUtf8("a\u00FF中")});
           })
        << Replies{answer({"OK", "2"}), answer({"OK", "17"})}
        << QList<QByteArray>{"000000203:NEW12:VT.WazugJour", "000000283:CAL1:28:getliste1:10:3:a\xFF?"}
        << "17";
    // A call without arguments sends only the id and the method. An empty result field gives an
    // empty text.
    QTest::newRow("method without result")
        << Operation([](server::Factory &f) { return f.newObject("VT.Windows")->call("sys_close"); })
        << Replies{answer({"OK", "5"}), answer({"OK", ""})}
        << QList<QByteArray>{"000000183:NEW10:VT.Windows", "000000193:CAL1:59:sys_close"}
        << QString();
    // No RSS is written here because no row is read. RSC carries set id 3 and receives the third
    // reply.
    QTest::newRow("result set open, execute, close")
        << Operation([](server::Factory &f) {
               executedList(f)->close();
               return QString();
           })
        << (kListOpened + Replies{answer({"OK"})})
        << QList<QByteArray>{"000000193:RSO5:VT.XW5:Liste", "000000113:RSX1:31:7", "000000083:RSC1:3"}
        << QString();
}

// Each row runs its operation on a connected session and compares the returned text with "result".
// It then compares the exact bytes the factory wrote after CON.
void TestTcpFactory::requestBytes()
{
    QFETCH(Operation, operation);
    QFETCH(Replies, replies);
    QFETCH(QList<QByteArray>, requests);
    Session session(replies);
    QVERIFY(session.connected);
    QTEST(operation(session.factory), "result");
    QCOMPARE(session.requestsAfterConnect(), requests);
}

void TestTcpFactory::errorAnswer_data()
{
    // The number is kept as bytes so the same value goes into the ER frame and, through toInt,
    // into the comparison.
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown class") << QByteArray("3") << QByteArray("Unbekannte Klasse: VT.Foo")
                                   << "Unbekannte Klasse: VT.Foo";
    QTest::newRow("M error") << QByteArray("150373210") << QByteArray("%GTM-E-DIVZERO, Attempt to divide by zero")
                             << "%GTM-E-DIVZERO, Attempt to divide by zero";
    QTest::newRow("description in code page 1252") << QByteArray("6") << QByteArray("Schl\xFCssel fehlt")
                                                    << QString::fromUtf8("Schlüssel fehlt");
}

// An error answer raises the server's number and text; the session goes on.
void TestTcpFactory::errorAnswer()
{
    QFETCH(QByteArray, number);
    QFETCH(QByteArray, description);
    QFETCH(QString, expected);
    // The second reply serves the follow-up newObject. This shows that an ER answer leaves the
    // connection in step for the next request.
    Session session({answer({"ER", number, description}), answer({"OK", "9"})});
    try {
        // newObject must throw ServerError here. Reaching QFAIL means it returned normally.
        session.factory.newObject("VT.Foo");
        QFAIL("no error raised");
    } catch (const ServerError &error) {
        QCOMPARE(error.number(), number.toInt());
        QCOMPARE(error.description(), expected);
    }
    QVERIFY(session.factory.isConnected());
    QVERIFY(session.factory.newObject("VT.Windows"));
}

// The E count is the total over all batches: 2+1+1 = 4 in the first row, 1 in the second and 0 in
// the third. Empty values stay as empty strings.
void TestTcpFactory::resultSetInBatches_data()
{
    QTest::addColumn<Replies>("batches");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("three batches")
        << Replies{answer({"OK", "M", "2", "a1", "b1", "a2", "b2"}), answer({"OK", "M", "1", "a3", ""}),
                   answer({"OK", "E", "4", "a4", "b\x80"})}
        << QStringList{"a1", "b1", "a2", "b2", "a3", "", "a4", QString::fromUtf8("b€")};
    QTest::newRow("end batch without rows")
        << Replies{answer({"OK", "M", "1", "a1", "b1"}), answer({"OK", "E", "1"})} << QStringList{"a1", "b1"};
    QTest::newRow("no rows at all") << Replies{answer({"OK", "E", "0"})} << QStringList{};
}

void TestTcpFactory::resultSetInBatches()
{
    QFETCH(Replies, batches);
    QFETCH(QStringList, values);
    // The batches are joined into one reply, so they all answer the single RSS request.
    Session session(kListOpened + Replies{stream(batches)});
    const auto rows = executedList(session.factory);
    QCOMPARE(readAll(*rows, 2), values);
    // Once the end is reached, next() keeps returning false and columnValue(1) gives an empty text
    // instead of throwing.
    QVERIFY(!rows->next());
    QCOMPARE(rows->columnValue(1), QString());
    // One request streams every batch.
    QCOMPARE(session.requestsAfterConnect(), kListRequests);
}

void TestTcpFactory::resultSetCutShort_data()
{
    QTest::addColumn<Replies>("batches");
    QTest::addColumn<int>("error");
    // Each row breaks one rule. The E total must equal the rows received (2 here), a batch's value
    // count must be its row count times the columns, an M batch needs at least one row, the state
    // must be M or E, and the count must be a number.
    const Reply first = answer({"OK", "M", "2", "a1", "b1", "a2", "b2"});
    QTest::newRow("total larger than the rows received") << Replies{first, answer({"OK", "E", "5"})} << 10004;
    QTest::newRow("total smaller than the rows received")
        << Replies{first, answer({"OK", "E", "2", "a3", "b3"})} << 10004;
    QTest::newRow("batch holds fewer rows than it says") << Replies{answer({"OK", "M", "3", "a1", "b1"})} << 10004;
    QTest::newRow("values not a multiple of the columns") << Replies{answer({"OK", "M", "1", "a1"})} << 10004;
    QTest::newRow("batch without rows") << Replies{answer({"OK", "M", "0"})} << 10004;
    QTest::newRow("unknown state") << Replies{answer({"OK", "X", "1", "a1", "b1"})} << 10004;
    QTest::newRow("count not a number") << Replies{answer({"OK", "M", "one", "a1", "b1"})} << 10004;
    // This reply writes no bytes and closes the connection, so a peer that hangs up gives 10002
    // instead of 10004.
    QTest::newRow("connection ends before the end batch") << Replies{first, Reply{{}, true}} << 10002;
}

// A result set that comes up short is an error that drops the session, never a short result.
void TestTcpFactory::resultSetCutShort()
{
    QFETCH(Replies, batches);
    Session session(kListOpened + Replies{stream(batches)});
    const auto rows = executedList(session.factory);
    // The error shows up while rows are read, not at execute. errorNumberOf returns the number of
    // the error its lambda raised.
    QTEST(testsupport::errorNumberOf([&] { readAll(*rows, 2); }), "error");
    // Every failure in this table leaves the factory disconnected.
    QVERIFY(!session.factory.isConnected());
}

void TestTcpFactory::streamMeetsAnotherRequest_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QList<QByteArray>>("requests"); // after RSO, RSX and RSS
    QTest::addColumn<QString>("result");

    const QByteArray newWindows = server::wire::frame({"NEW", "VT.Windows"});
    const Reply created = answer({"OK", "5"});
    // newObject is called while batches are still pending. The rows read afterwards still give a2
    // and a3, so the pending batches reached the set before NEW's answer was taken.
    QTest::newRow("another request first: the rest is read and kept")
        << Operation([](server::Factory &f) {
               const auto rows = executedList(f);
               rows->next();
               QStringList seen{rows->columnValue(1)};
               f.newObject("VT.Windows");
               while (rows->next())
                   seen << rows->columnValue(1);
               return seen.join(',');
           })
        << Replies{stream(kThreeBatches), created} << QList<QByteArray>{newWindows} << "a1,a2,a3";
    // After close, the reply OK is taken as RSC's answer and created as NEW's, even though the
    // unread batches were still on their way. columnValue on the closed set gives an empty text.
    QTest::newRow("closed before its end: the rest is dropped")
        << Operation([](server::Factory &f) {
               const auto rows = executedList(f);
               rows->next();
               rows->close();
               f.newObject("VT.Windows");
               return rows->columnValue(1);
           })
        << Replies{stream(kThreeBatches), answer({"OK"}), created}
        << QList<QByteArray>{server::wire::frame({"RSC", "3"}), newWindows} << "";
    // The set is destroyed at the end of the statement without any RSC being written. The
    // following NEW still receives its own answer, "created".
    QTest::newRow("released before its end: the rest is dropped")
        << Operation([](server::Factory &f) {
               executedList(f)->next();
               return f.newObject("VT.Windows") ? QStringLiteral("created") : QString();
           })
        << Replies{stream(kThreeBatches), created} << QList<QByteArray>{newWindows} << "created";
    // The ER batch after row a1 raises error 7 from next(). The connection stays up and the
    // following NEW gets its answer, giving "a1/7".
    QTest::newRow("an error answer ends the stream, the session serves on")
        << Operation([](server::Factory &f) {
               const auto rows = executedList(f);
               QStringList seen;
               const int error = testsupport::errorNumberOf([&] {
                   while (rows->next())
                       seen << rows->columnValue(1);
               });
               f.newObject("VT.Windows");
               return seen.join(',') + '/' + QString::number(error);
           })
        << Replies{stream({answer({"OK", "M", "1", "a1", "b1"}), answer({"ER", "7", "Unbekannte Liste: 7"})}), created}
        << QList<QByteArray>{newWindows} << "a1/7";
    // Disconnecting with a stream still pending writes nothing at all, not even BYE. The empty
    // result shows that isConnected() was false afterwards.
    QTest::newRow("disconnected before its end: no goodbye")
        << Operation([](server::Factory &f) {
               executedList(f)->next();
               f.disconnect();
               return f.isConnected() ? QStringLiteral("connected") : QString();
           })
        << Replies{stream(kThreeBatches)} << QList<QByteArray>{} << "";
}

// A stream is read to its end before the next request goes out, and no row is lost or invented.
void TestTcpFactory::streamMeetsAnotherRequest()
{
    QFETCH(Operation, operation);
    QFETCH(Replies, replies);
    QFETCH(QList<QByteArray>, requests);
    Session session(kListOpened + replies);
    QTEST(operation(session.factory), "result");
    // QTRY_COMPARE retries the comparison for a while, so requests the peer records after the
    // operation returns still count.
    QTRY_COMPARE(session.requestsAfterConnect(), kListRequests + requests);
}

void TestTcpFactory::malformedAnswer_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("error");
    const QByteArray good = server::wire::frame({"OK", "v"});
    // The nine-digit header contains a non-digit.
    QTest::newRow("header not a number") << Reply{"0000001xOK"} << 10004;
    // The header announces 8 payload bytes, but the second field claims 9 where only 2 remain.
    QTest::newRow("field overruns the payload") << Reply{"000000082:OK9:ab"} << 10004;
    // Field v is followed by a stray byte that does not form a field.
    QTest::newRow("garbage behind the fields") << Reply{"000000082:OK1:vx"} << 10004;
    // A complete frame is followed by extra bytes in the same reply.
    QTest::newRow("bytes behind the frame") << Reply{good + "0000"} << 10004;
    // The rows from here on are well framed, but their content is wrong for a property answer: an
    // unknown status, two results or none, or an ER whose number is not numeric.
    QTest::newRow("neither OK nor ER") << answer({"NO", "v"}) << 10004;
    QTest::newRow("too many results") << answer({"OK", "v", "w"}) << 10004;
    QTest::newRow("no result") << answer({"OK"}) << 10004;
    QTest::newRow("error without a number") << answer({"ER", "x", "text"}) << 10004;
    // good.left(12) ends inside the frame. A close in the middle of an answer and a close with no
    // answer both give 10002.
    QTest::newRow("closed in the middle of the answer") << Reply{good.left(12), true} << 10002;
    QTest::newRow("closed without an answer") << Reply{{}, true} << 10002;
}

// A broken answer drops the session: the next operation of the program reconnects.
void TestTcpFactory::malformedAnswer()
{
    QFETCH(Reply, reply);
    // The first reply answers NEW so that a handle exists. The scripted reply under test answers
    // the GET.
    Session session({answer({"OK", "1"}), reply});
    const auto object = session.factory.newObject("VT.Windows");
    QTEST(testsupport::errorNumberOf([&] { object->property("X"); }), "error");
    QVERIFY(!session.factory.isConnected());
    // After the drop, the same handle fails with NotConnected.
    QCOMPARE(testsupport::errorNumberOf([&] { object->property("X"); }), int(server::NotConnected));
}

void TestTcpFactory::silentServerTimesOut()
{
    // No reply is scripted for the call, so the read waits. The 300 ms limit keeps the test short,
    // and the timeout also drops the connection.
    Session session({answer({"OK", "1"})});
    session.factory.setReadTimeout(std::chrono::milliseconds(300));
    const auto object = session.factory.newObject("VT.Windows");
    QCOMPARE(testsupport::errorNumberOf([&] { object->call("Xecute", {"H 999"}); }), int(server::AnswerTimeout));
    QVERIFY(!session.factory.isConnected());
}

void TestTcpFactory::connectRefusedByServer()
{
    // The peer answers CON with ER and then closes. connect returns false, connectError holds the
    // server's text, and later operations fail with NotConnected.
    ScriptedPeer peer({Reply{server::wire::frame({"ER", "8", "Unbekannter Namensraum: VELTAR"}), true}});
    server::TcpFactory factory;
    QVERIFY(!factory.connect(peer.connString()));
    QVERIFY(!factory.isConnected());
    QVERIFY(factory.connectError().contains("Unbekannter Namensraum"));
    QCOMPARE(testsupport::errorNumberOf([&] { factory.newObject("VT.Windows"); }), int(server::NotConnected));
}

void TestTcpFactory::connectToClosedPortFailsAtOnce()
{
    // Asks for a loopback port that has nothing listening on it; 0 means none was found.
    const quint16 port = testsupport::freeLoopbackPort();
    QVERIFY(port != 0);
    server::TcpFactory factory;
    QElapsedTimer clock;
    clock.start();
    // The connection string has the form cn_iptcp:host[port]:namespace.
    QVERIFY(!factory.connect(QStringLiteral("cn_iptcp:127.0.0.1[%1]:VELTAR").arg(port)));
    // A refused connection is an answer: connect does not wait out its 5-second limit.
    QVERIFY(clock.elapsed() < 4000);
    QVERIFY(!factory.isConnected());
}

void TestTcpFactory::badConnStringSendsNothing()
{
    ScriptedPeer peer({kConnected});
    server::TcpFactory factory;
    // The appended " x" makes the string invalid. connect fails before any connection attempt, so
    // connectError is set and the peer never accepts.
    QVERIFY(!factory.connect(peer.connString() + " x"));
    QVERIFY(!factory.isConnected());
    QVERIFY(!factory.connectError().isEmpty());
    // Waits long enough for any connection attempt to reach the peer before checking accepted().
    QTest::qWait(100);
    QVERIFY(!peer.accepted());
}

void TestTcpFactory::disconnectSaysGoodbye()
{
    // The peer answers BYE with a bare OK and then closes. The BYE payload "3:BYE" is 5 bytes.
    Session session({Reply{server::wire::frame({"OK"}), true}});
    session.factory.disconnect();
    QVERIFY(!session.factory.isConnected());
    QCOMPARE(session.requestsAfterConnect(), QList<QByteArray>{"000000053:BYE"});
}

// Handles of a session that ended answer "not connected", also after a new connect.
void TestTcpFactory::handlesAfterDisconnect()
{
    // The replies answer NEW (id 1), RSO (set 3), RSX and finally BYE, after which the peer
    // closes.
    Session session({answer({"OK", "1"}), answer({"OK", "3"}), answer({"OK", "2"}), Reply{answer({"OK"}).bytes, true}});
    const auto object = session.factory.newObject("VT.Windows");
    const auto rows = executedList(session.factory);
    session.factory.disconnect();
    QCOMPARE(testsupport::errorNumberOf([&] { object->call("Xecute", {"W 1"}); }), int(server::NotConnected));
    QCOMPARE(testsupport::errorNumberOf([&] { rows->next(); }), int(server::NotConnected));
    // The factory itself also refuses new operations until connect succeeds again.
    QCOMPARE(testsupport::errorNumberOf([&] { session.factory.newObject("VT.Windows"); }), int(server::NotConnected));

    // The second peer scripts only the CON answer and one NEW answer.
    ScriptedPeer second({kConnected, answer({"OK", "1"})});
    QVERIFY(session.factory.connect(second.connString()));
    // The old handle stays dead after reconnecting, although the new session's object also gets id
    // 1. It must not use up the answer scripted for the newObject below.
    QCOMPARE(testsupport::errorNumberOf([&] { object->property("X"); }), int(server::NotConnected));
    QVERIFY(session.factory.newObject("VT.Windows"));
}

void TestTcpFactory::handleOutlivesFactory()
{
    ScriptedPeer peer({kConnected, answer({"OK", "1"}), Reply{answer({"OK"}).bytes, true}});
    auto factory = std::make_unique<server::TcpFactory>();
    QVERIFY(factory->connect(peer.connString()));
    const auto object = factory->newObject("VT.Windows");
    // Destroying the factory writes BYE, the last recorded request, while the handle outlives it
    // and reports NotConnected.
    factory.reset();
    QCOMPARE(testsupport::errorNumberOf([&] { object->property("X"); }), int(server::NotConnected));
    QCOMPARE(peer.requests().last(), QByteArray("000000053:BYE"));
}

// The server takes requests up to 1 MiB; a longer one is refused before anything is sent.
void TestTcpFactory::overlongRequestIsNotSent()
{
    Session session({answer({"OK", "1"}), answer({"OK", "ok"})});
    const auto object = session.factory.newObject("VT.Windows");
    // A value of 1,048,576 characters plus framing goes over the limit and is refused with error
    // 1. The connection stays up and nothing is written, so exactly two requests, NEW and CAL,
    // follow CON.
    QCOMPARE(testsupport::errorNumberOf([&] { object->setProperty("X", QString(1048576, 'x')); }), 1);
    QVERIFY(session.factory.isConnected());
    QCOMPARE(object->call("Xecute", {"W \"ok\""}), QStringLiteral("ok"));
    QCOMPARE(session.requestsAfterConnect().size(), 2);
}

QTEST_GUILESS_MAIN(TestTcpFactory)
#include "tst_tcpfactory.moc"
