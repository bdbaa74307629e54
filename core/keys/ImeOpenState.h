// The input method between this program and the focused window, as far as opening and closing it.
#pragma once

#include <cstdint>
#include <optional>

namespace vantrel {

// The input method of one window, named so that it can be found again later, also by a later run.
struct ImeContext {
    std::uintptr_t window = 0;  // the window that had the keyboard focus
    std::uint32_t thread = 0;   // the thread it belongs to: a window handle alone may be reused

    bool operator==(const ImeContext&) const = default;
};

class ImeOpenState {
  public:
    virtual ~ImeOpenState() = default;

    // The input method serving the keyboard focus now; none when no input method is there.
    virtual std::optional<ImeContext> Focused() = 0;
    // Whether it converts keys (open) or passes them as typed (closed); none when it cannot be
    // asked (its window is gone or does not answer).
    virtual std::optional<bool> IsOpen(const ImeContext& context) = 0;
    virtual void SetOpen(const ImeContext& context, bool open) = 0;
    // False once the window is gone or its handle names another thread's window.
    virtual bool StillExists(const ImeContext& context) = 0;
};

}  // namespace vantrel
