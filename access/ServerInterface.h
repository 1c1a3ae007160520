#pragma once
// Everything the client asks of the database server, in one place: the server classes with the
// properties, methods and class queries the client uses, and the routine lines it sends through
// VT.Windows Xecute. docs/server.md says what the server does with each of them.
//
// Names are spelled as the server spells them. Arguments are texts, in the order given; the
// server keeps German letters in their 7-bit form.

#include "RoutineLine.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace VT {

// The key of a stored object of a company: Firma, two vertical bars, the object's number or code.
QString companyKey(const QString &firma, const QString &number);

// Routine lines and the partner search.
namespace Windows {
inline constexpr QLatin1String Class{"VT.Windows"};
// method (routine line): what the line wrote
inline constexpr QLatin1String Xecute{"Xecute"};
// query (Firma, "L" or "K", search text, account or group code, for "K" a postcode):
// number, short name, name, postcode, street; name and street in 7-bit form
inline constexpr QLatin1String KkrSuche{"KkrSuche"};
} // namespace Windows

// The goods-receipt journal.
namespace WazugJour {
inline constexpr QLatin1String Class{"VT.WazugJour"};
// method (Firma, Filiale, date DD.MM.YYYY, article, days back, special search 0-3 or -1): a handle
inline constexpr QLatin1String getliste{"getliste"};
} // namespace WazugJour

namespace XW {
inline constexpr QLatin1String Class{"VT.XW"};
// query (handle of getliste): column 1 is one journal row, 17 fields split by "|"
inline constexpr QLatin1String Liste{"Liste"};
} // namespace XW

// Persons, stored under companyKey(Firma, code).
namespace ParPersEdv {
inline constexpr QLatin1String Class{"VT.ParPersEdv"};
inline constexpr QLatin1String Passwort{"Passwort"};
inline constexpr QLatin1String AKTIV{"AKTIV"};
inline constexpr QLatin1String FAJN{"FAJN"};
inline constexpr QLatin1String PNAME{"PNAME"};
inline constexpr QLatin1String PNR{"PNR"};
inline constexpr QLatin1String ABTNR{"ABTNR"};
inline constexpr QLatin1String DW{"DW"};
inline constexpr QLatin1String BERGRP{"BERGRP"};
// method (PNAME): the name in display form
inline constexpr QLatin1String PNAMELogicalToODBC{"PNAMELogicalToODBC"};
// query (password, Firma, ""): column 1 is the personnel code
inline constexpr QLatin1String UserViaPasswort{"UserViaPasswort"};
} // namespace ParPersEdv

// Departments, stored under companyKey(Firma, ABTNR).
namespace ParPersAbt {
inline constexpr QLatin1String Class{"VT.ParPersAbt"};
inline constexpr QLatin1String abtbez{"abtbez"};
inline constexpr QLatin1String ABTNR{"ABTNR"};
inline constexpr QLatin1String HAbtNr{"HAbtNr"};
// method (abtbez): the name in display form
inline constexpr QLatin1String ABTBEZlogicaltoodbc{"ABTBEZlogicaltoodbc"};
} // namespace ParPersAbt

// A person's base record, stored under companyKey(Firma, PNR).
namespace PersBasis {
inline constexpr QLatin1String Class{"VT.PersBasis"};
inline constexpr QLatin1String Fax{"Fax"};
inline constexpr QLatin1String EMail{"EMail"};
// method (EMail): the address in display form
inline constexpr QLatin1String EMailLogicalToODBC{"EMailLogicalToODBC"};
} // namespace PersBasis

// The server list: connection entries stored under their number 0-255.
namespace KassaSW {
inline constexpr QLatin1String Class{"VT.KassaSW"};
inline constexpr QLatin1String Firma{"Firma"};
inline constexpr QLatin1String FIL{"FIL"};
inline constexpr QLatin1String ip{"ip"};
inline constexpr QLatin1String PORT{"PORT"};
inline constexpr QLatin1String NAMESPACE{"NAMESPACE"};
inline constexpr QLatin1String Type{"Type"};
inline constexpr QLatin1String sys_ID{"sys_ID"}; // the entry's number, read-only
// query (type "0", ""): number, name
inline constexpr QLatin1String ConnStrg{"ConnStrg"};
} // namespace KassaSW

// The suppliers' collective accounts.
namespace KontoSammelKontoKreis {
inline constexpr QLatin1String Class{"VT.KontoSammelKontoKreis"};
// query (Firma, "L", "", ""): code, description in 7-bit form
inline constexpr QLatin1String SaKontoBez{"SaKontoBez"};
} // namespace KontoSammelKontoKreis

// The customer groups.
namespace ParKundenGruppen {
inline constexpr QLatin1String Class{"VT.ParKundenGruppen"};
// query (Firma, "", "J" for the active ones): code, description in 7-bit form
inline constexpr QLatin1String Gruppen{"Gruppen"};
} // namespace ParKundenGruppen

// Methods every object answers, and every stored object.
inline constexpr QLatin1String sys_close{"sys_close"};
inline constexpr QLatin1String sys_save{"sys_save"};

} // namespace VT

// The work places' locations.
namespace GUIVELTAR::Menue {
inline constexpr QLatin1String Class{"GUIVELTAR.Menue"};
// method (Firma): "CODE name" of every location, joined by "`"
inline constexpr QLatin1String getStandorte{"getStandorte"};
// method (device name): the device's location code, "" when unknown
inline constexpr QLatin1String getDeviceStandort{"getDeviceStandort"};
} // namespace GUIVELTAR::Menue

// The routine lines. Values are pasted in safely (RoutineLine): company, branch, group and
// supplier numbers must be digits, everything else travels quoted.
namespace cacheapi::routine {

// A fresh session's values: "S FIRMA=..,FIL=..,PERSONAL=.." and "S ^STAND($J)=..".
QList<RoutineLine> sessionValues(const QString &firma, const QString &filiale, const QString &personalCode,
                                 const QString &standort);
// "D ^%XTT": sets % (the record separator "`") and DT (today).
RoutineLine XTT();
// The main window's start-up lines: "d ^%XTT", "s FIRMA=..", "s FIL=..".
QList<RoutineLine> mainWindowStart(const QString &firma, const QString &filiale);
// Writes field 2 of ^FA(0), the value shown as WJ.
RoutineLine WJ();
// Write "code`name" records joined by character 255: the main groups, the departments, the
// subgroups of a main group.
RoutineLine HGRP();
RoutineLine ABTNR();
RoutineLine UGRP(const QString &mainGroup);
// The first four hits of a new article search with its seven values (text, main group, subgroup,
// supplier, department, active, listed), then the next four: "artnr`description`abtnr" records
// joined by character 255.
RoutineLine GETARF(const QStringList &values);
RoutineLine GETARN();
// Writes a supplier's name (on servers that answer it).
RoutineLine supplierName(const QString &supplier);

} // namespace cacheapi::routine
