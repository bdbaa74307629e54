// An input method in memory for the guard's tests: its state, and the switches asked of it.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "keys/ImeOpenState.h"

namespace vantrel::test {

struct FakeIme {
    bool open = false;
    bool exists = true;
    bool closable = true;  // some input methods ignore the request to close
    bool answers = true;   // a hung window answers nothing
};

// Locked, for a guard whose calls come from another thread.
class FakeImeOpenState : public ImeOpenState {
  public:
    std::optional<ImeContext> Focused() override {
        std::lock_guard lock(mutex);
        return focused;
    }
    std::optional<bool> IsOpen(const ImeContext& context) override {
        std::lock_guard lock(mutex);
        const FakeIme& ime = imes.at(context.window);
        if (!ime.exists || !ime.answers) return std::nullopt;
        return ime.open;
    }
    void SetOpen(const ImeContext& context, bool open) override {
        std::lock_guard lock(mutex);
        calls.push_back(std::to_string(context.window) + (open ? " open" : " close"));
        FakeIme& ime = imes.at(context.window);
        if (ime.exists && (open || ime.closable)) ime.open = open;
    }
    bool StillExists(const ImeContext& context) override {
        std::lock_guard lock(mutex);
        return imes.at(context.window).exists;
    }
    bool OpenNow(std::uintptr_t window) {
        std::lock_guard lock(mutex);
        return imes.at(window).open;
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }

    std::mutex mutex;
    std::optional<ImeContext> focused;
    std::map<std::uintptr_t, FakeIme> imes;
    std::vector<std::string> calls;
};

}  // namespace vantrel::test
