// The stored login record: the password transform and its round trip through the settings
// file, the start-up record's acceptance checks and what counts as a number in them.

#include "login/LoginStore.h"
#include "shared/Settings.h"

#include <QFile>
#include <QTest>

using namespace cacheapi;

namespace {

// Must match the application name the login store writes to, since init removes this file and the
// round trip test opens it.
const QString kApp = QStringLiteral("Cache Login");

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // Each test starts without a settings file.
    void init() { QFile::remove(settings::fileName(kApp)); }

    void passwordTransform_data();
    void passwordTransform();
    void storedPasswordRoundTrip_data();
    void storedPasswordRoundTrip();
    void absentValuesTakeTheDefault();
    void numbers_data();
    void numbers();
    void startRecordAccepted_data();
    void startRecordAccepted();
};

void TestSettings::passwordTransform_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readBack");
    // Applying the transform twice gives back the plain text for characters in the code page; a
    // character outside it comes back as '?'.
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("letters and digits") << "kasse1" << "hbppf2" << "kasse1";
    QTest::newRow("case kept") << "Geheim" << "Dfkfjn" << "Geheim";
    QTest::newRow("umlaut") << "ä" << "ç" << "ä";
    QTest::newRow("euro sign to f with hook") << "€" << "ƒ" << "€";
    QTest::newRow("undefined byte of the code page") << "‚" << QString(QChar(0x81)) << "‚";
    QTest::newRow("outside the code page") << "aΩb" << "b<a" << "a?b";
    // The emoji is two UTF-16 units but is transformed into one character, so it reads back as a
    // single '?'.
    QTest::newRow("outside the basic plane") << "x😀" << "{<" << "x?";
}

void TestSettings::passwordTransform()
{
    QFETCH(QString, plain);
    QFETCH(QString, stored);
    QFETCH(QString, readBack);
    const QString transformed = PasswortCodieren(plain);
    QCOMPARE(transformed, stored);
    // The transform is applied again to its own output to read the password back.
    QCOMPARE(PasswortCodieren(transformed), readBack);
}

void TestSettings::storedPasswordRoundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("plain letters") << "geheim" << "geheim";
    // Leading and trailing spaces and the ini file's special characters must survive the round
    // trip through the file.
    QTest::newRow("ini syntax characters") << " a=b;c#d\"e\\f,g[h] " << " a=b;c#d\"e\\f,g[h] ";
    QTest::newRow("control characters after the transform") << "\x01\x02‚" << "\x01\x02‚";
    QTest::newRow("outside the code page") << "pä€Ω" << "pä€?";
}

void TestSettings::storedPasswordRoundTrip()
{
    QFETCH(QString, plain);
    QFETCH(QString, readBack);
    // The password is stored transformed and read back with the same transform.
    storeLogin(QStringLiteral("Passwort"), PasswortCodieren(plain));
    QCOMPARE(PasswortCodieren(storedLogin(QStringLiteral("Passwort"))), readBack);

    QFile file(settings::fileName(kApp));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The plain text check is skipped for trimmed text of two characters or fewer, which could
    // occur in the file by chance.
    if (plain.trimmed().size() > 2)
        QVERIFY2(!QString::fromUtf8(file.readAll()).contains(plain.trimmed()), "password stored in plain text");
    // The settings file must grant no read or write permission to group or others.
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

void TestSettings::absentValuesTakeTheDefault()
{
    QCOMPARE(storedLogin(QStringLiteral("Port"), QStringLiteral("1973")), QStringLiteral("1973"));
    storeLogin(QStringLiteral("Port"), QString());
    // The default applies only to an absent key.
    QCOMPARE(storedLogin(QStringLiteral("Port"), QStringLiteral("1973")), QString()); // stored empty stays empty
    QCOMPARE(defaultServerAddress(), QStringLiteral("127.0.0.1"));
}

void TestSettings::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("digits") << "12" << true;
    QTest::newRow("zero") << "0" << true;
    // A sign, a decimal point and surrounding blanks are accepted; empty, blank, inf and nan are
    // not.
    QTest::newRow("sign") << "-3" << true;
    QTest::newRow("plus sign") << "+3" << true;
    QTest::newRow("decimal point") << "1.5" << true;
    QTest::newRow("blanks around") << " 7 " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("letters") << "ADM" << false;
    QTest::newRow("digits then letters") << "12a" << false;
    QTest::newRow("7-bit code") << "M]L" << false;
    QTest::newRow("infinity") << "inf" << false;
    QTest::newRow("not a number") << "nan" << false;
}

void TestSettings::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(isNumeric(text), numeric);
}

void TestSettings::startRecordAccepted_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("accepted");
    // Fields are separated by single spaces; company and branch must be present, and a third
    // field, if present, must be a non-numeric code of three characters.
    QTest::newRow("all nine fields") << "1 0 ADM geheim 127.0.0.1 1973 VELTAR 2026 x" << true;
    QTest::newRow("first five fields") << "1 0 ADM geheim 127.0.0.1" << true;
    // Empty fields after the fourth are accepted.
    QTest::newRow("two spaces in a row") << "1 0 ADM geheim  4711" << true;
    QTest::newRow("no code") << "1 0" << true;
    QTest::newRow("code of three with 7-bit letter") << "1 0 M]L kasse1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("code of four characters") << "1 0 ADMI geheim" << false;
    QTest::newRow("numeric code") << "1 0 123 geheim" << false;
    QTest::newRow("company not a number") << "A 0 ADM geheim" << false;
    // Company and branch go into routine lines unquoted, which take digits only.
    QTest::newRow("company with a sign") << "+1 0 ADM geheim" << false;
    QTest::newRow("negative company") << "-1 0 ADM geheim" << false;
    QTest::newRow("company with an exponent") << "1e3 0 ADM geheim" << false;
    QTest::newRow("branch with a decimal point") << "1 1.5 ADM geheim" << false;
    QTest::newRow("company with a tab after it") << "1\t 0 ADM geheim" << false;
    QTest::newRow("branch not a number") << "1 X ADM geheim" << false;
    QTest::newRow("company only: no branch") << "2" << false;
    QTest::newRow("two spaces: empty branch") << "1  ADM geheim" << false;
    QTest::newRow("leading space: empty company") << " 1 0 ADM" << false;
}

void TestSettings::startRecordAccepted()
{
    QFETCH(QString, record);
    QFETCH(bool, accepted);
    // Qualified because the slot of the same name hides the free function inside this member.
    QCOMPARE(cacheapi::startRecordAccepted(record), accepted);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
