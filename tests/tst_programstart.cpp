// The program as a command: --help and --version answered without a window, every other
// command line taken as the start-up record, Qt's own dialogs in the user's language, and an
// installation that puts the program, its desktop entry and its icon in their places.

#include "app/ProgramStart.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTranslator>

// Tests the program's start-up from outside the window code. `informationRequest` gets the whole
// command line, program name first, plus a stream. It returns an exit code only when it answered
// the request itself, and then it has written the answer. Otherwise it returns nothing and writes
// nothing, and the arguments go on as the start-up record. The built program is also run with no
// display, Qt translations are loaded into the core application, and the build is installed into a
// temporary prefix with cmake.
class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    void commandLines_data();
    void commandLines();
    void programAnswersWithoutDisplay_data();
    void programAnswersWithoutDisplay();
    void qtDialogsSpeakTheUsersLanguage();
    void installPutsEverythingInPlace();
};

void TestProgramStart::commandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // -1: no answer, the program starts
    QTest::addColumn<QString>("answer");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Aufruf: veltar [FIRMA FILIALE CODE PASSWORT";
    QTest::newRow("short help") << QStringList{"-h"} << 0 << "Startsatz";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "veltar (Veltar Warenzugangsprotokoll) " VELTAR_VERSION "\n";
    QTest::newRow("no arguments") << QStringList{} << -1 << "";
    QTest::newRow("start-up record") << QStringList{"1", "0", "ADM", "geheim", "127.0.0.1", "1973", "VELTAR"} << -1 << "";
    // The fourth argument stands in the password place, so it must reach the start-up record even
    // though it spells an option.
    QTest::newRow("password that reads like an option") << QStringList{"1", "0", "ADM", "--help"} << -1 << "";
}

void TestProgramStart::commandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, answer);
    QString written;
    QTextStream out(&written);
    // The program name is prepended because the function expects a full argument vector with
    // argv[0].
    const auto result = programstart::informationRequest(QStringList{"veltar"} + arguments, out);
    out.flush();
    // An empty optional becomes -1, the column's marker for "no answer".
    QCOMPARE(result.value_or(-1), exitCode);
    QVERIFY2(written.contains(answer), qPrintable(written));
    // Any text contains the empty string, so for the rows without an answer only this emptiness
    // check tests the output.
    QCOMPARE(written.isEmpty(), exitCode == -1);
}

void TestProgramStart::programAnswersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("answer");
    QTest::newRow("help") << "--help" << "Personalcode, höchstens drei Zeichen";
    QTest::newRow("version") << "--version" << VELTAR_VERSION;
}

void TestProgramStart::programAnswersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, answer);
    QProcess program;
    auto environment = QProcessEnvironment::systemEnvironment();
    // Both variables are removed so the child has no display to reach; a normal exit with code 0
    // then shows that help and version are answered without one.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELTAR_PROGRAM), {option});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QString::fromUtf8(program.readAllStandardOutput()).contains(answer));
}

void TestProgramStart::qtDialogsSpeakTheUsersLanguage()
{
    // The function returns true when it loaded Qt's catalogue for the locale; the two lookups then
    // prove the catalogues are installed in the running application.
    QVERIFY(programstart::installQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::German, QLocale::Germany)));
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"), QStringLiteral("Druckvorschau"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // The test expects false for Zulu, so the result reports whether a translation was actually
    // loaded.
    QVERIFY(!programstart::installQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Zulu)));
}

void TestProgramStart::installPutsEverythingInPlace()
{
    // The directory is removed when the test ends, so the installation leaves nothing behind.
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral("cmake"), {"--install", QStringLiteral(VELTAR_BUILD_DIR), "--prefix", prefix.path()});
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    for (const char *file : {"bin/veltar", "share/applications/veltar.desktop", "share/icons/hicolor/scalable/apps/veltar.svg"})
        QVERIFY2(QFile::exists(prefix.filePath(QLatin1String(file))), file);
    QFile desktop(prefix.filePath(QStringLiteral("share/applications/veltar.desktop")));
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    const QByteArray entry = desktop.readAll();
    // Matching with a newline on both sides accepts only whole lines, not a longer value that
    // starts the same way.
    QVERIFY(entry.contains("\nExec=veltar\n") && entry.contains("\nIcon=veltar\n"));
}

// Only a QCoreApplication is created, and the translations above are installed into it.
QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
