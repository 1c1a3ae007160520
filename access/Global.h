#pragma once
// The session values of the program (module "global"): the live server session, the busy count,
// the connection data and the logged-in person. One instance, reachable from everywhere on the
// user-interface thread; tests start from a clean slate with reset().

#include "Factory.h"

#include <QString>

#include <functional>
#include <memory>

namespace global {

struct Session {
    std::unique_ptr<server::Factory> Factory;        // the live session
    std::unique_ptr<server::Factory> ArchivFactory;  // a second slot that nothing connects
    int BusyCount = 0;                               // nesting count of the busy guard

    // Connection data.
    QString ConnString;
    QString Firma;
    QString Filiale;
    QString ServerIP;
    QString Port;
    QString Namespace;
    QString WJ;
    QString PersonalCode;
    QString Passwort;
    QString ServerObjekt;
    QString ServerRecord;

    // The logged-in person and the work-place location.
    QString PName;
    QString Standort;
    QString StandortAlt;
    QString StandortText;
    bool LoginError = false;
    bool LoginRejected = false;
    QString PNameText;
    QString PNr;
    QString DW;
    QString BerGrp;
    QString AbtBez;
    QString PersAbtNr;
    QString HAbtNr;
    QString Fax;
    QString EMail;
};

Session &session();

// Forgets every session value; the session is dropped without a word to the server.
void reset();

} // namespace global
