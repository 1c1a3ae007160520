#pragma once
// Captions of controls placed in twips: the label is its control's buddy and names it to screen
// readers (the caption without its closing colons), and every caption shows in full before its
// control.

class QLabel;
class QString;
class QWidget;

namespace caption {

// The caption without its closing colons ("Art.-Nr.:" names "Art.-Nr.").
QString name(const QString &caption);
// Makes the label the control's caption.
void names(QLabel &label, QWidget &control);
// A new label with the text, the caption of the control.
QLabel *of(QWidget &control, const QString &text);

// Gives every caption among the window's own controls its full text before its control. The
// positions in twips were laid out for a smaller font, in which a caption ended before its control;
// where the font in use needs more room, the control moves to the right, and with it whatever on
// its row it would otherwise run into. Returns the right edge of the rightmost control.
int makeRoomForCaptions(QWidget &window);

} // namespace caption
