#pragma once
// What the search dialogs' input fields share: fields that take a number of characters and show
// letters in upper case, the spelled-out form of a search text, and a field's key releases and
// loss of focus reported as the dialogs' handlers expect them.

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

namespace searchfield {

// Search texts are at most this long.
constexpr int kSearchTextLength = 18;

// The field takes at most `length` characters and shows letters in upper case as they are typed.
void makeUpperCase(QLineEdit &field, int length);
// The field takes at most `length` digits.
void makeDigits(QLineEdit &field, int length);

// A search text as the server's search keys are kept: upper case, ß and the umlauts spelled out
// (SS, AE, OE, UE), cut to 18 characters.
QString normalised(const QString &text);

// Key codes of the Windows keyboard that the handlers look at.
enum KeyCode { Enter = 13, Home = 36 };

// The watched fields of one window. A window keeps it as a member, so the watches end when the
// window is destroyed and before its controls are: the controls losing the focus as they are
// taken apart must not call the handlers of a window that is no longer whole.
class Watches {
public:
    Watches() = default;
    ~Watches();
    Watches(const Watches &) = delete;
    Watches &operator=(const Watches &) = delete;

    // Reports the field's key releases (Windows key code and shift state: 1 Shift, 2 Ctrl,
    // 4 Alt) and its loss of the focus to another control of its window; either may be empty.
    void watch(QWidget &field, std::function<void(int keyCode, int shift)> keyUp, std::function<void()> lostFocus);

private:
    std::vector<QPointer<QObject>> m_watchers;
};

} // namespace searchfield
