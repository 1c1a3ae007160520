#pragma once
// The connection data of a login attempt: from the start-up record or the stored record, shown
// in and taken back from the login and server list windows.

#include "LoginStore.h"

#include <QString>

namespace cacheapi {

// Prepares company, branch, personnel code, password and connection string for a login
// attempt; shows the login window when the user has to act.
void VerbindungsdatenHolen();
// Loads the stored record into the session values and the windows; with `connectionOnly` only
// the server, company and branch values.
void VerbindungsdatenLesen(bool connectionOnly);
// Takes the values of the server list and login windows into the session values.
void VerbindungsdatenUebernehmen();
// The personnel code of the person with this password in the session's company; "" when there
// is none or the server cannot tell.
QString PersonalCodeViaPasswort(const QString &passwort);

} // namespace cacheapi
