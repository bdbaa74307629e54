// The translator: guard once per chunk, then escape commands and the mode filter per byte.
#include "Translator.h"

#include "KeyTable.h"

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

}  // namespace

void Translator::TypeByte(std::uint8_t b) {
    const KeyForByte key = KeyForByteValue(b);
    if (key.virtualKey != 0) PressAndRelease(key.virtualKey, key.shift);
}

void Translator::PressAndRelease(std::uint8_t vk, bool shift) {
    if (pendingCount_ + 4 > kPendingEvents) Flush();
    // Whole events are assigned through a local cursor: byte-sized stores into the members
    // would otherwise make the compiler reload every other member after each of them.
    KeyEvent* next = pending_.data() + pendingCount_;
    if (shift) *next++ = KeyEvent{Vk::Shift, 0, 0, 0};
    *next++ = KeyEvent{vk, 0, 0, 0};
    *next++ = KeyEvent{vk, 0, KeyFlag::KeyUp, 0};
    if (shift) *next++ = KeyEvent{Vk::Shift, 0, KeyFlag::KeyUp, 0};
    pendingCount_ = static_cast<std::size_t>(next - pending_.data());
}

void Translator::TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes,
                           std::uint32_t count) {
    if (keys_.ForegroundWindow() == owner.window.load(std::memory_order_acquire)) return;
    if (owner.portOpen.load(std::memory_order_acquire) == 0) return;
    if (count == 0) return;

    ChunkFilter filter;
    for (std::uint32_t i = 0; i < count; ++i) {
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
            PressAndRelease(vk, false);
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
