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

#include <QLineEdit>

namespace cacheapi {

namespace {

const QString kDefaultFirma = QStringLiteral("1");
const QString kDefaultFiliale = QStringLiteral("0");
const QString kDefaultPort = QStringLiteral("1973");
const QString kDefaultNamespace = QStringLiteral("VELTAR");

global::Session &g()
{
    return global::session();
}

void connStringNeu()
{
    g().ConnString = QStringLiteral("cn_iptcp:") + g().ServerIP + QLatin1Char('[') + g().Port
        + QStringLiteral("]:") + g().Namespace;
}

// Shows the connection values in the server list window (creating and loading it if needed).
void serverFelderFuellen()
{
    FMServer &list = FMServer::instance();
    list.BFIRMA->setText(g().Firma);
    list.BFIL->setText(g().Filiale);
    list.BSERVERIP->setText(g().ServerIP);
    list.BPORT->setText(g().Port);
    list.BNAMESPACE->setText(g().Namespace);
    list.BWJ->setText(g().WJ);
}

// Takes company, branch, personnel code, password and server from the start-up record.
void startsatzUebernehmen()
{
    const QString record = g().ServerRecord;
    auto field = [&record](int number, const QString &fallback = {}) {
        return piece(record, QStringLiteral(" "), number, fallback);
    };
    g().Firma = field(1, kDefaultFirma);
    g().Filiale = field(2, kDefaultFiliale);
    g().PersonalCode = field(3);
    g().Passwort = field(4);
    g().ServerIP = field(5, defaultServerAddress());
    g().Port = field(6, kDefaultPort);
    g().Namespace = field(7, kDefaultNamespace);
    g().WJ = field(8);
    connStringNeu();
    g().ServerRecord.clear();
    g().ServerObjekt = storedLogin(QStringLiteral("ServerObjekt"));
    serverFelderFuellen();
    FMPass::instance().BUSER->setText(g().PersonalCode);
}

// Column 1 of the first row of UserViaPasswort; "" when there is none. The result set is closed
// in any case.
QString personalCode(const QString &passwort)
{
    QString code;
    std::unique_ptr<server::ResultSet> query;
    try {
        query = g().Factory->resultSet(VT::ParPersEdv::Class, VT::ParPersEdv::UserViaPasswort);
        query->execute({passwort, g().Firma, QString()});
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
    return g().Passwort.isEmpty() || g().LoginError || g().LoginRejected || g().PersonalCode.isEmpty()
        || FMPass::instance().KeinDefaultEintrag;
}

} // namespace

void VerbindungsdatenHolen()
{
    if (startRecordAccepted(g().ServerRecord)) {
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
    g().ServerObjekt = storedLogin(QStringLiteral("ServerObjekt"));
    g().ServerIP = storedLogin(QStringLiteral("Server"), defaultServerAddress());
    g().Firma = storedLogin(QStringLiteral("Firma"), kDefaultFirma);
    g().Filiale = storedLogin(QStringLiteral("Filiale"), kDefaultFiliale);
    g().Port = storedLogin(QStringLiteral("Port"), kDefaultPort);
    g().Namespace = storedLogin(QStringLiteral("Namespace"), kDefaultNamespace);
    connStringNeu();
    // Only now, with the stored server in the connection string: touching the login window
    // loads it, and loading it asks the server for the locations.
    if (g().ServerObjekt.isEmpty())
        FMPass::instance().KeinDefaultEintrag = true;
    bool failed = false;
    g().WJ = dbcall(routine::WJ(), failed);
    if (connectionOnly)
        return;
    g().PersonalCode = storedLogin(QStringLiteral("Name"));
    if (!g().LoginError) {
        g().Passwort = PasswortCodieren(storedLogin(QStringLiteral("Passwort")));
        FMPass::instance().BPASSWORT->setText(g().Passwort);
        g().PersonalCode = PersonalCodeViaPasswort(g().Passwort);
    }
    serverFelderFuellen();
    FMPass::instance().BUSER->setText(g().PersonalCode);
}

void VerbindungsdatenUebernehmen()
{
    const FMServer &list = FMServer::instance();
    if (list.CurrentId() != FMServer::kNoEntry)
        g().ServerObjekt = QString::number(list.CurrentId());
    g().Firma = list.BFIRMA->text();
    g().Filiale = list.BFIL->text();
    g().ServerIP = list.BSERVERIP->text();
    g().Port = list.BPORT->text();
    g().Namespace = list.BNAMESPACE->text();
    g().WJ = list.BWJ->text();
    g().Passwort = FMPass::instance().BPASSWORT->text();
    g().PersonalCode = PersonalCodeViaPasswort(g().Passwort);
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
