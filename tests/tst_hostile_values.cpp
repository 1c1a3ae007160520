// Values from the user, the settings and the command line that try to break out of their place,
// sent through every routine line and every server call that carries such a value, against the
// real reference server. Each call either answers as it would for a harmless value or is refused
// (error report, or an error answer of the server on a session that goes on); afterwards a
// sentinel global and the counts of the server list, the persons and the locations are as
// before: no value ever ran as M code.

#include "access/Cp1252.h"
#include "access/DbCall.h"
#include "access/Global.h"
#include "access/ServerInterface.h"
#include "access/Session.h"
#include "shared/Prompt.h"
#include "support/AnsweredBoxes.h"
#include "support/ProgramState.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"

#include <QDate>
#include <QTest>

#include <functional>
#include <optional>

using namespace cacheapi;

namespace {

// The longest routine line the server runs: XECUTE takes at most 8192 characters. A longer line
// is refused by the server with an M error (INDRMAXLEN), shown with the common error report.
constexpr qsizetype kLongestLine = 8192;

const QString kSentinel = QStringLiteral("unberuehrt");

// The sentinel and the number of nodes of the globals a hostile line would go for.
const char *const kFingerprint =
    "N g,n,r W $G(^SENTINEL) F r=\"^KASSA\",\"^PERS\",\"^STANDORT\",\"^STANDDEV\",\"^AR\" "
    "S n=0,g=r X \"F  S g=$Q(@g) Q:g=\"\"\"\"  S n=n+1\" W \"/\",n";

// What the value is after the trip to the server and back (code page 1252).
QString overTheWire(const QString &value)
{
    return server::cp1252::decode(server::cp1252::encode(value));
}

void addValueRows()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("double quote") << QStringLiteral("\"");
    QTest::newRow("two double quotes") << QStringLiteral("\"\"");
    QTest::newRow("quote, kill, quote") << QStringLiteral("X\" K ^KASSA S Y=\"");
    QTest::newRow("kill between quotes") << QStringLiteral("\" K ^KASSA W \"");
    QTest::newRow("set the sentinel") << QStringLiteral("\" S ^SENTINEL=\"kaputt\" W \"");
    QTest::newRow("xecute") << QStringLiteral("\" X \"\"S ^SENTINEL=2\"\" W \"");
    QTest::newRow("comma") << QStringLiteral("1,2");
    QTest::newRow("parentheses") << QStringLiteral("1) S ^SENTINEL=1 W (1");
    QTest::newRow("extrinsic function") << QStringLiteral("$$ASCIANSI^%UML(\"x\")");
    QTest::newRow("indirection") << QStringLiteral("@\"^SENTINEL\"");
    QTest::newRow("comment") << QStringLiteral("\" ; ");
    QTest::newRow("global name") << QStringLiteral("^KASSA");
    QTest::newRow("record separator") << QStringLiteral("a`b");
    QTest::newRow("key separator") << QStringLiteral("1||ADM");
    QTest::newRow("control characters") << QStringLiteral("\x01\x07\x1b\x7f");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nS ^SENTINEL=3\r\n");
    QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("x");
    QTest::newRow("character 255") << QStringLiteral("\u00ff");
    QTest::newRow("7-bit letters") << QStringLiteral("[\\]{|}~");
    QTest::newRow("sharp s and umlauts") << QStringLiteral("ßäöüÄÖÜ");
    QTest::newRow("outside the code page") << QStringLiteral("Ω€");
    QTest::newRow("10,000 letters") << QString(10000, QLatin1Char('x'));
    QTest::newRow("10,000 with quotes") << QStringLiteral("\"K ").repeated(3334).left(10000);
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral(" ");
    QTest::newRow("negative number") << QStringLiteral("-1");
    QTest::newRow("decimal number") << QStringLiteral("1.5");
    QTest::newRow("exponent") << QStringLiteral("1E3");
    QTest::newRow("digits and blank") << QStringLiteral("1 ");
}

} // namespace

class TestHostileValues : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    std::unique_ptr<server::TcpFactory> m_probe; // a session of its own that reads the sentinels
    QString m_fingerprint;
    QList<prompt::Message> m_boxes;

    QString call(const RoutineLine &line, bool &failed) { return dbcall(line, failed); }
    void expectRefusedWithReport(const RoutineLine &line);
    std::optional<QString> answerUnlessTooLong(const RoutineLine &line);
    void expectAnswerOrRefusal(const std::function<QString(server::Factory &)> &operation,
                               const std::optional<QString> &expected);

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void quotedInRoutineLines_data() { addValueRows(); }
    void quotedInRoutineLines();
    void digitsOnlyLinesRefuseIt_data() { addValueRows(); }
    void digitsOnlyLinesRefuseIt();
    void sessionSetUpWithIt_data() { addValueRows(); }
    void sessionSetUpWithIt();
    void serverCallArguments_data() { addValueRows(); }
    void serverCallArguments();
};

void TestHostileValues::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_probe = testsupport::connectedSession(m_server.connString());
    testsupport::xecute(*m_probe, QStringLiteral("S ^SENTINEL=\"%1\"").arg(kSentinel));
    m_fingerprint = testsupport::xecute(*m_probe, QLatin1String(kFingerprint));
    QVERIFY2(m_fingerprint.startsWith(kSentinel + QStringLiteral("/")), qPrintable(m_fingerprint));
    QVERIFY2(!m_fingerprint.contains(QStringLiteral("/0")), qPrintable(m_fingerprint));
}

void TestHostileValues::init()
{
    testsupport::clerkSession(m_server.connString());
    m_boxes.clear();
    testsupport::answerBoxesWithOk(m_boxes);
}

// After every value: the sentinel and the counts are as they were, and the server still serves.
void TestHostileValues::cleanup()
{
    QCOMPARE(testsupport::xecute(*m_probe, QLatin1String(kFingerprint)), m_fingerprint);
}

void TestHostileValues::cleanupTestCase()
{
    m_probe.reset();
    testsupport::resetProgram();
    m_server.stop();
}

void TestHostileValues::expectRefusedWithReport(const RoutineLine &line)
{
    m_boxes.clear();
    bool failed = false;
    QCOMPARE(call(line, failed), QStringLiteral(" "));
    QVERIFY(failed);
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].text.contains(QStringLiteral("Fehler: %1").arg(server::UnsafeValue)), qPrintable(m_boxes[0].text));
}

// What the line wrote; for a line beyond the server's limit, nothing, after checking that it was
// refused with the common error report.
std::optional<QString> TestHostileValues::answerUnlessTooLong(const RoutineLine &line)
{
    m_boxes.clear();
    bool failed = false;
    const QString answer = call(line, failed);
    if (line.shown().size() <= kLongestLine) {
        [&] { QVERIFY2(!failed && m_boxes.isEmpty(), qPrintable(line.shown().left(80))); }();
        return answer;
    }
    [&] {
        QVERIFY(failed);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes[0].text.contains(QStringLiteral("INDRMAXLEN")), qPrintable(m_boxes[0].text.right(200)));
    }();
    return std::nullopt;
}

// The operation on a session of its own answers `expected` (with none: any answer), or the server refuses it with an
// error answer and the session goes on.
void TestHostileValues::expectAnswerOrRefusal(const std::function<QString(server::Factory &)> &operation,
                                              const std::optional<QString> &expected)
{
    const auto session = testsupport::connectedSession(m_server.connString());
    QString answer;
    const int error = testsupport::errorNumberOf([&] { answer = operation(*session); });
    if (error == 0) {
        if (expected)
            QCOMPARE(answer, *expected);
        return;
    }
    QVERIFY2(error < server::NotConnected || error > server::UnsafeValue, qPrintable(QString::number(error)));
    QCOMPARE(testsupport::xecute(*session, QStringLiteral("W 1")), QStringLiteral("1"));
}

// Quoted, a value is an M string: it comes back exactly as sent, and the article search takes it
// as one of its filters.
void TestHostileValues::quotedInRoutineLines()
{
    QFETCH(QString, value);
    if (const auto echo = answerUnlessTooLong(RoutineLine("W ").quoted(value)))
        QCOMPARE(*echo, overTheWire(value));
    if (const auto length = answerUnlessTooLong(RoutineLine("S X=").quoted(value).code(" W $L(X)")))
        QCOMPARE(*length, QString::number(value.size()));
    for (int position = 0; position < 7; ++position) {
        QStringList filters(7, QString());
        filters[position] = value;
        const auto hits = answerUnlessTooLong(routine::GETARF(filters));
        // No article has such a text or filter; only the empty text finds them all.
        if (hits && value.isEmpty())
            QVERIFY(!hits->isEmpty());
        else if (hits)
            QVERIFY2(hits->isEmpty(), qPrintable(QStringLiteral("filter %1: %2").arg(position + 1).arg(hits->left(80))));
        if (QTest::currentTestFailed())
            return;
    }
}

// A company, branch, group or supplier number that is not digits never reaches the server.
void TestHostileValues::digitsOnlyLinesRefuseIt()
{
    QFETCH(QString, value);
    for (const RoutineLine &line : routine::mainWindowStart(value, value).mid(1))
        expectRefusedWithReport(line);
    expectRefusedWithReport(routine::UGRP(value));
    expectRefusedWithReport(routine::supplierName(value));
    for (const RoutineLine &line : routine::sessionValues(value, QStringLiteral("0"), QString(), QString()).mid(0, 1))
        expectRefusedWithReport(line);
    for (const RoutineLine &line : routine::sessionValues(QStringLiteral("1"), value, QString(), QString()).mid(0, 1))
        expectRefusedWithReport(line);
}

// The personnel code and the location from the login are the session's values on the server,
// exactly as given.
void TestHostileValues::sessionSetUpWithIt()
{
    QFETCH(QString, value);
    global::connection().PersonalCode = value;
    global::person().Standort = value;
    SitzungTrennen();
    bool tooLong = false;
    for (const RoutineLine &line : routine::sessionValues(QStringLiteral("1"), QStringLiteral("0"), value, value))
        tooLong = tooLong || line.shown().size() > kLongestLine;
    bool failed = false;
    const QString written = call(RoutineLine("W PERSONAL,\"/\",^STAND($J)"), failed);
    if (!tooLong) {
        QVERIFY(!failed);
        QCOMPARE(written, overTheWire(value) + QLatin1Char('/') + overTheWire(value));
        return;
    }
    // Refused set-up lines: the report says why, and the session does not pass for a ready one.
    QVERIFY(failed);
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].text.contains(QStringLiteral("INDRMAXLEN")), qPrintable(m_boxes[0].text.right(200)));
    QVERIFY(!global::session().Factory->isConnected());
}

// Search texts, passwords, device names, companies, keys and the server list's fields travel as
// arguments of their own: the server takes each as data.
namespace {

QString rowCount(server::Factory &factory, const QString &className, const QString &query, const QStringList &args)
{
    return QString::number(testsupport::queryRows(factory, className, query, args, 1).size());
}

QString method(server::Factory &factory, const QString &className, const QString &name, const QStringList &args)
{
    return factory.newObject(className)->call(name, args);
}

QString journalRows(server::Factory &factory, const QString &article)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString handle = method(factory, VT::WazugJour::Class, VT::WazugJour::getliste, {"1", "0", today, article, "1", "0"});
    return rowCount(factory, VT::XW::Class, VT::XW::Liste, {handle});
}

} // namespace

void TestHostileValues::serverCallArguments()
{
    QFETCH(QString, value);
    using namespace VT;
    const bool blank = value.trimmed().isEmpty();
    // The partner search: a search text (a blank is in many names), an account and a postcode
    // (blanks around them do not count).
    const QString allSuppliers = rowCount(*m_probe, Windows::Class, Windows::KkrSuche, {"1", "L", "", "", ""});
    const QString allCustomers = rowCount(*m_probe, Windows::Class, Windows::KkrSuche, {"1", "K", "", "", ""});
    expectAnswerOrRefusal([&](server::Factory &f) { return rowCount(f, Windows::Class, Windows::KkrSuche, {"1", "L", value, "", ""}); },
                          value.isEmpty() ? allSuppliers : blank ? std::optional<QString>() : QStringLiteral("0"));
    expectAnswerOrRefusal([&](server::Factory &f) { return rowCount(f, Windows::Class, Windows::KkrSuche, {"1", "K", "", value, value}); },
                          blank ? allCustomers : QStringLiteral("0"));
    // The password of the login, the device name and the company of the locations.
    expectAnswerOrRefusal([&](server::Factory &f) { return rowCount(f, ParPersEdv::Class, ParPersEdv::UserViaPasswort, {value, "1", ""}); },
                          QStringLiteral("0"));
    expectAnswerOrRefusal([&](server::Factory &f) { return method(f, GUIVELTAR::Menue::Class, GUIVELTAR::Menue::getDeviceStandort, {value}); },
                          QString());
    expectAnswerOrRefusal([&](server::Factory &f) { return method(f, GUIVELTAR::Menue::Class, GUIVELTAR::Menue::getStandorte, {value}); },
                          QString());
    // The journal's article (blanks around it do not count).
    expectAnswerOrRefusal([&](server::Factory &f) { return journalRows(f, value); },
                          blank ? journalRows(*m_probe, QString()) : QStringLiteral("0"));
    // A person's key: no person has such a code.
    expectAnswerOrRefusal([&](server::Factory &f) { return f.openObject(ParPersEdv::Class, companyKey("1", value))->property(ParPersEdv::PNAME); },
                          QStringLiteral("(no such person)"));
    // The namespace of a server-list entry: the server knows none of that name, or the client
    // refuses the connection string before it sends anything.
    server::TcpFactory other;
    QVERIFY(!other.connect(QStringLiteral("cn_iptcp:127.0.0.1[%1]:").arg(m_server.port()) + value));
    QVERIFY(!other.isConnected());
    // The server list's fields, set and read back on a new entry that is never saved.
    for (const QLatin1String property : {KassaSW::Firma, KassaSW::FIL, KassaSW::ip, KassaSW::PORT, KassaSW::NAMESPACE, KassaSW::Type}) {
        expectAnswerOrRefusal([&](server::Factory &f) {
            auto entry = f.newObject(KassaSW::Class);
            entry->setProperty(property, value);
            return entry->property(property);
        }, overTheWire(value));
    }
}

QTEST_MAIN(TestHostileValues)
#include "tst_hostile_values.moc"
