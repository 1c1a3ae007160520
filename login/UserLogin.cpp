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

#include <QCoreApplication>
#include <QLineEdit>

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

global::Session &g()
{
    return global::session();
}

std::unique_ptr<ServerObject> oeffnen(const QString &className, const QString &number)
{
    return g().Factory->openObject(className, VT::companyKey(g().Firma, number));
}

// A refused login: the user is told why, and the next attempt shows the login window again.
void abweisen(const QString &title, const QString &text)
{
    prompt::show({title, text, prompt::Icon::Information});
    g().LoginRejected = true;
}

// The password must match exactly and the person must be active.
bool passwortGueltig(ServerObject &person)
{
    if (person.property(VT::ParPersEdv::Passwort) == g().Passwort
        && person.property(VT::ParPersEdv::AKTIV) == QLatin1String("J"))
        return true;
    abweisen(QStringLiteral("Anmeldung an Caché."), QStringLiteral("Passwort Falsch oder Benutzer nicht Aktiv."));
    markieren(*FMPass::instance().BPASSWORT, false);
    return false;
}

// A person bound to this work place's location may not log in at another one.
bool standortErlaubt(ServerObject &person)
{
    if (person.property(VT::ParPersEdv::FAJN) != QLatin1String("N") || g().Standort == g().StandortAlt)
        return true;
    abweisen(QStringLiteral("Anmeldung an VELTAR."), QStringLiteral("Sie dürfen die Filiale nicht verändern."));
    return false;
}

void personUebernehmen(ServerObject &person)
{
    const QString name = person.call(VT::ParPersEdv::PNAMELogicalToODBC, {person.property(VT::ParPersEdv::PNAME)});
    g().PName = g().PersonalCode + QLatin1Char('|') + name;
    g().PNameText = name;
    g().PNr = person.property(VT::ParPersEdv::PNR);
    g().DW = person.property(VT::ParPersEdv::DW);
    g().BerGrp = person.property(VT::ParPersEdv::BERGRP);
}

void abteilungUebernehmen(const QString &abtNr)
{
    using namespace VT::ParPersAbt;
    auto abteilung = oeffnen(Class, abtNr);
    g().AbtBez = abteilung->call(ABTBEZlogicaltoodbc, {abteilung->property(abtbez)});
    g().PersAbtNr = abteilung->property(ABTNR);
    g().HAbtNr = abteilung->property(HAbtNr);
    ObjektSchliessen(abteilung);
}

void basisUebernehmen(const QString &pnr)
{
    using namespace VT::PersBasis;
    auto basis = oeffnen(Class, pnr);
    g().Fax = basis->property(Fax);
    g().EMail = basis->call(EMailLogicalToODBC, {basis->property(EMail)});
    ObjektSchliessen(basis);
}

// Tells the server session who works for which company, branch and location.
void sitzungSetzen()
{
    runLines(routine::sessionValues(g().Firma, g().Filiale, g().PersonalCode, g().Standort));
}

// The checks and records of one attempt inside the busy guard; `step` names the step under way.
bool anmelden(QString &step)
{
    step = kStepPerson;
    auto person = oeffnen(VT::ParPersEdv::Class, umwandeln(g().PersonalCode, QStringLiteral("GUIVELTAR"), true));
    step = kStepPersonValues;
    if (!passwortGueltig(*person) || !standortErlaubt(*person)) {
        ObjektSchliessen(person);
        return false;
    }
    personUebernehmen(*person);
    const QString abtNr = person->property(VT::ParPersEdv::ABTNR);
    step = kStepDepartment;
    abteilungUebernehmen(abtNr);
    step = kStepBase;
    basisUebernehmen(person->property(VT::ParPersEdv::PNR));
    ObjektSchliessen(person);
    step = kStepSession;
    sitzungSetzen();
    g().LoginRejected = false;
    return true;
}

template <typename Window>
void verbergen()
{
    if (Window::loaded())
        Window::instance().hide();
}


QString commandLine()
{
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

} // namespace

bool user_anmeld()
{
    g().PName.clear();
    if (g().ServerRecord.isEmpty())
        g().ServerRecord = commandLine();
    VerbindungsdatenHolen();
    if (!FMPass::instance().standorteBereit()) {
        // Already reported; the next attempt shows the login window and asks again.
        g().LoginRejected = g().LoginError = true;
        return false;
    }
    Operation attempt{kStepConnect};
    attempt.failed = [] { g().LoginRejected = g().LoginError = true; };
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
