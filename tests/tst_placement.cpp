// Window placement: frames kept in twips under a key, restored on load, kept on screen.

#include "placement/Placement.h"
#include "placement/Twips.h"
#include "shared/Settings.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace Module1;

namespace {

// The application name and section under which the placement tests write their frames.
const QString kApp = QStringLiteral("RazodorOD");
const QString kSection = QStringLiteral("Windowpos");

} // namespace

// Each test stores a frame as twips text, in the order left|top|width|height, then loads or saves
// a window and checks its geometry in pixels.
class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    // Deletes the settings file before each test, so no frame stored by an earlier test is read.
    void init() { QFile::remove(settings::fileName(kApp)); }

    void nothingStored();
    void storedFrameIsRestored();
    void twoPiecesGiveTheSmallestSize();
    void savedInTwipsAndReadBack();
    void restoredWindowDoesNotGrow();
    void minimisedWindowIsNotSaved();
    void offScreenFrameIsPulledBack();
    void settingsFileIsPrivate();
};

void TestPlacement::nothingStored()
{
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    // With no stored key, loading returns false and leaves the geometry unchanged.
    QVERIFY(!FensterPosLaden(window, QStringLiteral("FMArtsu")));
    QCOMPARE(window.geometry(), QRect(10, 20, 300, 200));
}

void TestPlacement::storedFrameIsRestored()
{
    // At 15 twips per pixel, "1500|750|6000|4500" becomes position 100,50 and size 400×300.
    QCOMPARE(twips::perPixel(), 15.0); // 96 dpi on the offscreen screen
    settings::write(kApp, kSection, QStringLiteral("FMLnrsu"), QStringLiteral("1500|750|6000|4500"));
    QWidget window;
    QVERIFY(FensterPosLaden(window, QStringLiteral("FMLnrsu")));
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(100, 50));
    QCOMPARE(window.frameGeometry().size(), QSize(400, 300));
}

void TestPlacement::twoPiecesGiveTheSmallestSize()
{
    // Only left and top are stored: 1500/15 = 100 and 3000/15 = 200.
    settings::write(kApp, kSection, QStringLiteral("FMPass"), QStringLiteral("1500|3000"));
    QWidget window;
    window.setMinimumSize(120, 80);
    QVERIFY(FensterPosLaden(window, QStringLiteral("FMPass")));
    QCOMPARE(window.pos(), QPoint(100, 200));
    // With no stored size, the window takes its minimum size of 120×80.
    QCOMPARE(window.size(), QSize(120, 80));
}

void TestPlacement::savedInTwipsAndReadBack()
{
    QWidget window;
    window.setGeometry(40, 60, 320, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Saves the frame, including decorations, multiplied by 15 into twips.
    FensterPosSpeichern(window, QStringLiteral("FMQuendra"));
    const QRect frame = window.frameGeometry();
    QCOMPARE(settings::read(kApp, kSection, QStringLiteral("FMQuendra")),
             QStringLiteral("%1|%2|%3|%4").arg(frame.left() * 15).arg(frame.top() * 15).arg(frame.width() * 15)
                 .arg(frame.height() * 15));
    QWidget again;
    QVERIFY(FensterPosLaden(again, QStringLiteral("FMQuendra")));
    QCOMPARE(again.frameGeometry().topLeft(), frame.topLeft());
}

// Three load-show-save cycles; an unchanged stored string shows that the size does not drift by
// the frame decoration on each cycle.
void TestPlacement::restoredWindowDoesNotGrow()
{
    settings::write(kApp, kSection, QStringLiteral("FMQuendra"), QStringLiteral("1500|1500|6000|4500"));
    for (int start = 0; start < 3; ++start) {
        QWidget window;
        QVERIFY(FensterPosLaden(window, QStringLiteral("FMQuendra"))); // before it is shown
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits because the platform may apply the size after the window is exposed.
        QTRY_COMPARE(window.frameGeometry().size(), QSize(400, 300));
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(100, 100));
        FensterPosSpeichern(window, QStringLiteral("FMQuendra"));
    }
    QCOMPARE(settings::read(kApp, kSection, QStringLiteral("FMQuendra")), QStringLiteral("1500|1500|6000|4500"));
}

void TestPlacement::minimisedWindowIsNotSaved()
{
    settings::write(kApp, kSection, QStringLiteral("FMArtsu"), QStringLiteral("15|15|1500|1500"));
    QWidget window;
    window.setGeometry(40, 60, 320, 240);
    // The window is minimised before saving.
    window.showMinimized();
    QVERIFY(window.isMinimized());
    FensterPosSpeichern(window, QStringLiteral("FMArtsu"));
    // The save is skipped while the window is minimised, so the earlier value stays.
    QCOMPARE(settings::read(kApp, kSection, QStringLiteral("FMArtsu")), QStringLiteral("15|15|1500|1500"));
}

void TestPlacement::offScreenFrameIsPulledBack()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored frame lies 500 pixels past the right edge and 900 pixels above the top of the
    // available area.
    settings::write(kApp, kSection, QStringLiteral("FMServer"),
                    QStringLiteral("%1|%2|3000|1500").arg((area.right() + 500) * 15).arg(-900 * 15));
    QWidget window;
    QVERIFY(FensterPosLaden(window, QStringLiteral("FMServer")));
    QVERIFY2(area.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1,%2").arg(window.x()).arg(window.y())));
    // Only the position is moved back into the available area; the size stays 3000/15 = 200 by
    // 1500/15 = 100.
    QCOMPARE(window.frameGeometry().size(), QSize(200, 100));
    // A frame that is partly on the screen stays where it was put.
    settings::write(kApp, kSection, QStringLiteral("FMServer"), QStringLiteral("-750|0|3000|1500"));
    QVERIFY(FensterPosLaden(window, QStringLiteral("FMServer")));
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(-50, 0));
}

void TestPlacement::settingsFileIsPrivate()
{
    settings::write(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Passwort"), QStringLiteral("dfkfjl"));
    // The settings file must have no group or other read or write bits.
    QCOMPARE(QFile::permissions(settings::fileName(QStringLiteral("Cache Login")))
                 & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QCOMPARE(settings::read(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Passwort")),
             QStringLiteral("dfkfjl"));
    // The settings file must lie under XDG_CONFIG_HOME.
    QVERIFY(settings::fileName(QStringLiteral("Cache Login")).startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
