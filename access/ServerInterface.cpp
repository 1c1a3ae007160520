/*
 * Builds company keys and the routine lines the client sends. Each line is put together from fixed
 * code, with company, branch, group and supplier codes passed through digits() and every other
 * value through quoted().
 */
#include "ServerInterface.h"

QString VT::companyKey(const QString &firma, const QString &number)
{
    // Example: firma "1" and number "42" give "1||42".
    return firma + QStringLiteral("||") + number;
}

namespace cacheapi::routine {

QList<RoutineLine> sessionValues(const QString &firma, const QString &filiale, const QString &personalCode,
                                 const QString &standort)
{
    // A non-digit company or branch refuses the first line only; the location line holds no
    // unquoted value.
    return {RoutineLine("S FIRMA=").digits(firma).code(",FIL=").digits(filiale).code(",PERSONAL=").quoted(personalCode),
            RoutineLine("S ^STAND($J)=").quoted(standort)};
}

RoutineLine XTT()
{
    return RoutineLine("D ^%XTT");
}

QList<RoutineLine> mainWindowStart(const QString &firma, const QString &filiale)
{
    return {RoutineLine("d ^%XTT"), RoutineLine("s FIRMA=").digits(firma), RoutineLine("s FIL=").digits(filiale)};
}

RoutineLine WJ()
{
    return RoutineLine("S P0=$P(^FA(0),\"`\",2) W P0");
}

RoutineLine HGRP()
{
    return RoutineLine("d HGRP^VTCLSU");
}

RoutineLine ABTNR()
{
    return RoutineLine("d ABTNR^VTCLSU");
}

RoutineLine UGRP(const QString &mainGroup)
{
    return RoutineLine("d UGRP^VTCLSU(").digits(mainGroup).code(")");
}

RoutineLine GETARF(const QStringList &values)
{
    RoutineLine line("D GETARF^VTCLSU(");
    for (qsizetype i = 0; i < values.size(); ++i)
        line.code(i ? "," : "").quoted(values[i]);
    return line.code(")");
}

RoutineLine GETARN()
{
    return RoutineLine("D GETARN^VTCLSU");
}

RoutineLine supplierName(const QString &supplier)
{
    return RoutineLine("S P0=$$ASCIANSI^%UML($P($G(^B(FIRMA,\"L\",")
        .digits(supplier)
        .code(",1)),%,2)) W:$F($ZV,\"MSM\") P0");
}

} // namespace cacheapi::routine
