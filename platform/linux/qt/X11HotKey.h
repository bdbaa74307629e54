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

    std::function<void()> pressed_;
    Display* display_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    unsigned keycode_ = 0;
    unsigned modifiers_ = 0;
};

}  // namespace vantrel
