#include "Prompt.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace prompt {

namespace {

Responder &responder()
{
    static Responder r;
    return r;
}

Player &player()
{
    static Player p;
    return p;
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Answer show(const Message &message)
{
    if (responder())
        return responder()(message);
    const bool yesNo = message.buttons == Buttons::YesNo;
    QMessageBox box(boxIcon(message.icon), message.title, message.text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    const int pressed = box.exec();
    if (!yesNo)
        return Answer::Ok;
    return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

int exec(QDialog &dialog)
{
    if (player()) {
        QPointer<QDialog> guarded(&dialog);
        const Player play = player();
        QTimer::singleShot(0, &dialog, [guarded, play] {
            if (guarded)
                play(*guarded);
        });
    }
    return dialog.exec();
}

void setResponder(Responder r)
{
    responder() = std::move(r);
}

void setPlayer(Player p)
{
    player() = std::move(p);
}

} // namespace prompt
