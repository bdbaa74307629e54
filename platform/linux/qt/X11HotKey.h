// A global hot key on X11: a key grab on the root window, on a display connection of its own.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "GlobalHotKey.h"

typedef struct _XDisplay Display;

namespace vantrel {

class X11HotKey : public QObject, public GlobalHotKey {
    Q_OBJECT
  public:
    explicit X11HotKey(std::function<void()> pressed);
    ~X11HotKey() override;

    // Unavailable without an X display; Taken when another client holds the key.
    HotKeyStatus Register(const HotKey& hotKey) override;
    void Unregister() override;

  private:
    void ReadEvents();
    void Grab(bool grab);
    void OnPress(unsigned keycode, unsigned state);
    void OnRelease(unsigned keycode, unsigned long time);
    bool RepeatFollows(unsigned keycode, unsigned long time);

    std::function<void()> pressed_;
    Display* display_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    unsigned keycode_ = 0;
    unsigned modifiers_ = 0;
    // Between the hot key's press and its release: the key's grab is then an active grab of the
    // whole keyboard, and presses that come meanwhile are the server's auto-repeat.
    bool held_ = false;
};

}  // namespace vantrel
