#pragma once
// The per-user settings store: one INI file per application name in the user's config folder,
// sections and keys inside it, every value a text. The file is private to the user (it holds
// the transformed password).

#include <QString>

namespace settings {

// The stored value, or `fallback` when there is none.
QString read(const QString &application, const QString &section, const QString &key, const QString &fallback = {});
// A value the file cannot take (folder or file not writable) is reported in the program log.
void write(const QString &application, const QString &section, const QString &key, const QString &value);

// Where the application's file lives (for tests and the README).
QString fileName(const QString &application);

} // namespace settings
