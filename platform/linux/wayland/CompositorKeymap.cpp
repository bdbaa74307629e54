// CompositorKeymap: a connection of its own, kept for the keymaps sent later; xkbcommon reads them.
#include "CompositorKeymap.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <memory>
#include <string>

namespace vantrel {
namespace {

// Wayland events fill a table from keysym to key, which Find looks up. The constructor gets the
// registry, and each answer leads to the next request: a seat is bound, its capabilities yield a
// keyboard, and the keyboard delivers a keymap that Learn turns into the table. The listeners
// carry the object's address as their data, and the free functions here only pass events on to it.
// Events are read only during round trips, so a later keymap takes effect at the next Refresh.
constexpr std::uint32_t kEvdevOffset = 8;  // XKB key codes are evdev codes plus 8

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        static_cast<CompositorKeymap*>(data)->OnSeat(registry, name, version);
    }
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    static_cast<CompositorKeymap*>(data)->OnCapabilities(capabilities);
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};

void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    static_cast<CompositorKeymap*>(data)->OnKeymap(format, fd, size);
}
void OnEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void OnLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void OnKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void OnModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t) {}
void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
// The entries follow the protocol's event order. Events of no interest still need a function,
// since libwayland aborts on an event whose listener entry is null.
const wl_keyboard_listener kKeyboardListener = {OnKeymap,    OnEnter, OnLeave, OnKey,
                                                OnModifiers, OnRepeatInfo};

}  // namespace

CompositorKeymap::CompositorKeymap() : display_(wl_display_connect(nullptr)) {
    // Without a compositor every pointer stays null and the table empty: Refresh then does nothing
    // and Find returns nullopt.
    if (display_ == nullptr) return;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // Each round trip dispatches the events whose handler sends the next request, so one or two
    // would return before the keymap has arrived.
    wl_display_roundtrip(display_);  // the seat
    wl_display_roundtrip(display_);  // its capabilities
    wl_display_roundtrip(display_);  // the keyboard's map
}

CompositorKeymap::~CompositorKeymap() {
    // Proxies go before the connection they belong to; the null checks cover a setup that stopped
    // partway.
    if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (display_ != nullptr) wl_display_disconnect(display_);
}

void CompositorKeymap::OnSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
    if (seat_ != nullptr) return;  // the first seat is the user's
    // The keyboard inherits the seat's version, and kKeyboardListener has handlers for the events
    // up to version 4. A compositor offering 9 is bound at 4, one offering 3 at 3.
    seat_ = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, version < 4 ? version : 4));
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

void CompositorKeymap::OnCapabilities(std::uint32_t capabilities) {
    // Capabilities are announced again whenever they change; the second test keeps one keyboard
    // and one listener.
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) == 0 || keyboard_ != nullptr) return;
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
}

void CompositorKeymap::OnKeymap(std::uint32_t format, int fd, std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            // Learn must be done with the text before it is unmapped, so it copies what it needs
            // into keys_.
            Learn(static_cast<const char*>(text));
            munmap(text, size);
        }
    }
    // The descriptor belongs to the receiver, so it is closed even when the format is unknown or
    // the mapping failed.
    close(fd);
}

void CompositorKeymap::Refresh() {
    if (display_ != nullptr) wl_display_roundtrip(display_);
}

void CompositorKeymap::Learn(const char* text) {
    // Cleared first, so a keymap that cannot be used leaves no keys of the former layout behind.
    keys_.clear();
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES), xkb_context_unref);
    if (!context) return;
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_string(context.get(), text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    if (!keymap || xkb_keymap_num_layouts(keymap.get()) != 1) return;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap.get());
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap.get()); code <= last; ++code) {
        // Lower codes have no evdev counterpart, and the unsigned subtraction below would wrap.
        // Code 38 becomes evdev 30.
        if (code < kEvdevOffset) continue;
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap.get(), code, 0);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), code, 0, level, &syms);
            // Level 1 is Shift's on the usual key types; higher levels need AltGr and the like.
            if (count != 1 || level > 1) continue;
            const Key key{code - kEvdevOffset, level == 1};
            const auto [known, added] = keys_.emplace(syms[0], key);
            // The first key found for a keysym stays, unless it needs Shift and a later one does
            // not: {4, true} gives way to {82, false}, but never the reverse.
            if (!added && known->second.shift && !key.shift) known->second = key;
        }
    }
}

std::optional<CompositorKeymap::Key> CompositorKeymap::Find(std::uint32_t keysym) const {
    const auto found = keys_.find(keysym);
    if (found == keys_.end()) return std::nullopt;
    return found->second;
}

}  // namespace vantrel
