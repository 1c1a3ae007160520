// veltar-smoke [connstring]: connects to the database server, reads the administrator's person
// record and the last week of company 1's goods-receipt journal (branch 0), and prints them.

#include "server/TcpFactory.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

namespace {

// Used when no argument is given, through app.arguments().value(1, ...).
const QString kDefaultConnString = QStringLiteral("cn_iptcp:127.0.0.1[1973]:VELTAR");
constexpr int kShownRows = 10;

// Opens the person record by its ID and reads three properties; PNAME is passed through the server
// method PNAMELogicalToODBC before it is printed, and the object is closed with sys_close at the
// end.
void showPerson(server::Factory &factory, QTextStream &out)
{
    const auto person = factory.openObject(QStringLiteral("VT.ParPersEdv"), QStringLiteral("1||ADM"));
    const QString name = person->property(QStringLiteral("PNAME"));
    out << "PNAME: " << person->call(QStringLiteral("PNAMELogicalToODBC"), {name}) << '\n';
    out << "AKTIV: " << person->property(QStringLiteral("AKTIV")) << '\n';
    out << "FAJN:  " << person->property(QStringLiteral("FAJN")) << '\n';
    person->call(QStringLiteral("sys_close"));
}

void showJournal(server::Factory &factory, QTextStream &out)
{
    const auto journal = factory.newObject(QStringLiteral("VT.WazugJour"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // getliste returns a handle, and the Liste query of VT.XW is then executed with that handle,
    // so getliste must come before execute.
    const QString handle = journal->call(QStringLiteral("getliste"), {"1", "0", today, "", "7", "0"});
    const auto rows = factory.resultSet(QStringLiteral("VT.XW"), QStringLiteral("Liste"));
    rows->execute({handle});
    int count = 0;
    // Counts every row but prints only column 1 of the first kShownRows rows.
    for (; rows->next(); ++count) {
        if (count < kShownRows)
            out << rows->columnValue(1) << '\n';
    }
    out << "Zeilen: " << count << '\n';
    rows->close();
    journal->call(QStringLiteral("sys_close"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString connString = app.arguments().value(1, kDefaultConnString);
    server::TcpFactory factory;
    // A failed connection is reported through connectError without an exception; errors in the
    // calls that follow arrive as ServerError.
    if (!factory.connect(connString)) {
        err << "Keine Verbindung zu " << connString << ": " << factory.connectError() << '\n';
        return 1;
    }
    try {
        out << "Job: " << factory.jobNumber() << '\n';
        showPerson(factory, out);
        showJournal(factory, out);
    } catch (const server::ServerError &error) {
        // Flushed first, so the lines already printed appear before the error message.
        out.flush();
        err << "Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
    // Reached only on success; on a ServerError the program returns 1 without disconnecting.
    factory.disconnect();
    return 0;
}
