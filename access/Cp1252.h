#pragma once
// Texts travel to and from the database server as bytes of the Windows code page 1252.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace server::cp1252 {

// Every byte maps to one character; the five bytes the code page leaves undefined
// (0x81 0x8D 0x8F 0x90 0x9D) map to the control characters of the same number.
QString decode(QByteArrayView bytes);
// The same into `text`, replacing what it held and reusing its room.
void decodeInto(QByteArrayView bytes, QString &text);

// Every character maps to one byte; a character the code page cannot hold becomes "?".
QByteArray encode(QStringView text);

} // namespace server::cp1252
