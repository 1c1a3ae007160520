#include "ConnectionSettings.h"

#include "FMPass.h"
#include "FMServer.h"
#include "access/DbCall.h"
#include "access/Global.h"
#include "access/ServerInterface.h"
#include "access/Session.h"
#include "access/Zugriff.h"
#include "shared/Prompt.h"
#include "shared/Text.h"

namespace cacheapi {

namespace {

using global::connection;
using global::person;

void connStringNeu()
{
    global::Connection &c = connection();
    c.ConnString =
        QStringLiteral("cn_iptcp:") + c.ServerIP + QLatin1Char('[') + c.Port + QStringLiteral("]:") + c.Namespace;
}

// Shows the values in both windows (creating and loading them if needed).
void felderFuellen()
{
    FMServer::instance().zeigen(connection());
    FMPass::instance().personalCodeZeigen(connection().PersonalCode);
}

// Takes company, branch, personnel code, password and server from the start-up record.
void startsatzUebernehmen()
{
    global::Connection &c = connection();
    const global::Connection defaults = defaultRecord();
    const QString record = c.ServerRecord;
    auto field = [&record](int number, const QString &fallback = {}) {
        return piece(record, QStringLiteral(" "), number, fallback);
    };
    c.Firma = field(1, defaults.Firma);
    c.Filiale = field(2, defaults.Filiale);
    c.PersonalCode = field(3);
    c.Passwort = field(4);
    c.ServerIP = field(5, defaults.ServerIP);
    c.Port = field(6, defaults.Port);
    c.Namespace = field(7, defaults.Namespace);
    c.WJ = field(8);
    connStringNeu();
    c.ServerRecord.clear();
    c.ServerObjekt = storedLogin(QStringLiteral("ServerObjekt"));
    felderFuellen();
}

// Column 1 of the first row of UserViaPasswort; "" when there is none. The result set is closed
// in any case.
QString personalCode(const QString &passwort)
{
    QString code;
    std::unique_ptr<server::ResultSet> query;
    try {
        query = global::session().Factory->resultSet(VT::ParPersEdv::Class, VT::ParPersEdv::UserViaPasswort);
        query->execute({passwort, connection().Firma, QString()});
        if (query->next())
            code = umwandeln(query->columnValue(1), QStringLiteral("VELTAR"), false);
    } catch (const server::ServerError &) {
        // A failed lookup is silent: the login window then asks the user.
    }
    ObjektSchliessen(query);
    return code;
}

bool userMustAct()
{
    const global::Connection &c = connection();
    return c.Passwort.isEmpty() || person().LoginError || person().LoginRejected || c.PersonalCode.isEmpty()
        || FMPass::instance().KeinDefaultEintrag;
}

} // namespace

void VerbindungsdatenHolen()
{
    if (startRecordAccepted(connection().ServerRecord)) {
        startsatzUebernehmen();
    } else {
        VerbindungsdatenLesen(false);
        if (userMustAct()) {
            FMPass &login = FMPass::instance();
            if (!login.isVisible())
                prompt::exec(login);
            VerbindungsdatenUebernehmen();
        }
    }
    connStringNeu();
}

void VerbindungsdatenLesen(bool connectionOnly)
{
    global::Connection &c = connection();
    storedStandardLesen(c);
    connStringNeu();
    // Only now, with the stored server in the connection string: touching the login window
    // loads it, and loading it asks the server for the locations.
    if (c.ServerObjekt.isEmpty())
        FMPass::instance().KeinDefaultEintrag = true;
    bool failed = false;
    c.WJ = dbcall(routine::WJ(), failed);
    if (connectionOnly)
        return;
    c.PersonalCode = storedLogin(QStringLiteral("Name"));
    if (!person().LoginError) {
        c.Passwort = PasswortCodieren(storedLogin(QStringLiteral("Passwort")));
        FMPass::instance().passwortZeigen(c.Passwort);
        c.PersonalCode = PersonalCodeViaPasswort(c.Passwort);
    }
    felderFuellen();
}

void VerbindungsdatenUebernehmen()
{
    const FMServer &list = FMServer::instance();
    global::Connection &c = connection();
    if (list.CurrentId() != FMServer::kNoEntry)
        c.ServerObjekt = QString::number(list.CurrentId());
    c = list.werte(c);
    c.Passwort = FMPass::instance().passwort();
    c.PersonalCode = PersonalCodeViaPasswort(c.Passwort);
    connStringNeu();
}

QString PersonalCodeViaPasswort(const QString &passwort)
{
    try {
        BusyGuard guard;
        return personalCode(passwort);
    } catch (const server::ServerError &) {
        return {}; // a session that cannot be set up answers no code, like a failed lookup
    }
}

} // namespace cacheapi
