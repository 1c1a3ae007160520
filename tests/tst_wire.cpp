// The transport's building blocks: the code page 1252 codec, the connection string and the
// frames and fields of the wire protocol.

#include "access/ConnString.h"
#include "access/Cp1252.h"
#include "access/Wire.h"

#include <QTest>

using namespace server;

// Data-driven tests for the code page 1252 codec, the connection string parser and the wire
// framing. Each `_data` slot fills a table that QtTest runs its partner slot once per row.
class TestWire : public QObject {
    Q_OBJECT

private slots:
    void everyByteTravelsBothWays();
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void connString_data();
    void connString();
    void frame_data();
    void frame();
    void header_data();
    void header();
    void parseFields_data();
    void parseFields();
    void malformedFields_data();
    void malformedFields();
};

namespace {

// Copies every field into its own QByteArray so that a parsed message can be compared with an
// expected list by QCOMPARE.
QList<QByteArray> fieldsOf(const wire::Message &message)
{
    QList<QByteArray> fields;
    for (qsizetype i = 0; i < message.size(); ++i)
        fields.append(message.field(i).toByteArray());
    return fields;
}

// The 256 byte values 0x00 to 0xFF in ascending order, NUL and 0xFF included, so one string covers
// every input the codec or the field parser can meet.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(char(byte));
    return bytes;
}

} // namespace

void TestWire::everyByteTravelsBothWays()
{
    const QString text = cp1252::decode(allBytes());
    // Exactly 256 characters proves that each byte decodes to one character, none dropped and none
    // doubled.
    QCOMPARE(text.size(), 256);
    QCOMPARE(cp1252::encode(text), allBytes());
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray one(1, char(byte));
        // Checks each byte alone as well, and names the failing byte in hex.
        QVERIFY2(cp1252::encode(cp1252::decode(one)) == one, qPrintable(QString::number(byte, 16)));
    }
}

void TestWire::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("plain ASCII") << QByteArray("Lieferant 12`A") << QStringLiteral("Lieferant 12`A");
    QTest::newRow("euro sign") << QByteArray("5,00 \x80") << QString::fromUtf8("5,00 €");
    QTest::newRow("low quote and OE ligature") << QByteArray("\x82\x8C") << QString::fromUtf8("‚Œ");
    QTest::newRow("whole Windows range end") << QByteArray("\x9F\x9E\x99") << QString::fromUtf8("Ÿž™");
    // Bytes with no code page 1252 character decode to the C1 control of the same value. This is
    // what lets every byte survive the round trip.
    QTest::newRow("undefined bytes stay controls")
        << QByteArray("\x81\x8D\x8F\x90\x9D")
        << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("umlauts and section sign") << QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xA7")
                                              << QString::fromUtf8("ÄÖÜäöüß§");
    QTest::newRow("record separator 255") << QByteArray("a\xFF" "b") << QString::fromUtf8("aÿb");
    // The explicit length 3 keeps the NUL and the `b` that a plain literal would cut off at the
    // NUL.
    QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString();
}

void TestWire::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(cp1252::decode(bytes), text);
}

void TestWire::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("euro, low quote, OE ligature") << QString::fromUtf8("€‚Œ") << QByteArray("\x80\x82\x8C");
    QTest::newRow("umlauts") << QString::fromUtf8("Müller Straße") << QByteArray("M\xFCller Stra\xDF" "e");
    QTest::newRow("CJK character") << QString::fromUtf8("a中b") << QByteArray("a?b");
    QTest::newRow("character beyond the basic plane is one ?") << QString::fromUtf8("x😀y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    // U+0080 has no byte because byte 0x80 decodes to the euro sign, so encoding must not map it
    // back to 0x80.
    QTest::newRow("control 0x80 has no byte") << QString(QChar(0x80)) << QByteArray("?");
    QTest::newRow("Cyrillic") << QString::fromUtf8("Жx") << QByteArray("?x");
}

void TestWire::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp1252::encode(text), bytes);
}

void TestWire::connString_data()
{
    QTest::addColumn<QString>("connString");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("nameSpace");
    // The accepted form is `cn_iptcp:HOST[PORT]:NAMESPACE`, and it must match the whole string.
    QTest::newRow("address") << "cn_iptcp:127.0.0.1[1973]:VELTAR" << true << "127.0.0.1" << 1973 << "VELTAR";
    QTest::newRow("host name") << "cn_iptcp:db-server.local[56773]:Lager2" << true << "db-server.local" << 56773 << "Lager2";
    QTest::newRow("highest port") << "cn_iptcp:h[65535]:V" << true << "h" << 65535 << "V";
    // Rejections: a port outside 1 to 65535, a port that is not plain digits, text before or after
    // the form, an empty host or namespace, or another transport prefix.
    QTest::newRow("missing port") << "cn_iptcp:127.0.0.1:VELTAR" << false << "" << 0 << "";
    QTest::newRow("empty port") << "cn_iptcp:127.0.0.1[]:VELTAR" << false << "" << 0 << "";
    QTest::newRow("port zero") << "cn_iptcp:127.0.0.1[0]:VELTAR" << false << "" << 0 << "";
    QTest::newRow("port too large") << "cn_iptcp:127.0.0.1[65536]:VELTAR" << false << "" << 0 << "";
    QTest::newRow("port not a number") << "cn_iptcp:127.0.0.1[19x3]:VELTAR" << false << "" << 0 << "";
    QTest::newRow("signed port") << "cn_iptcp:127.0.0.1[+1973]:VELTAR" << false << "" << 0 << "";
    QTest::newRow("text after the namespace") << "cn_iptcp:127.0.0.1[1973]:VELTAR x" << false << "" << 0 << "";
    QTest::newRow("line break after the namespace") << "cn_iptcp:127.0.0.1[1973]:VELTAR\n" << false << "" << 0 << "";
    QTest::newRow("text before the prefix") << " cn_iptcp:127.0.0.1[1973]:VELTAR" << false << "" << 0 << "";
    QTest::newRow("missing namespace") << "cn_iptcp:127.0.0.1[1973]:" << false << "" << 0 << "";
    QTest::newRow("missing host") << "cn_iptcp:[1973]:VELTAR" << false << "" << 0 << "";
    QTest::newRow("other transport") << "cn_ipx:127.0.0.1[1973]:VELTAR" << false << "" << 0 << "";
    QTest::newRow("empty") << "" << false << "" << 0 << "";
}

void TestWire::connString()
{
    QFETCH(QString, connString);
    QFETCH(bool, valid);
    const auto address = parseConnString(connString);
    QCOMPARE(address.has_value(), valid);
    // Rejected rows carry placeholder host, port and namespace values that are never read, because
    // the slot returns here.
    if (!valid)
        return;
    QTEST(address->host, "host");
    // Cast to int because the "port" column is declared as int, and QTEST needs matching types.
    QTEST(int(address->port), "port");
    QTEST(address->nameSpace, "nameSpace");
}

void TestWire::frame_data()
{
    QTest::addColumn<QList<QByteArray>>("fields");
    QTest::addColumn<QByteArray>("bytes");
    // A frame is an eight-digit, zero-padded decimal payload length followed by the payload, whose
    // fields are each written as `LENGTH:BYTES`. "3:CON" is 5 bytes and "6:VELTAR" is 8 bytes, so
    // the header is 00000013.
    QTest::newRow("connect") << QList<QByteArray>{"CON", "VELTAR"} << QByteArray("000000133:CON6:VELTAR");
    // "3:CAL" (5) + "1:1" (3) + "6:Xecute" (8) + "9:W 1+1,\"x\"" (11) = 27, hence 00000027.
    QTest::newRow("routine line") << QList<QByteArray>{"CAL", "1", "Xecute", "W 1+1,\"x\""}
                                  << QByteArray("000000273:CAL1:16:Xecute9:W 1+1,\"x\"");
    QTest::newRow("no fields") << QList<QByteArray>{} << QByteArray("00000000");
    QTest::newRow("one empty field") << QList<QByteArray>{""} << QByteArray("000000020:");
    // Field bytes are not interpreted: a NUL, a colon and 0xFF inside a field travel unchanged.
    // The explicit length 13 keeps the embedded NUL.
    QTest::newRow("binary bytes") << QList<QByteArray>{QByteArray("\0:\xFF", 3)}
                                  << QByteArray("000000053:\0:\xFF", 13);
    // A two-digit field length: "10:0123456789" is 13 bytes.
    QTest::newRow("ten-byte field") << QList<QByteArray>{"0123456789"} << QByteArray("0000001310:0123456789");
}

void TestWire::frame()
{
    QFETCH(QList<QByteArray>, fields);
    QFETCH(QByteArray, bytes);
    QCOMPARE(wire::frame(fields), bytes);
    // Drops the header and parses the rest, so each row also checks that framing and parsing are
    // inverses.
    const auto parsed = wire::Message::parse(bytes.mid(wire::HeaderSize));
    QVERIFY(parsed);
    QCOMPARE(fieldsOf(*parsed), fields);
}

void TestWire::header_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qsizetype>("length");
    QTest::newRow("small") << QByteArray("00000013") << qsizetype(13);
    QTest::newRow("zero") << QByteArray("00000000") << qsizetype(0);
    QTest::newRow("largest") << QByteArray("99999999") << qsizetype(99999999);
    // The header must be exactly eight ASCII digits. Leading zeros are required here, while
    // blanks, signs, letters and other widths are rejected.
    QTest::newRow("seven digits") << QByteArray("0000013") << qsizetype(-1);
    QTest::newRow("nine digits") << QByteArray("000000013") << qsizetype(-1);
    QTest::newRow("letter") << QByteArray("0000001x") << qsizetype(-1);
    QTest::newRow("blank padding") << QByteArray("      13") << qsizetype(-1);
    QTest::newRow("sign") << QByteArray("+0000013") << qsizetype(-1);
}

void TestWire::header()
{
    QFETCH(QByteArray, header);
    QFETCH(qsizetype, length);
    // value_or(-1) turns a rejected header into the -1 the table uses for "no length".
    QCOMPARE(wire::parseHeader(header).value_or(-1), length);
}

void TestWire::parseFields_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QList<QByteArray>>("fields");
    QTest::newRow("answer to connect") << QByteArray("2:OK5:40312") << QList<QByteArray>{"OK", "40312"};
    QTest::newRow("no fields") << QByteArray() << QList<QByteArray>{};
    // "0:" is a valid empty field, and one may appear at the start or at the end.
    QTest::newRow("empty fields") << QByteArray("0:2:OK0:") << QList<QByteArray>{"", "OK", ""};
    // The length alone decides where a field ends, so the colons and digits inside "1:2:3" do not
    // start new fields.
    QTest::newRow("colons and digits inside") << QByteArray("5:1:2:3") << QList<QByteArray>{"1:2:3"};
    QTest::newRow("every byte") << QByteArray("256:") + allBytes() << QList<QByteArray>{allBytes()};
}

void TestWire::parseFields()
{
    QFETCH(QByteArray, payload);
    QFETCH(QList<QByteArray>, fields);
    const auto message = wire::Message::parse(payload);
    QVERIFY(message);
    QCOMPARE(fieldsOf(*message), fields);
    // Encoding the parsed fields must give back the exact payload. So each accepted payload is in
    // the one canonical spelling, which is why zero-padded lengths are rejected below.
    QCOMPARE(wire::encodeFields(fields), payload);
}

void TestWire::malformedFields_data()
{
    QTest::addColumn<QByteArray>("payload");
    // The second field claims 9 bytes, but only 3 remain.
    QTest::newRow("length overruns the payload") << QByteArray("2:OK9:abc");
    QTest::newRow("missing colon") << QByteArray("2OK");
    QTest::newRow("garbage behind the last field") << QByteArray("2:OKx");
    // Unlike the header, a field length must not carry leading zeros.
    QTest::newRow("zero-padded length") << QByteArray("02:OK");
    QTest::newRow("signed length") << QByteArray("+2:OK");
    QTest::newRow("blank before the length") << QByteArray(" 2:OK");
    QTest::newRow("no length") << QByteArray(":OK");
    // Twenty digits exceed the 64-bit range, so the length must be rejected rather than wrapped to
    // some smaller value.
    QTest::newRow("absurd length") << QByteArray("99999999999999999999:x");
    // Digits with no colon after them do not make a field.
    QTest::newRow("length only") << QByteArray("5");
}

void TestWire::malformedFields()
{
    QFETCH(QByteArray, payload);
    QVERIFY(!wire::Message::parse(payload));
}

// Supplies main with a QCoreApplication, since these tests need no widgets.
QTEST_GUILESS_MAIN(TestWire)
#include "tst_wire.moc"
