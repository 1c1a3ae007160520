#pragma once
// A factory that plays a database server in memory: it answers connect from a script, records
// every object created and every routine line run, and fails lines on request. Unit tests of the
// session and the command calls use it instead of a real server.

#include "access/Factory.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

namespace testsupport {

// What all factories made by one ScriptedServer share: the script and the record.
struct ScriptedServer {
    QList<bool> connectResults;          // one per attempt; when used up, `connectOthers` answers
    bool connectOthers = false;
    int attempts = 0;                    // factories that tried to connect
    QStringList connStrings;             // the connection string of each attempt
    QStringList lines;                   // first argument of every method but sys_close (Xecute's lines), in order
    QStringList classes;                 // classes of the objects created
    QMap<QString, QString> answers;      // line -> what it writes (default: empty)
    QMap<QString, QPair<int, QString>> failures; // line -> number and text of the error it raises
    int closed = 0;                      // objects closed with sys_close
    bool connected = false;              // state of the newest factory

    server::FactoryMaker maker();
};

} // namespace testsupport
