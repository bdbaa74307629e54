// Prints what looking a scale line up in the focused thread's keyboard layout costs.
//   layout_lookup [LINES]
// Run under Wine on a display with the layout set (setxkbmap fr); the figure is the time to
// choose the keys of every character of a 19-byte line, the part the layout adds to typing it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Win32KeyboardLayout.h"
#include "keys/CharacterKeys.h"

using namespace vantrel;

int wmain(int argc, wchar_t** argv) {
    const int lines = argc > 1 ? std::max(1, _wtoi(argv[1])) : 2000;
    const char line[] = "ST,+00123.45  g @#\r";  // 19 bytes, the CR a key of its own
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(lines));
    int fallbacks = 0;
    std::unique_ptr<Win32KeyboardLayout> kept;
    for (int n = 0; n < lines; ++n) {
        const auto start = std::chrono::steady_clock::now();
        // As the sink does: the focused thread's layout asked per line, its answers kept.
        const HKL focused = Win32KeyboardLayout::OfFocusThread();
        if (!kept || kept->handle() != focused)
            kept = std::make_unique<Win32KeyboardLayout>(focused);
        Win32KeyboardLayout& layout = *kept;
        const ModifierState state = Win32KeyboardLayout::CurrentModifiers();
        fallbacks = 0;
        for (const char c : line) {
            if (c < 0x20) continue;
            const CharacterKeys keys = ChooseCharacterKeys(static_cast<char32_t>(c), layout, state);
            if (keys.kind == CharacterKeys::Fallback) ++fallbacks;
        }
        const auto took = std::chrono::steady_clock::now() - start;
        micros.push_back(std::chrono::duration<double, std::micro>(took).count());
    }
    const double first = micros.front();
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[static_cast<std::size_t>(q * (micros.size() - 1))];
    };
    std::printf(
        "layout lookup, 19-byte line, layout %p: first line %.1f us, then median %.1f us, "
        "p99 %.1f us, max %.1f us (%d lines; %d characters typed as Unicode)\n",
        static_cast<void*>(Win32KeyboardLayout::OfFocusThread()), first, at(0.5), at(0.99),
        micros.back(), lines, fallbacks);
    return 0;
}
