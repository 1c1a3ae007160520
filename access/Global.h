#pragma once
// The session values of the program (module "global"), each kept by its owner: the connection
// record (which server, company and branch, who logs in), the logged-in person with the work
// place's location, and the live server session with its busy count. One instance of each,
// reachable from everywhere on the user-interface thread; tests start from a clean slate with
// reset().

#include "Factory.h"

#include <QString>

#include <memory>

namespace global {

// The connection record: from the start-up record or the stored record, shown in the login and
// server list windows and taken back from them.
struct Connection {
    QString ConnString;   // "cn_iptcp:" ServerIP "[" Port "]:" Namespace
    QString Firma;
    QString Filiale;
    QString ServerIP;
    QString Port;
    QString Namespace;
    QString WJ;
    QString PersonalCode;
    QString Passwort;     // in plain text
    QString ServerObjekt; // number of the standard server-list entry; "" when none is stored
    QString ServerRecord; // the start-up record until it is used
    bool CommandLineRead = false; // the command line was taken as the start-up record (once a run)
};

// The logged-in person, the work place's location and how the last login attempt ended.
struct Person {
    QString PName;        // code "|" name; empty while nobody is logged in
    QString Standort;
    QString StandortAlt;  // the work place's own location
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

// The live server session.
struct Session {
    std::unique_ptr<server::Factory> Factory;        // the live session
    std::unique_ptr<server::Factory> ArchivFactory;  // a second slot that nothing connects
    int BusyCount = 0;                               // nesting count of the busy guard
};

Connection &connection();
Person &person();
Session &session();

// Forgets every session value; the session is dropped without a word to the server.
void reset();

} // namespace global
