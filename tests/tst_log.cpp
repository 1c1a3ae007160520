// The program log: calls never fail and leave no trace unless the log file is switched on; then
// one line per entry goes to the temp folder.

#include "shared/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using cacheapi::logeintrag;

// Every test starts with the log switched off and with no log file in either folder. The two
// temporary folders let TEMP and TMPDIR point at different places, so a test can tell which of
// them received the file.
class TestLog : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;
    QTemporaryDir m_tmpdir;

    // The path where the log file is expected in the given folder; its name begins with the
    // application name that initTestCase sets.
    QString file(const QTemporaryDir &dir) const { return dir.filePath(QStringLiteral("veltar-log.nlt")); }
    // Returns an empty list when the file cannot be opened, which covers the case where no file
    // was written. SkipEmptyParts drops the empty piece after the last newline, so the size of the
    // list is the number of entries.
    QStringList lines(const QTemporaryDir &dir) const
    {
        QFile f(file(dir));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase();
    void init();

    void offByDefault();
    void oneLinePerEntryUpToTheThreshold();
    void tmpdirWhenTempIsUnset();
    void unwritableFolderIsQuiet();
};

void TestLog::initTestCase()
{
    // Set once for the whole run, before any test writes.
    QCoreApplication::setApplicationName(QStringLiteral("veltar-log"));
}

// Runs before each test. Unsetting VELTAR_LOG switches the log off, and the remove calls clear any
// file that an earlier test left behind.
void TestLog::init()
{
    qunsetenv("VELTAR_LOG");
    qputenv("TEMP", m_temp.path().toLocal8Bit());
    qputenv("TMPDIR", m_tmpdir.path().toLocal8Bit());
    QFile::remove(file(m_temp));
    QFile::remove(file(m_tmpdir));
}

void TestLog::offByDefault()
{
    // With the switch unset, no level writes anything, not even 0 or 255, and neither does a text
    // of 100000 characters.
    for (int level : {0, 40, 50, 255})
        logeintrag(QStringLiteral("FMPass.Form_Load"), QStringLiteral("Start"), QString(), level);
    logeintrag(QString(), QString(), QString(100000, QLatin1Char('x')), 0);
    QVERIFY(!QFile::exists(file(m_temp)));
    QVERIFY(!QFile::exists(file(m_tmpdir)));
}

void TestLog::oneLinePerEntryUpToTheThreshold()
{
    // With a threshold of 40, the entries at levels 40 and 0 are written and the one at 50 is not,
    // which gives the two lines checked below.
    qputenv("VELTAR_LOG", "40");
    logeintrag(QStringLiteral("FMServer.Form_Load"), QStringLiteral("Start"), QString(), 40);
    logeintrag(QStringLiteral("FMPass.Form_Activate"), QStringLiteral("Kein Standardserver festgelegt"), QString(), 50);
    logeintrag(QStringLiteral("cacheapi.CacheFehlermeldung"), QStringLiteral("Vorgang\r\n\r\nZeile"),
               QStringLiteral("Fehler #7 Ä"), 0);
    const QStringList got = lines(m_temp);
    QCOMPARE(got.size(), 2); // level 50 lies above the threshold
    // Each line starts with a quote, then a two-digit dd.dd.dd date, a time with milliseconds and
    // a semicolon before the fields.
    const QRegularExpression stamp(QStringLiteral("^\"(\\d\\d)\\.(\\d\\d)\\.(\\d\\d) \\d\\d:\\d\\d:\\d\\d\\.\\d{3};"));
    for (const QString &line : got) {
        QVERIFY2(stamp.match(line).hasMatch(), qPrintable(line));
        QVERIFY(line.endsWith(QLatin1Char('"')));
    }
    QVERIFY(got[0].endsWith(QStringLiteral(";FMServer.Form_Load;Start;;40\"")));
    // The CR LF pairs in the text come out as a literal backslash followed by n, so
    // "Vorgang\r\n\r\nZeile" stays on one line. The Ä survives because lines() reads the file as
    // UTF-8.
    QVERIFY(got[1].endsWith(QStringLiteral(";cacheapi.CacheFehlermeldung;Vorgang\\n\\nZeile;Fehler #7 Ä;0\"")));
}

void TestLog::tmpdirWhenTempIsUnset()
{
    // With TEMP gone, the one entry has to land in the TMPDIR folder.
    qunsetenv("TEMP");
    qputenv("VELTAR_LOG", "255");
    logeintrag(QStringLiteral("cacheapi.Ende"), QStringLiteral("Start ENDE"), QString(), 0);
    QCOMPARE(lines(m_tmpdir).size(), 1);
}

void TestLog::unwritableFolderIsQuiet()
{
    qputenv("VELTAR_LOG", "255");
    // The first call must return quietly even though the folder does not exist. The second call,
    // with a valid folder but a non-numeric switch, must not create the file.
    qputenv("TEMP", "/nonexistent/veltar/folder");
    logeintrag(QStringLiteral("dbCall"), QStringLiteral("Command_:W 1"), QString(), 0);
    qputenv("VELTAR_LOG", "kein Wert");
    qputenv("TEMP", m_temp.path().toLocal8Bit());
    logeintrag(QStringLiteral("dbCall"), QStringLiteral("Command_:W 1"), QString(), 0);
    QVERIFY(!QFile::exists(file(m_temp))); // a switch that is not a number leaves the file off
}

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
