// The three search openers against the reference server's demo data: a double-click on a found
// row chooses its number and closes the dialog, the close box chooses nothing and forgets the
// choice of an earlier opening; either way the dialog's place is kept.

#include "search/VeltarSu.h"
#include "search/VirtualList.h"
#include "shared/Prompt.h"
#include "shared/Settings.h"
#include "support/AnsweredBoxes.h"
#include "support/ProgramLog.h"
#include "support/ProgramState.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"
#include "support/Widgets.h"

#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <functional>

using VeltarSu::module;

namespace {

// One opener and what tells its choice.
struct Opener {
    QString (*open)();
    QString VeltarSu::Module::*choice;
    QString (*hit)(int row); // the number of the search's row, from 1
    QString list;            // the dialog's list
    QString text;            // a search text with at least three rows
    QString chosenLog;       // the log entry of a choice; %1 is the number chosen
};

const QMap<QString, Opener> &openers()
{
    static const QMap<QString, Opener> table{
        {"vt_ar_su",
         {VeltarSu::vt_ar_su, &VeltarSu::Module::ArtsuWahl, [](int row) { return module().ArtsuZeilen[row].ArtNr; },
          "ARTSULI", "AEPFEL", "FMArtsu.ARTSULI_DblClick;Ende;;0"}},
        {"vt_lnr_su",
         {VeltarSu::vt_lnr_su, &VeltarSu::Module::LnrsuWahl, [](int row) { return module().LnrsuZeilen[row].Nr; },
          "LNRSULI", "JAEGER", "FMLnrsu.LNRSULI_DblClick;Ende;%1;40"}},
        {"vt_knr_su",
         {VeltarSu::vt_knr_su, &VeltarSu::Module::KnrsuWahl, [](int row) { return module().KnrsuZeilen[row].Nr; },
          "KNRSULI", "GASTHOF", "FMKnrsu.KNRSULI_DblClick;Ende;%1;40"}},
    };
    return table;
}

// Types the search text and presses the search button.
void search(QDialog &dialog, const Opener &opener)
{
    testsupport::child<QLineEdit>(dialog, QStringLiteral("SKBEZ")).setText(opener.text);
    testsupport::child<QPushButton>(dialog, QStringLiteral("BUSuch")).click();
}

} // namespace

class TestSearchOpeners : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    testsupport::ProgramLog m_log;
    QList<prompt::Message> m_boxes;

    // Opens the search; `play` acts in its dialog. Returns what the opener returned.
    QString run(const Opener &opener, const std::function<void(QDialog &)> &play);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void doubleClickChoosesTheRow_data();
    void doubleClickChoosesTheRow();
    void closeBoxChoosesNothing_data();
    void closeBoxChoosesNothing();
};

void TestSearchOpeners::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TestSearchOpeners::init()
{
    testsupport::clerkSession(m_server.connString());
    m_boxes.clear();
    testsupport::answerBoxesWithOk(m_boxes);
    m_log.clear();
}

void TestSearchOpeners::cleanupTestCase()
{
    testsupport::resetProgram();
    m_server.stop();
}

QString TestSearchOpeners::run(const Opener &opener, const std::function<void(QDialog &)> &play)
{
    prompt::setPlayer([play](QDialog &dialog) {
        if (QTest::qWaitForWindowExposed(&dialog))
            play(dialog);
    });
    return opener.open();
}

void TestSearchOpeners::doubleClickChoosesTheRow_data()
{
    QTest::addColumn<QString>("opener");
    for (const QString &name : openers().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestSearchOpeners::doubleClickChoosesTheRow()
{
    QFETCH(QString, opener);
    const Opener &o = openers()[opener];
    bool closed = false;
    QString window;
    const QString chosen = run(o, [&](QDialog &dialog) {
        window = QString::fromLatin1(dialog.metaObject()->className());
        search(dialog, o);
        testsupport::doubleClickCell(testsupport::child<VirtualList>(dialog, o.list), 2, 1);
        closed = !dialog.isVisible();
    });
    QVERIFY(closed);
    QVERIFY(!chosen.isEmpty());
    QCOMPARE(chosen, o.hit(3));
    QCOMPARE(module().*o.choice, chosen);
    QVERIFY(m_log.entries().contains(o.chosenLog.arg(chosen)));
    QVERIFY(!settings::read(QStringLiteral("RazodorOD"), QStringLiteral("Windowpos"), window).isEmpty());
    QVERIFY(m_boxes.isEmpty());
}

void TestSearchOpeners::closeBoxChoosesNothing_data()
{
    doubleClickChoosesTheRow_data();
}

void TestSearchOpeners::closeBoxChoosesNothing()
{
    QFETCH(QString, opener);
    const Opener &o = openers()[opener];
    module().*o.choice = QStringLiteral("10173"); // a choice of an earlier opening
    QString window;
    const QString chosen = run(o, [&](QDialog &dialog) {
        window = QString::fromLatin1(dialog.metaObject()->className());
        search(dialog, o);
        testsupport::child<VirtualList>(dialog, o.list).setCurrentRow(3);
        testsupport::pressCloseBox(dialog);
    });
    QCOMPARE(chosen, QString());
    QCOMPARE(module().*o.choice, QString());
    const QStringList log = m_log.entries();
    QCOMPARE(log.first(), QStringLiteral("VeltarSU.%1;Start;;0").arg(opener));
    QCOMPARE(log.last(), QStringLiteral("VeltarSU.%1;Ende;;0").arg(opener));
    QVERIFY(!settings::read(QStringLiteral("RazodorOD"), QStringLiteral("Windowpos"), window).isEmpty());
    QVERIFY(m_boxes.isEmpty());
}

QTEST_MAIN(TestSearchOpeners)
#include "tst_search_openers.moc"
