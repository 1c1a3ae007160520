#include "DbCall.h"

#include "Global.h"
#include "Session.h"
#include "shared/Log.h"
#include "shared/Prompt.h"

namespace cacheapi {

namespace {

constexpr int kFieldStep = 10;

// Runs the line inside the busy guard; failures are raised to the caller after the guard closed.
// A session that cannot be set up counts as a failed call too, rather than ending the program.
QString xecute(const RoutineLine &line)
{
    bool begun = false;
    try {
        ZugriffBeginn(false, false);
        begun = true;
        const QString command = line.text();
        auto windows = global::session().Factory->newObject(QStringLiteral("VT.Windows"));
        const QString answer = windows->call(QStringLiteral("Xecute"), {command});
        ObjektSchliessen(windows);
        ZugriffEnde(false);
        return answer;
    } catch (const server::ServerError &) {
        if (begun)
            ZugriffEnde(false);
        throw;
    }
}

QString failedOperation(const char *procedure, const char *call, const RoutineLine &line)
{
    return QStringLiteral("cacheapi.%1 Ungültige Anfrage! Kein Ergebnis gefunden\r\n\r\n%2 Aufruf von VT.Windwos Xecute ")
               .arg(QLatin1String(procedure), QLatin1String(call))
        + line.shown();
}

// Stores one field at the next index, growing the list by ten when it is full.
void storeField(QStringList &fields, int &count, int &capacity, const QString &text)
{
    if (++count > capacity) {
        capacity += kFieldStep;
        fields.resize(capacity + 1);
    }
    fields[count] = text;
}

} // namespace

QString dbcall(const RoutineLine &line, bool &error, bool silent)
{
    try {
        return xecute(line);
    } catch (const server::ServerError &e) {
        error = true;
        if (!silent)
            CacheFehlermeldung(e, failedOperation("dbcall", "DBCall", line));
        logeintrag(QStringLiteral("dbCall"), QStringLiteral("Command_:") + line.shown(), e.description(), 0);
        return QStringLiteral(" ");
    }
}

std::optional<int> dbcalld(const RoutineLine &line, QChar delimiter, QStringList &fields, bool &error)
{
    QString answer;
    try {
        answer = xecute(line);
    } catch (const server::ServerError &e) {
        error = true;
        CacheFehlermeldung(e, failedOperation("dbcalld", "DBCallD", line));
        logeintrag(QStringLiteral("dbCalld"), QStringLiteral("Command_:") + line.shown(), e.description(), 0);
        fields = QStringList{QStringLiteral(" ")};
        return std::nullopt;
    }
    int count = 0;
    int capacity = 0;
    qsizetype start = 0;
    for (qsizetype at = answer.indexOf(delimiter); at >= 0; at = answer.indexOf(delimiter, start)) {
        storeField(fields, count, capacity, answer.mid(start, at - start));
        start = at + 1;
    }
    if (start < answer.size())
        storeField(fields, count, capacity, answer.mid(start));
    return count;
}

void CacheFehlermeldung(const server::ServerError &error, const QString &operation)
{
    const QString number = QString::number(error.number());
    prompt::show({QStringLiteral("Caché Zugriffsfehler"),
                  QStringLiteral("Vorgang: ") + operation + QStringLiteral(".\r\n\r\nFehler: ") + number
                      + QStringLiteral("\r\n") + error.description() + QStringLiteral("\r\n\r\n"),
                  prompt::Icon::Exclamation});
    logeintrag(QStringLiteral("cacheapi.CacheFehlermeldung"), operation,
               QStringLiteral("Fehler #") + number + QLatin1Char(' ') + error.description(), 0);
    ZugriffEnde(true);
}

} // namespace cacheapi
