/*
 * Keeps the login's local settings: the standard connection record, the stored name and masked
 * password, all under one application and section. It also supplies the built-in connection
 * defaults, and checks used on start records. storedStandardLesen and storeStandard use the same
 * keys, so a record written by one is read back by the other; WJ is neither stored nor read.
 */
#include "LoginStore.h"

#include "access/Cp1252.h"
#include "access/RoutineLine.h"
#include "shared/Settings.h"
#include "shared/Text.h"

#include <QLocale>

#include <cmath>

namespace cacheapi {

namespace {

const QString kApplication = QStringLiteral("Cache Login");
const QString kSection = QStringLiteral("Login");
constexpr char kPasswordMask = 3;
constexpr int kMaxCodeLength = 3;

} // namespace

QString defaultServerAddress()
{
    return QStringLiteral("127.0.0.1");
}

global::Connection defaultRecord()
{
    global::Connection record;
    record.Firma = QStringLiteral("1");
    record.Filiale = QStringLiteral("0");
    record.ServerIP = defaultServerAddress();
    record.Port = QStringLiteral("1973");
    record.Namespace = QStringLiteral("VELTAR");
    return record;
}

QString storedLogin(const QString &key, const QString &fallback)
{
    return settings::read(kApplication, kSection, key, fallback);
}

void storeLogin(const QString &key, const QString &value)
{
    settings::write(kApplication, kSection, key, value);
}

void storedStandardLesen(global::Connection &record)
{
    const global::Connection defaults = defaultRecord();
    // Unlike the other fields, ServerObjekt gets no default from defaultRecord.
    record.ServerObjekt = storedLogin(QStringLiteral("ServerObjekt"));
    record.ServerIP = storedLogin(QStringLiteral("Server"), defaults.ServerIP);
    record.Firma = storedLogin(QStringLiteral("Firma"), defaults.Firma);
    record.Filiale = storedLogin(QStringLiteral("Filiale"), defaults.Filiale);
    record.Port = storedLogin(QStringLiteral("Port"), defaults.Port);
    record.Namespace = storedLogin(QStringLiteral("Namespace"), defaults.Namespace);
}

void storeStandard(const QString &serverObjekt, const global::Connection &values)
{
    storeLogin(QStringLiteral("ServerObjekt"), serverObjekt);
    storeLogin(QStringLiteral("Firma"), values.Firma);
    storeLogin(QStringLiteral("Filiale"), values.Filiale);
    // ServerIP is kept under the key "Server", the same key storedStandardLesen reads it from.
    storeLogin(QStringLiteral("Server"), values.ServerIP);
    storeLogin(QStringLiteral("Port"), values.Port);
    storeLogin(QStringLiteral("Namespace"), values.Namespace);
}

QString PasswortCodieren(const QString &text)
{
    QByteArray bytes = server::cp1252::encode(text);
    // Each byte has its two lowest bits flipped: 'A' (0x41) becomes 'B' (0x42), and the same XOR
    // on the result gives back the original bytes.
    for (char &byte : bytes)
        byte ^= kPasswordMask;
    return server::cp1252::decode(bytes);
}

bool isNumeric(const QString &text)
{
    // The system locale is tried first, then the C locale, so "1,5" passes under a German locale
    // and "1.5" always does. A result that parses but is not finite does not count.
    for (const QLocale &locale : {QLocale(), QLocale::c()}) {
        bool ok = false;
        const double value = locale.toDouble(text.trimmed(), &ok);
        if (ok && std::isfinite(value))
            return true;
    }
    return false;
}

bool startRecordAccepted(const QString &record)
{
    const QString space = QStringLiteral(" ");
    const QString code = piece(record, space, 3);
    // The record is split at spaces: pieces 1 and 2 must be digits, and piece 3 must be
    // non-numeric with at most three characters. So "12 3 ABC" passes, while "12 3 45" and "12 3
    // ABCD" fail.
    return !record.isEmpty() && onlyDigits(piece(record, space, 1)) && onlyDigits(piece(record, space, 2))
        && !isNumeric(code) && code.size() <= kMaxCodeLength;
}

} // namespace cacheapi
