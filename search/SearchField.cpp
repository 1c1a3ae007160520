/*
 * Gives the search dialogs' input fields their shared behaviour: validators that cap the length
 * and raise letters to upper case or admit only digits, the server form of a search text, and
 * event filters that turn a field's key releases and focus losses into handler calls with Windows
 * key codes and shift states.
 */
#include "SearchField.h"

#include "shared/Text.h"

#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <utility>

namespace searchfield {

namespace {

// Upper case letter by letter, so that the text keeps its length (ß stays ß).
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (QChar &c : input)
            if (c != QChar(0xDF))
                c = c.toUpper();
        // Every input is accepted after raising; the length limit comes from the field's
        // maxLength.
        return Acceptable;
    }
};

// The Windows key code of a key: letters and digits keep their character codes.
int windowsKeyCode(int key)
{
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    // Example: F1 gives 112 and F12 gives 123.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    static const QHash<int, int> codes{
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Backtab, 9},   {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},  {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},
        {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},      {Qt::Key_Home, 36},   {Qt::Key_Left, 37},     {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},    {Qt::Key_Down, 40},   {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
    };
    // Keys not listed here give 0.
    return codes.value(key, 0);
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    // Example: Shift with Ctrl gives 1 | 2 = 3.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

class FieldWatcher : public QObject {
public:
    // Parented to the field, so it is deleted with the field if the field goes first.
    FieldWatcher(QWidget &field, std::function<void(int, int)> keyUp, std::function<void()> lostFocus)
        : QObject(&field)
        , m_keyUp(std::move(keyUp))
        , m_lostFocus(std::move(lostFocus))
    {
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && m_keyUp) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A held key reports only its final release, not each repeat.
            if (!key->isAutoRepeat())
                m_keyUp(windowsKeyCode(key->key()), shiftState(key->modifiers()));
        } else if (event->type() == QEvent::FocusOut && m_lostFocus) {
            // Only a move to another control counts, not the window losing its activation.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_lostFocus();
        }
        // Events always continue on to the field.
        return false;
    }

private:
    std::function<void(int, int)> m_keyUp;
    std::function<void()> m_lostFocus;
};

} // namespace

void makeUpperCase(QLineEdit &field, int length)
{
    field.setMaxLength(length);
    // The validator is owned by the field.
    field.setValidator(new UpperCase(&field));
}

void makeDigits(QLineEdit &field, int length)
{
    field.setMaxLength(length);
    field.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &field));
}

QString normalised(const QString &text)
{
    return cacheapi::umwandeln(text, QStringLiteral("VELTARSUCHE"), true).left(kSearchTextLength);
}

Watches::~Watches()
{
    // A watcher already deleted with its field leaves a null QPointer, and deleting null does
    // nothing.
    for (const QPointer<QObject> &watcher : m_watchers)
        delete watcher.data();
}

void Watches::watch(QWidget &field, std::function<void(int, int)> keyUp, std::function<void()> lostFocus)
{
    m_watchers.emplace_back(new FieldWatcher(field, std::move(keyUp), std::move(lostFocus)));
}

} // namespace searchfield
