/*
 * Runs the login's server queries through the session's object factory. Each query opens a server
 * object or result set, reads or writes its properties, and closes it with ObjektSchliessen before
 * returning. Callers must run these inside their access guard: nothing here catches errors, and
 * the entry number check throws ServerError itself. Reading the locations also stores this work
 * place's location in the global person record.
 */
#include "LoginQueries.h"

#include "access/ServerInterface.h"
#include "access/Session.h"

#include <QSysInfo>

namespace cacheapi {

namespace {

constexpr int kLastEntry = 255;

// The name of this work place: the remote-desktop client's name, else the computer's.
QString geraetename()
{
    // The remote-desktop client name comes first, so every terminal session reports its own
    // device; an empty or unset variable falls through to the next.
    for (const char *variable : {"CLIENTNAME", "COMPUTERNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QSysInfo::machineHostName();
}

server::Factory &factory()
{
    // Dereferenced without a check, so it needs a session whose Factory is already set up.
    return *global::session().Factory;
}

} // namespace

QString standorteLesen()
{
    using namespace GUIVELTAR::Menue;
    auto menue = factory().newObject(Class);
    const QString liste = menue->call(getStandorte, {global::connection().Firma});
    const QString standort = menue->call(getDeviceStandort, {geraetename()});
    ObjektSchliessen(menue);
    // Both fields are set only after both calls succeed; a failing call throws first and leaves
    // the person's location unchanged.
    global::person().Standort = standort;
    global::person().StandortAlt = standort;
    return liste;
}

void serverEintraegeLesen(const std::function<void(const QString &number, const QString &name)> &row)
{
    auto query = factory().resultSet(VT::KassaSW::Class, VT::KassaSW::ConnStrg);
    // Columns 1 and 2 of each result row are handed on as the entry's number and name.
    query->execute({QStringLiteral("0"), QString()});
    while (query->next())
        row(query->columnValue(1), query->columnValue(2));
    ObjektSchliessen(query);
}

int serverEintragLesen(const QString &number, global::Connection &values)
{
    using namespace VT::KassaSW;
    auto entry = factory().openObject(Class, number);
    values.Firma = entry->property(Firma);
    values.Filiale = entry->property(FIL);
    values.ServerIP = entry->property(ip);
    values.Port = entry->property(PORT);
    values.Namespace = entry->property(NAMESPACE);
    const QString id = entry->property(sys_ID);
    bool isNumber = false;
    const int entryNumber = id.toInt(&isNumber);
    // The fields are already filled into `values` when this check throws, so a caller can still
    // show them. For example, "300" fails the range check and "abc" fails the number check, and
    // both raise error 6 with the id appended.
    if (!isNumber || entryNumber < 0 || entryNumber > kLastEntry)
        throw server::ServerError(6, QStringLiteral("Überlauf: ") + id);
    ObjektSchliessen(entry);
    return entryNumber;
}

void serverEintragSichern(int number, const global::Connection &values)
{
    using namespace VT::KassaSW;
    auto entry = factory().openObject(Class, QString::number(number));
    entry->setProperty(Firma, values.Firma);
    entry->setProperty(FIL, values.Filiale);
    entry->setProperty(ip, values.ServerIP);
    entry->setProperty(PORT, values.Port);
    entry->setProperty(NAMESPACE, values.Namespace);
    // The type is always written as 0, and WJ is never sent; the save call comes only after every
    // property is set.
    entry->setProperty(Type, QStringLiteral("0"));
    entry->call(VT::sys_save);
    ObjektSchliessen(entry);
}

} // namespace cacheapi
