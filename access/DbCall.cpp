#include "DbCall.h"

#include "Global.h"
#include "ServerInterface.h"
#include "Session.h"
#include "Zugriff.h"
#include "shared/Log.h"

namespace cacheapi {

namespace {

constexpr int kFieldStep = 10;

// How a failed call names itself in the error report and the program log.
struct Call {
    const char *procedure;
    const char *name;
    const char *logName;
};
const Call kDbcall{"dbcall", "DBCall", "dbCall"};
const Call kDbcalld{"dbcalld", "DBCallD", "dbCalld"};

// Runs the line inside the busy guard; a failure is raised after the guard closed. A session that
// cannot be set up counts as a failed call too, rather than ending the program.
QString xecute(const RoutineLine &line)
{
    BusyGuard guard;
    const QString command = line.text();
    auto windows = global::session().Factory->newObject(VT::Windows::Class);
    const QString answer = windows->call(VT::Windows::Xecute, {command});
    ObjektSchliessen(windows);
    return answer;
}

// What the line wrote; nothing when it failed. A failure sets `error` (it is never cleared here),
// is shown with the error report unless `silent`, and is logged.
std::optional<QString> run(const RoutineLine &line, const Call &call, bool &error, bool silent)
{
    try {
        return xecute(line);
    } catch (const server::ServerError &e) {
        error = true;
        if (!silent)
            CacheFehlermeldung(e, QStringLiteral("cacheapi.%1 Ungültige Anfrage! Kein Ergebnis gefunden\r\n\r\n"
                                                 "%2 Aufruf von VT.Windwos Xecute ")
                                          .arg(QLatin1String(call.procedure), QLatin1String(call.name))
                                      + line.shown());
        logeintrag(QLatin1String(call.logName), QStringLiteral("Command_:") + line.shown(), e.description(), 0);
        return std::nullopt;
    }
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
    return run(line, kDbcall, error, silent).value_or(QStringLiteral(" "));
}

std::optional<int> dbcalld(const RoutineLine &line, QChar delimiter, QStringList &fields, bool &error)
{
    const std::optional<QString> answer = run(line, kDbcalld, error, false);
    if (!answer) {
        fields = QStringList{QStringLiteral(" ")};
        return std::nullopt;
    }
    int count = 0;
    int capacity = 0;
    qsizetype start = 0;
    for (qsizetype at = answer->indexOf(delimiter); at >= 0; at = answer->indexOf(delimiter, start)) {
        storeField(fields, count, capacity, answer->mid(start, at - start));
        start = at + 1;
    }
    if (start < answer->size())
        storeField(fields, count, capacity, answer->mid(start));
    return count;
}

} // namespace cacheapi
