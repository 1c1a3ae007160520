// The program's message boxes as the user sees them: wide enough for their whole title, with
// buttons in the user's language, answering with the button pressed.

#include "app/ProgramStart.h"
#include "shared/Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestPrompt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boxAsTheUserSeesIt_data();
    void boxAsTheUserSeesIt();
};

void TestPrompt::initTestCase()
{
    QVERIFY(programstart::installQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::German, QLocale::Germany)));
}

void TestPrompt::boxAsTheUserSeesIt_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("question with a title longer than its text")
        << "Anmeldung an Caché" << "Änderungen erlauben?" << QStringList{"&Ja", "&Nein"};
    QTest::newRow("short message") << "Standardserver?" << "Kurz." << QStringList{"OK"};
}

void TestPrompt::boxAsTheUserSeesIt()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    const bool yesNo = buttons.size() == 2;
    int width = 0;
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box && QTest::qWaitForWindowExposed(box));
        width = box->width();
        for (QAbstractButton *button : box->buttons())
            captions << button->text();
        box->button(yesNo ? QMessageBox::No : QMessageBox::Ok)->click();
    });
    const prompt::Answer answer =
        prompt::show({title, text, prompt::Icon::None, yesNo ? prompt::Buttons::YesNo : prompt::Buttons::Ok});
    QCOMPARE(answer, yesNo ? prompt::Answer::No : prompt::Answer::Ok);
    captions.sort();
    QCOMPARE(captions, buttons);
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The title in the window manager's bold face, and room for the frame's icon and buttons.
    QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(title) + 100, qPrintable(QString::number(width)));
}

QTEST_MAIN(TestPrompt)
#include "tst_prompt.moc"
