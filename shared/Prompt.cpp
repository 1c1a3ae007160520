#include "Prompt.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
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

// Makes the box wide enough for the window manager to show its whole title: a box only as wide
// as a short text would have its title cut short.
void roomForTitle(QMessageBox &box)
{
    constexpr int kTitleBarExtras = 120; // the frame's icon and buttons beside the title
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    QFont bold = box.font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

Answer show(const Message &message)
{
    if (responder())
        return responder()(message);
    const bool yesNo = message.buttons == Buttons::YesNo;
    QMessageBox box(boxIcon(message.icon), message.title, message.text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    roomForTitle(box);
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
