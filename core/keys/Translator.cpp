// The translator: guard once per chunk, then escape commands and the mode filter per byte.
#include "Translator.h"

#include "KeyTable.h"
#include "TypingPause.h"

namespace vantrel {
namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kEscapeEnd = '.';

bool IsDigit(std::uint8_t b) {
    return b >= '0' && b <= '9';
}
bool IsNumberByte(std::uint8_t b) {
    return IsDigit(b) || b == '.';
}
bool IsValueStart(std::uint8_t b) {
    return b == ' ' || b == '+' || b == '-' || IsNumberByte(b);
}
bool IsLineEnd(std::uint8_t b) {
    return b == 13 || b == 10;
}

std::chrono::milliseconds KeyDelayOf(const KeystrokeOwner& owner) {
    const std::int32_t ms = owner.keyDelay.load(std::memory_order_relaxed);
    return std::chrono::milliseconds(ms > 0 && ms <= 1000 ? ms : 0);
}

}  // namespace

void Translator::TypeByte(std::uint8_t b) {
    const KeyForByte key = KeyForByteValue(b);
    // Printable bytes are characters; backspace, tab and CR stay keys. Typed as fixed US keys,
    // none is a character: the sink presses the US key as it stands.
    const char32_t character = b >= 0x20 && b < 0x7F && !usKeys_ ? b : 0;
    if (key.virtualKey != 0) PressAndRelease(key.virtualKey, key.shift, character);
}

void Translator::PressAndRelease(std::uint8_t vk, bool shift, char32_t character) {
    if (keyDelay_.count() != 0 && !PaceNextKey()) return;
    if (pendingCount_ + 4 > kPendingEvents) Flush();
    // Whole events are assigned through a local cursor: byte-sized stores into the members
    // would otherwise make the compiler reload every other member after each of them.
    KeyEvent* next = pending_.data() + pendingCount_;
    const std::uint32_t press = character != 0 ? characterFlags_ : 0;
    const std::uint32_t release = press | KeyFlag::KeyUp;
    if (shift) *next++ = KeyEvent{Vk::Shift, 0, press, 0, character};
    *next++ = KeyEvent{vk, 0, press, 0, character};
    *next++ = KeyEvent{vk, 0, release, 0, character};
    if (shift) *next++ = KeyEvent{Vk::Shift, 0, release, 0, character};
    pendingCount_ = static_cast<std::size_t>(next - pending_.data());
    if (keyDelay_.count() != 0) {
        Flush();
        lastKeySent_ = std::chrono::steady_clock::now();
    }
}

bool Translator::PaceNextKey() {
    if (!stopped_ && !PauseTypingUntil(lastKeySent_ + keyDelay_)) stopped_ = true;
    return !stopped_;
}

void Translator::TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes,
                           std::uint32_t count) {
    if (keys_.OwnWindowInForeground(owner.window.load(std::memory_order_acquire))) return;
    if (owner.portOpen.load(std::memory_order_acquire) == 0) return;
    if (count == 0) return;

    keyDelay_ = KeyDelayOf(owner);
    const std::int32_t method = owner.typingMethod.load(std::memory_order_relaxed);
    usKeys_ = method == TypeUsKeys;
    characterFlags_ = method == TypeAsUnicode ? KeyFlag::Unicode : 0;
    stopped_ = false;
    ChunkFilter filter;
    for (std::uint32_t i = 0; i < count && !stopped_; ++i) {
        const std::uint8_t b = bytes[i];
        if (HandleEscape(b)) continue;
        if (!filter.valueStarted && IsValueStart(b)) filter.valueStarted = true;
        // The mode is read for every byte, so a change takes effect within a chunk.
        if (PassesMode(owner.RDataMode.load(std::memory_order_relaxed), b, filter)) TypeByte(b);
    }
    Flush();
}

bool Translator::HandleEscape(std::uint8_t b) {
    if (b == kEscape) {
        writePosition_ = 0;
        escapeActive_ = true;
        return true;
    }
    if (!escapeActive_) return false;
    if (b == kEscapeEnd) {
        if (const std::uint8_t vk = KeyForEscapeCommand(commandBuffer_[0]))
            PressAndRelease(vk, false, 0);
        escapeActive_ = false;
        return true;
    }
    commandBuffer_[writePosition_] = b;
    writePosition_ = (writePosition_ + 1) % kCommandBufferSize;
    return true;
}

bool Translator::PassesMode(std::int32_t mode, std::uint8_t b, ChunkFilter& f) {
    if (mode <= NormalMode) return true;
    if (!f.valueStarted) return false;
    if (mode == OnlyWeight) return true;
    if (IsLineEnd(b)) return true;
    if (f.numberEnded) return false;
    if (IsNumberByte(b)) {
        f.inNumber = IsDigit(b);
        return true;
    }
    if (f.inNumber) {
        f.numberEnded = true;
        return false;
    }
    return true;
}

void Translator::Flush() {
    // Handed over in batches: one dispatch for many keys, same events in the same order.
    if (pendingCount_ == 0) return;
    keys_.SendKeySequence(pending_.data(), pendingCount_);
    pendingCount_ = 0;
}

}  // namespace vantrel
