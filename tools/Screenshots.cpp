// Pictures of every window of the program, taken while a robot goes the clerk's way through it
// against a server with the demo data: the first start without a standard server, the server
// list and its menu, the login, the journal, the article search with the supplier search, the
// journal of one article, the print preview, the customer search, and the end.
//
//     veltar-screenshots FOLDER
//
// The program runs as it does for the clerk (scripts/screenshots sets up the screen, the server
// and empty settings); the pictures go into FOLDER.

#include "Robot.h"
#include "access/Session.h"
#include "app/FMStart.h"
#include "app/ProgramStart.h"
#include "search/VeltarSu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

const QString kMain = QStringLiteral("Veltar Warenzugangsprotokoll");
const QString kLogin = QStringLiteral("VELTAR Benutzeranmeldung");
const QString kServers = QStringLiteral("VELTAR Server");
const QString kArticles = QStringLiteral("Suche nach Artikel");
const QString kSuppliers = QStringLiteral("Suche nach Lieferant");
const QString kCustomers = QStringLiteral("Suche nach Kunden");

// The control of that name in the shown window with that caption.
template <typename Control>
Control *control(const QString &caption, const char *name)
{
    QWidget *window = shownWindow(caption);
    return window ? window->findChild<Control *>(QLatin1String(name)) : nullptr;
}

QWidget *window(const QString &caption)
{
    return shownWindow(caption);
}

// The window the user works in: the active modal one with that caption.
bool onTop(const QString &caption)
{
    const QWidget *top = QApplication::activeModalWidget();
    return top && top->isVisible() && top->windowTitle() == caption;
}

// The main window waits for the user: no modal window over it and no query running.
bool mainIdle()
{
    auto *timer = control<QTimer>(kMain, "Timer1");
    return !QApplication::activeModalWidget() && timer && !timer->isActive() && !QApplication::overrideCursor();
}

int rows(const QString &caption, const char *list)
{
    auto *view = control<QAbstractItemView>(caption, list);
    return view ? view->model()->rowCount() : 0;
}

void click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(widget, button);
}

void clickRow(QAbstractItemView *view, int row, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(view->viewport(), button, {}, view->visualRect(view->model()->index(row, 0)).center());
}

void doubleClickRow(QAbstractItemView *view, int row)
{
    const QPoint where = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, where);
}

void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

QMenu *shownMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// The push button with that caption in the window.
QPushButton *button(const QString &caption, const QString &text)
{
    QWidget *shown = window(caption);
    for (QPushButton *push : shown ? shown->findChildren<QPushButton *>() : QList<QPushButton *>()) {
        if (push->text() == text)
            return push;
    }
    return nullptr;
}

QString text(const QString &caption, const char *field)
{
    auto *edit = control<QLineEdit>(caption, field);
    return edit ? edit->text() : QString();
}

// No standard server yet: the message, the server list, its menu, the standard entry, the
// question before editing (answered No).
void firstStart(Robot &robot)
{
    robot.then("Standardserver?", [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); }, [&robot] {
        QWidget *box = QApplication::activeModalWidget();
        robot.picture(QStringLiteral("01-standardserver"), *box);
        QTest::keyClick(box, Qt::Key_Return);
    });
    robot.then("the server list", [] { return onTop(kServers) && rows(kServers, "ctList") >= 3; }, [&robot] {
        robot.picture(QStringLiteral("02-serverliste"), *window(kServers));
        auto *list = control<QAbstractItemView>(kServers, "ctList");
        clickRow(list, 0);
        clickRow(list, 0, Qt::RightButton);
    });
    robot.then("its menu", [] { return shownMenu(); }, [&robot] {
        QMenu *menu = shownMenu();
        robot.picture(QStringLiteral("03-serverliste-menue"), *window(kServers), menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
    });
    robot.then("the standard entry", [] { return !shownMenu() && onTop(kServers) && !text(kServers, "BFIRMA").isEmpty(); },
               [&robot] {
                   robot.picture(QStringLiteral("04-serverliste-standard"), *window(kServers));
                   click(button(kServers, QStringLiteral("Ändern")));
               });
    robot.then("\"Änderungen erlauben?\"", [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
               [&robot] {
                   auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                   robot.picture(QStringLiteral("05-aenderungen-erlauben"), *box);
                   click(box->button(QMessageBox::No));
               });
    robot.then("back to the login", [] { return onTop(kServers); }, [] {
        click(button(kServers, QStringLiteral("Zurück")));
    });
}

// The password and the location, then "Anmelden".
void login(Robot &robot)
{
    robot.then("the login", [] { return onTop(kLogin); }, [] {
        typeInto(control<QLineEdit>(kLogin, "BPASSWORT"), QStringLiteral("geheim"));
        auto *location = control<QComboBox>(kLogin, "co_standort");
        location->setFocus();
        QTest::keyClick(location, Qt::Key_Down);
    });
    robot.then("the login filled in", [] { return onTop(kLogin) && text(kLogin, "BPASSWORT") == QLatin1String("geheim"); },
               [&robot] {
                   robot.picture(QStringLiteral("06-anmeldung"), *window(kLogin));
                   click(button(kLogin, QStringLiteral("Anmelden")));
               });
}

// The main window, its date field's calendar, today's journal.
void todaysJournal(Robot &robot)
{
    robot.then("the main window", [] { return window(kMain) && mainIdle(); }, [&robot] {
        robot.picture(QStringLiteral("07-hauptfenster"), *window(kMain));
        auto *date = control<QWidget>(kMain, "TXTDatum");
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
    });
    robot.then("the calendar", [] { return QApplication::activePopupWidget(); }, [&robot] {
        robot.picture(QStringLiteral("08-kalender"), *window(kMain), QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    });
    robot.then("\"Suchen\"", [] { return !QApplication::activePopupWidget() && mainIdle(); }, [] {
        click(control<QPushButton>(kMain, "BUSuch"));
    });
    robot.then("today's journal", [] { return mainIdle() && rows(kMain, "List1") > 0; }, [&robot] {
        robot.picture(QStringLiteral("09-protokoll"), *window(kMain));
        click(control<QPushButton>(kMain, "Suchen"));
    });
}

// The article search, Enter in its search field, the supplier search behind its supplier
// button, the choice of an article.
void articleSearch(Robot &robot)
{
    robot.then("the article search", [] { return onTop(kArticles); }, [] {
        auto *field = control<QLineEdit>(kArticles, "SKBEZ");
        typeInto(field, QStringLiteral("K"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    robot.then("its hits", [] { return onTop(kArticles) && rows(kArticles, "ARTSULI") > 0; }, [&robot] {
        robot.picture(QStringLiteral("10-artikelsuche"), *window(kArticles));
        click(control<QPushButton>(kArticles, "Suchen"));
    });
    robot.then("the supplier search", [] { return onTop(kSuppliers); }, [] {
        auto *field = control<QLineEdit>(kSuppliers, "SKBEZ");
        typeInto(field, QStringLiteral("WEBER"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    robot.then("its suppliers", [] { return onTop(kSuppliers) && rows(kSuppliers, "LNRSULI") > 0; }, [&robot] {
        robot.picture(QStringLiteral("11-lieferantensuche"), *window(kSuppliers));
        doubleClickRow(control<QAbstractItemView>(kSuppliers, "LNRSULI"), 0);
    });
    robot.then("the supplier chosen", [] { return onTop(kArticles) && !text(kArticles, "SLNR").isEmpty(); }, [&robot] {
        robot.picture(QStringLiteral("12-artikelsuche-lieferant"), *window(kArticles));
        doubleClickRow(control<QAbstractItemView>(kArticles, "ARTSULI"), 0);
    });
}

// The journal of the chosen article, its print preview, the customer search, the end.
void articleJournalAndEnd(Robot &robot)
{
    robot.then("the article chosen", [] { return mainIdle() && !text(kMain, "TXTAnr").isEmpty(); }, [] {
        click(control<QPushButton>(kMain, "BUSuch"));
    });
    robot.then("the article's journal", [] { return mainIdle() && rows(kMain, "List1") > 0; }, [&robot] {
        robot.picture(QStringLiteral("13-protokoll-artikel"), *window(kMain));
        click(control<QPushButton>(kMain, "BUDruck"));
    });
    robot.then("the print preview", [] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        auto *pages = preview ? preview->findChild<QPrintPreviewWidget *>() : nullptr;
        return pages && pages->pageCount() > 0;
    }, [&robot] {
        QWidget *preview = QApplication::activeModalWidget();
        robot.picture(QStringLiteral("14-druckvorschau"), *preview);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    robot.then("nothing opens the customer search but its opener", [] { return mainIdle(); }, [] {
        VeltarSu::vt_knr_su();
    });
    robot.then("the customer search", [] { return onTop(kCustomers); }, [] {
        auto *field = control<QLineEdit>(kCustomers, "SKBEZ");
        typeInto(field, QStringLiteral("E"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    robot.then("its customers", [] { return onTop(kCustomers) && rows(kCustomers, "KNRSULI") > 0; }, [&robot] {
        robot.picture(QStringLiteral("15-kundensuche"), *window(kCustomers));
        QTest::keyClick(window(kCustomers), Qt::Key_Escape);
    });
    robot.then("\"Schliessen\"", [] { return mainIdle(); }, [] { click(control<QPushButton>(kMain, "BUClose")); });
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltar-screenshots FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    programstart::prepare(app);
    cacheapi::hooks().commandLine = [] { return QString(); }; // the folder is no start-up record
    Robot robot(QString::fromLocal8Bit(argv[1]));
    QObject::connect(&robot, &Robot::stuck, [](const QString &what) {
        std::fprintf(stderr, "veltar-screenshots: waited in vain for: %s\n", qPrintable(what));
        std::_Exit(1);
    });
    firstStart(robot);
    login(robot);
    todaysJournal(robot);
    articleSearch(robot);
    articleJournalAndEnd(robot);
    robot.start();
    FMStart::instance().show();
    return app.exec();
}
