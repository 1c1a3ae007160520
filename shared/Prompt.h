#pragma once
// The one way the program shows message boxes and runs dialogs modally. Tests put a responder in
// place that answers the boxes and a player that acts as the user inside a modal dialog.

#include <QString>

#include <functional>

class QDialog;

namespace prompt {

enum class Icon { None, Information, Exclamation, Critical };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

struct Message {
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// Shows a modal message box and returns the button the user pressed.
Answer show(const Message &message);

// Runs the dialog modally (its own message loop) and returns its result code.
int exec(QDialog &dialog);

// Test seams: with a responder set, show() asks it instead of opening a box; with a player set,
// exec() hands it the dialog once the dialog's loop runs. An empty function restores the real one.
using Responder = std::function<Answer(const Message &)>;
using Player = std::function<void(QDialog &)>;
void setResponder(Responder responder);
void setPlayer(Player player);

} // namespace prompt
