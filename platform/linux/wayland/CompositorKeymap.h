// The keyboard map the compositor gives its clients: where a keysym sits, and whether it needs Shift.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

struct wl_display;
struct wl_keyboard;
struct wl_registry;
struct wl_seat;

namespace vantrel {

class CompositorKeymap {
  public:
    struct Key {
        std::uint32_t evdevCode = 0;
        bool shift = false;
    };

    // Connects to the compositor of WAYLAND_DISPLAY; holds no map where there is none.
    CompositorKeymap();
    ~CompositorKeymap();
    CompositorKeymap(const CompositorKeymap&) = delete;
    CompositorKeymap& operator=(const CompositorKeymap&) = delete;

    // Takes any map the compositor has sent since (the user chose another layout): a round trip.
    void Refresh();
    // The key that types `keysym` with nothing but Shift, without where it can; nullopt where the
    // map has no such key or more than one layout (which one is active is not said to a window
    // without the focus).
    std::optional<Key> Find(std::uint32_t keysym) const;

    // Wayland's callbacks.
    void OnSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version);
    void OnCapabilities(std::uint32_t capabilities);
    void OnKeymap(std::uint32_t format, int fd, std::uint32_t size);

  private:
    void Learn(const char* text);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    std::map<std::uint32_t, Key> keys_;
};

}  // namespace vantrel
