#include "Settings.h"

#include "Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace settings {

namespace {

// The store of one application, without an organisation folder: "<config>/<application>.ini".
QSettings store(const QString &application)
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, application);
}

QString path(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates the file readable by its owner only before anything is written into it.
void makePrivate(const QString &file)
{
    if (QFile::exists(file))
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.setPermissions(kPrivate);
}

} // namespace

QString read(const QString &application, const QString &section, const QString &key, const QString &fallback)
{
    return store(application).value(path(section, key), fallback).toString();
}

void write(const QString &application, const QString &section, const QString &key, const QString &value)
{
    QSettings s = store(application);
    makePrivate(s.fileName());
    s.setValue(path(section, key), value);
    s.sync();
    if (s.status() != QSettings::NoError) {
        // The program goes on with the value in hand; the log keeps what could not be kept.
        cacheapi::logeintrag(QStringLiteral("settings.write"), QStringLiteral("Einstellung nicht gespeichert"),
                             s.fileName() + QLatin1Char(' ') + path(section, key), 0);
        return;
    }
    QFile::setPermissions(s.fileName(), kPrivate);
}

QString fileName(const QString &application)
{
    return store(application).fileName();
}

} // namespace settings
