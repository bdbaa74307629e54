// KeyCounter: the last key and the typed text of a chunk, for the key after a reading and the log.
#include "KeyCounter.h"

#include <utility>

#include "TextTyper.h"

namespace vantrel {

void KeyCounter::SendKeySequence(KeyEvent* events, std::size_t count) {
    if (dropLeadingEnter && count >= 2 && IsEnter(events[0]) && IsEnter(events[1])) {
        events += 2;
        count -= 2;
    }
    if (count != 0) dropLeadingEnter = false;
    for (std::size_t i = 0; i < count; ++i) Note(events[i]);
    if (count != 0) keys_.SendKeySequence(events, count);
}

std::string KeyCounter::TakeText() {
    keepText_ = false;
    std::string text = std::move(typed_);
    typed_.clear();
    return text;
}

void KeyCounter::Note(const KeyEvent& event) {
    sent = true;
    if (event.IsRelease() || event.virtualKey == Vk::Shift) return;
    lastKey = event.virtualKey;
    if (!keepText_) return;
    if (event.character != 0) {
        AppendUtf8(typed_, event.character);
    } else if (event.virtualKey == Vk::Return) {
        typed_ += "{enter}";
    } else if (event.virtualKey == Vk::Tab) {
        typed_ += "{tab}";
    }
}

}  // namespace vantrel
