#pragma once
// Window placement: every window reopens where the user left it. Frames are kept in the
// per-user settings of application "RazodorOD", section "Windowpos", one value per window key:
// left|top|width|height of the outer frame in twips.

#include <QString>

class QWidget;

namespace Module1 {

// Restores the window's frame stored under `key`; false when nothing is stored or the stored
// numbers lie beyond any screen (damaged settings). A frame that lies off every screen is pulled
// back onto the nearest one.
bool FensterPosLaden(QWidget &window, const QString &key);
// Stores the window's frame under `key`, unless the window is minimised.
void FensterPosSpeichern(QWidget &window, const QString &key);

} // namespace Module1
