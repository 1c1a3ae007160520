#include "UserLogin.h"

#include "ConnectionSettings.h"
#include "FMPass.h"
#include "FMServer.h"
#include "access/Global.h"
#include "access/ServerInterface.h"
#include "access/Session.h"
#include "access/Zugriff.h"
#include "shared/Prompt.h"
#include "shared/Text.h"


namespace cacheapi {

namespace {

using server::ServerObject;

// The steps of an attempt, as the error report names the one under way.
const QString kStepConnect = QStringLiteral("cacheapi.user_anmeld Verbindung aufbauen");
const QString kStepPerson = QStringLiteral("cacheapi.user_anmeld Anmeldung mit nicht existierendem Personalcode");
const QString kStepPersonValues = QStringLiteral("cacheapi.user_anmeld Personaldaten lesen");
const QString kStepDepartment = QStringLiteral("cacheapi.user_anmeld Abteilungsermittlung");
const QString kStepBase = QStringLiteral("cacheapi.user_anmeld PersBasis Nummern");
const QString kStepSession = QStringLiteral("cacheapi.user_anmeld Firma Filiale Personal Setzen");

using global::connection;
using global::person;
using global::session;

std::unique_ptr<ServerObject> oeffnen(const QString &className, const QString &number)
{
    return session().Factory->openObject(className, VT::companyKey(connection().Firma, number));
}

// A refused login: the user is told why, and the next attempt shows the login window again.
void abweisen(const QString &title, const QString &text)
{
    prompt::show({title, text, prompt::Icon::Information});
    person().LoginRejected = true;
}

// The password must match exactly and the person must be active.
bool passwortGueltig(ServerObject &record)
{
    if (record.property(VT::ParPersEdv::Passwort) == connection().Passwort
        && record.property(VT::ParPersEdv::AKTIV) == QLatin1String("J"))
        return true;
    abweisen(QStringLiteral("Anmeldung an Caché."), QStringLiteral("Passwort Falsch oder Benutzer nicht Aktiv."));
    FMPass::instance().passwortMarkieren();
    return false;
}

// A person bound to this work place's location may not log in at another one.
bool standortErlaubt(ServerObject &record)
{
    if (record.property(VT::ParPersEdv::FAJN) != QLatin1String("N") || person().Standort == person().StandortAlt)
        return true;
    abweisen(QStringLiteral("Anmeldung an VELTAR."), QStringLiteral("Sie dürfen die Filiale nicht verändern."));
    return false;
}

void personUebernehmen(ServerObject &record)
{
    const QString name = record.call(VT::ParPersEdv::PNAMELogicalToODBC, {record.property(VT::ParPersEdv::PNAME)});
    person().PName = connection().PersonalCode + QLatin1Char('|') + name;
    person().PNameText = name;
    person().PNr = record.property(VT::ParPersEdv::PNR);
    person().DW = record.property(VT::ParPersEdv::DW);
    person().BerGrp = record.property(VT::ParPersEdv::BERGRP);
}

void abteilungUebernehmen(const QString &abtNr)
{
    using namespace VT::ParPersAbt;
    auto abteilung = oeffnen(Class, abtNr);
    person().AbtBez = abteilung->call(ABTBEZlogicaltoodbc, {abteilung->property(abtbez)});
    person().PersAbtNr = abteilung->property(ABTNR);
    person().HAbtNr = abteilung->property(HAbtNr);
    ObjektSchliessen(abteilung);
}

void basisUebernehmen(const QString &pnr)
{
    using namespace VT::PersBasis;
    auto basis = oeffnen(Class, pnr);
    person().Fax = basis->property(Fax);
    person().EMail = basis->call(EMailLogicalToODBC, {basis->property(EMail)});
    ObjektSchliessen(basis);
}

// Tells the server session who works for which company, branch and location.
void sitzungSetzen()
{
    const global::Connection &c = connection();
    runLines(routine::sessionValues(c.Firma, c.Filiale, c.PersonalCode, person().Standort));
}

// The checks and records of one attempt inside the busy guard; `step` names the step under way.
bool anmelden(QString &step)
{
    step = kStepPerson;
    const QString code = umwandeln(connection().PersonalCode, QStringLiteral("GUIVELTAR"), true);
    auto record = oeffnen(VT::ParPersEdv::Class, code);
    step = kStepPersonValues;
    if (!passwortGueltig(*record) || !standortErlaubt(*record)) {
        ObjektSchliessen(record);
        return false;
    }
    personUebernehmen(*record);
    const QString abtNr = record->property(VT::ParPersEdv::ABTNR);
    step = kStepDepartment;
    abteilungUebernehmen(abtNr);
    step = kStepBase;
    basisUebernehmen(record->property(VT::ParPersEdv::PNR));
    ObjektSchliessen(record);
    step = kStepSession;
    sitzungSetzen();
    person().LoginRejected = false;
    return true;
}

template <typename Window>
void verbergen()
{
    if (Window::loaded())
        Window::instance().hide();
}

} // namespace

bool user_anmeld()
{
    person().PName.clear();
    // The command line is the start-up record of the first attempt only: after a refusal or a
    // failure the next attempt goes on with the stored record and the login window.
    global::Connection &c = connection();
    if (c.ServerRecord.isEmpty() && !c.CommandLineRead) {
        c.ServerRecord = hooks().commandLine();
        c.CommandLineRead = true;
    }
    VerbindungsdatenHolen();
    if (!FMPass::instance().standorteBereit()) {
        // Already reported; the next attempt shows the login window and asks again.
        person().LoginRejected = person().LoginError = true;
        return false;
    }
    Operation attempt{kStepConnect};
    attempt.failed = [] { person().LoginRejected = person().LoginError = true; };
    bool loggedIn = false;
    if (!imZugriff(attempt, [&] { loggedIn = anmelden(attempt.text); }))
        return false;
    // The closing steps after a success or a refusal; after a failure the windows stay as they are.
    verbergen<FMServer>();
    verbergen<FMPass>();
    return loggedIn;
}

void installSessionHooks()
{
    SessionHooks &h = hooks();
    h.showServerList = [] { prompt::exec(FMServer::instance()); };
    h.hideServerList = [] { verbergen<FMServer>(); };
    // A server list that is not loaded yet has no running timer to stop.
    h.stopLockTimer = [] {
        if (FMServer::loaded())
            FMServer::instance().Lock.stop();
    };
    h.loginExit = [] { FMPass::Abbruch(); };
}

} // namespace cacheapi
