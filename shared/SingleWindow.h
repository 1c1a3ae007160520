#pragma once
// A window of which the program has one instance: created and loaded the first time anything
// touches it, kept until the program ends or the window is unloaded.

#include <QPointer>

template <typename Window>
class SingleWindow {
public:
    // The instance; creating it runs its loading handler before anything else touches it.
    static Window &instance()
    {
        if (!s_window) {
            s_window = new Window;
            s_window->Form_Load();
        }
        return *s_window;
    }
    static bool loaded() { return !s_window.isNull(); }
    // Forgets the instance; the next touch creates and loads a new one.
    static void unload() { delete s_window.data(); }

private:
    static inline QPointer<Window> s_window;
};
